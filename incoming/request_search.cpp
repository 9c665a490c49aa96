#include "request_search.h"

#include "db/query.h"
#include "db/statement_texts.h"

namespace {

// Every criterion narrows one of these bases. The personal number is looked up
// through its indexes (KV_REQUESTS_BY_EGN) rather than in the view's computed column;
// the left join keeps those few requests the outer stream, read by key (an inner join
// lets the optimizer hash the whole register instead), and "V.RRUNIQ>0" drops none.
// RGAPS marks a waiting request that lacks what its processing asks for; it is read for
// the waiting ones only, so a list of the whole register costs no more than before.
const char kBase[] = "Select V.*, iif(V.RREQSTATUS > 0, 0, KV_REQUEST_GAPS(V.RRUNIQ)) as RGAPS "
                     "from ViewRequest V Where V.rRuniq>0";
const char kBaseByEgn[] =
    "Select V.*, iif(V.RREQSTATUS > 0, 0, KV_REQUEST_GAPS(V.RRUNIQ)) as RGAPS "
    "from KV_REQUESTS_BY_EGN(:pEgn) P left join ViewRequest V on V.RRUNIQ = P.RUNIQ Where V.RRUNIQ>0";
const char kByDate[] = " Order by rr_date";

const char kLockRequestOnly[] = "Select ReqStatus from Request Where Runiq=:pRuniq with lock";
const char kStatusName[] = "Select Name from ReqStatus Where Id=:pId";
const char kDelRequest[] = "Execute procedure DELREQUEST(:NRUNIQ)";

} // namespace

bool RequestCriteria::isEmpty() const
{
    return number.isEmpty() && !date.isValid() && egn.isEmpty() && namePart.trimmed().isEmpty();
}

SearchStatement RequestCriteria::statement(bool byDate) const
{
    CriteriaBuilder b(QString::fromUtf8(egn.isEmpty() ? kBase : kBaseByEgn));
    if (!number.isEmpty())
        b.add(QStringLiteral("rR_in = :pR_in"), QStringLiteral("pR_in"), number);
    if (date.isValid()) {
        // The whole day, so the index on R_DATE serves and a time part never hides a request.
        b.add(QStringLiteral("rR_date >= :pFrom"), QStringLiteral("pFrom"),
              QDateTime(date, QTime(0, 0)));
        b.add(QStringLiteral("rR_date < :pTo"), QStringLiteral("pTo"), QDateTime(date.addDays(1), QTime(0, 0)));
    }
    if (!namePart.trimmed().isEmpty())
        b.add(QStringLiteral("upper(rNameManager COLLATE PXW_CYRL) like :pName escape '\\'"), QStringLiteral("pName"),
              ContainsPattern(namePart.trimmed().toUpper()));
    SearchStatement s = b.statement(byDate ? QString::fromUtf8(kByDate) : QString());
    if (!egn.isEmpty())
        s.parameters.insert(QStringLiteral("pEgn"), egn);
    return s;
}

RequestSearch::RequestSearch(fb::Database &db) : m_db(db) {}

QStringList RequestSearch::statements()
{
    QStringList out;
    RequestCriteria all{QStringLiteral("I1"), QDate(2024, 3, 12), QStringLiteral("7501010010"), QStringLiteral("ив")};
    for (bool byDate : {true, false}) {
        out << RequestCriteria{}.statement(byDate).sql << all.statement(byDate).sql;
        RequestCriteria noEgn = all;
        noEgn.egn.clear();
        out << noEgn.statement(byDate).sql;
    }
    out << fb::statementTexts({kLockRequestOnly, kStatusName, kDelRequest});
    return out;
}

RemovalResult RequestSearch::removeWaiting(int runiq, QString *statusName)
{
    return fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        // "with lock" may not join: lock the request alone, then name its status.
        fb::Query lock(tr, kLockRequestOnly);
        lock.bind(QStringLiteral("pRuniq"), runiq);
        if (!lock.execFirst())
            return RemovalResult::NotFound;
        const QVariant status = lock.value(0);
        lock.close();
        if (status.isValid() && status.toInt() != 0) {
            if (statusName) {
                fb::Query name(tr, kStatusName);
                name.bind(QStringLiteral("pId"), status.toInt());
                *statusName = name.execFirst() ? name.str(QStringLiteral("NAME")).trimmed() : QString();
            }
            return RemovalResult::NotWaiting;
        }
        fb::Query del(tr, kDelRequest);
        del.bind(QStringLiteral("NRUNIQ"), runiq);
        del.exec();
        return RemovalResult::Removed;
    });
}
