/*
 * Three windows deal with protocols of issued documents. The first lists the picked rows and sends
 * their ids with a number and a date to the store, the second lets the clerk find a made protocol
 * and hands back its date, the third shows and prints the protocol of that date. The date is the
 * one thing passed from choice to protocol, where it feeds both the list and the printed rows.
 * Changes go through DocRegisterStore inside guarded(), and the lists are read again afterwards,
 * so they show what the database holds.
 */
#include "frm_protocols.h"

#include "auth/access.h"
#include "data/datam.h"
#include "documents.h"
#include "frm_reg_docs.h"
#include "grid/grid_model.h"
#include "grid/grid_table.h"
#include "grid/grid_view.h"
#include "report/band_source.h"
#include "data/sender_store.h"
#include "report/print_text.h"
#include "report/rtf_report.h"
#include "reports/reports.h"
#include "ui/form_pieces.h"
#include "ui/interaction.h"
#include "util/messages.h"
#include "widgets/date_line_edit.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Reads the grid's current row, so a text meant for a message has to be fetched before the list is
// refreshed or the cursor moves.
QString rowText(const grid::GridView *grid, const char *field)
{
    return grid->currentValue(QString::fromLatin1(field)).toString().trimmed();
}

// The kind name of the current row in the status bar below a protocol's list.
void showKindOfRow(grid::GridView *grid, QLabel *bar)
{
    // The signal's row number is ignored, since rowText() asks the grid for its current row. The
    // label is the context object, so the connection ends together with it.
    QObject::connect(grid, &grid::GridView::currentRowChanged, bar,
                     [grid, bar](int) { bar->setText(rowText(grid, "RKINDDOCNAME")); });
}

// Asks before a picked or protocol row is removed; the row's text names where from.
bool confirmRemoval(const grid::GridView *grid, const QString &from)
{
    // One arg() call with four values replaces all places in a single pass, so a percent sign with
    // a digit inside a kind name or number stays as it is.
    return Confirm(QStringLiteral("Потвърдете премахването на %1 N:%2/%3 %4")
                       .arg(rowText(grid, "RKINDDOCNAME"), rowText(grid, "RDOCNUM"), rowText(grid, "RDOCDATE"), from));
}

} // namespace

// ---------------------------------------------------------------- picked documents

