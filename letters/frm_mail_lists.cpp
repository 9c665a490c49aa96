/*
 * Shows the prepared, sent and stopped letters in three forms that differ in statement, columns
 * and commands. MailListForm sets up the grid, the exit commands and printing. Each derived
 * constructor adds its own commands and then calls addCommonCommands, which appends the shared
 * ones and loads the list, so that call comes last. Commands that change a letter in place go
 * through changeLetter, which repositions the list afterwards.
 */
#include "frm_mail_lists.h"

#include "data/datam.h"
#include "grid/grid_model.h"
#include "grid/grid_table.h"
#include "grid/grid_view.h"
#include "letters.h"
#include "ui/form_pieces.h"
#include "util/messages.h"

#include <QAction>
#include <QDate>

namespace {

const char kPreparedStatement[] = "Select * from PreparedMails";
const char kSentStatement[] = "Select * from GetSentMails";
const char kStoppedStatement[] = "Select * from GetStopedMails";

const QString kDateFormat = QStringLiteral("dd.MM.yyyy");

// The columns as the lists show them, in order, numbered 1, 2, ... under their names.
grid::GridColumns numbered(grid::GridColumns columns)
{
    // Numbers follow list position, so this runs on the finished list, not on its parts. The third
    // column of the prepared letters, for example, gets the group "Заявител" and the title "3".
    for (int i = 0; i < columns.size(); ++i) {
        // The name has to be saved as the group before the next line overwrites it.
        columns[i].group = columns[i].title;
        columns[i].title = QString::number(i + 1);
    }
    return columns;
}

// 0 gives the request number, any other value its date. Their footers work as a pair: the word
// "Брой" under the number and the count itself under the date beside it.
grid::GridColumn requestColumns(int which)
{
    using grid::Footer;
    return which == 0 ? grid::GridColumn{.field = QStringLiteral("RREQNUM"), .title = QStringLiteral("По Вх.Номер"),
                                         .width = 90, .footer = Footer::Text, .footerText = QStringLiteral("Брой")}
                      : grid::GridColumn{.field = QStringLiteral("RREQDATE"), .title = QStringLiteral("Вх.Дата"),
                                         .width = 80, .format = kDateFormat, .footer = Footer::Count};
}

grid::GridColumns applicantColumns()
{
    return {{.field = QStringLiteral("RONAME"), .title = QStringLiteral("Заявител"), .width = 200},
            {.field = QStringLiteral("RONASMENAME"), .title = QStringLiteral("Населено място"), .width = 140},
            {.field = QStringLiteral("ROADDR"), .title = QStringLiteral("Ул.N:"), .width = 180}};
}

// daysFormat applies to the two day counts, not to the dates. The sent list passes an empty format
// and the stopped list "#0".
grid::GridColumns outgoingColumns(const QString &daysFormat)
{
    return {{.field = QStringLiteral("ROUTNUM"), .title = QStringLiteral("Изх.Номер"), .width = 80},
            {.field = QStringLiteral("ROUTDATE"), .title = QStringLiteral("Изх.дата"), .width = 80, .format = kDateFormat},
            {.field = QStringLiteral("RNUMDAYS"), .title = QStringLiteral("Бр.дни"), .width = 55, .format = daysFormat},
            {.field = QStringLiteral("RELAPSEDDAYS"), .title = QStringLiteral("Изтекли дни"), .width = 70,
             .format = daysFormat},
            {.field = QStringLiteral("RTODAY"), .title = QStringLiteral("До дата"), .width = 80, .format = kDateFormat}};
}

// Five columns, 1 and 2 for the request and 3 to 5 for the applicant; a prepared letter shows no
// outgoing data.
grid::GridColumns preparedColumns()
{
    return numbered(grid::GridColumns{requestColumns(0), requestColumns(1)} + applicantColumns());
}

// Twelve columns: request 1 and 2, outgoing data 3 to 7, receipt 8 and 9, applicant 10 to 12.
// "Изтекли дни" heads both 6 and 9, which show different fields, so tell them apart by number or
// field and not by name.
grid::GridColumns sentColumns()
{
    grid::GridColumns c{requestColumns(0), requestColumns(1)};
    c += outgoingColumns({});
    c += {{.field = QStringLiteral("RSIGNEDDATE"), .title = QStringLiteral("Подписано на"), .width = 80,
           .format = kDateFormat},
          {.field = QStringLiteral("RSIGNEDDAYSEXPIRED"), .title = QStringLiteral("Изтекли дни"), .width = 70}};
    return numbered(c + applicantColumns());
}

grid::GridColumns stoppedColumns()
{
    grid::GridColumns c{requestColumns(0), requestColumns(1)};
    c += outgoingColumns(QStringLiteral("#0"));
    return numbered(c + applicantColumns());
}

} // namespace

// Stores the statement without running it: the list stays unloaded until addCommonCommands is
// called. Exit is added here and so precedes the commands of the derived forms.
MailListForm::MailListForm(const QString &windowTitle, const QString &printTitle, const QString &statement,
                           const grid::GridColumns &columns, QWidget *parent)
    : RegisterForm(windowTitle, parent)
    , m_store(Datam->db)
    , m_printTitle(printTitle)
    , m_statement(statement)
{
    grid->setColumns(columns);
    sbExit = AddAction(m_bar, QStringLiteral("Изход"));
    connect(sbExit, &QAction::triggered, this, &QDialog::reject);

    // The grid's pop-up menu: copying, marking all, saving the marked rows, closing.
    addSaveSelectionsAction();
    auto *close = new QAction(QStringLiteral("Изход"), this);
    close->setShortcut(Qt::Key_Escape);
    grid->table()->addAction(close);
    connect(close, &QAction::triggered, this, &QDialog::reject);

    // Kept in a replaceable function, so printing can be redirected without touching sbPrintClick.
    showPrintPreview = [this] { grid->printPreview(); };
    resize(980, 520);
}

