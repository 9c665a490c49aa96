#pragma once

#include "util/clerk_error.h"
#include "util/day_text.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace fb {
class Database;
class Transaction;
}

// One year's sum due under a document (DUTIES).
struct DutyRecord
{
    int id = 0;
    int docId = 0;
    int ny = 0;
    qint64 sumToPayCents = 0;
    QString notes;
    QDate payableToDate; // invalid: none
    DayText lastOlixDate; // invalid: none
    qint64 sumaLixCents = 0;
    qint64 version = 0; // the row's, as read
};

// One payment of a document for a year (PAIMENTS).
struct PaymentRecord
{
    int id = 0;
    int docId = 0;
    int ny = 0;
    qint64 paidSumaCents = 0;
    QDate paidDate;
    QString paidDoc;
    qint64 version = 0; // the row's, as read
};

// A year's sum due, what was paid for it and what remains, to the cent.
struct DutyBalance
{
    int ny = 0;
    double due = 0;
    double paid = 0;
    double remaining = 0;
};

// The sum paid in a period for the documents of one kind.
struct KindPaidSum
{
    QString kindName;
    double sum = 0;
};

// A document has a sum due for that year already.
class DutyYearTaken : public ClerkError
{
public:
    DutyYearTaken()
        : ClerkError(QStringLiteral("По този документ за избраната година сте въвели данни! Изберете бутон за "
                                    "редакция на годишното задължение"))
    {
    }
};

// The payments that go with a duty: those of its document and year.
struct DutyPayments
{
    int year = 0;
    int count = 0;
    qint64 cents = 0;

    bool operator==(const DutyPayments &) const = default;
};

// Other payments were entered or removed after the clerk was told which go with the duty.
class PaymentsChangedMeanwhile : public ClerkError
{
public:
    PaymentsChangedMeanwhile()
        : ClerkError(QStringLiteral("Междувременно плащанията по тази дължима сума са променени от друга работна "
                                    "станция. Нищо не е премахнато: проверете плащанията и опитайте отново."))
    {
    }
};

// The annual sums due under documents and their payments. Each call reads in a
// read scope of its own or writes in one write scope committed before it returns.
class AnnualStore
{
public:
    explicit AnnualStore(fb::Database &db);

    static QStringList statements();

    // False when there is no such duty.
    bool loadDuty(int id, DutyRecord &out);
    // Inserts (id 0) or updates the duty; the sums are kept in whole cents. Throws
    // DutyYearTaken when another duty of the document has that year, and
    // fb::RecordChangedMeanwhile for a duty another station changed since it was read.
    // The saved duty's Id.
    int saveDuty(const DutyRecord &d);
    // The payments its removal takes with it; nothing when there is no such duty.
    std::optional<DutyPayments> paymentsOfDuty(int id);
    // The duty with the payments of its document and year, in one transaction, only while
    // those are still the payments named (else PaymentsChangedMeanwhile and nothing goes).
    void removeDuty(int id, const DutyPayments &named);

    bool loadPayment(int id, PaymentRecord &out);
    // The year's sum due, paid and remaining; nothing when the document has no duty for the year.
    std::optional<DutyBalance> balance(int docId, int ny);
    // What remains to pay for the year when the payment given (0: none) is left out:
    // an edited payment is compared with the sum still due without its old amount.
    std::optional<qint64> remainingCentsWithout(int docId, int ny, int paymentId);
    // Inserts (id 0) or updates the payment (never over another station's change since
    // it was read); the sum is kept in whole cents. Its Id.
    int savePayment(const PaymentRecord &p);
    void removePayment(int id);

    // The sums paid from the first day to the last, both included, per kind of document.
    QList<KindPaidSum> paidInPeriod(const QDate &from, const QDate &to);

private:
    std::optional<DutyBalance> balance(fb::Transaction &tr, int docId, int ny);

    fb::Database &m_db;
};
