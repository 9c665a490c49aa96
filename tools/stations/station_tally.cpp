/*
 * Carries a station's tally to JSON and back, and adds tallies together for a whole run. toJson
 * and fromJson have to agree on each key, because fromJson takes a key it does not find as zero,
 * false or empty and says nothing. add merges counts, sums, lists and the slowest issue; addedUp
 * calls it for each tally and then sees to the failures, the seconds and the stop flag, which add
 * leaves alone. The helpers in the unnamed namespace convert and merge the number lists and the
 * maps from kind to numbers.
 */
#include "station_tally.h"

#include <QJsonArray>

namespace {

QJsonArray numbersJson(const QList<int> &numbers)
{
    QJsonArray out;
    for (int n : numbers)
        out.append(n);
    return out;
}

// JSON object keys are text, so kind 3 with the numbers 17 and 18 is written as key "3" with the
// array 17, 18. byKindOf turns the key back into a number.
QJsonObject byKindJson(const QMap<int, QList<int>> &byKind)
{
    QJsonObject out;
    for (auto it = byKind.cbegin(); it != byKind.cend(); ++it)
        out.insert(QString::number(it.key()), numbersJson(it.value()));
    return out;
}

// A value that is missing or no array gives an empty list. An element that is no whole number is
// kept as 0, not skipped.
QList<int> numbersOf(const QJsonValue &v)
{
    QList<int> out;
    for (const QJsonValue &n : v.toArray())
        out.append(n.toInt());
    return out;
}

QMap<int, QList<int>> byKindOf(const QJsonValue &v)
{
    QMap<int, QList<int>> out;
    const QJsonObject o = v.toObject();
    for (auto it = o.begin(); it != o.end(); ++it)
        out[it.key().toInt()] = numbersOf(it.value());
    return out;
}

// Joins the lists kind by kind: 1 with 5, joined by 1 with 7 and 2 with 3, gives 1 with 5, 7 and 2
// with 3. A kind new to the target starts from an empty list. Duplicates are kept, so adding the
// same tally twice shows every number twice.
void addByKind(QMap<int, QList<int>> &into, const QMap<int, QList<int>> &from)
{
    for (auto it = from.cbegin(); it != from.cend(); ++it)
        into[it.key()] += it.value();
}

} // namespace

void StationTally::add(const StationTally &o)
{
    applications += o.applications;
    issued += o.issued;
    refusedRequests += o.refusedRequests;
    withdrawn += o.withdrawn;
    letters += o.letters;
    payments += o.payments;
    reports += o.reports;
    closings += o.closings;
    feesCents += o.feesCents;
    dutiesCents += o.dutiesCents;
    paymentsCents += o.paymentsCents;
    addByKind(refusedIssueNumbers, o.refusedIssueNumbers);
    // A maximum, not a sum: 40 ms and 95 ms give 95. The two totals below do add up.
    slowestIssueMs = qMax(slowestIssueMs, o.slowestIssueMs);
    issueMsTotal += o.issueMsTotal;
    endToEndMsTotal += o.endToEndMsTotal;
    reconnections += o.reconnections;
    cutOffs += o.cutOffs;
    interrupted += o.interrupted;
    abandonedIncoming += o.abandonedIncoming;
    addByKind(abandonedNumbers, o.abandonedNumbers);
}

