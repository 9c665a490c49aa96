/*
 * Reads and writes the annual sums due and their payments. Two field tables map the records to
 * their rows, and the fixed statements below do what a single row's read or save cannot. No key
 * links a payment to a duty here: they belong together by document and year, so removal and
 * balance both work from that pair. Every public call that touches the database opens its own read
 * or write scope, and helpers that must share one take the transaction as a parameter. Amounts are
 * edited and compared in whole cents, while balances and period sums are handed out as doubles.
 */
#include "annual_store.h"

#include "db/field_table.h"
#include "db/statement_texts.h"
#include "util/numbers_dates.h"

namespace {

const fb::FieldTable<DutyRecord> &dutyTable()
{
    using R = DutyRecord;
    using namespace fb;
    // Built on the first call and reused afterwards. ID is only read, so a new row's id comes back
    // from insertRow. The version field travels with the record, which lets an update notice that
    // another station changed the row since it was read.
    static const FieldTable<R> table(
        QStringLiteral("Duties"), QStringLiteral("ID"),
        {intField("ID", &R::id, 0, Read), intField("DOCID", &R::docId), intField("NY", &R::ny),
         fixedField<R>("MY", 12), moneyField("SUMATOPAY", &R::sumToPayCents), textField("NOTES", &R::notes, false),
         dateField("PAYABLETODATE", &R::payableToDate), dayTextField("LASTOLIXDATE", &R::lastOlixDate),
         moneyField("SUMALIX", &R::sumaLixCents), expressionField<R>("MODIFYLEVEL", "MODIFYLEVEL+1"),
         versionField(&R::version)},
        {{QStringLiteral("NOTES"), QStringLiteral("Бележки относно дължимата сума по документа")}});
    return table;
}

// A payment is changed only under its own document.
const fb::FieldTable<PaymentRecord> &paymentTable()
{
    using R = PaymentRecord;
    using namespace fb;
    // DOCID is written on insert and afterwards only matched, so no update can move a payment to
    // another document. NY may change, which moves the payment to another year's balance.
    static const FieldTable<R> table(
        QStringLiteral("Paiments"), QStringLiteral("ID"),
        {intField("ID", &R::id, 0, Read), intField("DOCID", &R::docId, 0, Read | Insert | Match),
         intField("NY", &R::ny), fixedField<R>("MY", 0), moneyField("PAIDSUMA", &R::paidSumaCents),
         dateField("PAIDDATE", &R::paidDate), textField("PAIDDOC", &R::paidDoc, false), versionField(&R::version)},
        {{QStringLiteral("PAIDDOC"), QStringLiteral("Платежен документ")}});
    return table;
}

// The duty being edited is excluded by its own id, so saving it again under the same year is not a
// clash. A new duty passes 0.
const char kOtherDutyOfYear[] = "Select Id from Duties where DocId=:DocId and Ny=:Ny and Id<>:pId";
const char kDutyYear[] = "Select DocId, Ny from Duties where Id=:pId";
// An aggregate without grouping gives one row even when there are no payments; coalesce then turns
// the missing sum into 0.
const char kYearPayments[] =
    "Select count(*) as NPAYMENTS, coalesce(sum(PaidSuma),0) as SUMAPAID from Paiments where DocId=:pDocId and Ny=:pNy";
const char kDeleteYearPayments[] = "Delete from Paiments where DocId=:pDocId and Ny=:pNy";
const char kDeleteDuty[] = "Delete from Duties where Id=:pId";

// The procedure is asked for the document and its rows are then narrowed to one year.
const char kYearBalance[] = "Select * from ShowDocDuties(:nDocId) where RNy=:Ny";
const char kDeletePayment[] = "Delete from Paiments where Id=:pId";

// Kinds are numbered from 0, so the condition keeps kind 0 and leaves out negative ids.
const char kDocKinds[] = "Select Id, Name from KindDoc where Id>-1 order by Id";
const char kPaidByPeriod[] = "Select * from showPaidbyperiod(:d1,:d2,:n)";


} // namespace

AnnualStore::AnnualStore(fb::Database &db) : m_db(db) {}

