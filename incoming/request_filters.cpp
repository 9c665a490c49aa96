#include "request_filters.h"

#include <QDateTime>

namespace {

// RGAPS: what each waiting request still lacks of what its processing asks for.
const char kWaitingBase[] = "Select V.*, KV_REQUEST_GAPS(V.RRUNIQ) as RGAPS from ViewRequest V "
                            "Where V.RRUNIQ>0 and V.RREQSTATUS=0";
const char kReportBase[] = "Select * from ViewRequest Where RRUNIQ>0";
const char kByDate[] = " Order by rR_date";

QString dayText(const QDate &d)
{
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}

// The whole days of the period: the index on the incoming date serves, and a time
// part stored with a date never hides a request on the last day.
void addPeriod(CriteriaBuilder &b, const QDate &from, const QDate &to)
{
    b.add(QStringLiteral("rR_date >= :pFrom"), QStringLiteral("pFrom"), QDateTime(from, QTime(0, 0)));
    b.add(QStringLiteral("rR_date < :pTo"), QStringLiteral("pTo"), QDateTime(to.addDays(1), QTime(0, 0)));
}

void addKind(CriteriaBuilder &b, QString &description, const RequestConditions &c)
{
    if (!c.kind)
        return;
    b.add(QStringLiteral("rReqKind = :pKind"), QStringLiteral("pKind"), c.kind->id);
    description = QStringLiteral("%1 %2 За предмет '%3'").arg(description, QString(), c.kind->name);
}

} // namespace

RequestFilter WaitingRequestsFilter(const RequestConditions &c)
{
    CriteriaBuilder b(QString::fromUtf8(kWaitingBase));
    QString description = QStringLiteral("Заведени и чакащи разглеждане заявления");
    if (c.from && c.to) {
        addPeriod(b, *c.from, *c.to);
        description = QStringLiteral("%1 %2 От: %3 До: %4").arg(description, QString(), dayText(*c.from), dayText(*c.to));
    }
    addKind(b, description, c);
    return {b.statement(QString::fromUtf8(kByDate)), description};
}

RequestFilter RequestReportFilter(const RequestConditions &c)
{
    CriteriaBuilder b(QString::fromUtf8(kReportBase));
    const QDate from = c.from.value_or(QDate::currentDate());
    const QDate to = c.to.value_or(QDate::currentDate());
    addPeriod(b, from, to);
    QString description = QStringLiteral("Заведени заявления От: %1 До: %2").arg(dayText(from), dayText(to));
    addKind(b, description, c);
    if (c.status) {
        b.add(QStringLiteral("rReqStatus = :pStatus"), QStringLiteral("pStatus"), c.status->id);
        description = QStringLiteral("%1 %2 със статус '%3'").arg(description, QString(), c.status->name);
    }
    return {b.statement(QString::fromUtf8(kByDate)), description};
}

QStringList RequestFilterStatements()
{
    const QDate d(2024, 3, 12);
    const RequestConditions all{d, d, ChosenName{1, QString()}, ChosenName{2, QString()}};
    return {WaitingRequestsFilter({}).statement.sql, WaitingRequestsFilter(all).statement.sql,
            RequestReportFilter({d, d, {}, {}}).statement.sql, RequestReportFilter(all).statement.sql};
}
