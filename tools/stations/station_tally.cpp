#include "station_tally.h"

#include <QJsonArray>

QJsonObject StationTally::toJson() const
{
    QJsonObject refused;
    for (auto it = refusedIssueNumbers.cbegin(); it != refusedIssueNumbers.cend(); ++it) {
        QJsonArray numbers;
        for (int n : it.value())
            numbers.append(n);
        refused.insert(QString::number(it.key()), numbers);
    }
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
            {QStringLiteral("refusedIssueNumbers"), refused},
            {QStringLiteral("failures"), QJsonArray::fromStringList(failures)},
            {QStringLiteral("slowestIssueMs"), slowestIssueMs},
            {QStringLiteral("issueMsTotal"), issueMsTotal},
            {QStringLiteral("endToEndMsTotal"), endToEndMsTotal},
            {QStringLiteral("seconds"), seconds},
            {QStringLiteral("stoppedByTime"), stoppedByTime}};
}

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
    t.feesCents = o.value(QStringLiteral("feesCents")).toInteger();
    t.dutiesCents = o.value(QStringLiteral("dutiesCents")).toInteger();
    t.paymentsCents = o.value(QStringLiteral("paymentsCents")).toInteger();
    const QJsonObject refused = o.value(QStringLiteral("refusedIssueNumbers")).toObject();
    for (auto it = refused.begin(); it != refused.end(); ++it) {
        QList<int> &numbers = t.refusedIssueNumbers[it.key().toInt()];
        for (const QJsonValue &n : it.value().toArray())
            numbers.append(n.toInt());
    }
    for (const QJsonValue &f : o.value(QStringLiteral("failures")).toArray())
        t.failures.append(f.toString());
    t.slowestIssueMs = o.value(QStringLiteral("slowestIssueMs")).toDouble();
    t.issueMsTotal = o.value(QStringLiteral("issueMsTotal")).toDouble();
    t.endToEndMsTotal = o.value(QStringLiteral("endToEndMsTotal")).toDouble();
    t.seconds = o.value(QStringLiteral("seconds")).toDouble();
    t.stoppedByTime = o.value(QStringLiteral("stoppedByTime")).toBool();
    return t;
}

StationTally addedUp(const QList<StationTally> &tallies)
{
    StationTally sum;
    sum.station = -1;
    for (const StationTally &t : tallies) {
        sum.applications += t.applications;
        sum.issued += t.issued;
        sum.refusedRequests += t.refusedRequests;
        sum.withdrawn += t.withdrawn;
        sum.letters += t.letters;
        sum.payments += t.payments;
        sum.reports += t.reports;
        sum.closings += t.closings;
        sum.feesCents += t.feesCents;
        sum.dutiesCents += t.dutiesCents;
        sum.paymentsCents += t.paymentsCents;
        for (auto it = t.refusedIssueNumbers.cbegin(); it != t.refusedIssueNumbers.cend(); ++it)
            sum.refusedIssueNumbers[it.key()] += it.value();
        for (const QString &f : t.failures)
            sum.failures.append(QStringLiteral("станция %1: %2").arg(t.station).arg(f));
        sum.slowestIssueMs = qMax(sum.slowestIssueMs, t.slowestIssueMs);
        sum.issueMsTotal += t.issueMsTotal;
        sum.endToEndMsTotal += t.endToEndMsTotal;
        sum.seconds = qMax(sum.seconds, t.seconds);
        sum.stoppedByTime = sum.stoppedByTime || t.stoppedByTime;
    }
    return sum;
}
