/*
 * Shows the objects register in a grid and serves both for browsing and, through ChooseMobj, for
 * picking one object. m_filter yields an SQL statement with its parameters, and RefreshList opens
 * the grid with them. A handler that edits keeps the current id, runs its dialog or store call and
 * goes back to the row by that id, since row numbers need not survive a reload. The printed
 * register takes its rows from the same grid model, so it follows the list on screen.
 */
#include "frm_get_mobj.h"

#include "auth/access.h"
#include "data/datam.h"
#include "grid/grid_export.h"
#include "grid/grid_model.h"
#include "grid/grid_table.h"
#include "grid/grid_view.h"
#include "objects.h"
#include "owners_text.h"
#include "report/band_source.h"
#include "report/rtf_report.h"
#include "ui/changed_record.h"
#include "ui/form_pieces.h"
#include "ui/interaction.h"
#include "ui/text_viewer.h"
#include "ui/wrapping_tool_bar.h"
#include "util/messages.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

// Returns true for the three blocking uses after showing the reason, so a caller can stop on the
// result alone. sbDeleteClick calls it twice: on the check before the question and on the outcome
// of the removal itself.
bool ShowMobjInUse(MobjInUse use)
{
    switch (use) {
    case MobjInUse::MainObjectOfDocument:
        ShowWarning(QStringLiteral("Не мога да премахна обекта, защото по него намирам издадени документи! Ако желаете "
                                   "да премахнете задължително този обект моля обадете се на Администратора на продукта"));
        return true;
    case MobjInUse::AdditionalObject:
        ShowWarning(QStringLiteral("Не мога да премахна обекта, защото участва като допълнителен обект по издаден документ!"));
        return true;
    case MobjInUse::WaitingApplication:
        ShowWarning(QStringLiteral("Не мога да премахна обекта, защото участва в заявление, което чака обработка!"));
        return true;
    case MobjInUse::No:
        break;
    }
    return false;
}

namespace {

// The printed register gives the floor area where the list shows the block.
const QStringList kReportFields{QStringLiteral("RNUM"),         QStringLiteral("RVIDNAME"),
                                QStringLiteral("RNAME"),        QStringLiteral("RADDR_STREATNAME"),
                                QStringLiteral("RADDR_NUM"),    QStringLiteral("RAREA_COMMON"),
                                QStringLiteral("RNASMENAME")};

// The first two columns share the footer: the number column carries the word and the kind column
// the count. Field names must match columns of the filter's statement.
grid::GridColumns registerColumns()
{
    using grid::Footer;
    return {
        {.field = QStringLiteral("RNUM"), .title = QStringLiteral("1"), .group = QStringLiteral("N:обект"), .width = 60,
         .footer = Footer::Text, .footerText = QStringLiteral("Брой")},
        {.field = QStringLiteral("RVIDNAME"), .title = QStringLiteral("2"), .group = QStringLiteral("Вид на обекта"),
         .width = 150, .footer = Footer::Count},
        {.field = QStringLiteral("RNAME"), .title = QStringLiteral("3"), .group = QStringLiteral("Наименование на обекта"),
         .width = 220},
        {.field = QStringLiteral("RADDR_STREATNAME"), .title = QStringLiteral("4"), .group = QStringLiteral("Ул./Бул./"),
         .width = 160},
        {.field = QStringLiteral("RADDR_NUM"), .title = QStringLiteral("5"), .group = QStringLiteral("Номер"), .width = 60},
        {.field = QStringLiteral("RADDR_COMMON"), .title = QStringLiteral("6"), .group = QStringLiteral("Жк./Блок..."),
         .width = 90},
        {.field = QStringLiteral("RNASMENAME"), .title = QStringLiteral("7"), .group = QStringLiteral("Населено място"),
         .width = 140},
    };
}

} // namespace

