#include "sums_report_print.h"

#include "grid/grid_model.h"
#include "report/band_source.h"
#include "report/rtf_report.h"
#include "sums_report_store.h"
#include "util/numbers_dates.h"

std::unique_ptr<report::RowsBand> ShownRows(grid::GridModel *model, const QStringList &money)
{
    model->fetchAll();
    auto rows = std::make_unique<report::RowsBand>(model->fields());
    for (int row = 0; row < model->rowCount(); ++row) {
        QVariantList values;
        for (const QString &field : model->fields())
            values << (money.contains(field) ? QVariant(FormatTypedNumber(model->rawValue(row, field).toDouble(), 2))
                                             : model->rawValue(row, field));
        rows->addRow(values);
    }
    return rows;
}

void DescribeObjectPerRow(report::RtfReport &run, SumsReportStore &store, fb::Transaction &tr, const QString &mobjField)
{
    run.setVariable(QStringLiteral("c1"), QString());
    run.setRecordHook([&run, &store, &tr, mobjField](int, int, report::BandSource &source) {
        run.setVariable(QStringLiteral("c1"), store.objectDescription(tr, source.value(mobjField).toInt()));
    });
}