QStringList AnnualStore::statements()
{
    QStringList out;
    // The texts come from the same tables and constants the methods use. A statement constant
    // added above has to be added to this list as well.
    out << dutyTable().statements() << paymentTable().statements();
    out << fb::statementTexts({kOtherDutyOfYear, kDutyYear, kYearPayments, kDeleteYearPayments, kDeleteDuty,
                               kYearBalance, kDeletePayment, kDocKinds, kPaidByPeriod});
    return out;
}

bool AnnualStore::loadDuty(int id, DutyRecord &out)
{
    fb::ReadScope tr(m_db);
    return dutyTable().readRow(tr, id, out);
}

int AnnualStore::saveDuty(const DutyRecord &d)
{
    try {
        // The test for the year and the write share one transaction. Throwing from inside leaves
        // the scope before the insert or update is reached.
        return fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
            // One sum due per document and year: tested in the write, and kept by the
            // database's key against a station saving the same year at the same moment.
            fb::Query other(tr, kOtherDutyOfYear);
            other.bind(QStringLiteral("DocId"), d.docId);
            other.bind(QStringLiteral("Ny"), d.ny);
            other.bind(QStringLiteral("pId"), d.id);
            if (other.execFirst())
                throw DutyYearTaken();
            other.close();
            if (d.id > 0) {
                dutyTable().updateRow(tr, d, d.id);
                return d.id;
            }
            return dutyTable().insertRow(tr, d).toInt();
        });
    } catch (const fb::Error &e) {
        // The key refused the year another station saved at the same moment: the same
        // refusal as the test above, not a failure of the database.
        if (e.isUniqueViolation())
            throw DutyYearTaken();
        throw;
    }
}

namespace {

// The document and year of the duty as stored now, with their payments; nothing when it is gone.
std::optional<std::pair<QVariant, DutyPayments>> dutyPayments(fb::Transaction &tr, int id)
{
    // The year is read from the stored row and not taken from the caller, because another station
    // may have moved the duty to another year.
    fb::Query year(tr, kDutyYear);
    year.bind(QStringLiteral("pId"), id);
    if (!year.execFirst())
        return std::nullopt;
    const QVariant docId = year.value(QStringLiteral("DOCID"));
    DutyPayments p;
    p.year = year.toInt(QStringLiteral("NY"));
    year.close();
    fb::Query payments(tr, kYearPayments);
    payments.bind(QStringLiteral("pDocId"), docId);
    payments.bind(QStringLiteral("pNy"), p.year);
    payments.execFirst();
    p.count = payments.toInt(QStringLiteral("NPAYMENTS"));
    // Whole cents make the later equality test exact: 12.30 becomes 1230, with no binary fraction
    // to differ in the last digit.
    p.cents = Cents(payments.toDouble(QStringLiteral("SUMAPAID")));
    return std::pair{docId, p};
}

} // namespace

std::optional<DutyPayments> AnnualStore::paymentsOfDuty(int id)
{
    fb::ReadScope tr(m_db);
    const auto found = dutyPayments(tr, id);
    // The document id is dropped here. The caller keeps the rest and hands it back to removeDuty
    // as the payments it agreed to remove.
    return found ? std::optional<DutyPayments>(found->second) : std::nullopt;
}

void AnnualStore::removeDuty(int id, const DutyPayments &named)
{
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        // The payments belong to the document and year of the duty as stored now.
        const auto found = dutyPayments(tr, id);
        // A duty that is already gone counts as removed: nothing is deleted and no error is
        // raised.
        if (!found)
            return;
        // Year, number of payments and total must all agree. If 2 payments of 5000 cents were
        // named and a third of 1000 was entered since, 3 and 6000 are found and the removal stops
        // before its first delete.
        if (found->second != named)
            throw PaymentsChangedMeanwhile();
        // The document and year were taken from the duty before any delete, since they are the
        // only way to find its payments. Both deletes share the transaction, so neither takes
        // effect without the other.
        fb::Query payments(tr, kDeleteYearPayments);
        payments.bind(QStringLiteral("pDocId"), found->first);
        payments.bind(QStringLiteral("pNy"), named.year);
        payments.exec();
        fb::Query duty(tr, kDeleteDuty);
        duty.bind(QStringLiteral("pId"), id);
        duty.exec();
    });
}

