#pragma once

#include "audit/audit_entries.h"
#include "db/database.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// What the administrator looks for in the record of changes; an empty field is no condition.
struct AuditCriteria
{
    QString user;     // the program's login name or the database's user
    QDate from;       // the first day
    QDate to;         // the last day
    QString table;    // the table of the record
    QString key;      // the record's key (its own rows and those that belong to it)
    bool attachments = false; // with the attachments of every program and tool
};

// Reads the record of changes (the administrators' alone) and purges it.
class AuditStore
{
public:
    explicit AuditStore(fb::Database &db) : m_db(db) {}

    static QStringList statements();

    // The newest entries that meet the criteria, at most `limit`; *more says whether there were more.
    QList<audit::Entry> find(const AuditCriteria &criteria, int limit, bool *more = nullptr);
    // The history of one record: its own entries, those of the rows that belong to it (an
    // application's fees, a document's payments, an object's owners) and of theirs.
    QList<audit::Entry> history(const QString &table, const QString &key, int limit, bool *more = nullptr);

    // Removes the entries older than the day; the purge records itself. The number removed.
    int purge(const QDate &before);

private:
    QList<audit::Entry> read(fb::Transaction &tr, const QString &sql, const QVariantHash &parameters, int limit,
                             bool *more);
    // The number of the first entry written at or after the moment (the newest's and one
    // when none is), by halving: the entries' times follow their numbers.
    static qint64 firstIdAtOrAfter(fb::Transaction &tr, const QDateTime &moment);

    fb::Database &m_db;
};
