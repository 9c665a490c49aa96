#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace fb {
class Database;
}

// One sanction or administrative measure under a document (SANCTION).
struct SanctionRecord
{
    int id = 0;
    int docId = 0;
    QVariant kind;      // KINDSANCTION.ID, invalid when none
    QVariant imposedBy; // KINDSANCTIONBY.ID, invalid when none
    QString number;
    QDate date;
    QString comment;
    int isLimited = 0;  // 0 permanent, 1 temporary
    QString fromDate;   // the texts of the date boxes, empty for none
    QString toDate;
};

// The sanctions of documents. Each call reads in a read scope of its own or writes
// in one write scope committed before it returns.
class SanctionStore
{
public:
    explicit SanctionStore(fb::Database &db);

    static QStringList statements();

    // False when there is no such act.
    bool load(int id, SanctionRecord &out);
    // Inserts (id 0) or updates the act of its document; the saved act's Id.
    int save(const SanctionRecord &s);
    // Removes the act of that document.
    void remove(int docId, int id);

private:
    fb::Database &m_db;
};
