#pragma once

#include "data/datam.h"

#include <QString>

#include <optional>

// Opening routines of the operators register and its forms: each creates its
// form, runs it modally and frees it, and hands its result back as the return value.

// Every picker hands back what was chosen, or nothing when the clerk cancelled.

// The register; the chosen operator's Id. A positive Id passed in is made current
// after the first load.
std::optional<int> ChooseOman(int omanId = 0);
// The trader form (0 = new, filled from `found` when given: a firm without a name gives
// only its tax number and BULSTAT); the saved operator's Id,
// 0 when nothing was saved.
int EditOmanFirm(int omanId, const std::optional<TFirma> &found = std::nullopt);
// The person form (0 = new) for kind 0 (person) or 2 (foreign person); as above.
int EditOmanPerson(int omanId, int kind, const std::optional<Tperson> &found = std::nullopt);
// The search; the chosen operator's Id.
std::optional<int> SearchOmanager();
// The information about one operator and the documents issued to it.
void ShowInfoOmanEx(int omanId);
// The operator search by text in the background, with the annual fees of the one found.
void SearchOman();
// The managers of an operator, `managerId` current; the chosen manager's Id.
std::optional<int> ChooseManPerOman(int omanId, const QString &caption, int managerId);
// The manager form (0 = new); the saved manager's Id, 0 when nothing was saved.
int EditMan(int managerId, int omanId);
// The operator of one document, where it can also be exchanged.
void ShowDocOman(int docId, int omanId);
