#pragma once

#include "object_search.h"
#include "object_store.h"

#include <QString>

#include <optional>

class TfrmMainF;

// Opening routines of the objects and owners forms: each creates its form, runs
// it modally and frees it, and hands its result back as the return value.

// The objects register; the chosen object's Id on OK, 0 otherwise. A positive Id
// passed in is made current after the first load.
int ChooseMobj(int mobjId = 0);
// The object form; true when it saved. 0 edits a new object.
bool EditMobj(int mobjId);
// An additional object of a document together with its link; true when saved.
bool EditMobjMore(int docId, int mobjId);
// The extra data of an object as edited; empty when cancelled.
std::optional<MobjExtra> EditObjExt(const MobjExtra &extra);
void ShowInfoObjEx(int mobjId);

void ShowObjOwners(int mobjId, const QString &description);
bool AddNewOwner(int mobjId);
bool AddPerson(int mobjId, const QString &egn, int subOwnerKind, int ownerKind, const QString &caption);
bool AddFirmaOwner(int mobjId, const QString &taxNumber, int subOwnerKind, const QString &bulstat,
                   const QString &caption);
bool EdtPerson(int ownerId);
bool EdtFirma(int ownerId);
// The representatives of a trader owner; the chosen one's Id on OK, else `oregId` unchanged.
int ChooseOregPerOwner(int ownerId, const QString &caption, int oregId);
bool EditOreg(int oregId, int ownerId);

// The kind chooser of persons: kind -1 and empty texts when cancelled.
struct KindPersonChoice
{
    int kind = -1;
    QString identifier;
    QString bulstat;
};
KindPersonChoice ChooseKindPerson();

// The searches: the picked object's (or document's) Id, 0 when cancelled.
int SearchObject();
int SearchObjectByOwner();
int SearchObjectByOperator();
int SearchDocByOperator();
// The filter of the register; an empty filter (cancelled) ends filtering.
ObjectFilter FilterObjects();

// Gives the main window's objects command its form.
void registerObjectCommands(TfrmMainF &mainWindow);
