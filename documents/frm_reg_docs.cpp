/*
 * The register of issued documents: a dialog gathers period, kind and status into a
 * RegisterCondition, BuildRegisterQuery() turns it into a statement with parameters, and a modal
 * window lists the result. That window keeps the query and runs it again at each refresh, so the
 * condition holds for as long as it is open. Its commands work on the current row: those that
 * edit, show or remove a document check the clerk's right, note the id, act and then return to
 * that id. The details under the list are looked up by the row's references when they are shown.
 */
#include "frm_reg_docs.h"

#include "auth/access.h"
#include "data/datam.h"
#include "documents.h"
#include "frm_prop_edit.h"
#include "grid/grid_model.h"
#include "grid/grid_table.h"
#include "grid/grid_view.h"
#include "objects/objects.h"
#include "requests/printed_values.h"
#include "requests/requests.h"
#include "ui/form_pieces.h"
#include "ui/wrapping_tool_bar.h"
#include "util/messages.h"
#include "util/process.h"
#include "widgets/lookup_combo.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Both ends are exclusive, so the kinds offered have the ids 0 to 5. Zero is a real key here,
// which is why checkedCondition() tests for null and not for zero.
const char kKinds[] = "Select * from Kinddoc where id<6 and id>-1 Order By Id";
const char kStatuses[] = "Select * from DocStatus Order by id";

// The position equals the number of the month, with 0 for none chosen: "Март" stands at 3. The
// combo index is used directly as the month, so the order must not change.
const QStringList kMonths{QStringLiteral("Неизбран"), QStringLiteral("Януари"),   QStringLiteral("Февруари"),
                          QStringLiteral("Март"),     QStringLiteral("Април"),    QStringLiteral("Май"),
                          QStringLiteral("Юни"),      QStringLiteral("Юли"),      QStringLiteral("Август"),
                          QStringLiteral("Септември"), QStringLiteral("Октомври"), QStringLiteral("Ноември"),
                          QStringLiteral("Декември")};

QSpinBox *yearBox(QWidget *parent)
{
    auto *box = new QSpinBox(parent);
    // The range has to come before the value: a new spin box ends at 99, so a year set first would
    // be cut down to that and then raised to 1990.
    box->setRange(1990, 2030);
    box->setSuffix(QStringLiteral(" г."));
    box->setValue(QDate::currentDate().year());
    return box;
}

QComboBox *monthBox(QWidget *parent, int month)
{
    auto *box = new QComboBox(parent);
    box->addItems(kMonths);
    // The index can be set only once the items are there; in an empty combo it would have no
    // effect. The caller passes the month as 1 to 12.
    box->setCurrentIndex(month);
    return box;
}

// The scanning program beside the program's own binary.
QString scannerProgramName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("tervona.exe");
#else
    return QStringLiteral("tervona");
#endif
}

} // namespace

