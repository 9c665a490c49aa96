#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantHash>

#include <optional>

namespace fb {
class Database;
}

// The conditions of the register of issued documents as the clerk set them.
struct RegisterCondition
{
    bool period = false;
    int fromMonth = 0; // 1..12; 0 "Неизбран"
    int fromYear = 0;
    int toMonth = 0;
    int toYear = 0;
    std::optional<int> kind;
    QString kindName;
    std::optional<int> status;
    QString statusName;

    QDate fromDate() const { return QDate(fromYear, fromMonth, 1); }
    QDate toDate() const
    {
        const QDate first(toYear, toMonth, 1);
        return QDate(toYear, toMonth, first.daysInMonth());
    }
};

// The register's statement with its bound values and the title line shown above it.
struct RegisterQuery
{
    QString sql; // without the order line
    QVariantHash parameters;
    QString title;
};

// The statement and title for the conditions; the period is compared on the issue
// date as a date, never on the text date cast row by row.
RegisterQuery BuildRegisterQuery(const RegisterCondition &condition);

// A made protocol as the choice of protocols lists it.
struct ProtocolEntry
{
    QDate date;
    QString number;
    int documents = 0;
};

// What happened to a document the clerk asked to remove from the register.
enum class DocRemoval { Removed, HasPayments };

// The register's writes: removing a document, picking documents for a protocol,
// making the protocol and removing a picked or protocol row.
class DocRegisterStore
{
public:
    explicit DocRegisterStore(fb::Database &db);

    static QStringList statements();

    // Removes the document with its sums, sanctions, object links and protocol copies
    // in one transaction, and the application it was issued on waits for processing
    // again; refused (nothing removed) while payments exist.
    DocRemoval removeDoc(int docId);
    // The application ("Вх.N:number/date") that the removal of the document puts back to
    // processing; nothing when no closed application was issued the document.
    std::optional<QString> applicationReopened(int docId);
    // Copies the document into the rows picked for the next protocol; the copy's Id.
    int pickForProtocol(int docId);
    // Makes the listed picked rows (and only those still unmade) one protocol.
    int makeProtocol(const QList<int> &rowIds, const QString &number, const QDate &date);
    // Removes one picked or protocol row.
    void removeProtocolRow(int rowId);
    // The made protocols by date and number, in order (one date may carry two numbers).
    QList<ProtocolEntry> protocols();
    // The rows of the protocol of a date for printing, each with its operator, the
    // operator's representative and the object: the values of ProtocolPrintFields().
    QList<QVariantList> protocolPrintRows(const QDate &date);
    static QStringList ProtocolPrintFields();

private:
    fb::Database &m_db;
};
