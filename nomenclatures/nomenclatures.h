#pragma once

#include "ui/empty_list.h"

#include <QString>

#include <optional>

// Opening routines of the nomenclature forms: each creates its form, runs it
// modally and frees it. The dialogs return true when they stored something; those of
// numbered rows the saved row's Id, 0 when nothing was stored.

void ShowSettlements();
QString NewSettlement(); // the new settlement's code, empty when nothing was stored
QString EditSettlement(const QString &code); // the saved code, empty when nothing was saved
void ShowStreets();
// The streets list as a chooser: the chosen street's id, nothing when the clerk cancelled.
std::optional<int> ChooseStreet();
int EditStreet(int id); // 0: a new street

void ShowEntityKinds();
int EditEntityKind(int id); // 0: a new kind

struct ObjectKindChoice
{
    int id = 0;
    QString name;
};
// The kinds of objects; the chosen one, nothing when the clerk cancelled.
std::optional<ObjectKindChoice> ChooseObjectKind();

// The kinds of sanction that the sanction dialog offers.
void ShowSanctionKinds();

// The documents to attach to applications; opened on one kind of application when given.
void ShowAttachKinds(std::optional<int> reqKind = std::nullopt);
// The access level of the required documents' nomenclature, from the menu and from a
// request's attachments alike.
inline constexpr int kAttachKindsLevel = 3;

// Where the lists a form may find empty on a new database live in the main menu: the
// command table reads them, and the form that finds one empty names it by them.
const ListPlace &ObjectKindsPlace();
const ListPlace &StreetsPlace();
const ListPlace &AttachKindsPlace();
const ListPlace &SanctionKindsPlace();
int EditAttachKind(int id, int reqKind);
void ShowOtherKinds();

// The classifier import of the settlements register; true when it stored the data.
bool ImportEkatte();
