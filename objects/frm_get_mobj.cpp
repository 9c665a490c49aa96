#include "frm_get_mobj.h"

#include "auth/access.h"
#include "data/datam.h"
#include "grid/grid_export.h"
#include "grid/grid_model.h"
#include "grid/grid_table.h"
#include "grid/grid_view.h"
#include "objects.h"
#include "report/band_source.h"
#include "report/rtf_report.h"
#include "ui/form_pieces.h"
#include "ui/interaction.h"
#include "ui/text_viewer.h"
#include "util/messages.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QStringList kReportFields{QStringLiteral("RNUM"),         QStringLiteral("RVIDNAME"),
                                QStringLiteral("RNAME"),        QStringLiteral("RADDR_STREATNAME"),
                                QStringLiteral("RADDR_NUM"),    QStringLiteral("RAREA_COMMON"),
                                QStringLiteral("RNASMENAME")};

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
        {.field = QStringLiteral("RAREA_COMMON"), .title = QStringLiteral("6"), .group = QStringLiteral("Жк./Блок..."),
         .width = 90},
        {.field = QStringLiteral("RNASMENAME"), .title = QStringLiteral("7"), .group = QStringLiteral("Населено място"),
         .width = 140},
    };
}

// A database or template failure of a command reaches the clerk as its message.
template<typename Fn>
bool guardedWithReports(Fn &&fn)
{
    try {
        fn();
        return true;
    } catch (const fb::Error &e) {
        ShowError(e.message());
    } catch (const report::TemplateError &e) {
        ShowError(QString::fromUtf8(e.what()));
    }
    return false;
}

} // namespace

TfrmGetMobjF::TfrmGetMobjF(int preselectedId, QWidget *parent)
    : QDialog(parent)
    , trRead(std::make_unique<fb::Transaction>(Datam->db))
    , m_store(Datam->Transaction, Datam->trWrite)
{
    setWindowTitle(QStringLiteral("Регистър обекти"));
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QToolBar(this);
    buildToolbar(bar);
    layout->addWidget(bar);

    pnlFilter = new QLabel(this);
    pnlFilter->setAlignment(Qt::AlignCenter);
    pnlFilter->setStyleSheet(QStringLiteral("QLabel { color: blue; background: #f0f4ff; padding: 4px; }"));
    pnlFilter->hide();
    layout->addWidget(pnlFilter);

    DBGridEh1 = new grid::GridView(this);
    DBGridEh1->setColumns(registerColumns());
    DBGridEh1->setKeyField(QStringLiteral("RID"));
    layout->addWidget(DBGridEh1, 1);
    SaveSelections = new QAction(QStringLiteral("Save Selections as..."), this);
    DBGridEh1->table()->addAction(SaveSelections);
    connect(SaveSelections, &QAction::triggered, this, &TfrmGetMobjF::SaveSelectionsClick);

    StatusBar1 = new QLabel(this);
    layout->addWidget(StatusBar1);
    resize(900, 560);

    connect(DBGridEh1, &grid::GridView::rowActivated, this, &TfrmGetMobjF::DBGridEh1RowActivated);
    connect(DBGridEh1, &grid::GridView::currentRowChanged, this, &TfrmGetMobjF::DBGridEh1RowChanged);

    if (guardedWithReports([this] { RefreshList(); }) && preselectedId > 0)
        DBGridEh1->locate(preselectedId);
    DBGridEh1RowChanged(DBGridEh1->currentRow());
}

TfrmGetMobjF::~TfrmGetMobjF()
{
    DBGridEh1->model()->clear();
}

