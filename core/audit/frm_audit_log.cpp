/*
 * Shows the recorded changes in a grid with a details pane below it, either searched by criteria
 * or fixed to the history of one record. Both constructors end in build(), which makes the search
 * and purge fields for the search window alone, so in a history those pointers stay null.
 * RefreshList() chooses the store's query by m_table, and showEntries() keeps the result in
 * m_entries and fills the grid from it. The details pane then finds the current entry in m_entries
 * by its ID. The free functions at the end check the access level and load the list before a
 * window opens.
 */
#include "frm_audit_log.h"

#include "auth/access.h"
#include "data/datam.h"
#include "grid/grid_model.h"
#include "grid/grid_table.h"
#include "grid/grid_view.h"
#include "ui/form_pieces.h"
#include "ui/wrapping_tool_bar.h"
#include "util/messages.h"
#include "widgets/date_line_edit.h"
#include "widgets/field_checks.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

const QString kTime = QStringLiteral("dd.MM.yyyy HH:mm:ss");
const QString kTitle = QStringLiteral("Журнал на промените");

// The names go with the values of a row by position, so their order must stay that of
// rows.append() in showEntries().
const QStringList kFields = {QStringLiteral("ID"),         QStringLiteral("AT_TIME"),    QStringLiteral("PROGRAM_USER"),
                             QStringLiteral("DB_USER"),    QStringLiteral("STATION"),    QStringLiteral("APPLICATION"),
                             QStringLiteral("ACTION"),     QStringLiteral("TABLE_NAME"), QStringLiteral("RECORD_KEY"),
                             QStringLiteral("SUMMARY")};

// ID has no column here, yet it stays in kFields because the grid's key and the details pane
// depend on it.
grid::GridColumns columns()
{
    return {{.field = QStringLiteral("AT_TIME"), .title = QStringLiteral("Време"), .width = 130, .format = kTime,
             .frozen = true},
            {.field = QStringLiteral("PROGRAM_USER"), .title = QStringLiteral("Потребител"), .width = 90},
            {.field = QStringLiteral("DB_USER"), .title = QStringLiteral("В базата данни"), .width = 110},
            {.field = QStringLiteral("STATION"), .title = QStringLiteral("Работна станция"), .width = 140},
            {.field = QStringLiteral("APPLICATION"), .title = QStringLiteral("Програма"), .width = 90},
            {.field = QStringLiteral("ACTION"), .title = QStringLiteral("Действие"), .width = 110},
            {.field = QStringLiteral("TABLE_NAME"), .title = QStringLiteral("Таблица"), .width = 150},
            {.field = QStringLiteral("RECORD_KEY"), .title = QStringLiteral("Запис"), .width = 60},
            {.field = QStringLiteral("SUMMARY"), .title = QStringLiteral("Промени"), .width = 420}};
}

// The program's name without its folder: what the attachment said it was.
QString programName(const QString &application)
{
    // lastIndexOf() gives -1 for a separator that is absent, so the larger index is the last
    // separator of either kind. In "C:\Apps\kv.exe" it is 7 and mid(8) leaves "kv.exe"; with no
    // separator the text is returned whole.
    const qsizetype slash = std::max(application.lastIndexOf(u'/'), application.lastIndexOf(u'\\'));
    return slash >= 0 ? application.mid(slash + 1) : application;
}

QString whereFrom(const audit::Entry &e)
{
    if (e.station.isEmpty())
        return e.address;
    // The address is added only when the station's text does not already contain it, so it is not
    // shown twice. Both values go into one arg() call, so a "%1" inside a station's name is not
    // replaced again.
    return e.address.isEmpty() || e.station.contains(e.address) ? e.station
                                                                 : QStringLiteral("%1 (%2)").arg(e.station, e.address);
}

} // namespace

TfrmAuditLogF::TfrmAuditLogF(fb::Database &db, QWidget *parent)
    : RegisterForm(kTitle, parent, QStringLiteral("ID"), GridAt::Later)
    , m_store(db)
{
    build(true);
}

