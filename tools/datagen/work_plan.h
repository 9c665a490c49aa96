#pragma once

#include "data_size.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>

class RandomSource;

// One incoming document as the clerks dealt with it.
struct RequestPlan
{
    QDateTime date;
    int runiq = 0;
    int number = 0;   // incoming number within its year
    int kind = 0;     // REQKIND
    int status = 0;   // 0 waiting, 1 closed with a document, 2 refused, 3 withdrawn
    int object = 0;   // MOBJ.ID
    int docId = 0;    // DOCS.ID: the document issued on it, or the one it was about
};

// One issued document and what happened to it later.
struct DocPlan
{
    int id = 0;
    int runiq = 0;
    int kind = 0;     // KINDDOC
    QDate date;
    int number = 0;   // within its kind and year
    QDate term;       // end of the term; null when the document has none
    QDate end;        // the day it stopped being in force; null while in force
    int status = 0;   // 0 in force, 1 ended, 2 revoked
    int object = 0;
    QDate sanctionDate;    // null: no sanction
    int sanctionKind = 0;  // 1 to 5: namebook::sanctionKinds()
};

// The ten years of work the data set records, decided before anything is
// written so that every table agrees with the others.
struct WorkPlan
{
    QDate from;
    QDate until;
    QList<RequestPlan> requests; // in the order of their dates, runiq = index + 1
    QList<DocPlan> docs;         // in the order of their dates, id = index + 1
    QHash<int, int> lastDocNumber; // KINDDOC.ID -> last number of the final year
    int lastIncomingNumber = 0;    // last incoming number of the final year
};

class WorkPlanner
{
public:
    explicit WorkPlanner(QDate until);

    WorkPlan make(RandomSource &rng, const DataSize &size, const QList<ObjectFacts> &objects) const;

    // The first day of the ten years that end on `until`.
    static QDate firstDay(QDate until) { return QDate(until.year() - 9, 1, 1); }

private:
    QList<QDateTime> requestDates(RandomSource &rng, int count) const;
    QDate issueDate(RandomSource &rng, const QDate &requested) const;
    QDate termOf(RandomSource &rng, int docKind, const QDate &issued) const;

    QDate m_from;
    QDate m_until;
};
