/*
 * Lists what is known of one object as pairs of parameter and value: its own data first, then a
 * block for each document it takes part in. The constructor does the main work: fill reads the
 * database and gathers lines through add into m_lines, and only then are they copied into the
 * grid. Printing works from the filled table and starts no new query.
 */
#include "frm_info_obj_ex.h"

#include "data/datam.h"
#include "db/query.h"
#include "document_lines.h"
#include "grid/grid_model.h"
#include "grid/grid_table.h"
#include "grid/grid_view.h"
#include "objects.h"
#include "ui/form_pieces.h"
#include "ui/text_viewer.h"
#include "util/messages.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

// The parameter names in these statements must match those given to bind in fill.
const char kObject[] = "Select * from GetMyObj(:pId)";
const char kDocuments[] = "Select * from ViewInfoObjEx(:nMobjId)";
const char kOperator[] = "Select * from ShowOmanagers(:pId)";
const QString kSeparator = QStringLiteral("--------------------------------");

// Keeps a missing value apart from zero: an invalid variant gives an empty text, zero gives "0".
// Twelve significant digits drop trailing zeros and rounding noise, so 45.50 reads 45.5; from 1e12
// up the text turns to exponent form.
QString number(const fb::Query &q, const char *field)
{
    const QVariant v = q.value(QString::fromLatin1(field));
    return v.isValid() ? QString::number(v.toDouble(), 'g', 12) : QString();
}

} // namespace

TfrmInfoObjExF::TfrmInfoObjExF(int mobjId, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Информация за обект от регистъра"));
    auto *layout = new QVBoxLayout(this);
    lvInfo = new grid::GridView(this);
    lvInfo->setColumns({{.field = QStringLiteral("P"), .title = QStringLiteral("Параметър"), .width = 250},
                        {.field = QStringLiteral("V"), .title = QStringLiteral("Стойност"), .width = 350}});
    layout->addWidget(lvInfo, 1);
    auto *status = new QHBoxLayout;
    btnGridLines = new QPushButton(QStringLiteral("Линии"), this);
    btnPrint = new QPushButton(QStringLiteral("Печат"), this);
    status->addWidget(btnGridLines);
    status->addWidget(btnPrint);
    status->addStretch();
    layout->addLayout(status);
    resize(660, 560);
    connect(btnGridLines, &QPushButton::clicked, this,
            [this] { lvInfo->table()->setShowGrid(!lvInfo->table()->showGrid()); });
    connect(btnPrint, &QPushButton::clicked, this, &TfrmInfoObjExF::btnPrintClick);

    // The outcome is not tested: after a failure the lines gathered up to then are still listed.
    guarded([&] {
        // The wait cursor ends before a failure is shown.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        fill(mobjId);
    });
    QList<QVariantList> rows;
    for (const QStringList &l : std::as_const(m_lines))
        rows.append({l.value(0), l.value(1)});
    // P and V are the field names given to setColumns above; a different spelling would leave the
    // column without data.
    lvInfo->model()->setRows({QStringLiteral("P"), QStringLiteral("V")}, rows);
    // Every parameter's name whole; the values take the rest of the window.
    grid::GridTable *table = lvInfo->table();
    table->resizeColumnToContents(0);
    // Sized to the contents but not under 250: a needed width of 180 gives 250, one of 310 stays
    // 310.
    table->setColumnWidth(0, std::max(table->columnWidth(0), 250));
    table->horizontalHeader()->setStretchLastSection(true);
    table->scrollToTop();
}

void TfrmInfoObjExF::add(const QString &parameter, const QString &value)
{
    m_lines.append({parameter, value});
}