// A new field needs a line here and one in fromJson, and one in add or addedUp if the run's total
// is to show it.
QJsonObject StationTally::toJson() const
{
    return {{QStringLiteral("station"), station},
            {QStringLiteral("applications"), applications},
            {QStringLiteral("issued"), issued},
            {QStringLiteral("refusedRequests"), refusedRequests},
            {QStringLiteral("withdrawn"), withdrawn},
            {QStringLiteral("letters"), letters},
            {QStringLiteral("payments"), payments},
            {QStringLiteral("reports"), reports},
            {QStringLiteral("closings"), closings},
            {QStringLiteral("feesCents"), feesCents},
            {QStringLiteral("dutiesCents"), dutiesCents},
            {QStringLiteral("paymentsCents"), paymentsCents},
            {QStringLiteral("refusedIssueNumbers"), byKindJson(refusedIssueNumbers)},
            {QStringLiteral("failures"), QJsonArray::fromStringList(failures)},
            {QStringLiteral("slowestIssueMs"), slowestIssueMs},
            {QStringLiteral("issueMsTotal"), issueMsTotal},
            {QStringLiteral("endToEndMsTotal"), endToEndMsTotal},
            {QStringLiteral("seconds"), seconds},
            {QStringLiteral("stoppedByTime"), stoppedByTime},
            {QStringLiteral("reconnections"), reconnections},
            {QStringLiteral("cutOffs"), cutOffs},
            {QStringLiteral("interrupted"), numbersJson(interrupted)},
            {QStringLiteral("abandonedIncoming"), numbersJson(abandonedIncoming)},
            {QStringLiteral("abandonedNumbers"), byKindJson(abandonedNumbers)}};
}

// An empty object gives a tally of zeros for station 0, so a caller who must tell a real report
// from other JSON has to check before calling.
StationTally StationTally::fromJson(const QJsonObject &o)
{
    StationTally t;
    t.station = o.value(QStringLiteral("station")).toInt();
    t.applications = o.value(QStringLiteral("applications")).toInt();
    t.issued = o.value(QStringLiteral("issued")).toInt();
    t.refusedRequests = o.value(QStringLiteral("refusedRequests")).toInt();
    t.withdrawn = o.value(QStringLiteral("withdrawn")).toInt();
    t.letters = o.value(QStringLiteral("letters")).toInt();
    t.payments = o.value(QStringLiteral("payments")).toInt();
    t.reports = o.value(QStringLiteral("reports")).toInt();
    t.closings = o.value(QStringLiteral("closings")).toInt();
    // Sums of cents are read as 64-bit integers: toInt would give 0 for anything above
    // 2,147,483,647 cents.
    t.feesCents = o.value(QStringLiteral("feesCents")).toInteger();
    t.dutiesCents = o.value(QStringLiteral("dutiesCents")).toInteger();
    t.paymentsCents = o.value(QStringLiteral("paymentsCents")).toInteger();
    t.refusedIssueNumbers = byKindOf(o.value(QStringLiteral("refusedIssueNumbers")));
    for (const QJsonValue &f : o.value(QStringLiteral("failures")).toArray())
        t.failures.append(f.toString());
    t.slowestIssueMs = o.value(QStringLiteral("slowestIssueMs")).toDouble();
    t.issueMsTotal = o.value(QStringLiteral("issueMsTotal")).toDouble();
    t.endToEndMsTotal = o.value(QStringLiteral("endToEndMsTotal")).toDouble();
    t.seconds = o.value(QStringLiteral("seconds")).toDouble();
    t.stoppedByTime = o.value(QStringLiteral("stoppedByTime")).toBool();
    t.reconnections = o.value(QStringLiteral("reconnections")).toInt();
    t.cutOffs = o.value(QStringLiteral("cutOffs")).toInt();
    t.interrupted = numbersOf(o.value(QStringLiteral("interrupted")));
    t.abandonedIncoming = numbersOf(o.value(QStringLiteral("abandonedIncoming")));
    t.abandonedNumbers = byKindOf(o.value(QStringLiteral("abandonedNumbers")));
    return t;
}

StationTally addedUp(const QList<StationTally> &tallies)
{
    StationTally sum;
    // Marks the sum as no single station's tally; the default 0 could pass for a station's number.
    // An empty list gives this mark and zeros.
    sum.station = -1;
    for (const StationTally &t : tallies) {
        sum.add(t);
        // The sum has no station of its own to point to, so each failure gets its station's number
        // in front. The failure's text is put in last, so a percent sign followed by a digit in it
        // is not taken for a placeholder.
        for (const QString &f : t.failures)
            sum.failures.append(QStringLiteral("станция %1: %2").arg(t.station).arg(f));
        // Stations run side by side, so the longest time counts: 58 and 61 seconds give 61, not
        // 119.
        sum.seconds = qMax(sum.seconds, t.seconds);
        sum.stoppedByTime = sum.stoppedByTime || t.stoppedByTime;
    }
    return sum;
}
