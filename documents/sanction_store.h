#pragma once

#include "util/day_text.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace fb {
class Database;
}

// One sanction or administrative measure under a document (SANCTION).
struct SanctionRecord
{
    int id = 0;
    int docId = 0;
    std::optional<int> kind;      // KINDSANCTION.ID
    std::optional<int> imposedBy; // KINDSANCTIONBY.ID
    QString number;
    QDate date;
    QString comment;
    int isLimited = 0; // 0 permanent, 1 temporary
    DayText fromDate;  // invalid: none
    DayText toDate;
    qint64 version = 0; // the row's, as read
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
    // Inserts (id 0) or updates the act of its document; the saved act's Id. An act
    // another station changed since it was read is not saved over (fb::RecordChangedMeanwhile).
    int save(const SanctionRecord &s);
    // Removes the act of that document.
    void remove(int docId, int id);

private:
    fb::Database &m_db;
};