// Toolbar, label and columns are in place before the first load. Datam must exist by now, because
// the store takes its database in the initialiser list.
TfrmGetMobjF::TfrmGetMobjF(int preselectedId, QWidget *parent)
    : RegisterForm(QStringLiteral("Регистър обекти"), parent)
    , m_store(Datam->db)
{
    buildToolbar(m_bar);

    pnlFilter = new QLabel(this);
    pnlFilter->setAlignment(Qt::AlignCenter);
    pnlFilter->setStyleSheet(QStringLiteral("QLabel { color: blue; background: #f0f4ff; padding: 4px; }"));
    pnlFilter->hide();
    m_layout->insertWidget(1, pnlFilter); // between the toolbar and the grid

    grid->setColumns(registerColumns());
    SaveSelections = addSaveSelectionsAction();

    lblStatus = new QLabel(this);
    m_layout->addWidget(lblStatus);
    resize(900, 560);

    pickOnActivation();
    connect(grid, &grid::GridView::currentRowChanged, this, &TfrmGetMobjF::gridRowChanged);

    // An id is looked for only when the list did open; 0, the default, means no preselection.
    if (refreshGuarded() && preselectedId > 0)
        grid->locate(preselectedId);
    // Called by hand so that the category line is right even when the load changed no current row,
    // as with an empty list.
    gridRowChanged(grid->currentRow());
}

void TfrmGetMobjF::buildToolbar(WrappingToolBar *bar)
{
    sbExit = AddAction(bar, QStringLiteral("Изход"));
    sbNew = AddAction(bar, QStringLiteral("Нов обект"));
    sbEdit = AddAction(bar, QStringLiteral("Редакция на данни за обект"));
    sbDelete = AddAction(bar, QStringLiteral("Премахни обект"));

    sbSearch = new QToolButton(bar);
    sbSearch->setText(QStringLiteral("Търси обект"));
    sbSearch->setToolTip(QStringLiteral("Търси обект"));
    sbSearch->setPopupMode(QToolButton::MenuButtonPopup);
    auto *menu = new QMenu(sbSearch);
    mnuSearchByObject = menu->addAction(QStringLiteral("Търси обект по данни за обекта"));
    mnuSearchByOwner = menu->addAction(QStringLiteral("Търси обект по данни за собственик"));
    mnuSearchByOperator = menu->addAction(QStringLiteral("Търси обект по данни за фирма изпълняваща дейността"));
    sbSearch->setMenu(menu);
    bar->addWidget(sbSearch);

    sbFilter = AddAction(bar, QStringLiteral("Филтър на обектите"));
    sbInfo = AddAction(bar, QStringLiteral("Повече информация за обекта"));
    sbOwners = AddAction(bar, QStringLiteral("Собственици"));
    sbReport = AddAction(bar, QStringLiteral("Справка за обекта"));
    sbNotes = AddAction(bar, QStringLiteral("Бележки за обекта"));
    sbOwnersText = AddAction(bar, QStringLiteral("Информация за собственици на обекта"));
    sbFooter = AddAction(bar, QStringLiteral("Брой"));
    sbFooter->setToolTip(QStringLiteral("Покажи/скрий реда с броя"));

    connect(sbExit, &QAction::triggered, this, &QDialog::reject);
    connect(sbNew, &QAction::triggered, this, &TfrmGetMobjF::sbNewClick);
    connect(sbEdit, &QAction::triggered, this, &TfrmGetMobjF::sbEditClick);
    connect(sbDelete, &QAction::triggered, this, &TfrmGetMobjF::sbDeleteClick);
    // The button triggers the first menu action instead of searching itself, so both ways share
    // one handler.
    connect(sbSearch, &QToolButton::clicked, mnuSearchByObject, &QAction::trigger);
    connect(mnuSearchByObject, &QAction::triggered, this, [this] {
        if (hasCurrentRow())
            locateFoundObject(SearchObject());
    });
    connect(mnuSearchByOwner, &QAction::triggered, this, [this] {
        if (hasCurrentRow())
            locateFoundObject(SearchObjectByOwner());
    });
    connect(mnuSearchByOperator, &QAction::triggered, this, [this] {
        if (hasCurrentRow())
            locateFoundObject(SearchObjectByOperator());
    });
    connect(sbFilter, &QAction::triggered, this, &TfrmGetMobjF::sbFilterClick);
    connect(sbInfo, &QAction::triggered, this, &TfrmGetMobjF::sbInfoClick);
    connect(sbOwners, &QAction::triggered, this, &TfrmGetMobjF::sbOwnersClick);
    connect(sbReport, &QAction::triggered, this, &TfrmGetMobjF::sbReportClick);
    connect(sbNotes, &QAction::triggered, this, &TfrmGetMobjF::sbNotesClick);
    connect(sbOwnersText, &QAction::triggered, this, &TfrmGetMobjF::sbOwnersTextClick);
    connect(sbFooter, &QAction::triggered, this,
            [this] { grid->setFooterVisible(!grid->isFooterVisible()); });
}