// The caption varies because the stopped list says "Премахни" where the others say "Изтрий"; the
// action behind it is the same.
void MailListForm::addCommonCommands(const QString &deleteCaption)
{
    sbDelete = AddAction(m_bar, deleteCaption);
    sbPrint = AddAction(m_bar, QStringLiteral("Печат"));
    sbFooter = AddAction(m_bar, QStringLiteral("Сума"));
    sbFooter->setToolTip(QStringLiteral("Покажи/скрий реда с броя"));
    connect(sbDelete, &QAction::triggered, this, &MailListForm::sbDeleteClick);
    connect(sbPrint, &QAction::triggered, this, &MailListForm::sbPrintClick);
    connect(sbFooter, &QAction::triggered, this, [this] { grid->setFooterVisible(!grid->isFooterVisible()); });
    // The first load, made once the commands exist.
    refreshGuarded();
}

// Runs the statement afresh, then gives the keyboard back to the table, which a toolbar click or a
// dialog may have taken.
void MailListForm::RefreshList()
{
    grid->open(Datam->db, m_statement);
    grid->table()->setFocus();
}

// Callers must make sure a row is current first. The id is read before the change, since the
// current row may be another one afterwards. relocate runs only after success; a failed change
// leaves the list as it was.
void MailListForm::changeLetter(const std::function<void(int)> &change)
{
    const int id = currentLetter();
    if (guarded([&] { change(id); }))
        relocate(id);
}

void MailListForm::sbDeleteClick()
{
    // The row test comes first, so an empty list doesn't bring up the question.
    if (!hasCurrentRow() || !Confirm(QStringLiteral("Потвърдете премахването на Уведомителното писмо")))
        return;
    changeLetter([this](int id) { m_store.remove(id); });
}

void MailListForm::sbPrintClick()
{
    // Loads the rows not fetched yet, so that the emptiness test and the printout cover the whole
    // result and not just the part scrolled into view.
    grid->model()->fetchAll();
    if (grid->model()->rowCount() == 0) {
        ShowPlainMessage(QStringLiteral("Няма записи за печат"));
        return;
    }
    // Set at each printing, so the footing carries the current day; the empty strings are blank
    // lines around the title.
    grid->setHeadingLines({Datam->MunicipalityName(), QString(), m_printTitle, QString()});
    grid->setFootingLines({QString(), QStringLiteral("Дата: ") + QDate::currentDate().toString(kDateFormat)});
    showPrintPreview();
}

TfrmPreparedMailsF::TfrmPreparedMailsF(QWidget *parent)
    : MailListForm(QStringLiteral("Подготвени уведомителни писма по заявления"),
                   QStringLiteral("Подготвени уведомителни писма към заявления"), QString::fromUtf8(kPreparedStatement),
                   preparedColumns(), parent)
{
    sbRegister = AddAction(m_bar, QStringLiteral("Изведи"), QStringLiteral("Деловодно извеждане на писмото"));
    connect(sbRegister, &QAction::triggered, this, [this] {
        if (!hasCurrentRow())
            return;
        // The outcome isn't looked at: the list is read again even when the registration was
        // cancelled. relocate isn't used, as the letter may no longer be listed.
        RegisterMailOut(currentLetter());
        refreshGuarded(); // a registered letter leaves this list
    });
    addCommonCommands(QStringLiteral("Изтрий"));
}

TfrmSentMailsF::TfrmSentMailsF(QWidget *parent)
    : MailListForm(QStringLiteral("Изпратени уведомителни писма по заявления"),
                   QStringLiteral("Изпратени уведомителни писма по заявления"), QString::fromUtf8(kSentStatement),
                   sentColumns(), parent)
{
    // The form's own commands are added before the common ones, which places them between Exit and
    // Delete.
    sbStop = AddAction(m_bar, QStringLiteral("Спри контр."), QStringLiteral("Спиране от контрол"));
    sbSigned = AddAction(m_bar, QStringLiteral("Получил"), QStringLiteral("Дата на получаване"));
    connect(sbStop, &QAction::triggered, this, [this] {
        if (hasCurrentRow() && Confirm(QStringLiteral("Потвърдете спирането от контрол на Уведомителното писмо")))
            changeLetter([this](int id) { m_store.stopControl(id); });
    });
    connect(sbSigned, &QAction::triggered, this, &TfrmSentMailsF::sbSignedClick);
    addCommonCommands(QStringLiteral("Изтрий"));
}

void TfrmSentMailsF::sbSignedClick()
{
    if (!hasCurrentRow())
        return;
    // The date already stored is offered as the starting value; for a letter without one, toDate()
    // gives a null date. An empty answer leaves the letter unchanged.
    const std::optional<QDate> date = AskSignedDate(grid->currentValue(QStringLiteral("RSIGNEDDATE")).toDate());
    // Capturing by reference is enough, because changeLetter runs the function before it returns
    // and date is still alive.
    if (date)
        changeLetter([&](int id) { m_store.setSignedDate(id, *date); });
}

// Adds no command of its own: a stopped letter can only be removed or printed from here.
TfrmStopedMailsF::TfrmStopedMailsF(QWidget *parent)
    : MailListForm(QStringLiteral("Спрени от контрол уведомителни писма по заявления"),
                   QStringLiteral("Спрени от контрол уведомителни писма по заявления"),
                   QString::fromUtf8(kStoppedStatement), stoppedColumns(), parent)
{
    addCommonCommands(QStringLiteral("Премахни"));
}
