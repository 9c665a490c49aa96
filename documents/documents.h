#pragma once

// Opening routines of the issued documents' dialogs.

// Issues a document on the application; true when one was issued.
bool IssueDoc(int runiq);
// Edits an issued document; true when the changes were saved.
bool EditDoc(int docId);

// The card of an issued document: its sections, their editors and its printing.
void ShowDocCard(int docId);
// The sanctions imposed under a document.
void ShowSanctions(int docId);
// One sanction of a document; the saved act's Id, 0 when nothing was saved. 0 enters a new one.
int EditSanction(int docId, int sanctionId);
