#pragma once

#include "object_search.h"
#include "object_store.h"

#include <QString>

#include <optional>

// Opening routines of the objects and owners forms: each creates its form, runs
// it modally and frees it, and hands its result back as the return value.

// Every picker hands back what was chosen, or nothing when the clerk cancelled.

// The objects register; the chosen object's Id. A positive Id passed in is made
// current after the first load.
std::optional<int> ChooseMobj(int mobjId = 0);
// The object form; the saved object's Id, 0 when nothing was saved. 0 edits a new object.
int EditMobj(int mobjId);
// An additional object of a document (0: a new one) together with its link; the saved
// object's id, 0 when nothing was saved.
int EditMobjMore(int mobjId, int docId);
// The extra data of an object as edited; empty when cancelled.
std::optional<MobjExtra> EditObjExt(const MobjExtra &extra);
void ShowInfoObjEx(int mobjId);
// The notes of an object in the text viewer, saved unless another station changed them
// since they were read (then offered to reload, the clerk's text kept below them).
void EditObjectNotes(int mobjId);

void ShowObjOwners(int mobjId, const QString &description);
// The owner forms: each gives the saved owner record's id, 0 when nothing was saved.
int AddNewOwner(int mobjId);
int AddPerson(int mobjId, const QString &egn, int subOwnerKind, int ownerKind, const QString &caption);
int AddFirmaOwner(int mobjId, const QString &taxNumber, int subOwnerKind, const QString &bulstat,
                  const QString &caption);
int EdtPerson(int ownerId);
int EdtFirma(int ownerId);
// The representatives of a trader owner; the chosen one's Id.
std::optional<int> ChooseOregPerOwner(int ownerId, const QString &caption);
// The representative form; the saved one's Id, 0 when nothing was saved.
int EditOreg(int oregId, int ownerId);

// The kind chooser of persons: the kind and the numbers typed.
struct KindPersonChoice
{
    int kind = 0;
    QString identifier;
    QString bulstat;
};
std::optional<KindPersonChoice> ChooseKindPerson();

// The searches: the picked object's (or document's) Id.
std::optional<int> SearchObject();
std::optional<int> SearchObjectByOwner();
std::optional<int> SearchObjectByOperator();
std::optional<int> SearchDocByOperator();
// The filter of the register; an empty filter (cancelled) ends filtering.
ObjectFilter FilterObjects();

// The objects of a document: its main object and its additional objects.
void TakeDocObj(int docId, int mobjId);
// The main object of a document, `mobjId` in and out: it follows a replacement
// ("Размяна"). The object picked by a double click, 0 when none was.
int ShowDocMainObj(int docId, int &mobjId);
// The additional objects of a document; true when the clerk closed it on a row.
bool ShowDocMoreObj(int docId);
