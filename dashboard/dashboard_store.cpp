#include "dashboard_store.h"

#include "db/query.h"

#include <algorithm>

namespace {

const char kStatuses[] = "Select ID, NAME from REQSTATUS order by ID";
const char kKinds[] = "Select ID, NAME from KINDDOC where ID > -1 order by ID";

// The incoming dates of the year as whole days, as the register's report compares them.
const char kRequests[] =
    "Select Extract(Month from R.R_DATE) as RMONTH, R.REQSTATUS as RSTATUS, Count(*) as RCOUNT "
    "from REQUEST R where R.RUNIQ > 0 and R.R_DATE >= :pFrom and R.R_DATE < :pAfter and R.REQSTATUS is not null "
    "group by Extract(Month from R.R_DATE), R.REQSTATUS";

// A year of the register of issued documents is its year column and an issue date in
// that year: a document whose two disagree is in no year's list, and so in no count.
const char kDocuments[] =
    "Select D.KINDDOC as RKIND, D.NY as RYEAR, Count(*) as RCOUNT from DOCS D "
    "where D.NY >= :pFromYear and D.NY <= :pToYear and D.KV_DOCDATE_D >= :pFrom and D.KV_DOCDATE_D <= :pTo "
    "and Extract(Year from D.KV_DOCDATE_D) = D.NY and D.KINDDOC > -1 "
    "group by D.KINDDOC, D.NY";

// Paid is what was paid against the year's sums, and a debtor an operator with a sum
// whose remainder, rounded to cents, is above zero: as the list of annual sums shows them.
const char kSums[] =
    "Select S.RNY, Sum(S.RDUE) as RDUE, Sum(S.RPAID) as RPAID, "
    "Count(Distinct iif(Round(S.RDUE - S.RPAID, 2) > 0, S.ROPERATOR, null)) as RDEBTORS "
    "from (Select U.NY as RNY, Coalesce(U.SUMATOPAY, 0) as RDUE, "
    "Coalesce((Select Sum(P.PAIDSUMA) from PAIMENTS P where P.DOCID = U.DOCID and P.NY = U.NY), 0) as RPAID, "
    "D.OMANAGERS as ROPERATOR from DUTIES U left join DOCS D on D.ID = U.DOCID "
    "where U.NY >= :pFromYear and U.NY <= :pToYear) S "
    "group by S.RNY";

// The documents in force with a term, as the list of ending terms selects them.
const char kTerms[] =
    "Select Count(*) as RCOUNT from DOCS D where D.HASSROK = 1 and Coalesce(D.DOCSTATUS, 0) = 0 "
    "and D.DOCTODATE >= :pToday and D.DOCTODATE < :pAfter";

// One snapshot for the whole board, so its charts agree with each other.
fb::TransactionOptions readOnlySnapshot()
{
    fb::TransactionOptions o;
    o.readOnly = true;
    o.wait = false;
    o.lockTimeoutSeconds = 0;
    return o;
}

} // namespace

int DashboardData::firstYear() const
{
    return year - DashboardStore::kYearsShown + 1;
}

int DashboardData::requestsOf(int month, int status) const
{
    for (const RequestMonthCount &r : requests)
        if (r.month == month && r.status == status)
            return r.count;
    return 0;
}

int DashboardData::documentsOf(int kind, int ofYear) const
{
    for (const KindYearCount &d : documents)
        if (d.kind == kind && d.year == ofYear)
            return d.count;
    return 0;
}

QString DashboardData::statusName(int status) const
{
    for (const DashboardName &s : statuses)
        if (s.id == status)
            return s.name;
    return {};
}

QString DashboardData::kindName(int kind) const
{
    for (const DashboardName &k : kinds)
        if (k.id == kind)
            return k.name;
    return {};
}

DashboardStore::DashboardStore(fb::Database &db) : m_db(db) {}

QStringList DashboardStore::statements()
{
    QStringList out;
    for (const char *s : {kStatuses, kKinds, kRequests, kDocuments, kSums, kTerms})
        out << QString::fromUtf8(s);
    return out;
}

const QList<int> &DashboardStore::termWindows()
{
    static const QList<int> windows = {30, 60, 90};
    return windows;
}