// The queries share one read scope. An object that is not found still gets the documents section,
// since that part runs after either branch.
void TfrmInfoObjExF::fill(int mobjId)
{
    fb::ReadScope tr(Datam->db);
    {
        fb::Query q(tr, kObject);
        q.bind(QStringLiteral("pId"), mobjId);
        // A row with a null RID counts as not found, just like no row at all.
        if (!q.execFirst() || q.isNull(QStringLiteral("RID"))) {
            add(QStringLiteral("Обект за извършване на дейността"), QStringLiteral("Невъведен"));
        } else {
            auto s = [&q](const char *f) { return q.str(QString::fromLatin1(f)); };
            add(QStringLiteral("Вид на обект"), s("RVIDNAME"));
            add(QStringLiteral("Наименование на обекта"), s("RNAME"));
            add(QStringLiteral("Номер на обекта от регистъра"), s("RNUM"));
            add(QStringLiteral("Адрес на обекта-Област"), s("RREGIONNAME"));
            add(QStringLiteral("Община"), s("ROBSTNAME"));
            add(QStringLiteral("Населено място"), s("RNASMENAME"));
            add(QStringLiteral("Адрес."), s("RADDR_COMMON"));
            add(QStringLiteral("Ул./Бул."), s("RADDR_STREATNAME"));
            add(QStringLiteral("Номер"), s("RADDR_NUM"));
            add(QStringLiteral("Телефон"), QStringLiteral("Тел. %1 ").arg(s("RPHONE")));
            add(QStringLiteral("Управител,Отговорник на обекта"),
                q.isNull(QStringLiteral("RDIRECTOR_NAME")) ? QStringLiteral("Невъведен") : s("RDIRECTOR_NAME"));
            add(QStringLiteral("ЕГН на Управител,отговорник на обекта"), s("RDIRECTOR_EGN"));
            add(QStringLiteral("Раб.време - преди обяд"), s("RWORKTIME_AM"));
            add(QStringLiteral("Раб.време - след обяд"), s("RWORKTIME_PM"));
            add(QStringLiteral("Брой помещения в обекта"), number(q, "RNUM_ROOMS"));
            add(QStringLiteral("Обща площ [кв.м]"), number(q, "RAREA_COMMON"));
            add(QStringLiteral("Търговска площ [кв.м]"), number(q, "RAREA_SALES"));
            add(QStringLiteral("Складова площ [кв.м]"), number(q, "RAREA_STORE"));
            // Three outcomes: an invalid value leaves the text empty, 1 is yes and any other
            // number is no.
            const QVariant toilet = q.value(QStringLiteral("RHASTOILET"));
            add(QStringLiteral("Притежава санитарен възел"),
                !toilet.isValid() ? QString() : (toilet.toInt() == 1 ? QStringLiteral("ДА") : QStringLiteral("НЕ")));
            add(QStringLiteral("Предмет на дейност [накратко]"), s("RACTIVITY_SHORT"));
            // The slash is added whatever the parts hold: number 15 without a date gives "15/",
            // and two empty parts give a lone "/".
            add(QStringLiteral("Санитарно разрешително N:/дата"), s("RSNUM").trimmed() + QLatin1Char('/') + s("RSDATE").trimmed());
            add(QStringLiteral("Справка за обекта N:/дата"),
                s("RSPROBJNUM").trimmed() + QLatin1Char('/') + s("RSPROBJDATE").trimmed());
            const int category = q.toInt(QStringLiteral("RCATEGORY"));
            add(QStringLiteral("Категория"), category > 0 ? QStringLiteral("Притежава категория %1 звезди").arg(category)
                                                          : QStringLiteral("Не е категоризиран"));
        }
        q.close();
    }
    add(kSeparator, kSeparator);
    add(QStringLiteral("ДОКУМЕНТИ В КОИТО ОБЕКТА УЧАСТВА"), kSeparator);

    fb::Query docs(tr, kDocuments);
    docs.bind(QStringLiteral("nMobjId"), mobjId);
    docs.exec();
    // Set by the first row, since only reading the result shows whether there are documents.
    bool any = false;
    while (docs.next()) {
        any = true;
        // Takes the current row of docs and hands its pairs to add, so these lines keep their
        // place between the separators.
        AppendDocumentLines(docs, [this](const QString &p, const QString &v) { add(p, v); });
        // A document without an operator says so instead of repeating the previous one's.
        QString operatorName = QStringLiteral("Не мога да определя лицето");
        QString traderKind;
        // The defaults above stay in three cases: no operator id in the document, no row for that
        // id, or a row with a null RID.
        if (!docs.isNull(QStringLiteral("ROMANAGERS"))) {
            fb::Query op(tr, kOperator);
            op.bind(QStringLiteral("pId"), docs.toInt(QStringLiteral("ROMANAGERS")));
            if (op.execFirst() && !op.isNull(QStringLiteral("RID"))) {
                operatorName = op.str(QStringLiteral("RONAME"));
                traderKind = op.str(QStringLiteral("RNAMEORVID")) + QLatin1Char(' ') + op.str(QStringLiteral("RNAMEINIORVID"));
            }
            op.close();
        }
        add(QStringLiteral("Лице извършващо дейността"), operatorName);
        add(QStringLiteral("Вид търговец"), traderKind);
        add(kSeparator, kSeparator);
    }
    if (!any)
        add(QStringLiteral("Документ"), QStringLiteral("<Невъведен>"));
}

void TfrmInfoObjExF::btnPrintClick()
{
    // Passes the table itself, so the text is made from the list and not from m_lines.
    ShowListAsText(*lvInfo->table());
}

void ShowInfoObjEx(int mobjId)
{
    // Modal; the exit code is dropped because the window only shows data.
    TfrmInfoObjExF form(mobjId, QApplication::activeWindow());
    form.exec();
}
