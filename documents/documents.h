#pragma once

#include "doc_register_store.h"

#include <QDate>

#include <optional>

// Opening routines of the issued documents' dialogs.

// Issues a document on the application; the new document's id, 0 when none was issued.
int IssueDoc(int runiq);
// Edits an issued document; its id when the changes were saved, 0 when not.
int EditDoc(int docId);

// The card of an issued document: its sections, their editors and its printing.
void ShowDocCard(int docId);
// The sanctions imposed under a document.
void ShowSanctions(int docId);
// One sanction of a document; the saved act's Id, 0 when nothing was saved. 0 enters a new one.
int EditSanction(int sanctionId, int docId);

// The conditions of the register of issued documents, which opens the register.
void ShowRegisterConditions();
// The register of issued documents under conditions chosen elsewhere.
void ShowIssuedDocuments(const RegisterCondition &condition);
// The read-only information of an issued document.
void ShowDocInfo(int docId);
// The documents picked for the next protocol.
void ShowPreparedForProtocol();
// The date of a made protocol the clerk chose; empty when cancelled.
std::optional<QDate> ChooseProtocol();
// The protocol made on that date, with its printing.
void ShowProtocol(const QDate &date);