void TfrmGetMobjF::RefreshList()
{
    // A refresh brings back the register's own order.
    grid->model()->setSortKeys({});
    const SearchStatement s = m_filter.statement();
    grid->open(Datam->db, s.sql, s.parameters);
    grid->table()->setFocus();
}

// Trims the value so padding does not end up in composed captions; a null value gives an empty
// string.
QString TfrmGetMobjF::currentText(const QString &field) const
{
    return grid->currentValue(field).toString().trimmed();
}

void TfrmGetMobjF::sbNewClick()
{
    if (AccessDenied(1))
        return;
    // Taken before the form opens, as the way back when nothing is added: with 17 current, a
    // returned 42 leads to 42 and a returned 0 back to 17.
    const int before = currentId();
    const int added = EditMobj(0);
    relocate(added > 0 ? added : before); // the new object current, else the one that was
}

void TfrmGetMobjF::sbEditClick()
{
    if (AccessDenied(2) || !hasCurrentRow())
        return;
    const int id = currentId();
    EditMobj(id);
    relocate(id);
}

// Looks for uses before the question, so the clerk is not asked to confirm a removal that is
// already ruled out. A failed usage query stops the method too, since use would still say No.
void TfrmGetMobjF::sbDeleteClick()
{
    if (AccessDenied(2) || !hasCurrentRow())
        return;
    const int id = currentId();
    MobjInUse use = MobjInUse::No;
    if (!guarded([&] { use = m_store.usage(id); }))
        return;
    if (ShowMobjInUse(use))
        return;
    if (!Confirm(QStringLiteral("Сигурни ли сте, че желаете да премахнете: ") + grid->currentValue(QStringLiteral("RNAME")).toString()))
        return;
    // The removal reports a use as well, which covers a document or application that appeared
    // while the question stood open.
    if (guarded([&] { use = m_store.remove(id); }))
        ShowMobjInUse(use);
    // Runs after a refused or failed removal too, so the list is read again either way.
    refreshGuarded();
}

void TfrmGetMobjF::locateFoundObject(std::optional<int> id)
{
    locateFound(id, QStringLiteral("Не намирам търсения от Вас обект"));
}

void TfrmGetMobjF::sbFilterClick()
{
    // The filter must be assigned before the refresh, because RefreshList builds its statement
    // from m_filter. An empty description hides the label, so the strip takes no room then.
    m_filter = FilterObjects();
    refreshGuarded();
    const QString description = m_filter.description();
    pnlFilter->setText(description);
    pnlFilter->setVisible(!description.isEmpty());
}

void TfrmGetMobjF::sbInfoClick()
{
    if (!hasCurrentRow())
        return;
    const int id = currentId();
    ShowInfoObjEx(id);
    // The list is not reopened after this look at the object; the current row is only set again by
    // id.
    grid->locate(id);
}

void TfrmGetMobjF::sbOwnersClick()
{
    if (!hasCurrentRow())
        return;
    const int id = currentId();
    // All four values go into one arg call, so a percent sign followed by a digit inside a name
    // stays as text; chained calls would replace it. ShowObjOwners uses the result as caption and
    // print heading.
    const QString description = QStringLiteral("Вид Обект: %1 Ул./Бул./ %2 N:%3 Име:%4")
                                    .arg(currentText(QStringLiteral("RVIDNAME")), currentText(QStringLiteral("RADDR_STREATNAME")),
                                         currentText(QStringLiteral("RADDR_NUM")), currentText(QStringLiteral("RNAME")));
    ShowObjOwners(id, description);
    relocate(id);
}

