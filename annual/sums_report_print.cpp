/*
 * Feeds the rows of an on-screen list, and the records they refer to, to a report's bands. One
 * band walks the grid model in place. Another runs a statement again for the id of the current
 * master row, and the report's record hook hands it that id before the row's details are read. The
 * functions below either fill report variables from a band or install such a hook. Those that walk
 * the list beforehand rewind it afterwards, so that it can be read again from its first row.
 */
#include "sums_report_print.h"

#include "db/query.h"
#include "grid/grid_model.h"
#include "report/band_source.h"
#include "report/rtf_report.h"
#include "sums_report_store.h"
#include "report/print_text.h"
#include "util/numbers_dates.h"

#include <QHash>

#include <memory>
#include <vector>

namespace {

// A detail band over one of the statements of an id (parameter nId); empty while the
// master row has no id.
class ReferencedBand : public report::BandSource
{
public:
    // m_rows reads through m_query, so m_query must stay declared before it: members are built in
    // declaration order.
    ReferencedBand(fb::Transaction &tr, const QString &sql) : m_query(tr, sql), m_rows(m_query) {}

    // Only stores the id; the statement runs at the next rewind, so follow must come first. A null
    // or non-numeric id becomes 0, which means no rows.
    void follow(const QVariant &id) { m_id = id.isNull() ? 0 : id.toInt(); }

    void rewind() override
    {
        // Closed before the id is tested, so the result of the previous master row is dropped even
        // when the new row has no reference.
        m_query.close();
        if (m_id <= 0)
            return;
        // The id must be bound before m_rows starts over, since the rows depend on it.
        m_query.bind(QStringLiteral("nId"), m_id);
        m_rows.rewind();
    }
    bool next() override { return m_id > 0 && m_rows.next(); }
    int fieldIndex(const QString &name) const override { return m_rows.fieldIndex(name); }
    QVariant value(int index) const override { return m_rows.value(index); }

private:
    fb::Query m_query;
    report::QueryBand m_rows;
    int m_id = 0;
};

} // namespace

namespace {

// The list's rows read where the grid keeps them, not copied: a report may print
// tens of thousands.
class ShownRowsBand : public report::BandSource
{
public:
    ShownRowsBand(grid::GridModel *model, const QStringList &money, const QStringList &names, QStringList legalForms)
        : m_model(model), m_columns(model->fields()), m_legalForms(std::move(legalForms))
    {
        // rowCount is the limit in next, so all rows are fetched before the first one is read.
        m_model->fetchAll();
        // m_money and m_name run parallel to the columns, so value can choose the format by index
        // without comparing names for each cell.
        for (const QString &field : m_columns.names()) {
            m_money.append(money.contains(field, Qt::CaseInsensitive));
            m_name.append(names.contains(field, Qt::CaseInsensitive));
        }
    }

    // -1 stands before the first row; next must succeed once before value is called.
    void rewind() override { m_row = -1; }
    bool next() override
    {
        if (m_row + 1 >= m_model->rowCount())
            return false;
        ++m_row;
        return true;
    }
    int fieldIndex(const QString &name) const override { return m_columns.of(name); }
    QVariant value(int index) const override
    {
        if (index < 0 || index >= m_columns.names().size())
            return {};
        const QVariant raw = m_model->rawValue(m_row, m_columns.names().at(index));
        // The name rule is tested before the money rule. A null name falls through and comes back
        // as null, while a null in a money column prints as zero.
        if (m_name.at(index) && !raw.isNull())
            return printtext::withoutRepeatedLegalForm(raw.toString(), m_legalForms);
        return m_money.at(index) ? QVariant(FormatTypedNumber(raw.toDouble(), 2)) : raw;
    }

private:
    grid::GridModel *m_model;
    report::ColumnIndex m_columns;
    QStringList m_legalForms;
    QList<bool> m_money;
    QList<bool> m_name;
    int m_row = -1;
};

} // namespace

