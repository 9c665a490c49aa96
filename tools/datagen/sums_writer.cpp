/*
 * Writes the default sums for each year and kind, then walks the planned documents and writes a
 * yearly duty for each one that carries a sum, followed by its payments. annualSum() feeds both
 * parts, so duties grow from the same base as the defaults. Row ids are counted here from 1, and
 * the random draws are taken in document and year order, so changing that order changes the
 * generated data.
 */
#include "sums_writer.h"

#include "random_source.h"
#include "table_writer.h"

#include <cmath>

namespace {

double round2(double x)
{
    return std::round(x * 100.0) / 100.0;
}

QVariant dateTime(const QDate &d)
{
    return QDateTime(d, QTime(0, 0));
}

// Both ends can be drawn. An empty or reversed range gives `from` and uses up no random number.
QDate between(RandomSource &rng, const QDate &from, const QDate &to)
{
    if (to <= from)
        return from;
    return from.addDays(rng.below(int(from.daysTo(to)) + 1));
}

} // namespace

// The plan and the objects are kept by reference, so they must outlive the writer.
SumsWriter::SumsWriter(BatchCommit &batch, const WorkPlan &plan, const QList<ObjectFacts> &objects)
    : m_batch(batch)
    , m_plan(plan)
    , m_objects(objects)
{
}

double SumsWriter::annualSum(int docKind, int year, int firstYear)
{
    double base = 0;
    switch (docKind) {
    case 1: base = 300; break;
    case 2: base = 200; break;
    case 4: base = 150; break;
    default: return 0;
    }
    // The municipal council raises the sums every year or two.
    return round2(base * std::pow(1.04, (year - firstYear) / 2));
}

void SumsWriter::write(RandomSource &rng)
{
    TableWriter defaults(m_batch, QStringLiteral("DEFYTAX"),
                         {QStringLiteral("ID"), QStringLiteral("KINDDOCID"), QStringLiteral("NY"), QStringLiteral("HASYTAX"),
                          QStringLiteral("TAXVALUE"), QStringLiteral("PAYABLETODATE")});
    TableWriter duties(m_batch, QStringLiteral("DUTIES"),
                       {QStringLiteral("ID"), QStringLiteral("DOCID"), QStringLiteral("NY"), QStringLiteral("MY"),
                        QStringLiteral("SUMATOPAY"), QStringLiteral("NOTES"), QStringLiteral("PAYABLETODATE"),
                        QStringLiteral("LASTOLIXDATE"), QStringLiteral("SUMALIX"), QStringLiteral("MODIFYLEVEL")});
    TableWriter payments(m_batch, QStringLiteral("PAIMENTS"),
                         {QStringLiteral("ID"), QStringLiteral("DOCID"), QStringLiteral("NY"), QStringLiteral("MY"),
                          QStringLiteral("PAIDSUMA"), QStringLiteral("PAIDDATE"), QStringLiteral("PAIDDOC"),
                          QStringLiteral("SUMATOPAY"), QStringLiteral("REQNUM"), QStringLiteral("REQDATE")});

    const int firstYear = m_plan.from.year();
    const int lastYear = m_plan.until.year();
    int defaultId = 0;
    for (int year = firstYear; year <= lastYear; ++year) {
        for (int kind = 0; kind <= 5; ++kind) {
            const double sum = annualSum(kind, year, firstYear);
            // Kinds without a sum still get their row, with HASYTAX 0 and a zero value.
            defaults.insert({++defaultId, kind, year, sum > 0 ? 1 : 0, sum, dateTime(QDate(year, 3, 31))});
        }
    }

    int dutyId = 0;
    int paymentId = 0;
    for (const DocPlan &d : m_plan.docs) {
        if (annualSum(d.kind, d.date.year(), firstYear) <= 0)
            continue;
        // Duties stop in the earliest of the plan's last year, the year the document ended and the
        // year its term runs out; that year itself is still charged.
        int last = lastYear;
        if (d.end.isValid())
            last = qMin(last, d.end.year());
        if (d.term.isValid())
            last = qMin(last, d.term.year());
        // Object numbers start at 1, the list at 0. An area of 250 gives a factor of 1.25.
        const double size = 1.0 + m_objects.at(d.object - 1).area / 1000.0;
        for (int year = d.date.year(); year <= last; ++year) {
            const bool first = year == d.date.year();
            double due = annualSum(d.kind, year, firstYear) * size;
            // Issued in October, a document owes 3/12 of the year; issued in January, the full
            // 12/12.
            if (first)
                due = due * (13 - d.date.month()) / 12.0; // the first year from the month of issue
            due = round2(due);
            const QDate payable = first ? d.date.addDays(30) : QDate(year, 3, 31);
            const bool overdue = payable < m_plan.until;
            const double r = rng.uniform();
            // Full, in two parts, in part, not at all; before the due date most wait.
            const int how = overdue ? (r < 0.74 ? 0 : (r < 0.82 ? 1 : (r < 0.88 ? 2 : 3)))
                                    : (r < 0.3 ? 0 : 3);
            QVariant lastInterest, interest;
            if (how >= 2 && overdue && rng.chance(0.4)) {
                // Whole 30-day months, at most 24, at 1% each: 95 days late on 200 is 3 months, so
                // 6.00. Duties that skip this block keep NULL in both interest columns.
                const int months = qMin(24, int(payable.daysTo(m_plan.until) / 30));
                interest = round2(due * 0.01 * months);
                lastInterest = m_plan.until.toString(QStringLiteral("dd.MM.yyyy"));
            }
            ++dutyId;
            duties.insert({dutyId, d.id, year, 12, due, QVariant(), dateTime(payable), lastInterest, interest, 0});
            if (how == 3)
                continue;
            const QDate earliest = first ? d.date : QDate(year, 1, 10);
            // Full payers stay within the due date, the others may run up to 60 days past it.
            const QDate latest = qMin(m_plan.until, payable.addDays(how == 0 ? 0 : 60));
            auto pay = [&](double sum, const QDate &on) {
                const QString doc = rng.chance(0.6) ? QStringLiteral("Квитанция %1").arg(rng.between(1, 999999), 7, 10, QLatin1Char('0'))
                                                    : QStringLiteral("Платежно нареждане %1").arg(rng.between(1, 99999));
                payments.insert({++paymentId, d.id, year, 0, round2(sum), dateTime(on), doc, due, QVariant(), QVariant()});
            };
            // The second cap matters when the plan ends before 10 January of its last year: the
            // range is then reversed and would give a date after the end.
            const QDate on = qMin(m_plan.until, between(rng, earliest, latest));
            if (how == 0) {
                pay(due, on);
            } else if (how == 1) {
                const double half = round2(due / 2);
                pay(half, on);
                // Paying the remainder and not a second half keeps the total exact: 75.25 splits
                // into 37.63 and 37.62. The second part comes up to 150 days after the first.
                pay(due - half, between(rng, on, qMin(m_plan.until, on.addDays(150))));
            } else {
                // Between 20% and 70% of the sum due, so a balance remains.
                pay(due * (0.2 + 0.5 * rng.uniform()), on);
            }
        }
    }
}
