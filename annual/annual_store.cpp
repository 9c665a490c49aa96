#include "annual_store.h"

#include "db/database.h"
#include "db/field_table.h"
#include "db/statement_texts.h"
#include "util/numbers_dates.h"

#include <cmath>

namespace {

const char kSelectDuty[] = "Select * from Duties Where Id=:pId";
const char kOtherDutyOfYear[] = "Select Id from Duties where DocId=:DocId and Ny=:Ny and Id<>:pId";
const char kInsertDuty[] =
    "Insert Into Duties(DocId,Ny,my,sumaToPay,Notes,PayableTodate,LastOlixDate,SumaLix) "
    "Values(:DocId,:Ny,:my,:sumaToPay,:Notes,:PayableTodate,:LastOlixDate,:SumaLix) returning Id";
const char kUpdateDuty[] =
    "Update Duties set DocId=:DocId, Ny=:Ny, my=:my, sumaToPay=:sumaToPay, Notes=:Notes, "
    "Payabletodate=:PayableTodate, LastOlixDate=:LastOlixDate, SumaLix=:SumaLix, Modifylevel=Modifylevel+1 "
    "where Id=:pId";
const char kDutyYear[] = "Select DocId, Ny from Duties where Id=:pId";
const char kDeleteYearPayments[] = "Delete from Paiments where DocId=:pDocId and Ny=:pNy";
const char kDeleteDuty[] = "Delete from Duties where Id=:pId";

const char kSelectPayment[] = "Select * from Paiments where Id=:pId";
const char kYearBalance[] = "Select * from ShowDocDuties(:nDocId) where RNy=:Ny";
const char kInsertPayment[] =
    "Insert Into Paiments(DocId,NY,MY,PAIDSUMA,PAIDDATE,PAIDDOC) values(:DocId,:NY,:MY,:PAIDSUMA,:PAIDDATE,:PAIDDOC) "
    "returning Id";
const char kUpdatePayment[] =
    "Update Paiments set NY=:NY, MY=:MY, PAIDSUMA=:PAIDSUMA, PAIDDATE=:PAIDDATE, PAIDDOC=:PAIDDOC "
    "Where Id=:pId and DocId=:DocId";
const char kDeletePayment[] = "Delete from Paiments where Id=:pId";

const char kDocKinds[] = "Select Id, Name from KindDoc where Id>-1 order by Id";
const char kPaidByPeriod[] = "Select * from showPaidbyperiod(:d1,:d2,:n)";

QVariant dayOrNull(const QDate &date)
{
    return date.isValid() ? QVariant(QDateTime(date, QTime(0, 0))) : QVariant();
}

QDate dayOf(const fb::Query &q, const QString &field)
{
    return q.isNull(field) ? QDate() : q.dateTime(field).date();
}

} // namespace

qint64 Cents(double sum)
{
    return std::llround(MoneyCents(sum) * 100.0);
}

AnnualStore::AnnualStore(fb::Database &db) : m_db(db) {}

QStringList AnnualStore::statements()
{
    return fb::statementTexts({kSelectDuty, kOtherDutyOfYear, kInsertDuty, kUpdateDuty, kDutyYear, kDeleteYearPayments,
                               kDeleteDuty, kSelectPayment, kYearBalance, kInsertPayment, kUpdatePayment,
                               kDeletePayment, kDocKinds, kPaidByPeriod});
}

bool AnnualStore::loadDuty(int id, DutyRecord &out)
{
    fb::ReadScope tr(m_db);
    fb::Query q(tr, kSelectDuty);
    q.bind(QStringLiteral("pId"), id);
    if (!q.execFirst())
        return false;
    out.id = id;
    out.docId = q.toInt(QStringLiteral("DOCID"));
    out.ny = q.toInt(QStringLiteral("NY"));
    out.sumToPay = MoneyCents(q.toDouble(QStringLiteral("SUMATOPAY")));
    out.notes = q.str(QStringLiteral("NOTES"));
    out.payableToDate = dayOf(q, QStringLiteral("PAYABLETODATE"));
    out.lastOlixDate = q.str(QStringLiteral("LASTOLIXDATE")).trimmed();
    out.sumaLix = MoneyCents(q.toDouble(QStringLiteral("SUMALIX")));
    q.close();
    return true;
}

int AnnualStore::saveDuty(const DutyRecord &d)
{
    try {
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
            fb::Query q(tr, d.id > 0 ? kUpdateDuty : kInsertDuty);
            q.bind(QStringLiteral("DocId"), d.docId);
            q.bind(QStringLiteral("Ny"), d.ny);
            q.bind(QStringLiteral("my"), 12);
            q.bind(QStringLiteral("sumaToPay"), MoneyCents(d.sumToPay));
            q.bind(QStringLiteral("Notes"), d.notes);
            q.setParameterCaption(QStringLiteral("Notes"), QStringLiteral("Бележки относно дължимата сума по документа"));
            q.bind(QStringLiteral("PayableTodate"), dayOrNull(d.payableToDate));
            q.bind(QStringLiteral("LastOlixDate"), d.lastOlixDate);
            q.bind(QStringLiteral("SumaLix"), MoneyCents(d.sumaLix));
            if (d.id > 0) {
                q.bind(QStringLiteral("pId"), d.id);
                q.exec();
                fb::requireUpdated(q);
                return d.id;
            }
            if (!q.execFirst())
                throw fb::Error(QStringLiteral("Базата данни не върна ключа на задължението"), 0, fb::Error::Kind::Usage);
            const int id = q.toInt(QStringLiteral("ID"));
            q.close();
            return id;
        });
    } catch (const fb::Error &e) {
        if (e.isUniqueViolation())
            throw DutyYearTaken();
        throw;
    }
}