void TfrmGetMobjF::buildToolbar(QToolBar *bar)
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
    N1 = menu->addAction(QStringLiteral("Търси обект по данни за обекта"));
    N2 = menu->addAction(QStringLiteral("Търси обект по данни за собственик"));
    N3 = menu->addAction(QStringLiteral("Търси обект по данни за фирма изпълняваща дейността"));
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
    connect(sbSearch, &QToolButton::clicked, N1, &QAction::trigger);
    connect(N1, &QAction::triggered, this, [this] {
        if (hasCurrentRow())
            locateFound(SearchObject());
    });
    connect(N2, &QAction::triggered, this, [this] {
        if (hasCurrentRow())
            locateFound(SearchObjectByOwner());
    });
    connect(N3, &QAction::triggered, this, [this] {
        if (hasCurrentRow())
            locateFound(SearchObjectByOperator());
    });
    connect(sbFilter, &QAction::triggered, this, &TfrmGetMobjF::sbFilterClick);
    connect(sbInfo, &QAction::triggered, this, &TfrmGetMobjF::sbInfoClick);
    connect(sbOwners, &QAction::triggered, this, &TfrmGetMobjF::sbOwnersClick);
    connect(sbReport, &QAction::triggered, this, &TfrmGetMobjF::sbReportClick);
    connect(sbNotes, &QAction::triggered, this, &TfrmGetMobjF::sbNotesClick);
    connect(sbOwnersText, &QAction::triggered, this, &TfrmGetMobjF::sbOwnersTextClick);
    connect(sbFooter, &QAction::triggered, this,
            [this] { DBGridEh1->setFooterVisible(!DBGridEh1->isFooterVisible()); });
}

void TfrmGetMobjF::RefreshList()
{
    DBGridEh1->model()->clear();
    if (trRead->isActive())
        trRead->commit();
    // A refresh brings back the register's own order.
    DBGridEh1->model()->setSortKeys({});
    const SearchStatement s = m_filter.statement();
    DBGridEh1->open(*trRead, s.sql, s.parameters);
    DBGridEh1->table()->setFocus();
}

void TfrmGetMobjF::done(int r)
{
    DBGridEh1->model()->clear();
    if (trRead->isActive()) {
        try {
            trRead->commit();
        } catch (const fb::Error &) {
            trRead->rollback();
        }
    }
    QDialog::done(r);
}

bool TfrmGetMobjF::hasCurrentRow() const
{
    return currentId() > 0;
}

int TfrmGetMobjF::currentId() const
{
    return DBGridEh1->currentRow() >= 0 ? DBGridEh1->currentValue(QStringLiteral("RID")).toInt() : 0;
}

QString TfrmGetMobjF::currentText(const QString &field) const
{
    return DBGridEh1->currentValue(field).toString().trimmed();
}

void TfrmGetMobjF::relocate(int id)
{
    if (guardedWithReports([this] { RefreshList(); }) && id > 0)
        DBGridEh1->locate(id);
}

void TfrmGetMobjF::sbNewClick()
{
    if (AccessDenied(1))
        return;
    EditMobj(0);
    guardedWithReports([this] { RefreshList(); });
}

void TfrmGetMobjF::sbEditClick()
{
    if (AccessDenied(2) || !hasCurrentRow())
        return;
    const int id = currentId();
    EditMobj(id);
    relocate(id);
}

void TfrmGetMobjF::sbDeleteClick()
{
    if (AccessDenied(2) || !hasCurrentRow())
        return;
    const int id = currentId();
    MobjInUse use = MobjInUse::No;
    Datam->CommitDefault(); // the checks must see other stations' documents
    if (!guardedWithReports([&] { use = m_store.usage(id); }))
        return;
    switch (use) {
    case MobjInUse::MainObjectOfDocument:
        ShowWarning(QStringLiteral("Не мога да премахна обекта, защото по него намирам издадени документи! Ако желаете "
                                   "да премахнете задължително този обект моля обадете се на Администратора на продукта"));
        return;
    case MobjInUse::AdditionalObject:
        ShowWarning(QStringLiteral("Не мога да премахна обекта, защото участва като допълнителен обект по издаден документ!"));
        return;
    case MobjInUse::WaitingApplication:
        ShowWarning(QStringLiteral("Не мога да премахна обекта, защото участва в заявление, което чака обработка!"));
        return;
    case MobjInUse::No:
        break;
    }
    if (!Confirm(QStringLiteral("Сигурни ли сте, че желаете да премахнете: ") + DBGridEh1->currentValue(QStringLiteral("RNAME")).toString()))
        return;
    guardedWithReports([&] { m_store.remove(id); });
    guardedWithReports([this] { RefreshList(); });
}

void TfrmGetMobjF::locateFound(int id)
{
    if (id <= 0)
        return;
    if (!DBGridEh1->locate(id))
        ShowWarning(QStringLiteral("Не намирам търсения от Вас обект"));
}