DashboardData DashboardStore::read(int year, const QDate &today, const std::function<bool()> &stopped)
{
    DashboardData data;
    data.year = year;
    data.today = today;
    fb::ReadScope tr(m_db, readOnlySnapshot());
    // Each part is one statement; a cancelled board stops between them.
    const std::function<void()> parts[] = {
        [&] { data.statuses = names(tr, kStatuses); },
        [&] { data.requests = requests(tr, year); },
        [&] { data.documents = documents(tr, data.firstYear(), year); },
        [&] { data.kinds = names(tr, kKinds); },
        [&] { data.sums = sums(tr, data.firstYear(), year); },
        [&] { data.terms = terms(tr, today); },
    };
    for (const auto &part : parts) {
        if (stopped && stopped())
            return {};
        part();
    }
    // Only the kinds that have something to show get a bar and a line in the legend.
    data.kinds.erase(std::remove_if(data.kinds.begin(), data.kinds.end(),
                                    [&](const DashboardName &k) {
                                        return std::none_of(data.documents.cbegin(), data.documents.cend(),
                                                            [&](const KindYearCount &d) { return d.kind == k.id; });
                                    }),
                     data.kinds.end());
    return data;
}

QList<DashboardName> DashboardStore::names(fb::Transaction &tr, const char *sql)
{
    QList<DashboardName> out;
    fb::Query q(tr, sql);
    q.exec();
    while (q.next())
        out.append({q.toInt(QStringLiteral("ID")), q.str(QStringLiteral("NAME")).trimmed()});
    return out;
}

QList<RequestMonthCount> DashboardStore::requests(fb::Transaction &tr, int year)
{
    QList<RequestMonthCount> out;
    fb::Query q(tr, kRequests);
    q.bind(QStringLiteral("pFrom"), QDate(year, 1, 1));
    q.bind(QStringLiteral("pAfter"), QDate(year + 1, 1, 1));
    q.exec();
    while (q.next())
        out.append({q.toInt(QStringLiteral("RMONTH")), q.toInt(QStringLiteral("RSTATUS")), q.toInt(QStringLiteral("RCOUNT"))});
    std::sort(out.begin(), out.end(), [](const RequestMonthCount &a, const RequestMonthCount &b) {
        return std::pair(a.month, a.status) < std::pair(b.month, b.status);
    });
    return out;
}

QList<KindYearCount> DashboardStore::documents(fb::Transaction &tr, int fromYear, int toYear)
{
    QList<KindYearCount> out;
    fb::Query q(tr, kDocuments);
    q.bind(QStringLiteral("pFromYear"), fromYear);
    q.bind(QStringLiteral("pToYear"), toYear);
    q.bind(QStringLiteral("pFrom"), QDate(fromYear, 1, 1));
    q.bind(QStringLiteral("pTo"), QDate(toYear, 12, 31));
    q.exec();
    while (q.next())
        out.append({q.toInt(QStringLiteral("RKIND")), q.toInt(QStringLiteral("RYEAR")), q.toInt(QStringLiteral("RCOUNT"))});
    std::sort(out.begin(), out.end(), [](const KindYearCount &a, const KindYearCount &b) {
        return std::pair(a.kind, a.year) < std::pair(b.kind, b.year);
    });
    return out;
}

QList<YearSums> DashboardStore::sums(fb::Transaction &tr, int fromYear, int toYear)
{
    QList<YearSums> out;
    for (int y = fromYear; y <= toYear; ++y)
        out.append({y, 0, 0, 0});
    fb::Query q(tr, kSums);
    q.bind(QStringLiteral("pFromYear"), fromYear);
    q.bind(QStringLiteral("pToYear"), toYear);
    q.exec();
    while (q.next()) {
        const int y = q.toInt(QStringLiteral("RNY"));
        if (y < fromYear || y > toYear)
            continue;
        YearSums &s = out[y - fromYear];
        s.due = q.toDouble(QStringLiteral("RDUE"));
        s.paid = q.toDouble(QStringLiteral("RPAID"));
        s.debtors = q.toInt(QStringLiteral("RDEBTORS"));
    }
    return out;
}

QList<TermWindowCount> DashboardStore::terms(fb::Transaction &tr, const QDate &today)
{
    QList<TermWindowCount> out;
    fb::Query q(tr, kTerms);
    for (const int days : termWindows()) {
        q.bind(QStringLiteral("pToday"), today);
        q.bind(QStringLiteral("pAfter"), today.addDays(days + 1));
        out.append({days, q.execFirst() ? q.toInt(QStringLiteral("RCOUNT")) : 0});
        q.close();
    }
    return out;
}
