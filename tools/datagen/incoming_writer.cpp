/*
 * Turns the planned applications into rows of four tables in one pass over the plan. For each
 * application it looks up the object and its operator, writes the REQUEST row first, then the
 * attached documents, the fees and at most one letter, which refer back to it by RUNIQ. The dates,
 * statuses and kinds come from the plan, while details such as notes, amounts paid and delays are
 * drawn from the random source, so the order of the draws shapes the data. Row ids and outgoing
 * letter numbers are counted along the way.
 */
#include "incoming_writer.h"

#include "name_book.h"
#include "random_source.h"
#include "table_writer.h"

#include <array>

namespace {

// Fee of an application by its kind, in leva.
constexpr std::array<int, 11> kFees = {120, 150, 100, 50, 80, 20, 10, 40, 80, 60, 30};

QString dateText(const QDate &d)
{
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}

// A key of zero or less stands for "no such row" and becomes a null QVariant instead of a number
// that points nowhere.
QVariant orNull(int key)
{
    return key > 0 ? QVariant(key) : QVariant();
}

} // namespace

// The same key picks the same manager each time, without a random draw. With firstManagerId 40,
// three managers and key 8, 8 % 3 is 2 and the result is 42. This needs an operator's managers to
// have consecutive ids. The count test also keeps a count of 0 out of the modulo.
int managerFor(const OperatorFacts &op, int key)
{
    return op.firstManagerId + (op.managerCount > 1 ? key % op.managerCount : 0);
}

// The plan, lists and hash are held by reference, not copied, so they must outlive the writer.
IncomingWriter::IncomingWriter(BatchCommit &batch, const WorkPlan &plan, const QList<ObjectFacts> &objects,
                               const QList<OperatorFacts> &operators, const QHash<int, QStringList> &attachments)
    : m_batch(batch)
    , m_plan(plan)
    , m_objects(objects)
    , m_operators(operators)
    , m_attachments(attachments)
{
}