// A table that is not empty is what makes RefreshList() read the history instead of searching.
TfrmAuditLogF::TfrmAuditLogF(fb::Database &db, const QString &table, const QString &key, const QString &title,
                             QWidget *parent)
    : RegisterForm(QStringLiteral("История – ") + title, parent, QStringLiteral("ID"), GridAt::Later)
    , m_store(db)
    , m_table(table)
    , m_key(key)
    , m_title(title)
{
    build(false);
}

// Called once, from the constructor. The order in which the layouts are added to m_layout is the
// order on the screen: criteria, splitter, bottom row.
void TfrmAuditLogF::build(bool search)
{
    sbExport = AddAction(m_bar, QStringLiteral("Експорт"), QStringLiteral("Записва показаните (или маркираните) редове във файл"));
    sbPrint = AddAction(m_bar, QStringLiteral("Печат"));
    sbExit = AddAction(m_bar, QStringLiteral("Изход"));

    if (search) {
        auto *criteria = new QGridLayout;
        edUser = MaxLengthEdit(31, this);
        edUser->setToolTip(QStringLiteral("Името на потребителя в програмата или в базата данни"));
        edFrom = new widgets::DateLineEdit(this);
        edTo = new widgets::DateLineEdit(this);
        cbTable = new QComboBox(this);
        // The first item carries an empty string as its data, which criteria() hands on as no
        // condition on the table. The others show a readable name and carry the table's real one.
        cbTable->addItem(QStringLiteral("(всички)"), QString());
        for (const QString &table : audit::recordedTables())
            cbTable->addItem(audit::tableName(table), table);
        edKey = MaxLengthEdit(40, this);
        edKey->setToolTip(QStringLiteral("Ключът на записа: с таблица – и записите, които му принадлежат"));
        chkAttachments = new QCheckBox(QStringLiteral("и свързванията с базата"), this);
        btnFind = new QPushButton(QStringLiteral("Търси"), this);
        btnFind->setDefault(true);
        criteria->addWidget(new QLabel(QStringLiteral("Потребител"), this), 0, 0);
        criteria->addWidget(edUser, 0, 1);
        criteria->addWidget(new QLabel(QStringLiteral("От дата"), this), 0, 2);
        criteria->addWidget(edFrom, 0, 3);
        criteria->addWidget(new QLabel(QStringLiteral("до дата"), this), 0, 4);
        criteria->addWidget(edTo, 0, 5);
        criteria->addWidget(new QLabel(QStringLiteral("Таблица"), this), 1, 0);
        criteria->addWidget(cbTable, 1, 1);
        criteria->addWidget(new QLabel(QStringLiteral("Запис"), this), 1, 2);
        criteria->addWidget(edKey, 1, 3);
        criteria->addWidget(chkAttachments, 1, 4, 1, 2);
        // The button takes both rows of the criteria, in the column after the last date field.
        criteria->addWidget(btnFind, 0, 6, 2, 1);
        criteria->setColumnStretch(1, 1);
        m_layout->addLayout(criteria);
        connect(btnFind, &QPushButton::clicked, this, &TfrmAuditLogF::btnFindClick);
        // The dates are set before the first RefreshList(), so the window opens on a bounded
        // period. Both ends count: on 31 March it runs from 1 March to 31 March, 31 days.
        edFrom->setDate(QDate::currentDate().addDays(-30));
        edTo->setDate(QDate::currentDate());
    }

    auto *splitter = new QSplitter(Qt::Vertical, this);
    grid = new grid::GridView(splitter);
    grid->setKeyField(QStringLiteral("ID"));
    grid->setColumns(columns());
    memDetails = new QPlainTextEdit(splitter);
    memDetails->setReadOnly(true);
    splitter->addWidget(grid);
    splitter->addWidget(memDetails);
    // Stretch factors of 3 and 1 give the grid the larger share of the height when the window
    // grows.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    m_layout->addWidget(splitter, 1);
    addSaveSelectionsAction();

    auto *bottom = new QHBoxLayout;
    lblMore = new QLabel(this);
    bottom->addWidget(lblMore, 1);
    if (search) {
        edPurgeBefore = new widgets::DateLineEdit(this);
        // Five years back is only the proposed day; btnPurgeClick() reads whatever the field holds
        // when the button is pressed.
        edPurgeBefore->setDate(QDate::currentDate().addYears(-5));
        btnPurge = new QPushButton(QStringLiteral("Изчисти записите преди"), this);
        btnPurge->setToolTip(QStringLiteral("Премахва записите на журнала, по-стари от датата; изчистването "
                                            "остава записано"));
        bottom->addWidget(btnPurge);
        bottom->addWidget(edPurgeBefore);
        connect(btnPurge, &QPushButton::clicked, this, &TfrmAuditLogF::btnPurgeClick);
    }
    m_layout->addLayout(bottom);

    connect(sbExport, &QAction::triggered, this, &RegisterForm::saveSelectionsAs);
    connect(sbPrint, &QAction::triggered, this, &TfrmAuditLogF::sbPrintClick);
    connect(sbExit, &QAction::triggered, this, &QDialog::reject);
    connect(grid, &grid::GridView::currentRowChanged, this, [this] { showCurrentDetails(); });
    resize(1100, 640);
}

