/*
 * Shows what the register holds on one operator as a list of parameter and value pairs. The
 * constructor only builds the widgets; the reading waits for the show event, which calls refresh()
 * to fetch the lines, keep them in m_lines and hand them to the grid. Printing works from the
 * grid's table and does not read again.
 */
#include "frm_info_oman_ex.h"

#include "data/datam.h"
#include "grid/grid_model.h"
#include "grid/grid_table.h"
#include "grid/grid_view.h"
#include "oman_info_store.h"
#include "operators.h"
#include "ui/form_pieces.h"
#include "ui/text_viewer.h"
#include "util/messages.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

TfrmInfoOmanExF::TfrmInfoOmanExF(int omanId, QWidget *parent) : QDialog(parent), m_omanId(omanId)
{
    setWindowTitle(QStringLiteral("Информация за лице извършващо дейност от регистъра"));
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
    connect(btnPrint, &QPushButton::clicked, this, &TfrmInfoOmanExF::btnPrintClick);
}

void TfrmInfoOmanExF::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    refresh();
}

void TfrmInfoOmanExF::refresh()
{
    // Emptied before the read, so after a failure the grid shows nothing instead of the previous
    // lines.
    m_lines.clear();
    guarded([&] {
        // The wait cursor ends before a failure is shown.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        m_lines = OmanInfoStore(Datam->db).infoLines(m_omanId);
    });
    QList<QVariantList> rows;
    // value() gives an empty string for a missing index, so a line with only a parameter still
    // makes a full row of two cells.
    for (const QStringList &l : std::as_const(m_lines))
        rows.append({l.value(0), l.value(1)});
    lvInfo->model()->setRows({QStringLiteral("P"), QStringLiteral("V")}, rows);
    grid::GridTable *table = lvInfo->table();
    table->resizeColumnToContents(0);
    // The first column fits its contents but never drops below 250: contents of 180 give 250,
    // contents of 400 stay 400. The last column takes the remaining width.
    table->setColumnWidth(0, std::max(table->columnWidth(0), 250));
    table->horizontalHeader()->setStretchLastSection(true);
    table->scrollToTop();
}

void TfrmInfoOmanExF::btnPrintClick()
{
    ShowListAsText(*lvInfo->table());
}

void ShowInfoOmanEx(int omanId)
{
    TfrmInfoOmanExF form(omanId, QApplication::activeWindow());
    form.exec();
}
