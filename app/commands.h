#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The commands of the main menu.
enum class Command {
    NewRequest,
    EditRequest,
    ProcessRequests,
    Exit,
    Objects,
    Operators,
    DocsRegister,
    Dashboard,
    OperatorSearch,
    IncomingReports,
    RequestInfo,
    LettersPrepared,
    LettersControlled,
    LettersStopped,
    DocsWithoutSums,
    DocsWithSumsDue,
    PaidInPeriod,
    RegisterReports,
    MissingNumbers,
    LastNumbers,
    ExpiringTerms,
    ObjectKinds,
    Settlements,
    Streets,
    EntityKinds,
    RequiredAttachments,
    SanctionKinds,
    OtherKinds,
    DbAccess,
    GeneralParameters,
    Backup,
    Restore,
    AuditLog,
    Reconnect,
    RemoveIncoming,
    DocKindSettings,
    AnnualClosing,
    TemplateFiles,
    OwnerOptions,
    Manual,
    About,
};

// One command: where it sits in the menu, its caption, the level it requires (0: every
// logged-in user) and its shortcut. The main window builds its menu from this table and
// its test reads the same table.
struct CommandEntry
{
    Command command;
    QString id;          // stable name, for the toolbar's layout and for messages
    QStringList menu;    // menu path, top level first
    QString caption;
    QString toolbarHint; // non-empty: the toolbar button's hint
    int level = 0;
    QString shortcut;
};

// Every command, in menu order.
const QList<CommandEntry> &CommandTable();

// Whether a command does its work without the database (leaving, the connection's own
// settings and its making again, the help files): the others first make a lost connection again.
bool WorksWithoutDatabase(Command command);