AuditCriteria TfrmAuditLogF::criteria() const
{
    AuditCriteria c;
    // The search fields are created together, so edUser alone tells whether they exist. In a
    // history the criteria come back empty instead of following null pointers.
    if (!edUser)
        return c;
    c.user = edUser->text().trimmed();
    c.from = edFrom->date();
    c.to = edTo->date();
    c.table = cbTable->currentData().toString();
    c.key = edKey->text().trimmed();
    c.attachments = chkAttachments->isChecked();
    return c;
}

// Errors from the store are not caught here; the functions that open the window wrap this call in
// guarded().
void TfrmAuditLogF::RefreshList()
{
    bool more = false;
    const QList<audit::Entry> found = m_table.isEmpty() ? m_store.find(criteria(), kLimit, &more)
                                                        : m_store.history(m_table, m_key, kLimit, &more);
    showEntries(found, more);
}

void TfrmAuditLogF::showEntries(const QList<audit::Entry> &entries, bool more)
{
    // The entries are stored before the grid gets its rows, because a change of current row during
    // setRows() would look them up in m_entries.
    m_entries = entries;
    QList<QVariantList> rows;
    rows.reserve(entries.size());
    for (const audit::Entry &e : entries) {
        // One value for each name in kFields, in the same order. The time goes in unformatted and
        // its column applies kTime.
        rows.append({e.id, e.at, e.programUser, e.dbUser, whereFrom(e), programName(e.application),
                     audit::actionName(e.action), audit::tableName(e.table), e.key, audit::summary(e)});
    }
    grid->model()->setRows(kFields, rows);
    lblMore->setText(more ? QStringLiteral("Показани са последните %1 записа; стеснете търсенето, за да видите "
                                           "по-старите.")
                                .arg(kLimit)
                          : QStringLiteral("Записи: %1").arg(entries.size()));
    // Called directly because the grid may report no change of row when the same row number stays
    // current over new entries.
    showCurrentDetails();
}

void TfrmAuditLogF::showCurrentDetails()
{
    // The entry is found by ID and not by row number, so the pane does not depend on the grid's
    // rows standing in the order of m_entries. An ID that matches no entry, as when no row is
    // current, clears the pane.
    const qint64 id = grid->currentRow() >= 0 ? grid->currentValue(QStringLiteral("ID")).toLongLong() : 0;
    for (const audit::Entry &e : std::as_const(m_entries)) {
        if (e.id == id) {
            memDetails->setPlainText(audit::details(e));
            return;
        }
    }
    memDetails->clear();
}

void TfrmAuditLogF::btnFindClick()
{
    if (!widgets::CheckTypedValues(this))
        return;
    // The order of the dates is checked only when both are valid, since a missing one leaves that
    // end of the period open. The same day in both fields passes; from 5 March to 4 March is
    // refused.
    if (!passes({{edFrom->date().isValid() && edTo->date().isValid() && edTo->date() < edFrom->date(),
                  "Крайната дата е преди началната", edTo}}))
        return;
    refreshGuarded();
}

