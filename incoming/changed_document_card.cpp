/*
 * Keeps one callback that shows a document's card, set by one function and called by the other.
 */
#include "changed_document_card.h"

#include "util/messages.h"

#include <QString>

namespace {

std::function<void(int)> &documentCard()
{
    // Empty until set; being local, it is constructed before its first use.
    static std::function<void(int)> show;
    return show;
}

} // namespace

void SetChangedDocumentCard(std::function<void(int docId)> show)
{
    documentCard() = std::move(show);
}

bool ShowChangedDocumentCard(int docId)
{
    if (!documentCard()) {
        ShowError(QStringLiteral("Картата на издадения документ не може да бъде отворена от тази програма."));
        return false;
    }
    documentCard()(docId);
    return true;
}
