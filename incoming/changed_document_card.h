#pragma once

#include <functional>

// The card of the issued document that an application of the kinds 5 to 9 (a duplicate,
// a termination, an added object, a change) works on. The processing opens it; the
// program's composition root names the documents' card, so that the register of incoming
// documents reaches the documents only to issue one.
void SetChangedDocumentCard(std::function<void(int docId)> show);
// Opens the card; false, with the clerk told, when the program named none.
bool ShowChangedDocumentCard(int docId);
