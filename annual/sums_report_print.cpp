#include "sums_report_print.h"

#include "db/database.h"
#include "grid/grid_model.h"
#include "report/band_source.h"
#include "report/rtf_report.h"
#include "sums_report_store.h"
#include "util/numbers_dates.h"

#include <QHash>

#include <memory>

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

void DescribeObjectPerRow(report::RtfReport &run, fb::Transaction &tr, const QString &mobjField)
{
    run.setVariable(QStringLiteral("c1"), QString());
    // Many rows share an object: each is read once, through one prepared statement.
    auto query = std::make_shared<fb::Query>(tr, SumsReportStore::objectStatement());
    auto known = std::make_shared<QHash<int, QString>>();
    run.setRecordHook([&run, query, known, mobjField](int, int, report::BandSource &source) {
        const int id = source.value(mobjField).toInt();
        auto found = known->constFind(id);
        if (found == known->constEnd())
            found = known->insert(id, SumsReportStore::objectDescription(*query, id));
        run.setVariable(QStringLiteral("c1"), *found);
    });
}