void TfrmGetMobjF::sbFilterClick()
{
    m_filter = FilterObjects();
    guardedWithReports([this] { RefreshList(); });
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
    DBGridEh1->locate(id);
}

void TfrmGetMobjF::sbOwnersClick()
{
    if (!hasCurrentRow())
        return;
    const int id = currentId();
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
    guardedWithReports([this] {
        report::RtfReport run(QStringLiteral("ObjSpr.Rtf"), QStringLiteral("ObjSpr.Doc"),
                              report::TemplatePurpose::GenerateDocument);
        run.setVariable(QStringLiteral("cOwner"), Datam->MunicipalityName());
        run.setVariable(QStringLiteral("cTitle"), QStringLiteral("РЕГИСТЪР ОБЕКТИ"));
        run.setVariable(QStringLiteral("cFilter"), m_filter.description());
        run.setVariable(QStringLiteral("cdate"), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
        // The whole list as shown: its filter and the order the clerk gave it.
        grid::GridModel *model = DBGridEh1->model();
        model->fetchAll();
        report::RowsBand rows(kReportFields);
        for (int row = 0; row < model->rowCount(); ++row) {
            QVariantList values;
            for (const QString &field : kReportFields)
                values << model->rawValue(row, field);
            rows.addRow(values);
        }
        run.setBands({&rows});
        run.execute(this);
    });
}

void TfrmGetMobjF::sbNotesClick()
{
    if (!hasCurrentRow())
        return;
    const int id = currentId();
    QString notes;
    bool found = false;
    Datam->CommitDefault();
    if (!guardedWithReports([&] { found = m_store.notes(id, notes); }))
        return;
    Datam->CommitDefault();
    if (!found) {
        ShowWarning(QStringLiteral("Не намирам въведени бележки за обекта"));
        return;
    }
    QStringList lines = notes.split(QLatin1Char('\n'));
    if (EditTextLines(lines, QStringLiteral("Бележки"), false, false))
        guardedWithReports([&] { m_store.saveNotes(id, lines.join(QLatin1Char('\n'))); });
    DBGridEh1->locate(id);
}

void TfrmGetMobjF::sbOwnersTextClick()
{
    if (!hasCurrentRow())
        return;
    QString text;
    Datam->CommitDefault(); // the owners as they are now, not as the shared transaction first saw them
    if (!guardedWithReports([&] { text = Datam->ObjectOwnersText(currentId()); }))
        return;
    Datam->CommitDefault();
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n\r|\n|\r")));
    EditTextLines(lines, QStringLiteral("Инфирмация за собственици на обект"), false, false);
}

void TfrmGetMobjF::SaveSelectionsClick()
{
    Interaction::FileRequest request;
    request.title = QStringLiteral("Save Selections as...");
    request.directory = grid::GridExporter::initialPath();
    request.filter = QStringLiteral("Text files (*.txt);;Comma separated values (*.csv);;HTML file (*.htm);;"
                                    "Rich Text Format (*.rtf);;Microsoft Excel Workbook (*.xlsx)");
    const QString path = Interaction::current().chooseSaveFile(this, request);
    if (path.isEmpty())
        return;
    const grid::ExportFormat format = grid::GridExporter::formatOf(path);
    DBGridEh1->exportSelection(grid::GridExporter::withExtension(path, format), format);
}

void TfrmGetMobjF::DBGridEh1RowActivated(int row)
{
    const QVariant id = DBGridEh1->model()->rawValue(row, QStringLiteral("RID"));
    if (!id.isValid() || id.isNull())
        return;
    m_result = id.toInt();
    accept();
}

void TfrmGetMobjF::DBGridEh1RowChanged(int row)
{
    const int category = row >= 0 ? DBGridEh1->model()->rawValue(row, QStringLiteral("RCATEGORY")).toInt() : 0;
    StatusBar1->setText(category > 0 ? QStringLiteral("Категория %1 звезди").arg(category) : QString());
}

int ChooseMobj(int mobjId)
{
    TfrmGetMobjF form(mobjId, QApplication::activeWindow());
    return form.exec() == QDialog::Accepted ? form.result() : 0;
}