// The columns shared by the register, the picked documents and the protocol. A change here shows
// in all three, and the statement behind each of them has to supply these fields. It is a function
// and not a constant because the icons come from the application's style, which needs a running
// QApplication.
grid::GridColumns IssuedDocColumns()
{
    using grid::Footer;
    QStyle *style = QApplication::style();
    // Values are matched as text: status "0", "1" or "2" picks an icon, and "0" or "1" in RHASSROK
    // becomes НЕ or ДА. The footer word "Брой" stands under the number column and the count itself
    // in the date column beside it, so the two columns have to stay neighbours.
    return {
        {.field = QStringLiteral("RDOCSTATUS"), .title = QStringLiteral("V"), .width = 24,
         .icons = {{QStringLiteral("0"), style->standardIcon(QStyle::SP_DialogApplyButton)},
                   {QStringLiteral("1"), style->standardIcon(QStyle::SP_MessageBoxWarning)},
                   {QStringLiteral("2"), style->standardIcon(QStyle::SP_DialogCancelButton)}},
         .iconOnly = true},
        {.field = QStringLiteral("RDOCNUM"), .title = QStringLiteral("1"), .group = QStringLiteral("Док.N:"), .width = 80,
         .footer = Footer::Text, .footerText = QStringLiteral("Брой")},
        {.field = QStringLiteral("RDOCDATE"), .title = QStringLiteral("2"), .group = QStringLiteral("От дата"), .width = 80,
         .footer = Footer::Count},
        {.field = QStringLiteral("RDOCSTATUSNAME"), .title = QStringLiteral("3"), .group = QStringLiteral("Статус на документа"),
         .width = 130},
        {.field = QStringLiteral("RHASSROK"), .title = QStringLiteral("4"), .group = QStringLiteral("Срочен"), .width = 60,
         .valueTexts = {{QStringLiteral("0"), QStringLiteral("НЕ")}, {QStringLiteral("1"), QStringLiteral("ДА")}}},
        {.field = QStringLiteral("RDOCTODATE"), .title = QStringLiteral("5"), .group = QStringLiteral("Валиден до"), .width = 80,
         .format = QStringLiteral("dd.MM.yyyy")},
        {.field = QStringLiteral("ROMANAGERNAME"), .title = QStringLiteral("6"), .group = QStringLiteral("Лице"), .width = 220},
        {.field = QStringLiteral("ROMANAGERBULSTAT"), .title = QStringLiteral("7"), .group = QStringLiteral("Булстат"), .width = 100},
        {.field = QStringLiteral("ROMANAGERDNOM"), .title = QStringLiteral("8"), .group = QStringLiteral("Дан.N:"), .width = 100},
        {.field = QStringLiteral("RKINDDOCNAME"), .title = QStringLiteral("9"), .group = QStringLiteral("Наименование на документа"),
         .width = 260},
    };
}

// ---------------------------------------------------------------- the conditions

