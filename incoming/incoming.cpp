#include "incoming.h"

#include "app/commands.h"
#include "app/frm_main.h"
#include "data/datam.h"
#include "frm_req_kind_0.h"
#include "util/messages.h"

namespace {

// The incoming register works only where the administrator allowed it.
bool requestsEnabled()
{
    if (Datam->HasREqNeeded == 1)
        return true;
    ShowInfo(QStringLiteral("За да използвате работа със заявления е необходимо Администратора да разреши този режим "
                            "на работа"));
    return false;
}

} // namespace

void EditChosenRequest(const std::optional<ChosenRequest> &chosen)
{
    if (!chosen)
        return;
    // Once processed (status 1 to 3) a request is only read, in its information form.
    if (chosen->status > 0) {
        ShowWarning(QStringLiteral("Избраният от Вас вх.документ е със статус непозволяващ извършване на промени по него"));
        return;
    }
    ShowRequestCard(chosen->runiq);
}

void registerIncomingCommands(TfrmMainF &mainWindow)
{
    mainWindow.setCommandAction(Command::NewRequest, [] {
        if (requestsEnabled())
            NewRequest();
    });
    mainWindow.setCommandAction(Command::EditRequest, [] { EditChosenRequest(SearchRequest()); });
    mainWindow.setCommandAction(Command::RemoveIncoming, [] { RemoveIncoming(); });
}