void IncomingWriter::write(RandomSource &rng)
{
    // Values are matched to columns by position, so a column added or moved here needs the same
    // change in the insert below.
    TableWriter requests(m_batch, QStringLiteral("REQUEST"),
                         {QStringLiteral("RUNIQ"), QStringLiteral("R_IN"), QStringLiteral("R_DATE"),
                          QStringLiteral("REQKIND"), QStringLiteral("REQSTATUS"), QStringLiteral("MOBJ_ID"),
                          QStringLiteral("OMANAGERS"), QStringLiteral("MANAGER"), QStringLiteral("OOWNERS_ID"),
                          QStringLiteral("OREG_ID"), QStringLiteral("DOCID"), QStringLiteral("ACTNUM"),
                          QStringLiteral("ACTDATE"), QStringLiteral("ACTNOTES"), QStringLiteral("NOTES"),
                          QStringLiteral("REQUESTNOTE"), QStringLiteral("WORKTIME_AM"), QStringLiteral("WORKTIME_PM")});
    TableWriter attached(m_batch, QStringLiteral("ATTACHEDDOCS"),
                         {QStringLiteral("ID"), QStringLiteral("RUNIQ"), QStringLiteral("NAME"), QStringLiteral("DOCEXIST"),
                          QStringLiteral("DOCNUM"), QStringLiteral("DOCDATE")});
    TableWriter fees(m_batch, QStringLiteral("ATTACHEDTAXES"),
                     {QStringLiteral("ID"), QStringLiteral("RUNIQ"), QStringLiteral("NAME"), QStringLiteral("DOCNUM"),
                      QStringLiteral("DOCDATE"), QStringLiteral("SUMAPAID")});
    TableWriter letters(m_batch, QStringLiteral("SENTMAILS"),
                        {QStringLiteral("ID"), QStringLiteral("RUNIQ"), QStringLiteral("ACTNUM"), QStringLiteral("ACTDATE"),
                         QStringLiteral("NUMDAYS"), QStringLiteral("NOTES"), QStringLiteral("OMANAGERS"),
                         QStringLiteral("MANAGER"), QStringLiteral("SIGNEDDATE"), QStringLiteral("OUTNUM"),
                         QStringLiteral("OUTDATE"), QStringLiteral("ISSTOPED")});

    // The counters start afresh on each call, so a second write() into the same tables would
    // repeat the ids.
    int attachedId = 0;
    int feeId = 0;
    int letterId = 0;
    int actNumber = 0;
    QHash<int, int> outNumberInYear;
    for (const RequestPlan &r : m_plan.requests) {
        // Object and operator ids count from 1 and serve as list positions after subtracting 1, so
        // both lists must be in id order without gaps.
        const ObjectFacts &object = m_objects.at(r.object - 1);
        const OperatorFacts &op = m_operators.at(object.operatorId - 1);
        const int manager = managerFor(op, r.runiq);
        const QDate day = r.date.date();
        QVariant actNum, actDate, actNotes;
        // Just the refused (2) and withdrawn (3) applications carry a closing act. It falls 5 to
        // 30 days after filing but no later than the plan's last day: filed 3 days before the end
        // with 20 days drawn, it is dated on the last day.
        if (r.status == 2 || r.status == 3) {
            QDate d = day.addDays(rng.between(5, 30));
            if (d > m_plan.until)
                d = m_plan.until;
            actNum = QStringLiteral("З-%1").arg(++actNumber);
            actDate = dateText(d);
            actNotes = r.status == 2 ? QStringLiteral("Отказ поради непълни или нередовни документи")
                                     : QStringLiteral("Оттеглено по молба на заявителя");
        }
        const bool hours = r.kind == 2 || r.kind == 9;
        const QString note = rng.pick(namebook::requestNotes());
        requests.insert({r.runiq, QStringLiteral("I%1").arg(r.number), r.date, r.kind, r.status, r.object,
                         object.operatorId, manager, object.ownerId, orNull(object.oregId), orNull(r.docId), actNum,
                         actDate, actNotes,
                         rng.chance(0.02) ? QVariant(QStringLiteral("Заявителят ще представи липсващите документи."))
                                          : QVariant(),
                         note.isEmpty() ? QVariant() : QVariant(note),
                         hours ? QVariant(QStringLiteral("08:00-12:00")) : QVariant(),
                         hours ? QVariant(QStringLiteral("12:00-02:00")) : QVariant()});

        // A kind without listed documents yields an empty list and no rows. A missing document
        // still gets its row, with DOCEXIST 0 and no number or date.
        for (const QString &name : m_attachments.value(r.kind)) {
            const bool present = rng.chance(0.92);
            const bool numbered = present && rng.chance(0.4);
            attached.insert({++attachedId, r.runiq, name.left(100), present ? 1 : 0,
                             numbered ? QVariant(QString::number(rng.between(1, 9999))) : QVariant(),
                             numbered ? QVariant(dateText(day.addDays(-rng.below(300)))) : QVariant()});
        }

        // The drawn position is the number of fees: none, one or two, with weights 5, 80 and 15.
        const int feeCount = rng.weighted({5, 80, 15});
        for (int f = 0; f < feeCount; ++f) {
            const bool cash = rng.chance(0.6);
            // A second fee is half the first: kind 0 pays 120 and then 60. The kind indexes kFees
            // directly, so it must lie between 0 and 10.
            fees.insert({++feeId, r.runiq, rng.pick(namebook::feeNames()).left(40),
                         cash ? QStringLiteral("ПКО %1").arg(rng.between(1, 99999))
                              : QStringLiteral("Платежно %1").arg(rng.between(1, 999999)),
                         dateText(day), double(kFees[size_t(r.kind)]) / (f + 1)});
        }

        // Letters go out on the incomplete and the doubtful applications.
        if (rng.chance(r.status == 1 ? 0.12 : 0.3)) {
            const QDate written = day.addDays(rng.between(1, 10));
            // This leaves the whole loop step, not just the letter, so anything added after this
            // block would be skipped as well.
            if (written > m_plan.until)
                continue;
            const bool sent = written.daysTo(m_plan.until) > 5;
            const QDate signedOn = written.addDays(rng.below(3));
            QVariant outNum, outDate;
            if (sent) {
                // Numbering restarts at 1 in each year, as a missing hash entry begins at 0.
                // Letters written within the last 5 days take no number. The final year's latest
                // number is kept for lastOutgoingNumber(), which is therefore 0 until write() has
                // run.
                const int n = ++outNumberInYear[signedOn.year()];
                if (signedOn.year() == m_plan.until.year())
                    m_lastOutgoingNumber = n;
                outNum = QString::number(n);
                outDate = QDateTime(signedOn, QTime(0, 0));
            }
            const int days = rng.chance(0.7) ? 14 : 30;
            // A letter is closed once the application is decided or its term has passed. With 14
            // days from 1 June the term ends on 15 June; it is still open on that day and closed
            // from the 16th.
            const bool stopped = r.status != 0 || written.addDays(days) < m_plan.until;
            // Braces evaluate from left to right, so QString::number(letterId) already sees the
            // increased id.
            letters.insert({++letterId, r.runiq, QString::number(letterId), QDateTime(written, QTime(0, 0)), days,
                            rng.pick(namebook::letterNotes()).left(80), object.operatorId, manager,
                            QDateTime(signedOn, QTime(0, 0)), outNum, outDate, stopped ? 1 : 0});
        }
    }
}
