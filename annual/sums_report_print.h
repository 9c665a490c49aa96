#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace fb {
class Transaction;
}
namespace grid {
class GridModel;
}
namespace report {
class BandSource;
class RowsBand;
class RtfReport;
}
class SumsReportStore;

// The list's rows as shown, every column of its statement, for a report's band; the
// sums of money named with two places after the decimal comma, as the list shows them,
// and the names of traders in `names` with their legal form once (of `legalForms`).
// The band reads the model: it must outlive the report.
std::unique_ptr<report::BandSource> ShownRows(grid::GridModel *model, const QStringList &money = {},
                                              const QStringList &names = {}, const QStringList &legalForms = {});

// The totals at the end of the list of sums: cCount the rows, cSumToPay, cSumPaid and
// cSumRemaining the sums, with two places after the decimal comma.
void SetDutyTotals(report::RtfReport &run, report::BandSource *rows);

// The sums of money of the annual sums' list.
inline QStringList DutiesMoneyFields()
{
    return {QStringLiteral("RSUMATOPAY"), QStringLiteral("RSUMAPAID"), QStringLiteral("RSUMAREMAINING")};
}

// Before each row of the band rows is written, c1 becomes the description of the row's
// object (the column mobjField); the objects of all rows are read first, each once, in
// the transaction given.
void DescribeObjectPerRow(report::RtfReport &run, fb::Transaction &tr, report::BandSource *rows,
                          const QString &mobjField);

// The operator, the representative and the object of each listed document as the
// report's bands 2, 3 and 4 after the list (band 1): read again for every listed row
// (the columns operatorField, representativeField and mobjField), each printing
// nothing while the row has no such reference.
void PrintPartiesPerRow(report::RtfReport &run, fb::Transaction &tr, report::BandSource *list,
                        const QString &operatorField, const QString &representativeField,
                        const QString &mobjField);
