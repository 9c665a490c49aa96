// Placeholder replaced by the real attachment, fee, search and removal forms: lets the
// entry card link until they are in.
#include "incoming.h"

void MakeAttach(int runiq)
{
    (void)runiq;
}

void AttachedTaxes(int runiq)
{
    (void)runiq;
}

std::optional<ChosenRequest> SearchRequest()
{
    return std::nullopt;
}

void RemoveIncoming() {}
