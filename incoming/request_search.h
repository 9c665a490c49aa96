#pragma once

#include "db/database.h"
#include "objects/object_search.h"

#include <QDate>
#include <QString>
#include <QStringList>

// The criteria of the incoming searches; empty fields are not criteria. Every
// typed value travels as a bound parameter.
struct RequestCriteria
{
    QString number;   // the incoming number, compared as typed
    QDate date;       // invalid: any date
    QString egn;      // the applicant's personal number, as typed
    QString namePart; // part of the applicant's name, any letter case

    bool isEmpty() const;
    // Over ViewRequest; `byDate` orders the rows by the incoming date (the chooser).
    SearchStatement statement(bool byDate) const;
};

// What became of a removal.
enum class RemovalResult { Removed, NotFound, NotWaiting };

// The search and removal of requests of the incoming register.
class RequestSearch
{
public:
    explicit RequestSearch(fb::Database &db);

    static QStringList statements();

    // Removes a waiting request (status 0) with its documents to attach, fees and
    // letters, in one write transaction that first locks the request and reads its
    // status again: a request another station processed meanwhile is refused.
    // `statusName` gets the name of the status that stood in the way.
    RemovalResult removeWaiting(int runiq, QString *statusName = nullptr);

private:
    fb::Database &m_db;
};