std::unique_ptr<report::BandSource> ShownRows(grid::GridModel *model, const QStringList &money, const QStringList &names,
                                              const QStringList &legalForms)
{
    return std::make_unique<ShownRowsBand>(model, money, names, legalForms);
}

// Walks the band once, adding up whole cents. The variables pair by position with
// DutiesMoneyFields, so both lists must keep the same order. A column the band lacks leaves its
// total at zero.
void SetDutyTotals(report::RtfReport &run, report::BandSource *rows)
{
    const QStringList fields = DutiesMoneyFields();
    const QStringList variables{QStringLiteral("cSumToPay"), QStringLiteral("cSumPaid"), QStringLiteral("cSumRemaining")};
    QList<int> columns;
    for (const QString &f : fields)
        columns << rows->fieldIndex(f);
    // Summed in cents, as the list's footer sums them: no fraction of a stotinka creeps in.
    QList<qint64> cents(fields.size(), 0);
    int count = 0;
    rows->rewind();
    while (rows->next()) {
        ++count;
        for (int i = 0; i < columns.size(); ++i)
            if (columns.at(i) >= 0)
                cents[i] += Cents(rows->value(columns.at(i)).toString().replace(QLatin1Char(','), QLatin1Char('.')).toDouble());
    }
    rows->rewind();
    run.setVariable(QStringLiteral("cCount"), QString::number(count));
    for (int i = 0; i < variables.size(); ++i)
        run.setVariable(variables.at(i), FormatTypedNumber(double(cents.at(i)) / 100.0, 2));
}

void DescribeObjectPerRow(report::RtfReport &run, fb::Transaction &tr, report::BandSource *rows,
                          const QString &mobjField)
{
    run.setVariable(QStringLiteral("c1"), QString());
    // The objects of every row are read before the writing, a few hundred a round trip:
    // on a server one read per object would cost the report a round trip per row.
    QList<int> ids;
    const int mobj = rows->fieldIndex(mobjField);
    rows->rewind();
    // Without the column no ids are gathered, and c1 stays empty for each row.
    while (mobj >= 0 && rows->next())
        ids << rows->value(mobj).toInt();
    rows->rewind();
    auto described = std::make_shared<const QHash<int, QString>>(SumsReportStore::objectDescriptions(tr, ids));
    // The hook shares the finished hash and keeps its own copy of the field name, but holds run by
    // reference. An id with no description gives an empty c1.
    run.setRecordHook([&run, described, mobjField](int, int, report::BandSource &source) {
        run.setVariable(QStringLiteral("c1"), described->value(source.value(mobjField).toInt()));
    });
}

void PrintPartiesPerRow(report::RtfReport &run, fb::Transaction &tr, report::BandSource *list,
                        const QString &operatorField, const QString &representativeField,
                        const QString &mobjField)
{
    struct Detail
    {
        QString field;
        std::shared_ptr<ReferencedBand> band;
    };
    // The order here fixes the band numbers: operator 2, representative 3, object 4.
    const std::vector<Detail> details{
        {operatorField, std::make_shared<ReferencedBand>(tr, SumsReportStore::operatorStatement())},
        {representativeField, std::make_shared<ReferencedBand>(tr, SumsReportStore::representativeStatement())},
        {mobjField, std::make_shared<ReferencedBand>(tr, SumsReportStore::objectStatement())}};
    QList<report::BandSource *> bands{list};
    for (const Detail &detail : details)
        bands << detail.band.get();
    run.setBands(bands);
    // The hook owns the bands: they live as long as the report that prints them.
    run.setRecordHook([details](int band, int, report::BandSource &source) {
        // Only a row of the list carries the three reference columns; records of the detail bands
        // must not change the ids being followed.
        if (band != 1)
            return;
        for (const Detail &detail : details)
            detail.band->follow(source.value(detail.field));
    });
}
