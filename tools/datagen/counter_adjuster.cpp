/*
 * Brings the database's counters up to data that is already in its tables, so that the next record
 * gets a fresh number. One write scope covers the key generators, the incoming and outgoing
 * counters, the last number of each document kind and the year. Generator targets are read from
 * the tables, so the rows must be written first; the other values come from the plan and the
 * caller.
 */
#include "counter_adjuster.h"

#include "db/query.h"

namespace {

struct KeyGenerator
{
    const char *generator, *table, *key;
};
constexpr KeyGenerator kKeys[] = {
    {"GEN_MOBJ_ID", "MOBJ", "ID"},
    {"GEN_OOWNERS_ID", "OOWNERS", "ID"},
    {"GEN_OBJOWNERS_ID", "OBJOWNERS", "ID"},
    {"GEN_OREG_ID", "OREG", "ID"},
    {"GEN_OMANAGERS_ID", "OMANAGERS", "ID"},
    {"GEN_MANAGER_ID", "MANAGER", "ID"},
    {"GEN_REQUEST_RUNIQ", "REQUEST", "RUNIQ"},
    {"GEN_ATTACHEDDOCS_ID", "ATTACHEDDOCS", "ID"},
    {"GEN_ATTACHEDTAXES_ID", "ATTACHEDTAXES", "ID"},
    {"GEN_SENTMAILS_ID", "SENTMAILS", "ID"},
    {"GEN_DOCS_ID", "DOCS", "ID"},
    {"GEN_DOCS2_ID", "DOCS2", "ID"},
    {"GEN_DOCOBJ_ID", "DOCOBJ", "ID"},
    {"GEN_SANCTION_ID", "SANCTION", "ID"},
    {"GEN_DUTIES_ID", "DUTIES", "ID"},
    {"GEN_PAIMENTS_ID", "PAIMENTS", "ID"},
    {"GEN_DEFYTAX_ID", "DEFYTAX", "ID"},
};

const char kSetCounters[] = "Update Uniq_id set n_in=:nIn, n_out=:nOut";
const char kSetDocNum[] = "Update KindDoc set Num=:n where Id=:k";
const char kSetYear[] = "Update Cfg set NYear=:y";

} // namespace

void CounterAdjuster::raiseGenerator(fb::Transaction &tr, const QString &generator, const QString &table,
                                     const QString &key)
{
    // Generator and table names come from the fixed list above, never from input.
    fb::Query top(tr, QStringLiteral("Select coalesce(max(%1),0) - gen_id(%2,0) d from %3").arg(key, generator, table));
    top.execFirst();
    // With a highest key of 120 and a generator at 100 the step is 20. An empty table counts as 0,
    // so its step is never positive for a generator at 0 or above.
    const qlonglong step = top.value(QStringLiteral("d")).toLongLong();
    top.close();
    // A generator is never lowered, and a second run finds a step of 0.
    if (step <= 0)
        return;
    // The step is a number computed here; dialect 1 cannot type it as a parameter of gen_id.
    fb::Query raise(tr, QStringLiteral("Select gen_id(%1,%2) n from rdb$database").arg(generator).arg(step));
    // Firebird generators stand outside transaction control, so a rollback does not undo this.
    raise.execFirst();
}

void CounterAdjuster::adjust(const WorkPlan &plan, int lastOutgoingNumber)
{
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        for (const KeyGenerator &k : kKeys)
            raiseGenerator(tr, QString::fromLatin1(k.generator), QString::fromLatin1(k.table), QString::fromLatin1(k.key));
        fb::Query counters(tr, QString::fromLatin1(kSetCounters));
        counters.bind(QStringLiteral("nIn"), plan.lastIncomingNumber);
        counters.bind(QStringLiteral("nOut"), lastOutgoingNumber);
        counters.exec();
        fb::Query docNum(tr, QString::fromLatin1(kSetDocNum));
        // The same statement is bound anew for each kind; kinds missing from the plan keep their
        // number.
        for (auto it = plan.lastDocNumber.cbegin(); it != plan.lastDocNumber.cend(); ++it) {
            docNum.bind(QStringLiteral("n"), it.value());
            docNum.bind(QStringLiteral("k"), it.key());
            docNum.exec();
        }
        fb::Query year(tr, QString::fromLatin1(kSetYear));
        year.bind(QStringLiteral("y"), plan.until.year());
        year.exec();
    });
}