TfrmPreparedF::TfrmPreparedF(QWidget *parent)
    : RegisterForm(QStringLiteral("Подготвени документи за изготвяне на Протокол"), parent, QStringLiteral("RID"),
                   GridAt::Later)
    , m_store(Datam->db)
{
    // The base class is told GridAt::Later so that this row of fields enters the layout first. The
    // grid may be used only from addGrid() on.
    auto *row = new QHBoxLayout;
    edProtNum = MaxLengthEdit(15, this);
    edProtDate = new widgets::DateLineEdit(this);
    edProtDate->setDate(QDate::currentDate());
    btnMake = new QPushButton(QStringLiteral("Изготви протокол"), this);
    btnExit = new QPushButton(QStringLiteral("Изход"), this);
    row->addWidget(new QLabel(QStringLiteral("Номер на протокол"), this));
    row->addWidget(edProtNum);
    row->addWidget(new QLabel(QStringLiteral("Дата на протокол"), this));
    row->addWidget(edProtDate);
    row->addWidget(btnMake);
    row->addStretch();
    row->addWidget(btnExit);
    m_layout->addLayout(row);
    addGrid();
    grid->setColumns(IssuedDocColumns());
    grid->setFooterVisible(true);
    mnuRemove = new QAction(QStringLiteral("Премахни записа"), this);
    grid->table()->addAction(mnuRemove);
    lblStatus = new QLabel(this);
    m_layout->addWidget(lblStatus);
    showKindOfRow(grid, lblStatus);
    resize(950, 520);

    connect(btnMake, &QPushButton::clicked, this, &TfrmPreparedF::btnMakeClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(mnuRemove, &QAction::triggered, this, &TfrmPreparedF::mnuRemoveClick);
    // Comes last, when the columns are set and the status label is connected, so the first load
    // already finds both ready.
    refreshGuarded();
}

// Lists the whole table of picked documents without a condition. The focus goes to the table, so
// after each reading the keyboard works on the rows and not on the number field.
void TfrmPreparedF::RefreshList()
{
    grid->open(Datam->db, QStringLiteral("Select * from PREPARED_TO_PROT Order By RDocn"));
    grid->table()->setFocus();
}

void TfrmPreparedF::btnMakeClick()
{
    grid::GridModel *model = grid->model();
    // All rows are fetched before they are counted: the count decides whether there is anything to
    // make, and the loop over it must reach the end of the list. An empty list ends the command
    // silently.
    model->fetchAll();
    if (model->rowCount() == 0)
        return;
    // Only the date is checked. An empty number is accepted, and TfrmProtChooseF shows such a
    // protocol as "без номер".
    if (!passes({{!edProtDate->date().isValid(), "Невалидна дата на протокол", edProtDate}}))
        return;
    // The date is read once, so the one the clerk confirms is the one stored.
    const QDate date = edProtDate->date();
    if (!Confirm(QStringLiteral("Моля потвърдете изготвянето на протокол от дата: ") + printtext::date(date), ConfirmDefault::Yes))
        return;
    // The protocol holds the rows the clerk sees, not rows picked meanwhile at another station.
    QList<int> ids;
    // Goes in list order: rows with RID 7, 9 and 12 give the ids 7, 9, 12.
    for (int r = 0; r < model->rowCount(); ++r)
        ids << model->rawValue(r, QStringLiteral("RID")).toInt();
    // guarded() answers false when the store call failed, so the message appears only for a
    // protocol really made. The refresh below runs in both cases.
    if (guarded([&] { m_store.makeProtocol(ids, edProtNum->text(), date); }))
        ShowInfo(QStringLiteral("Протоколът е изготвен. Можете да го използвате от меню \"Изготвени протоколи\""));
    refreshGuarded();
}

// The right is asked before the row, so a clerk without it gets that answer even on an empty list.
void TfrmPreparedF::mnuRemoveClick()
{
    if (AccessDenied(3) || !hasCurrentRow())
        return;
    // Taken before the question and the removal, because both the store call and relocate() need
    // the id of the row chosen at the start.
    const int id = currentId();
    if (!confirmRemoval(grid, QStringLiteral("от подготвените за протокол")))
        return;
    // relocate() runs whether the removal succeeded or not, so the list is brought up to date
    // after a failure too.
    guarded([&] { m_store.removeProtocolRow(id); });
    relocate(id);
}

// ---------------------------------------------------------------- choice of a protocol

TfrmProtChooseF::TfrmProtChooseF(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Дати на  Протоколи"));
    auto *layout = new QVBoxLayout(this);
    auto *search = new QFormLayout;
    edNumber = new QLineEdit(this);
    edNumber->setPlaceholderText(QStringLiteral("част от номера на протокола"));
    search->addRow(QStringLiteral("Търси по номер"), edNumber);
    layout->addLayout(search);
    lbDates = new QListWidget(this);
    layout->addWidget(lbDates);
    layout->addLayout(OkExitRow(btnOk, btnExit, QStringLiteral("Добре"), this));
    // Read once for the life of the dialog; the search later hides and shows the items without
    // another query. If the read fails the list stays empty and the OK button does nothing.
    QList<ProtocolEntry> protocols;
    DocRegisterStore store(Datam->db);
    guarded([&] { protocols = store.protocols(); });
    for (const ProtocolEntry &p : protocols) {
        // A protocol of 5 March 2024 with number 17 and four documents reads "05.03.2024   N: 17
        // (4 док.)".
        const QString number = p.number.isEmpty() ? QStringLiteral("без номер") : QStringLiteral("N: ") + p.number;
        auto *item = new QListWidgetItem(QStringLiteral("%1   %2   (%3 док.)")
                                             .arg(p.date.toString(QStringLiteral("dd.MM.yyyy")), number)
                                             .arg(p.documents),
                                         lbDates);
        // The search and the OK button work on these two values and not on the shown text. The
        // number is kept raw, so typing "без" does not find the protocols without a number.
        item->setData(Qt::UserRole, p.date);
        item->setData(Qt::UserRole + 1, p.number);
    }
    // With the first protocol preselected, Enter in the search field opens it at once.
    if (lbDates->count() > 0)
        lbDates->setCurrentRow(0);
    resize(360, 320);
    connect(edNumber, &QLineEdit::textChanged, this, &TfrmProtChooseF::edNumberChange);
    connect(edNumber, &QLineEdit::returnPressed, this, &TfrmProtChooseF::btnOkClick);
    connect(btnOk, &QPushButton::clicked, this, &TfrmProtChooseF::btnOkClick);
    // The slot takes no argument: Qt drops the item the signal carries, and btnOkClick() reads the
    // current item instead.
    connect(lbDates, &QListWidget::itemDoubleClicked, this, &TfrmProtChooseF::btnOkClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    edNumber->setFocus();
}

// Filters the items by part of their number, ignoring case, and makes the first one left the
// current one. For "12" the numbers 12 and 112 stay and 20 is hidden. An empty text is contained
// in every number, the empty one included, so clearing the field brings the whole list back.
void TfrmProtChooseF::edNumberChange(const QString &text)
{
    const QString wanted = text.trimmed();
    QListWidgetItem *first = nullptr;
    for (int i = 0; i < lbDates->count(); ++i) {
        QListWidgetItem *item = lbDates->item(i);
        const bool shown = item->data(Qt::UserRole + 1).toString().contains(wanted, Qt::CaseInsensitive);
        item->setHidden(!shown);
        if (shown && !first)
            first = item;
    }
    // When nothing matches this is null and no item stays current, so Enter cannot choose a
    // protocol that is hidden.
    lbDates->setCurrentItem(first);
}

void TfrmProtChooseF::btnOkClick()
{
    // Without a visible current item the dialog stays open and m_date stays invalid.
    const QListWidgetItem *item = lbDates->currentItem();
    if (!item || item->isHidden())
        return;
    // The only place that sets the date, and it does so before accept(), so the caller finds it as
    // soon as exec() returns.
    m_date = item->data(Qt::UserRole).toDate();
    accept();
}

// ---------------------------------------------------------------- the protocol

TfrmProtF::TfrmProtF(const QDate &date, QWidget *parent)
    : RegisterForm(QStringLiteral("Протокол от %1").arg(printtext::date(date)), parent), m_date(date), m_store(Datam->db)
{
    MainMenu = new QMenuBar(this);
    QMenu *actions = MainMenu->addMenu(QStringLiteral("Действия"));
    miChooseTemplate = actions->addAction(QStringLiteral("Избор на Шаблон за протокол"));
    miPrintProtocol = actions->addAction(QStringLiteral("Печат на Протокол"));
    miPrintProtocolPdf = actions->addAction(QStringLiteral("Печат на Протокол в &PDF"));
    miPrintProtocolPrinter = actions->addAction(QStringLiteral("Печат на Протокол на п&ринтер…"));
    QMenu *letters = actions->addMenu(QStringLiteral("Печат на писма"));
    miChooseLetter = letters->addAction(QStringLiteral("Избор на макет за писма"));
    miPrintLetters = letters->addAction(QStringLiteral("Печат на писма"));
    miLabels = actions->addAction(QStringLiteral("Етикети"));
    miLabelsPrinter = actions->addAction(QStringLiteral("Етикети на принтер…"));
    miReceipts = actions->addAction(QStringLiteral("Разписки"));
    actions->addSeparator();
    miExit = actions->addAction(QStringLiteral("Изход"));
    miExit->setShortcut(QKeySequence(Qt::Key_Escape));
    // The commands of this window live in the menu, so the toolbar that comes with the base class
    // is hidden below.
    m_layout->setMenuBar(MainMenu);
    m_bar->hide();

    grid->setColumns(IssuedDocColumns());
    grid->setFooterVisible(true);
    mnuRemove = new QAction(QStringLiteral("Премахни записа"), this);
    grid->table()->addAction(mnuRemove);
    // The same action object serves the menu and the pop-up menu of the table, so one connection
    // covers both.
    grid->table()->addAction(miChooseTemplate);
    lblStatus = new QLabel(this);
    m_layout->addWidget(lblStatus);
    showKindOfRow(grid, lblStatus);
    resize(950, 520);

    connect(miChooseTemplate, &QAction::triggered, this, [this] {
        // An empty answer means the choice was cancelled and the template in use stays. A chosen
        // one lasts as long as this window.
        const QString file = chooseTemplate(QStringLiteral("Избор на Шаблон за протокол"));
        if (!file.isEmpty())
            protocolTemplate = file;
    });
    connect(miChooseLetter, &QAction::triggered, this, [this] {
        const QString file = chooseTemplate(QStringLiteral("Избор на макет за писма"));
        if (!file.isEmpty())
            letterTemplate = file;
    });
    // The lambdas drop the checked flag that triggered carries and let the default delivery apply;
    // only the PDF and printer commands name their own.
    connect(miPrintProtocol, &QAction::triggered, this, [this] { printProtocol(); });
    connect(miPrintProtocolPdf, &QAction::triggered, this, [this] { printProtocol(report::Delivery::Pdf); });
    connect(miPrintProtocolPrinter, &QAction::triggered, this, [this] { printProtocol(report::Delivery::Printer); });
    connect(miPrintLetters, &QAction::triggered, this, [this] { printLetters(); });
    connect(miLabels, &QAction::triggered, this, [this] { printLabels(); });
    connect(miLabelsPrinter, &QAction::triggered, this, [this] { printLabels(report::Delivery::Printer); });
    // The operators are collected at the click, so the receipts follow the rows as they are listed
    // then, after removals too.
    connect(miReceipts, &QAction::triggered, this, [this] { ShowProtocolReceipts(receiptOperators(), this); });
    connect(miExit, &QAction::triggered, this, &QDialog::reject);
    connect(mnuRemove, &QAction::triggered, this, &TfrmProtF::mnuRemoveClick);
    refreshGuarded();
}

void TfrmProtF::RefreshList()
{
    // The date is bound as a parameter and not written into the statement, so no date format plays
    // a part.
    grid->open(Datam->db, QStringLiteral("Select * from Maked_PROT(:d1) Order By RDocn"),
               {{QStringLiteral("d1"), m_date}});
    grid->table()->setFocus();
}

// Gives an absolute path or an empty text. print() recognises a template chosen by hand by the
// path being absolute, so the bare file name must not be returned here.
QString TfrmProtF::chooseTemplate(const QString &title)
{
    Interaction::FileRequest request;
    request.title = title;
    request.directory = report::templates::choosingDirectory();
    request.filter = QStringLiteral("Шаблон (*.rtf *.Rtf)");
    const QString file = Interaction::current().chooseOpenFile(this, request);
    return file.isEmpty() ? QString() : QFileInfo(file).absoluteFilePath();
}

QString TfrmProtF::printProtocol(report::Delivery delivery)
{
    return print(protocolTemplate, QStringLiteral("Протокол от ") + printtext::date(m_date), false, delivery);
}

QString TfrmProtF::printLetters(report::Delivery delivery)
{
    return print(letterTemplate, QStringLiteral("Писма по протокол от ") + printtext::date(m_date), false, delivery);
}

QString TfrmProtF::printLabels(report::Delivery delivery)
{
    return print(labelTemplate, QStringLiteral("Етикети по протокол от ") + printtext::date(m_date), true, delivery);
}

QString TfrmProtF::print(const QString &templateName, const QString &output, bool labels, report::Delivery delivery)
{
    // A template chosen by hand is that file; a bare name is one of the program's templates.
    const QFileInfo chosen(templateName);
    // A path such as /forms/my.rtf is split into the name my.rtf and the folder /forms, while
    // prot.rtf stays a bare name and is looked for in templateDirectories or, when that is empty,
    // in the default folders.
    const bool byHand = chosen.isAbsolute();
    report::RtfReport run(byHand ? chosen.fileName() : templateName, output,
                          labels ? report::TemplatePurpose::CreateLabels : report::TemplatePurpose::CreateDocument);
    // Only the folder of the chosen file is handed over, so a template of the same name among the
    // program's own is not taken in its place.
    if (byHand)
        run.setTemplateDirectories({chosen.absolutePath()});
    else if (!templateDirectories.isEmpty())
        run.setTemplateDirectories(templateDirectories);
    run.setDelivery(delivery);
    // Labels carry today's date under one name, the protocol and the letters carry the protocol's
    // date under another. A template finds only the one set for its purpose.
    if (labels)
        run.setVariable(QStringLiteral("ctoday"), printtext::date(QDate::currentDate()));
    else
        run.setVariable(QStringLiteral("cProtdate"), printtext::date(m_date));
    // Stays empty when a read fails or execute() answers false, which is how callers learn that
    // nothing was printed.
    QString written;
    guarded([&] {
        setSenderVariables(run.variables(), SenderStore(Datam->db).read());
        // The rows are read from the database again by date and not taken from the grid. The band
        // is passed on by pointer, so it has to live until execute() has returned.
        report::RowsBand rows(DocRegisterStore::ProtocolPrintFields(), m_store.protocolPrintRows(m_date));
        // Counted from the band itself, so the number in the text agrees with the rows handed to
        // the print.
        run.setVariable(QStringLiteral("cCount"), QString::number(rows.rowCount()));
        run.setBands({&rows});
        if (run.execute(this))
            written = run.outputPath();
    });
    return written;
}

QVariantList TfrmProtF::receiptOperators()
{
    // All rows are fetched first, so the result has one entry for each row of the protocol.
    // Repeats and nulls are kept: operators 5, 5, null and 8 come back as those four values.
    grid::GridModel *model = grid->model();
    model->fetchAll();
    QVariantList operators;
    for (int r = 0; r < model->rowCount(); ++r)
        operators << model->rawValue(r, QStringLiteral("ROMANAGERS"));
    return operators;
}

void TfrmProtF::mnuRemoveClick()
{
    // Follows the same steps as the removal in TfrmPreparedF and ends in the same store call; only
    // the place named in the question differs.
    if (AccessDenied(3) || !hasCurrentRow())
        return;
    const int id = currentId();
    if (!confirmRemoval(grid, QStringLiteral("от Протокола")))
        return;
    guarded([&] { m_store.removeProtocolRow(id); });
    relocate(id);
}

// ---------------------------------------------------------------- opening routines

void ShowPreparedForProtocol()
{
    // exec() returns when the window is closed, so the caller continues only after the clerk has
    // finished with the list.
    TfrmPreparedF form(QApplication::activeWindow());
    form.exec();
}

std::optional<QDate> ChooseProtocol()
{
    TfrmProtChooseF form(QApplication::activeWindow());
    // Leaving by the exit button gives no date, and callers must treat that as a command given up.
    if (form.exec() != QDialog::Accepted || !form.chosenDate().isValid())
        return std::nullopt;
    return form.chosenDate();
}

void ShowProtocol(const QDate &date)
{
    TfrmProtF form(date, QApplication::activeWindow());
    form.exec();
}
