#pragma once

#include <QString>

#include <optional>

// Opening routines of the nomenclature forms: each creates its form, runs it
// modally and frees it. The dialogs return true when they stored something; those of
// numbered rows the saved row's Id, 0 when nothing was stored.

void ShowSettlements();
QString NewSettlement(); // the new settlement's code, empty when nothing was stored
bool EditSettlement(const QString &code);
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

void ShowAttachKinds();
// The access level of the required documents' nomenclature, from the menu and from a
// request's attachments alike.
inline constexpr int kAttachKindsLevel = 3;
int EditAttachKind(int id, int reqKind);
void ShowOtherKinds();

// The classifier import of the settlements register; true when it stored the data.
bool ImportEkatte();
