/*
 * Fills the main window's command table: each function hands setCommandAction a small lambda for
 * each command of its subsystem, and nothing is opened until a command is chosen. State that may
 * change, such as whether requests are enabled or the data module behind Datam, is read inside the
 * lambda at that moment and not at registration. Two hooks are set besides the menu, the backup
 * offered by the annual closing and the card of a changed document, so that those subsystems need
 * not know each other. registerAllCommands runs the whole set.
 */
#include "command_actions.h"

#include "administration/administration.h"
#include "annual/annual.h"
#include "audit/frm_audit_log.h"
#include "dashboard/dashboard.h"
#include "data/connection_recovery.h"
#include "data/datam.h"
#include "documents/documents.h"
#include "frm_main.h"
#include "incoming/changed_document_card.h"
#include "incoming/incoming.h"
#include "letters/letters.h"
#include "nomenclatures/nomenclatures.h"
#include "objects/objects.h"
#include "operators/operators.h"
#include "reports/reports.h"

// The lambdas capture nothing, so they stay valid however long the window keeps them.
// ChooseObjectKind is called like the plain lists here: whatever it may return is dropped.
void registerNomenclatureCommands(TfrmMainF &mainWindow)
{
    mainWindow.setCommandAction(Command::Settlements, [] { ShowSettlements(); });
    mainWindow.setCommandAction(Command::Streets, [] { ShowStreets(); });
    mainWindow.setCommandAction(Command::ObjectKinds, [] { ChooseObjectKind(); });
    mainWindow.setCommandAction(Command::EntityKinds, [] { ShowEntityKinds(); });
    mainWindow.setCommandAction(Command::RequiredAttachments, [] { ShowAttachKinds(); });
    mainWindow.setCommandAction(Command::SanctionKinds, [] { ShowSanctionKinds(); });
    mainWindow.setCommandAction(Command::OtherKinds, [] { ShowOtherKinds(); });
}

void registerObjectCommands(TfrmMainF &mainWindow)
{
    // Opened from the menu the register picks nothing: its result is ignored.
    mainWindow.setCommandAction(Command::Objects, [] { ChooseMobj(0); });
}

// ChooseOman is called with 0, as ChooseMobj is for the objects, and its result is dropped because
// no form is waiting for a choice.
void registerOperatorCommands(TfrmMainF &mainWindow)
{
    mainWindow.setCommandAction(Command::Operators, [] { ChooseOman(0); });
    mainWindow.setCommandAction(Command::OperatorSearch, [] { SearchOman(); });
}

void registerIncomingCommands(TfrmMainF &mainWindow)
{
    mainWindow.setCommandAction(Command::NewRequest, [] {
        // Asked anew each time the command is chosen, so a change of the setting needs no new
        // registration. Only the new request is held back here; the other commands of this group
        // run without the check.
        if (RequestsEnabled())
            NewRequest();
    });
    mainWindow.setCommandAction(Command::EditRequest, [] { EditRequest(); });
    mainWindow.setCommandAction(Command::RemoveIncoming, [] { RemoveIncoming(); });
    mainWindow.setCommandAction(Command::ProcessRequests, [] { ProcessRequests(); });
    mainWindow.setCommandAction(Command::RequestInfo, [] { RequestInfo(); });
    mainWindow.setCommandAction(Command::IncomingReports, [] { IncomingReports(); });
}

void registerLetterCommands(TfrmMainF &mainWindow)
{
    mainWindow.setCommandAction(Command::LettersPrepared, [] { ShowPreparedMails(); });
    mainWindow.setCommandAction(Command::LettersControlled, [] { ShowSentMails(); });
    mainWindow.setCommandAction(Command::LettersStopped, [] { ShowStopedMails(); });
}

void registerAnnualCommands(TfrmMainF &mainWindow)
{
    mainWindow.setCommandAction(Command::DocsWithoutSums, [] { ShowDocsWithoutSums(); });
    mainWindow.setCommandAction(Command::DocsWithSumsDue, [] { ShowDutiesReport(); });
    mainWindow.setCommandAction(Command::DocKindSettings, [] { ShowNumberingSettings(); });
    mainWindow.setCommandAction(Command::AnnualClosing, [] { StartAnnualClosing(); });
    mainWindow.setCommandAction(Command::PaidInPeriod, [] { ShowSumsPaid(); });
    // The closing offers the administration's backup first; the annual sums know nothing of it.
    SetClosingBackup([](QWidget *parent) { return ShowBackup(parent); });
}

void registerConnectionCommands(TfrmMainF &mainWindow)
{
    // Datam is looked up when the command runs, so the data module need not exist yet at
    // registration, but it must exist by the time the command can be chosen.
    mainWindow.setCommandAction(Command::Reconnect, [] { Datam->recovery().reconnectNow(); });
}

void registerAdministrationCommands(TfrmMainF &mainWindow)
{
    // Captured by value, because this local pointer is gone when the function returns. The window
    // itself must outlive the actions, which use it as the parent of what they open.
    QWidget *parent = &mainWindow;
    mainWindow.setCommandAction(Command::GeneralParameters, [parent] { ShowGeneralSettings(parent); });
    mainWindow.setCommandAction(Command::OwnerOptions, [parent] { EditOwnerOptions(parent); });
    // The same ShowBackup serves the annual closing, which passes its own parent widget instead of
    // the main window.
    mainWindow.setCommandAction(Command::Backup, [parent] { ShowBackup(parent); });
    mainWindow.setCommandAction(Command::Restore, [parent] { ShowRestore(parent); });
    mainWindow.setCommandAction(Command::AuditLog, [parent] { ShowAuditLog(parent); });
}

void registerDocumentCommands(TfrmMainF &mainWindow)
{
    mainWindow.setCommandAction(Command::DocsRegister, [] { ShowRegisterConditions(); });
}

void registerReportCommands(TfrmMainF &mainWindow)
{
    mainWindow.setCommandAction(Command::MissingNumbers, [] { ShowMissingNumbers(); });
    mainWindow.setCommandAction(Command::LastNumbers, [] { ShowLastNumbers(); });
    mainWindow.setCommandAction(Command::RegisterReports, [] { ShowRegisterReports(); });
    mainWindow.setCommandAction(Command::ExpiringTerms, [] { ShowExpiringTerms(); });
}

void registerDashboardCommands(TfrmMainF &mainWindow)
{
    mainWindow.setCommandAction(Command::Dashboard, [] { ShowDashboard(); });
}

// No command appears in two of the groups, so their order does not matter. A caller that registers
// single groups gets the closing's backup with the annual one, but must set the changed document's
// card itself, since that is done only here.
void registerAllCommands(TfrmMainF &mainWindow)
{
    registerNomenclatureCommands(mainWindow);
    registerObjectCommands(mainWindow);
    registerOperatorCommands(mainWindow);
    registerIncomingCommands(mainWindow);
    registerLetterCommands(mainWindow);
    registerAnnualCommands(mainWindow);
    registerConnectionCommands(mainWindow);
    registerAdministrationCommands(mainWindow);
    registerDocumentCommands(mainWindow);
    registerReportCommands(mainWindow);
    registerDashboardCommands(mainWindow);
    // The processing of an application that changes an issued document opens that
    // document's card.
    SetChangedDocumentCard(ShowDocCard);
}