bool AnnualStore::loadPayment(int id, PaymentRecord &out)
{
    fb::ReadScope tr(m_db);
    return paymentTable().readRow(tr, id, out);
}

std::optional<DutyBalance> AnnualStore::balance(int docId, int ny)
{
    fb::ReadScope tr(m_db);
    return balance(tr, docId, ny);
}

std::optional<DutyBalance> AnnualStore::balance(fb::Transaction &tr, int docId, int ny)
{
    // Taking the caller's transaction lets remainingCentsWithout read the balance and the edited
    // payment in one scope. What remains is the procedure's own figure, not a subtraction done
    // here.
    fb::Query q(tr, kYearBalance);
    q.bind(QStringLiteral("nDocId"), docId);
    q.bind(QStringLiteral("Ny"), ny);
    if (!q.execFirst())
        return std::nullopt;
    DutyBalance b;
    b.ny = q.toInt(QStringLiteral("RNY"));
    b.due = MoneyCents(q.toDouble(QStringLiteral("RSUMATOPAY")));
    b.paid = MoneyCents(q.toDouble(QStringLiteral("RSUMAPAID")));
    b.remaining = MoneyCents(q.toDouble(QStringLiteral("RSUMAREMAINING")));
    q.close();
    return b;
}

std::optional<qint64> AnnualStore::remainingCentsWithout(int docId, int ny, int paymentId)
{
    fb::ReadScope tr(m_db);
    const std::optional<DutyBalance> b = balance(tr, docId, ny);
    if (!b)
        return std::nullopt;
    qint64 remaining = Cents(b->remaining);
    PaymentRecord edited;
    // The old amount is added back only if the stored payment counts in this document and year.
    // With 100.00 due, 70.00 paid and 20.00 of that being the edited payment, 3000 + 2000 gives
    // 5000 cents. A payment stored under another year is not in this balance, so nothing is added.
    if (paymentId > 0 && paymentTable().readRow(tr, paymentId, edited) && edited.docId == docId && edited.ny == ny)
        remaining += edited.paidSumaCents;
    return remaining;
}

int AnnualStore::savePayment(const PaymentRecord &p)
{
    return fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        if (p.id > 0) {
            // The record must carry the document and version it was read with, as the update
            // relies on both. The sum is not compared with what remains; a caller that wants this
            // limit asks remainingCentsWithout beforehand.
            paymentTable().updateRow(tr, p, p.id);
            return p.id;
        }
        return paymentTable().insertRow(tr, p).toInt();
    });
}

void AnnualStore::removePayment(int id)
{
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        // The number of deleted rows is not checked, so removing a payment that is already gone
        // passes quietly.
        fb::Query q(tr, kDeletePayment);
        q.bind(QStringLiteral("pId"), id);
        q.exec();
    });
}

QList<KindPaidSum> AnnualStore::paidInPeriod(const QDate &from, const QDate &to)
{
    fb::ReadScope tr(m_db);
    // The kinds are collected and their query closed before the sums are asked for, so the two
    // queries do not overlap.
    QList<QPair<int, QString>> kinds;
    fb::Query k(tr, kDocKinds);
    k.exec();
    while (k.next())
        kinds.append({k.toInt(QStringLiteral("ID")), k.str(QStringLiteral("NAME")).trimmed()});
    k.close();
    QList<KindPaidSum> out;
    fb::Query q(tr, kPaidByPeriod);
    // One query object serves every kind: it is bound anew for each and closed after its single
    // row is read.
    for (const auto &[id, name] : std::as_const(kinds)) {
        // Bound as days: the procedure takes every payment of the last day too.
        q.bind(QStringLiteral("d1"), fb::dayOrNull(from));
        q.bind(QStringLiteral("d2"), fb::dayOrNull(to));
        q.bind(QStringLiteral("n"), id);
        // A kind for which the procedure returns no row is still listed, with 0.0, so the result
        // has one entry per kind in the order of their ids.
        const double sum = q.execFirst() ? MoneyCents(q.toDouble(QStringLiteral("NSUMA"))) : 0.0;
        q.close();
        out.append({name, sum});
    }
    return out;
}