void AnnualStore::removeDuty(int id)
{
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        // The payments belong to the document and year of the duty as stored now.
        fb::Query year(tr, kDutyYear);
        year.bind(QStringLiteral("pId"), id);
        if (!year.execFirst())
            return;
        const QVariant docId = year.value(QStringLiteral("DOCID"));
        const QVariant ny = year.value(QStringLiteral("NY"));
        year.close();
        fb::Query payments(tr, kDeleteYearPayments);
        payments.bind(QStringLiteral("pDocId"), docId);
        payments.bind(QStringLiteral("pNy"), ny);
        payments.exec();
        fb::Query duty(tr, kDeleteDuty);
        duty.bind(QStringLiteral("pId"), id);
        duty.exec();
    });
}

bool AnnualStore::loadPayment(int id, PaymentRecord &out)
{
    fb::ReadScope tr(m_db);
    fb::Query q(tr, kSelectPayment);
    q.bind(QStringLiteral("pId"), id);
    if (!q.execFirst())
        return false;
    out.id = id;
    out.docId = q.toInt(QStringLiteral("DOCID"));
    out.ny = q.toInt(QStringLiteral("NY"));
    out.paidSuma = MoneyCents(q.toDouble(QStringLiteral("PAIDSUMA")));
    out.paidDate = dayOf(q, QStringLiteral("PAIDDATE"));
    out.paidDoc = q.str(QStringLiteral("PAIDDOC"));
    q.close();
    return true;
}

std::optional<DutyBalance> AnnualStore::balance(int docId, int ny)
{
    fb::ReadScope tr(m_db);
    return balance(tr, docId, ny);
}

std::optional<DutyBalance> AnnualStore::balance(fb::Transaction &tr, int docId, int ny)
{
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
    if (paymentId > 0) {
        fb::Query q(tr, kSelectPayment);
        q.bind(QStringLiteral("pId"), paymentId);
        if (q.execFirst() && q.toInt(QStringLiteral("DOCID")) == docId && q.toInt(QStringLiteral("NY")) == ny)
            remaining += Cents(q.toDouble(QStringLiteral("PAIDSUMA")));
        q.close();
    }
    return remaining;
}

int AnnualStore::savePayment(const PaymentRecord &p)
{
    return fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        fb::Query q(tr, p.id > 0 ? kUpdatePayment : kInsertPayment);
        q.bind(QStringLiteral("DocId"), p.docId);
        q.bind(QStringLiteral("NY"), p.ny);
        q.bind(QStringLiteral("MY"), 0);
        q.bind(QStringLiteral("PAIDSUMA"), MoneyCents(p.paidSuma));
        q.bind(QStringLiteral("PAIDDATE"), dayOrNull(p.paidDate));
        q.bind(QStringLiteral("PAIDDOC"), p.paidDoc);
        q.setParameterCaption(QStringLiteral("PAIDDOC"), QStringLiteral("Платежен документ"));
        if (p.id > 0) {
            q.bind(QStringLiteral("pId"), p.id);
            q.exec();
            fb::requireUpdated(q);
            return p.id;
        }
        if (!q.execFirst())
            throw fb::Error(QStringLiteral("Базата данни не върна ключа на плащането"), 0, fb::Error::Kind::Usage);
        const int id = q.toInt(QStringLiteral("ID"));
        q.close();
        return id;
    });
}

void AnnualStore::removePayment(int id)
{
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        fb::Query q(tr, kDeletePayment);
        q.bind(QStringLiteral("pId"), id);
        q.exec();
    });
}

QList<KindPaidSum> AnnualStore::paidInPeriod(const QDate &from, const QDate &to)
{
    fb::ReadScope tr(m_db);
    QList<QPair<int, QString>> kinds;
    fb::Query k(tr, kDocKinds);
    k.exec();
    while (k.next())
        kinds.append({k.toInt(QStringLiteral("ID")), k.str(QStringLiteral("NAME")).trimmed()});
    k.close();
    QList<KindPaidSum> out;
    fb::Query q(tr, kPaidByPeriod);
    for (const auto &[id, name] : std::as_const(kinds)) {
        // Bound as days: the procedure takes every payment of the last day too.
        q.bind(QStringLiteral("d1"), dayOrNull(from));
        q.bind(QStringLiteral("d2"), dayOrNull(to));
        q.bind(QStringLiteral("n"), id);
        const double sum = q.execFirst() ? MoneyCents(q.toDouble(QStringLiteral("NSUMA"))) : 0.0;
        q.close();
        out.append({name, sum});
    }
    return out;
}
