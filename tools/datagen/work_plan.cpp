#include "work_plan.h"

#include "random_source.h"

#include "util/numbers_dates.h"

#include <algorithm>
#include <array>

namespace {

// Applications come mostly in spring, before the season.
constexpr std::array<int, 12> kMonthWeights = {6, 7, 10, 12, 12, 10, 7, 6, 8, 8, 7, 7};
// Kinds of incoming documents 0..10, as often as clerks see them.
const QList<int> kKindWeights = {18, 22, 12, 22, 6, 2, 4, 3, 6, 3, 2};
constexpr int kKindTermination = 6;

bool isWorkingDay(const QDate &d)
{
    return d.dayOfWeek() <= 5;
}

QDate nextWorkingDay(QDate d)
{
    while (!isWorkingDay(d))
        d = d.addDays(1);
    return d;
}

} // namespace

WorkPlanner::WorkPlanner(QDate until) : m_from(firstDay(until)), m_until(until) {}

QList<QDateTime> WorkPlanner::requestDates(RandomSource &rng, int count) const
{
    const int span = int(m_from.daysTo(m_until));
    const int years = qMax(1, m_until.year() - m_from.year());
    QList<QDateTime> dates;
    dates.reserve(count);
    while (dates.size() < count) {
        const QDate d = m_from.addDays(rng.below(span + 1));
        if (!isWorkingDay(d))
            continue;
        // More work every year, more in spring.
        const double yearWeight = 0.7 + 0.3 * double(d.year() - m_from.year()) / years;
        if (rng.uniform() * 12.0 > kMonthWeights[size_t(d.month() - 1)] * yearWeight)
            continue;
        const QTime time = QTime(8, 30).addSecs(60 * rng.below(510));
        dates.append(QDateTime(d, time));
    }
    std::sort(dates.begin(), dates.end());
    return dates;
}

QDate WorkPlanner::issueDate(RandomSource &rng, const QDate &requested) const
{
    const QDate d = nextWorkingDay(requested.addDays(rng.between(2, 25)));
    return d > m_until ? m_until : d;
}

QDate WorkPlanner::termOf(RandomSource &rng, int docKind, const QDate &issued) const
{
    switch (docKind) {
    case 1: // permit to sell alcohol: until the end of a year, one to five years on
        return QDate(issued.year() + rng.weighted({30, 25, 20, 15, 10}), 12, 31);
    case 2: // extended working hours: one year
        return issued.addYears(1).addDays(-1);
    case 4: // certificate to sell alcohol: three calendar years
        return QDate(issued.year() + 2, 12, 31);
    case 5: // temporary certificate: a season at most
        return issued.addDays(rng.between(10, 120));
    default: // categorisation and registration have no term
        return {};
    }
}

WorkPlan WorkPlanner::make(RandomSource &rng, const DataSize &size, const QList<ObjectFacts> &objects) const
{
    WorkPlan plan;
    plan.from = m_from;
    plan.until = m_until;
    const QList<QDateTime> dates = requestDates(rng, size.requests);
    const int objectCount = int(objects.size());

    // Kinds and the applications still waiting: only recent ones, and a few forgotten.
    QList<RequestPlan> &requests = plan.requests;
    requests.reserve(dates.size());
    int eligible = 0;
    QHash<int, int> numberInYear;
    for (int i = 0; i < dates.size(); ++i) {
        RequestPlan r;
        r.date = dates.at(i);
        r.runiq = i + 1;
        r.number = ++numberInYear[r.date.date().year()];
        r.kind = rng.weighted(kKindWeights);
        r.object = 1 + rng.below(objectCount);
        const qint64 age = r.date.date().daysTo(m_until);
        const double waiting = age < 20 ? 0.75 : (age < 60 ? 0.1 : 0.003);
        r.status = rng.chance(waiting) ? 0 : -1;
        if (r.status != 0 && DocKindOfReqKind(r.kind) >= 0)
            ++eligible;
        requests.append(r);
    }
    plan.lastIncomingNumber = numberInYear.value(m_until.year());

    // Exactly the wanted number of documents, spread evenly over the eligible applications.
    const int wanted = qMin(size.documents, eligible);
    int chosen = 0;
    int seen = 0;
    QList<DocPlan> docs;
    docs.reserve(wanted);
    QHash<int, int> lastDocOfObject; // object -> index in docs
    QList<int> objectsWithDocs;
    QList<int> docOfRequest(requests.size(), -1);
    for (int i = 0; i < requests.size(); ++i) {
        RequestPlan &r = requests[i];
        if (r.status == 0)
            continue;
        const int docKind = DocKindOfReqKind(r.kind);
        if (docKind < 0) {
            // A duplicate or an ending asks about a document already issued for an object.
            if (objectsWithDocs.isEmpty()) {
                r.status = 2;
                continue;
            }
            r.object = rng.pick(objectsWithDocs);
            const int d = lastDocOfObject.value(r.object);
            r.status = 1;
            docOfRequest[i] = d;
            if (r.kind == kKindTermination && docs[d].end.isNull() && docs[d].date <= r.date.date()) {
                docs[d].end = r.date.date();
                docs[d].status = 1;
            }
            continue;
        }
        ++seen;
        if (rng.uniform() * (eligible - seen + 1) >= wanted - chosen) {
            r.status = rng.chance(0.6) ? 2 : 3;
            continue;
        }
        ++chosen;
        r.status = 1;
        DocPlan d;
        d.runiq = r.runiq;
        d.kind = docKind;
        d.date = issueDate(rng, r.date.date());
        d.term = termOf(rng, docKind, d.date);
        d.object = r.object;
        docOfRequest[i] = int(docs.size());
        if (!lastDocOfObject.contains(r.object))
            objectsWithDocs.append(r.object);
        lastDocOfObject.insert(r.object, int(docs.size()));
        docs.append(d);
    }

    // Terms that ran out, sanctions and revocations.
    for (DocPlan &d : docs) {
        if (d.end.isNull() && d.term.isValid() && d.term < m_until && rng.chance(0.7)) {
            d.end = d.term;
            d.status = 1;
        }
        if (rng.chance(0.03)) {
            const int span = int(d.date.daysTo(m_until));
            d.sanctionDate = nextWorkingDay(d.date.addDays(rng.below(span + 1)));
            if (d.sanctionDate > m_until)
                d.sanctionDate = m_until;
            d.sanctionKind = 1 + rng.weighted({30, 10, 30, 15, 15});
            if (d.sanctionKind == 2 && (d.end.isNull() || d.end > d.sanctionDate)) {
                d.end = d.sanctionDate;
                d.status = 2;
            }
        }
    }

    // Keys and numbers in the order of issue.
    QList<int> order(docs.size());
    for (int i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return docs[a].date < docs[b].date; });
    QList<int> idOf(docs.size());
    QHash<quint64, int> numberOf; // (kind, year) -> last number
    plan.docs.reserve(docs.size());
    for (int i = 0; i < order.size(); ++i) {
        DocPlan d = docs[order[i]];
        d.id = i + 1;
        d.number = ++numberOf[(quint64(d.kind) << 32) | quint64(d.date.year())];
        if (d.date.year() == m_until.year())
            plan.lastDocNumber.insert(d.kind, d.number);
        idOf[order[i]] = d.id;
        plan.docs.append(d);
    }
    for (int i = 0; i < requests.size(); ++i) {
        if (docOfRequest[i] >= 0)
            requests[i].docId = idOf[docOfRequest[i]];
    }
    return plan;
}