void TfrmGetMobjF::sbReportClick()
{
    if (!hasCurrentRow())
        return;
    guarded([this] {
        report::RtfReport run(QStringLiteral("ObjSpr.Rtf"), report::reportFileName(QStringLiteral("Регистър на обектите")),
                              report::TemplatePurpose::GenerateDocument);
        run.setVariable(QStringLiteral("cOwner"), Datam->MunicipalityName());
        run.setVariable(QStringLiteral("cTitle"), QStringLiteral("РЕГИСТЪР ОБЕКТИ"));
        run.setVariable(QStringLiteral("cFilter"), m_filter.description());
        run.setVariable(QStringLiteral("cdate"), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
        // The whole list as shown: its filter and the order the clerk gave it.
        grid::GridModel *model = grid->model();
        // The model may hold only part of a long result, and the loop below counts what it holds,
        // so the rest has to be fetched first.
        model->fetchAll();
        report::RowsBand rows(kReportFields);
        for (int row = 0; row < model->rowCount(); ++row) {
            QVariantList values;
            // Values are appended in the order of kReportFields, with which the band was set up.
            // RAREA_COMMON is read from the model though no grid column shows it.
            for (const QString &field : kReportFields)
                values << model->rawValue(row, field);
            rows.addRow(values);
        }
        run.setVariable(QStringLiteral("cCount"), QString::number(rows.rowCount()));
        // The band is handed over by address, so rows must stay alive until execute has finished.
        run.setBands({&rows});
        run.execute(this);
    });
}

void TfrmGetMobjF::sbNotesClick()
{
    if (!hasCurrentRow())
        return;
    const int id = currentId();
    EditObjectNotes(id);
    grid->locate(id);
}

void EditObjectNotes(int mobjId)
{
    // Both lambdas below refer to this store and to mobjId, so they are valid only until the
    // function returns.
    ObjectStore store(Datam->db);
    // Read, edited with nothing held, then written in a short transaction of its own.
    EditStoredText(
        QStringLiteral("Бележки"), QStringLiteral("Не намирам въведени бележки за обекта"),
        [&]() -> std::optional<StoredText> {
            MobjNotes n;
            if (!store.notes(mobjId, n))
                return std::nullopt;
            // The version goes along with the text and comes back to saveNotes, which thus learns
            // which state of the notes was edited.
            return StoredText{n.notes, n.version};
        },
        [&](const StoredText &edited) { store.saveNotes({mobjId, edited.text, edited.version}); });
}

void TfrmGetMobjF::sbOwnersTextClick()
{
    if (!hasCurrentRow())
        return;
    QString text;
    // Fills Datam->OwnerOptions, which ObjectOwnersText takes as an argument, so it has to come
    // first.
    Datam->ReadOwnerOptions();
    if (!guarded([&] { text = ObjectOwnersText(Datam->db, Datam->OwnerOptions, currentId()); }))
        return;
    // The two-character breaks stand before the single ones: "a\r\nb" gives two lines, where
    // trying \r first would give three with an empty one between.
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n\r|\n|\r")));
    // The caption as the clerks know it, misspelling included.
    EditTextLines(lines, QStringLiteral("Информация за собственици на обект"), false, false);
}

// No row and a category of null, zero or below all leave the line blank; a category of 3 puts 3
// into the text.
void TfrmGetMobjF::gridRowChanged(int row)
{
    const int category = row >= 0 ? grid->model()->rawValue(row, QStringLiteral("RCATEGORY")).toInt() : 0;
    lblStatus->setText(category > 0 ? QStringLiteral("Категория %1 звезди").arg(category) : QString());
}

// Runs the register as a modal picker. exec tells whether a pick was made, and result then gives
// the object's id, because the form's own result hides the one of QDialog.
std::optional<int> ChooseMobj(int mobjId)
{
    TfrmGetMobjF form(mobjId, QApplication::activeWindow());
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    return form.result();
}