void TfrmAuditLogF::btnPurgeClick()
{
    if (!widgets::CheckTypedValues(this))
        return;
    // The day is read once, so the date checked and confirmed is the very one purged. Unlike in
    // the search, an empty date is refused here. Today is accepted and keeps today's entries, as
    // only older ones go.
    const QDate before = edPurgeBefore->date();
    if (!passes({{!before.isValid(), "Въведете датата, преди която записите се премахват", edPurgeBefore},
                 {before > QDate::currentDate(), "Датата е в бъдещето", edPurgeBefore}}))
        return;
    if (!Confirm(QStringLiteral("Записите на журнала на промените преди %1 ще бъдат премахнати завинаги. "
                                "Изчистването остава записано в журнала.\n\nДа продължа ли?")
                     .arg(before.toString(QStringLiteral("dd.MM.yyyy")))))
        return;
    int removed = 0;
    // When the purge fails, the method ends before any count is shown and the list stays as it
    // was.
    if (!guarded([&] { removed = m_store.purge(before); }))
        return;
    ShowInfo(QStringLiteral("Премахнати записи: %1").arg(removed));
    // The list is read again with the present criteria, so removed entries leave the grid.
    refreshGuarded();
}

void TfrmAuditLogF::sbPrintClick()
{
    if (grid->model()->rowCount() == 0) {
        ShowPlainMessage(QStringLiteral("Няма записи за печат"));
        return;
    }
    // The heading starts with the municipality's name (empty without Datam), a blank line and the
    // title, which for a history names the record.
    QStringList heading{Datam ? Datam->MunicipalityName() : QString(), QString(),
                        m_title.isEmpty() ? kTitle : QStringLiteral("История – ") + m_title};
    // Testing edFrom first also protects edTo, as both are null in a history. One valid date is
    // enough for the line; the other end then prints as empty text.
    if (edFrom && (edFrom->date().isValid() || edTo->date().isValid()))
        heading << QStringLiteral("от %1 до %2")
                       .arg(edFrom->date().toString(QStringLiteral("dd.MM.yyyy")),
                            edTo->date().toString(QStringLiteral("dd.MM.yyyy")));
    grid->setHeadingLines(heading);
    grid->setFootingLines({QString(), QStringLiteral("Дата: ") + QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))});
    grid->printPreview();
}

// The level must agree with the AccessDenied(3) of the two functions below, or the button would
// show to clerks who are then refused. This test shows no message.
bool MaySeeHistory()
{
    return CurrentAccessLevel >= 3;
}

void ShowAuditLog(QWidget *parent)
{
    if (AccessDenied(3))
        return;
    TfrmAuditLogF form(Datam->db, parent);
    // The list is loaded before exec(), so a failed read means the window never opens.
    if (!guarded([&] { form.RefreshList(); }))
        return;
    form.exec();
}

void ShowRecordHistory(const QString &table, const QString &key, const QString &title, QWidget *parent)
{
    // Checked here as well as by the button's visibility, because this function can be called
    // without the button.
    if (AccessDenied(3))
        return;
    TfrmAuditLogF form(Datam->db, table, key, title, parent);
    if (!guarded([&] { form.RefreshList(); }))
        return;
    form.exec();
}

QPushButton *AddHistoryButton(QBoxLayout *row, const QString &table, std::function<QString()> key,
                              std::function<QString()> title, QWidget *card)
{
    auto *button = new QPushButton(QStringLiteral("История"), card);
    button->setObjectName(QStringLiteral("btnHistory"));
    button->setToolTip(QStringLiteral("Кой и кога е променял записа (журнал на промените)"));
    button->setVisible(MaySeeHistory());
    // Evaluated once, when the button is made. A card whose record gets its key later has to
    // enable the returned button itself.
    button->setEnabled(!key().isEmpty());
    row->insertWidget(0, button);
    // The functions are captured by value because the parameters are gone when the click comes.
    // They are called at the click, so the history is that of the record the card shows then. With
    // card as the context, the connection ends when the card is destroyed.
    QObject::connect(button, &QPushButton::clicked, card, [table, key, title, card] {
        const QString k = key();
        if (!k.isEmpty())
            ShowRecordHistory(table, k, title(), card);
    });
    return button;
}