TfrmFltPublishF::TfrmFltPublishF(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Избор на условие за регистър - издадени документи"));
    auto *layout = new QVBoxLayout(this);

    cbPeriod = new QCheckBox(QStringLiteral("Условие за хронологичен период"), this);
    layout->addWidget(cbPeriod);
    auto *period = new QGridLayout;
    // Together with the other three fields this starts the period at January and ends it at the
    // current month, both of this year. In May that is month 1 to month 5.
    cbFromMonth = monthBox(this, 1);
    edFromYear = yearBox(this);
    cbToMonth = monthBox(this, QDate::currentDate().month());
    edToYear = yearBox(this);
    period->addWidget(new QLabel(QStringLiteral("От Месец"), this), 0, 0);
    period->addWidget(cbFromMonth, 0, 1);
    period->addWidget(new QLabel(QStringLiteral("Год."), this), 0, 2);
    period->addWidget(edFromYear, 0, 3);
    period->addWidget(new QLabel(QStringLiteral("До месец"), this), 1, 0);
    period->addWidget(cbToMonth, 1, 1);
    period->addWidget(new QLabel(QStringLiteral("Год."), this), 1, 2);
    period->addWidget(edToYear, 1, 3);
    layout->addLayout(period);

    cbKind = new QCheckBox(QStringLiteral("За избран вид издадени документи"), this);
    lcKind = new LookupCombo(this);
    cbStatus = new QCheckBox(QStringLiteral("За избран статус на документ"), this);
    lcStatus = new LookupCombo(this);
    layout->addWidget(cbKind);
    layout->addWidget(lcKind);
    layout->addWidget(cbStatus);
    layout->addWidget(lcStatus);
    layout->addLayout(OkExitRow(btnOk, btnExit, QStringLiteral("Добре"), this));

    // Both lists are loaded in one guarded() call: if the kinds fail, the statuses are not tried,
    // and the dialog still opens.
    guarded([this] {
        lcKind->load(Datam->db, QString::fromUtf8(kKinds), QStringLiteral("ID"), {QStringLiteral("NAME")});
        lcStatus->load(Datam->db, QString::fromUtf8(kStatuses), QStringLiteral("ID"), {QStringLiteral("NAME")});
    });
    // A null key leaves nothing chosen. checkedCondition() takes that as no condition, even with
    // the box ticked.
    lcKind->setKeyValue(QVariant());
    lcStatus->setKeyValue(QVariant());
    // Called once by hand, because no click has happened yet to set the colours.
    paintLookups();

    // exec() makes this return only when the register is closed, and btnOkClick() relies on that
    // before it closes the dialog.
    openRegister = [this](const RegisterQuery &query) {
        TfrmPublishedF form(query, this);
        form.exec();
    };
    // clicked is sent for the clerk's clicks but not for setChecked(), so code that ticks a box
    // has to call paintLookups() itself.
    connect(cbKind, &QCheckBox::clicked, this, &TfrmFltPublishF::paintLookups);
    connect(cbStatus, &QCheckBox::clicked, this, &TfrmFltPublishF::paintLookups);
    connect(btnOk, &QPushButton::clicked, this, &TfrmFltPublishF::btnOkClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmFltPublishF::paintLookups()
{
    // A lookup in use looks like a field, one not in use like the dialog.
    auto paint = [this](QWidget *lookup, bool used) {
        QPalette p = lookup->palette();
        // palette() here is the dialog's own and not the lookup's, whose base colour may already
        // have been replaced by an earlier call. Only the look changes: a value can still be
        // picked in a lookup not in use, and checkedCondition() then passes it over.
        p.setColor(QPalette::Base, palette().color(used ? QPalette::Base : QPalette::Button));
        lookup->setPalette(p);
    };
    paint(lcKind, cbKind->isChecked());
    paint(lcStatus, cbStatus->isChecked());
}

// Turns the fields into a condition, or gives nothing when a check fails. The months are required
// whether or not the period box is ticked; the tick itself travels in c.period.
std::optional<RegisterCondition> TfrmFltPublishF::checkedCondition()
{
    RegisterCondition c;
    c.fromMonth = cbFromMonth->currentIndex();
    c.fromYear = edFromYear->value();
    c.toMonth = cbToMonth->currentIndex();
    c.toYear = edToYear->value();
    // The list given to passes() is built in full before the first check is made, so the
    // comparison of dates would run even with no month chosen. This flag keeps fromDate() and
    // toDate() from being called with month 0.
    const bool monthsChosen = c.fromMonth > 0 && c.toMonth > 0;
    // May 2024 to March 2024 is refused by the third check, although both months are chosen.
    if (!passes({{c.fromMonth == 0, "Избери начален месец", cbFromMonth},
                 {c.toMonth == 0, "Избери краен месец", cbToMonth},
                 {monthsChosen && c.toDate() < c.fromDate(), "Избрали сте некоректен хронологичен период", cbToMonth}}))
        return std::nullopt;
    c.period = cbPeriod->isChecked();
    const QVariant kind = lcKind->keyValue();
    // A ticked box with nothing chosen in its lookup adds no condition, and the field keeps its
    // initial value. The shown name is stored along with the id.
    if (cbKind->isChecked() && kind.isValid() && !kind.isNull()) {
        c.kind = kind.toInt();
        c.kindName = lcKind->shownText();
    }
    const QVariant status = lcStatus->keyValue();
    if (cbStatus->isChecked() && status.isValid() && !status.isNull()) {
        c.status = status.toInt();
        c.statusName = lcStatus->shownText();
    }
    return c;
}

void TfrmFltPublishF::btnOkClick()
{
    // A refused condition leaves the dialog open with the clerk's choices in place.
    if (const std::optional<RegisterCondition> c = checkedCondition()) {
        // Closing the register ends the command: the clerk is back in the main window.
        openRegister(BuildRegisterQuery(*c));
        accept();
    }
}

// ---------------------------------------------------------------- the register

TfrmPublishedF::TfrmPublishedF(const RegisterQuery &query, QWidget *parent)
    : RegisterForm(QStringLiteral("Регистър  - издадени документи"), parent)
    , m_query(query)
    , m_store(Datam->db)
    , m_requests(Datam->db)
{
    // The scanning program works on the clerk's own connection: his login reaches it
    // in its environment, never on its command line.
    runProgram = [](const QString &program, const QStringList &arguments) {
        // The session is asked for at the moment of the run and not when the window is built.
        // Without a data module the program starts with no additional variables.
        return RunAndWait(program, arguments, Datam ? Datam->sessionEnvironment() : QHash<QString, QString>());
    };
    // sbScannerClick() looks for the scanning program in this folder and reads it at each click.
    programDirectory = QCoreApplication::applicationDirPath();
    showProperties = [this](const QString &group, const QList<QPair<QString, QString>> &values) {
        ShowProperties(group, values, this);
    };
    buildToolbar();

    reTitle = new QTextEdit(this);
    reTitle->setPlainText(query.title);
    // Alignment works on the current paragraph of the text, so the text has to be set first.
    reTitle->setAlignment(Qt::AlignCenter);
    // Room for two lines and a small margin: with a font 16 pixels high the limit is 44.
    reTitle->setMaximumHeight(reTitle->fontMetrics().height() * 2 + 12);
    // Index 1 puts the title between the toolbar and the grid, which the base class has laid out
    // before this body runs.
    m_layout->insertWidget(1, reTitle);

    grid->setColumns(IssuedDocColumns());
    addSaveSelectionsAction();

    lblWorkTime = new QLabel(this);
    m_layout->addWidget(lblWorkTime);
    pnlDetails = new QLabel(this);
    // Names and addresses are shown exactly as typed; a "<" in them is not read as markup.
    pnlDetails->setTextFormat(Qt::PlainText);
    pnlDetails->setWordWrap(true);
    // Hidden explicitly, because isHidden() is what rowChanged() and the "Покажи" command test.
    pnlDetails->hide();
    m_layout->addWidget(pnlDetails);
    resize(1000, 600);

    connect(grid, &grid::GridView::currentRowChanged, this, &TfrmPublishedF::rowChanged);
    refreshGuarded();
    // Called directly as well, so that the work time and the details are right for the first row
    // and for an empty list, whether or not the load sent a signal.
    rowChanged(grid->currentRow());
}

// Builds the commands and connects them. Handlers that open another window or change data take the
// current id first, since the current row may be another one by the time they finish.
void TfrmPublishedF::buildToolbar()
{
    sbExit = AddAction(m_bar, QStringLiteral("Изход"));
    sbSearch = new QToolButton(m_bar);
    sbSearch->setText(QStringLiteral("Търси"));
    // The button has two parts: the arrow opens the menu, while the button itself is connected
    // below to the first search, so both ways run the same handler.
    sbSearch->setPopupMode(QToolButton::MenuButtonPopup);
    auto *menu = new QMenu(sbSearch);
    mnuSearchByDoc = menu->addAction(QStringLiteral("Търсене на документ по основни данни за документа"));
    mnuSearchByOperator = menu->addAction(QStringLiteral("Търсене на документ по данни за лице притежател на издаден документ"));
    sbSearch->setMenu(menu);
    m_bar->addWidget(sbSearch);
    sbEdit = AddAction(m_bar, QStringLiteral("Ред."), QStringLiteral("Редакция на издаден документ"));
    sbInfo = AddAction(m_bar, QStringLiteral("Инфо"), QStringLiteral("Информация за документ"));
    sbDelete = AddAction(m_bar, QStringLiteral("Изтрий"), QStringLiteral("Премахни документ от регистъра"));
    sbScanner = AddAction(m_bar, QStringLiteral("Скенер"), QStringLiteral("Сканирани изображения към документа"));
    sbFooter = AddAction(m_bar, QStringLiteral("Сума"));
    sbDetails = AddAction(m_bar, QStringLiteral("Покажи"));
    sbOperator = AddAction(m_bar, QStringLiteral("Лице"));
    sbPick = AddAction(m_bar, QStringLiteral("Избери за изготвяне на Протокол"));
    sbPicked = AddAction(m_bar, QStringLiteral("Избрани за изготвяне на Протокол"));
    sbProtocols = AddAction(m_bar, QStringLiteral("Изготвени Протоколи"));
    // The pop-up menu of the grid offers the same commands.
    for (QAction *a : {mnuSearchByDoc, mnuSearchByOperator, sbEdit, sbInfo, sbDelete, sbScanner, sbPick, sbPicked, sbProtocols})
        grid->table()->addAction(a);

    connect(sbExit, &QAction::triggered, this, &QDialog::reject);
    connect(sbSearch, &QToolButton::clicked, mnuSearchByDoc, &QAction::trigger);
    connect(mnuSearchByDoc, &QAction::triggered, this, [this] {
        locateFound(SearchIssuedDoc(), QStringLiteral("Не намирам търсения от Вас документ в регистъра!Моля проверете "
                                                      "условието за данни от регистрите"));
    });
    connect(mnuSearchByOperator, &QAction::triggered, this, [this] {
        // Unlike the search by document data, this one runs only when there is a current row.
        if (hasCurrentRow())
            locateFound(SearchDocByOperator(),
                        QStringLiteral("Не намирам търсения от Вас Документ по данни за лице стопанисващо обекта"));
    });
    connect(sbEdit, &QAction::triggered, this, [this] {
        // Editing, information and picking ask for right 2, removal for right 3. The right comes
        // before the row, so a refusal is the same on an empty list.
        if (AccessDenied(2) || !hasCurrentRow())
            return;
        // Read before the card opens. relocate() then finds the document by its id and not by its
        // position, which may have changed through the editing.
        const int id = currentId();
        ShowDocCard(id);
        relocate(id);
    });
    connect(sbInfo, &QAction::triggered, this, [this] {
        if (AccessDenied(2) || !hasCurrentRow())
            return;
        const int id = currentId();
        ShowDocInfo(id);
        relocate(id);
    });
    connect(sbDelete, &QAction::triggered, this, &TfrmPublishedF::sbDeleteClick);
    connect(sbScanner, &QAction::triggered, this, &TfrmPublishedF::sbScannerClick);
    connect(sbFooter, &QAction::triggered, this, [this] { grid->setFooterVisible(!grid->isFooterVisible()); });
    connect(sbDetails, &QAction::triggered, this, [this] {
        // isHidden() tells the panel's own state, while isVisible() would also be false whenever
        // the window itself is not shown.
        pnlDetails->setHidden(!pnlDetails->isHidden());
        // rowChanged() skips the lookups while the panel is hidden, so a panel just opened has to
        // be filled here. Before the line above the call would return early.
        rowChanged(grid->currentRow());
    });
    connect(sbOperator, &QAction::triggered, this, &TfrmPublishedF::sbOperatorClick);
    connect(sbPick, &QAction::triggered, this, &TfrmPublishedF::sbPickClick);
    connect(sbPicked, &QAction::triggered, this, [] { ShowPreparedForProtocol(); });
    connect(sbProtocols, &QAction::triggered, this, [] {
        // Leaving the choice gives no date, and then no protocol is opened.
        if (const std::optional<QDate> date = ChooseProtocol())
            ShowProtocol(*date);
    });
}

// Runs the stored query again in the order of RDocn. The grid's sort keys are dropped before the
// reading, so that an earlier sorting does not lie over this order. The ordering is added here, so
// the statement in m_query has to come without one.
void TfrmPublishedF::RefreshList()
{
    grid->model()->setSortKeys({});
    grid->open(Datam->db, m_query.sql + QStringLiteral("\nOrder By RDocn"), m_query.parameters);
    grid->table()->setFocus();
}

QString TfrmPublishedF::currentText(const QString &field) const
{
    return grid->currentValue(field).toString().trimmed();
}

void TfrmPublishedF::rowChanged(int row)
{
    // Gives the number in a column of the given row, or nothing when there is no row or the value
    // is null. An id of 0 is thus kept apart from a missing reference.
    const auto ref = [this, row](const char *column) -> std::optional<int> {
        if (row < 0)
            return std::nullopt;
        const QVariant v = grid->model()->rawValue(row, QString::fromLatin1(column));
        return v.isValid() && !v.isNull() ? std::optional<int>(v.toInt()) : std::nullopt;
    };
    // An empty optional is unequal to 2, so a row without a kind hides the work time, as does a
    // row of another kind.
    lblWorkTime->setVisible(row >= 0 && ref("RKINDDOC") == 2);
    // currentText() reads the grid's current row and not the parameter, so this method has to be
    // called with the current row, as its callers do.
    lblWorkTime->setText(QStringLiteral("Раб.време: %1  %2")
                             .arg(currentText(QStringLiteral("RWORKTIME_AM")), currentText(QStringLiteral("RWORKTIME_PM"))));
    // With a row present and the panel hidden, three lookups per cursor move are saved. With no
    // row the method goes on even when hidden: ref() gives nothing, no lookup is made and the old
    // details are blanked.
    if (pnlDetails->isHidden() && row >= 0)
        return; // read only when shown
    std::optional<OperatorRow> operatorFound;
    std::optional<ManagerRow> managerFound;
    std::optional<ObjectRow> objectFound;
    // The three lookups share one guarded() call. If the second fails, the operator already found
    // is still shown, and the manager and the object stay empty.
    guarded([&] {
        if (const auto id = ref("ROMANAGERS"))
            operatorFound = m_requests.operatorRow(*id);
        if (const auto id = ref("RMANAGER"))
            managerFound = m_requests.managerRow(*id);
        if (const auto id = ref("RMOBJ_ID"))
            objectFound = m_requests.objectRow(*id);
    });
    // A reference the register does not hold shows its fields empty.
    const OperatorRow o = operatorFound.value_or(OperatorRow());
    const ManagerRow m = managerFound.value_or(ManagerRow());
    const ObjectRow obj = objectFound.value_or(ObjectRow());
    // The first arg() call fills %1 to %9 with nine values, the second fills the lowest places
    // left, %10 to %17, with eight. A new field therefore means renumbering the text and moving
    // values between the two calls.
    pnlDetails->setText(
        QStringLiteral("Стопански субект извършващ дейността\nФирма: %1 %2   Дан.Номер: %3   Булстат: %4   Седалище %5\n"
                       "Представляващ фирмата %6   ЕГН: %7   Вид %8   Живущ в %9   Адрес %10   Тел. %11\n"
                       "Обект за извършване на дейността\nВид  %12   Име: %13   Гр./с. %14   Ул.: %15 %16 N: %17")
            .arg(o.traderKindShort.trimmed(), textOf(o.name).trimmed(), o.taxNumber.trimmed(), o.bulstat.trimmed(),
                 textOf(o.settlementName).trimmed(), m.name.trimmed(), textOf(m.egn).trimmed(),
                 textOf(m.kindName).trimmed(), m.settlementName.trimmed())
            .arg(m.address.trimmed(), m.phone.trimmed(), obj.kindName.trimmed(), textOf(obj.name).trimmed(),
                 obj.settlementName.trimmed(), obj.streetName.trimmed(), obj.address.trimmed(),
                 obj.streetNumber.trimmed()));
}

// Removes the current document after a question that also names the application affected by it.
// Payments on the document stop the removal with a warning.
void TfrmPublishedF::sbDeleteClick()
{
    if (AccessDenied(3) || !hasCurrentRow())
        return;
    const int id = currentId();
    std::optional<QString> application;
    // Asked before the question, because the clerk has to know about the application when
    // confirming. If the read fails the command ends, as the question could leave that out.
    if (!guarded([&] { application = m_store.applicationReopened(id); }))
        return;
    QString question = QStringLiteral("Потвърдете премахването на %1 N:%2/%3 от регистъра")
                           .arg(currentText(QStringLiteral("RKINDDOCNAME")), currentText(QStringLiteral("RDOCNUM")),
                                currentText(QStringLiteral("RDOCDATE")));
    // No application, no second sentence. Its number is filled in before the sentence is appended,
    // so this arg() does not touch the text built above.
    if (application)
        question += QStringLiteral("\r\nЗаявлението %1, по което е издаден, се връща за обработка.").arg(*application);
    if (!Confirm(question))
        return;
    DocRemoval removal = DocRemoval::Removed;
    // The warning needs both a call that went through and the answer HasPayments. After a failed
    // call the value is still the initial Removed and says nothing about the document.
    if (guarded([&] { removal = m_store.removeDoc(id); }) && removal == DocRemoval::HasPayments)
        ShowWarning(QStringLiteral("По документа има въведени плащания: премахнете първо плащанията"));
    // Reached after a removal, a refusal and a failure alike, so the list shows the state that
    // resulted.
    relocate(id);
}

void TfrmPublishedF::sbScannerClick()
{
    // The setting is tested before the row, so the clerk hears that scanning is switched off even
    // when the list is empty.
    if (Datam->HasScannedDocs == 0) {
        ShowInfo(QStringLiteral("Администратора на системата не е разрешил тази функционалност на продукта!Моля "
                                "обърнете се за съдействие към него"));
        return;
    }
    if (!hasCurrentRow())
        return;
    const QString program = QDir(programDirectory).filePath(scannerProgramName());
    const QFileInfo file(program);
    // A file that is there but may not be run is treated like a missing one and gets the same
    // message.
    if (!file.exists() || !file.isExecutable()) {
        ShowMessageForm(QStringLiteral("Не намирам в текущата директория изпълним файл: Tervona.exe"),
                        QStringLiteral("Липсващ файл за процеса"), MessageType::Warning, {QStringLiteral("Добре")});
        return;
    }
    // The document's id is the only argument. Only a failure to start the program is caught here;
    // another exception would leave this method.
    try {
        runProgram(file.absoluteFilePath(), {QString::number(currentId())});
    } catch (const ProcessStartError &e) {
        ShowError(QString::fromUtf8(e.what()));
    }
}

void TfrmPublishedF::sbOperatorClick()
{
    const QVariant omanId = grid->currentValue(QStringLiteral("ROMANAGERS"));
    // The value above is read before it is known that a row exists, and it is used only after this
    // test has passed.
    if (!hasCurrentRow() || !omanId.isValid() || omanId.isNull())
        return;
    std::optional<OperatorRow> found;
    // Stops both when the read failed and when the register holds no such operator, so found has a
    // value from here on.
    if (!guarded([&] { found = m_requests.operatorRow(omanId.toInt()); }) || !found)
        return;
    const OperatorRow &o = *found;
    // Quarter "Младост", street "Първа" and number "5" give "Жк. Младост Ул. Първа N: 5". The
    // labels stay when a part is empty.
    const QString address = QStringLiteral("Жк. ") + o.quarter.trimmed() + QStringLiteral(" Ул. ") +
                            textOf(o.street).trimmed() + QStringLiteral(" N: ") + o.streetNumber.trimmed();
    // The outer trim of the firm removes the space left over when the kind or the name is empty:
    // no kind and the name "Алфа" give just "Алфа".
    showProperties(QStringLiteral("Извършващ дейността"),
                   {{QStringLiteral("Фирма"),
                     (o.traderKindShort.trimmed() + QLatin1Char(' ') + textOf(o.name).trimmed()).trimmed()},
                    {QStringLiteral("Данъчен номер"), o.taxNumber.trimmed()},
                    {QStringLiteral("Булстат"), o.bulstat.trimmed()},
                    {QStringLiteral("Съдебна регистрация"), o.courtName.trimmed()},
                    {QStringLiteral("Фирмено дело"), o.companyCase.trimmed()},
                    {QStringLiteral("Седалище"), textOf(o.settlementName).trimmed()},
                    {QStringLiteral("Адрес на управление"), address.trimmed()},
                    {QStringLiteral("Телефон"), o.phone.trimmed()},
                    {QStringLiteral("Факс"), o.fax.trimmed()},
                    {QStringLiteral("Ел. поща"), o.email.trimmed()}});
}

void TfrmPublishedF::sbPickClick()
{
    if (AccessDenied(2) || !hasCurrentRow())
        return;
    // The message appears only when the store took the row. The register is not read again, so the
    // cursor stays where it is.
    if (guarded([&] { m_store.pickForProtocol(currentId()); }))
        ShowInfo(QStringLiteral("Данните са добавени за изготвяне на протокол"));
}

void ShowRegisterConditions()
{
    TfrmFltPublishF form(QApplication::activeWindow());
    form.exec();
}

void ShowIssuedDocuments(const RegisterCondition &condition)
{
    // Opens the register without the dialog, so the checks of checkedCondition() do not run: the
    // caller has to supply a condition whose months and period are in order.
    TfrmPublishedF form(BuildRegisterQuery(condition), QApplication::activeWindow());
    form.exec();
}
