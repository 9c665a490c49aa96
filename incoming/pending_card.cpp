// placeholder replaced by the real forms
#include "incoming.h"

bool NewRequest()
{
    return false;
}

void ShowRequestCard(int runiq)
{
    (void)runiq;
}

std::optional<int> ChooseDocSearchMethod()
{
    // No value means that no method was chosen; 0 would be a real answer, the search by the
    // document's own data.
    return std::nullopt;
}

std::optional<int> SearchIssuedDoc()
{
    return std::nullopt;
}

std::optional<RequestNumber> EditRequestNumber(const RequestNumber &current)
{
    (void)current;
    return std::nullopt;
}

void ShowRequestKinds() {}
