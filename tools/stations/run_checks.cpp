/*
 * Compares the rows a run added to the database with what its stations say they did.
 * RunBaseline::read must be called before the run, because its highest keys and counters are the
 * lower bounds for the later queries. Afterwards checkRunWithNotes opens one read scope and lets a
 * Checker go through numbers, states, documents, sums and letters, gathering findings and notes in
 * shared lists. Applications listed as interrupted are skipped in the comparisons of states,
 * documents, sums and letters, while their rows still count as users of numbers. cutOffWork looks
 * at those applications separately and tells how each was left.
 */
#include "run_checks.h"

#include "db/query.h"
#include "incoming/request_gaps.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

// max over an empty table is null; coalesce makes it 0, so the later "greater than" conditions
// still have a bound to compare with.
const char kLastRuniq[] = "Select coalesce(max(Runiq), 0) from Request";
const char kLastDocId[] = "Select coalesce(max(Id), 0) from Docs";
// A step of 0 reads the generator without advancing it. Any other step would use up a number here
// and produce the very gap the check looks for.
const char kIncomingCounter[] = "Select gen_id(GEN_N_IN, 0) from rdb$database";
const char kKindCounters[] = "Select Id, coalesce(Num, 0) from KindDoc";
const char kNewRequests[] = "Select Runiq, R_in, ReqStatus, DocId from Request where Runiq>:pRuniq";
// Either condition admits a row, so a document on a new application is found whatever its own Id
// is. Rows belonging to older applications may come along too; they do no harm, since
// requestStates looks up new applications only.
const char kDocsOfNewRequests[] = "Select Id, Runiq from Docs where Runiq>:pRuniq or Id>:pDocId";
// The left join keeps a document whose application row is absent. Its ReqStatus and DocId are then
// null, read as 0, and issuedDocuments reports it instead of losing it.
const char kNewDocs[] = "Select D.Id, D.KindDoc, D.DocN, D.ny, R.ReqStatus, R.DocId, D.Runiq from Docs D "
                        "left join Request R on R.Runiq=D.Runiq where D.Id>:pDocId";
// A new document whose number another document of the kind already carries (in its
// year, for a kind numbered anew each year).
const char kNumberTwice[] = "Select D.Id, D.KindDoc, D.DocNum from Docs D join KindDoc K on K.Id=D.KindDoc "
                            "where D.Id>:pDocId and exists(Select 1 from Docs O where O.KindDoc=D.KindDoc and "
                            "O.DocN=D.DocN and O.Id<>D.Id and (K.IsContinuous=1 or O.ny=D.ny))";
const char kNewFees[] = "Select SumaPaid, Runiq from AttachedTaxes where Runiq>:pRuniq";
// Left joined so that a sum with no matching document still enters the totals; an inner join would
// hide it.
const char kNewDuties[] =
    "Select U.DocId, U.Ny, U.SumaToPay, D.Runiq from Duties U left join Docs D on D.Id=U.DocId where U.DocId>:pDocId";
const char kNewPayments[] =
    "Select P.DocId, P.Ny, P.PaidSuma, D.Runiq from Paiments P left join Docs D on D.Id=P.DocId where P.DocId>:pDocId";
const char kNewLetters[] = "Select Id, OutNum, Runiq from SentMails where Runiq>:pRuniq";
// An application whose work was cut off, as it was left.
const char kCutOffRequest[] =
    "Select R.ReqStatus, R.DocId, KV_REQUEST_GAPS(R.Runiq) as RGAPS from Request R where R.Runiq=:pRuniq";

// Sums are compared as whole cents, so equality is exact. Rounding matters: 19.99 * 100.0 comes
// out slightly below 1999 in binary floating point, and a plain cast would give 1998.
qint64 cents(const QVariant &sum)
{
    return qRound64(sum.toDouble() * 100.0);
}

// What a counter's numbers from..to look like in the rows: those missing, those given
// twice and those outside what the counter handed out.
struct Numbering
{
    QList<int> twice;
    QList<int> missing;
    QList<int> extra;
};

// Takes the list by value because it sorts it. With numbers 5, 6, 6, 9 and the range 5 to 8, twice
// is 6, missing is 7 and 8, and extra is 9. When from is above to, nothing was handed out, so
// nothing is missing and whatever is present counts as extra.
Numbering numberingOf(QList<int> numbers, int from, int to)
{
    Numbering n;
    std::sort(numbers.begin(), numbers.end());
    // After sorting, equal numbers are neighbours. A number present three times is therefore
    // listed two times in twice.
    for (int i = 1; i < numbers.size(); ++i)
        if (numbers[i] == numbers[i - 1])
            n.twice << numbers[i];
    const QSet<int> present(numbers.cbegin(), numbers.cend());
    for (int x = from; x <= to; ++x)
        if (!present.contains(x))
            n.missing << x;
    for (int x : present)
        if (x < from || x > to)
            n.extra << x;
    // The set is walked in no fixed order; sorting keeps the message the same from one run to the
    // next.
    std::sort(n.extra.begin(), n.extra.end());
    return n;
}

QString joined(const QList<int> &numbers)
{
    QStringList out;
    for (int n : numbers)
        out << QString::number(n);
    return out.join(QLatin1Char(' '));
}

// Returns an empty string when the numbering holds, which the caller takes as "no finding". The
// two texts go into one arg call, so a percent sign inside the first is not taken for a
// placeholder of the second.
QString numberingFinding(const QString &what, const Numbering &n)
{
    QStringList parts;
    if (!n.twice.isEmpty())
        parts << QStringLiteral("дадени два пъти: %1").arg(joined(n.twice));
    if (!n.missing.isEmpty())
        parts << QStringLiteral("липсват: %1").arg(joined(n.missing));
    if (!n.extra.isEmpty())
        parts << QStringLiteral("извън дадените от брояча: %1").arg(joined(n.extra));
    return parts.isEmpty() ? QString() : QStringLiteral("%1: %2").arg(what, parts.join(QStringLiteral("; ")));
}

// Meant for one run: findings and notes only accumulate, and notes() has content only after run().
// The transaction, baseline and tally are held by reference and must outlive the object.
class Checker
{
public:
    Checker(fb::Transaction &tr, const RunBaseline &before, const StationTally &total)
        : m_tr(tr), m_before(before), m_total(total), m_cut(total.interrupted.cbegin(), total.interrupted.cend())
    {
    }

    // What the work cut off explains without being a fault.
    QStringList notes() const { return m_notes; }

    // The checks don't read each other's results, so their order decides only the order of the
    // lines. Errors the stations reported themselves are appended last and count as findings like
    // the others.
    QStringList run()
    {
        incomingNumbers();
        documentNumbers();
        requestStates();
        issuedDocuments();
        sums();
        letters();
        for (const QString &f : m_total.failures)
            m_findings << QStringLiteral("грешка пред служител: %1").arg(f);
        return m_findings;
    }

private:
    // Binds the baseline's application bound and hands the same query back, so a call can be
    // chained with exec or a further bind. It suits only statements that have a pRuniq parameter.
    fb::Query &query(fb::Query &q)
    {
        q.bind(QStringLiteral("pRuniq"), m_before.lastRuniq);
        return q;
    }
    // The caller builds the text before the condition is looked at, so its arguments must be fit
    // to evaluate even when the check holds.
    void expect(bool holds, const QString &finding)
    {
        if (!holds)
            m_findings << finding;
    }

    // A counter's numbers: the ones taken by work that was cut off may be missing (those
    // its stations named, and at most one more for each cut that came before a number was
    // named); anything else missing, twice or outside the counter is a finding.
    void numbering(const QString &what, const QList<int> &used, int from, int to, const QList<int> &abandoned)
    {
        Numbering n = numberingOf(used, from, to);
        QList<int> explained;
        // Only a number that is really missing is explained. One that a station named but whose
        // row did get stored stays out of the note.
        for (int x : abandoned) {
            if (n.missing.removeOne(x))
                explained << x;
        }
        // Each cut allows for one number at most. The larger of the two counts is taken, since a
        // cut may be known without its application having been named.
        const qsizetype cuts = qMax(qsizetype(m_total.cutOffs), m_cut.size());
        // All or nothing: with 3 cuts and 1 number already explained, 2 further missing numbers
        // are accepted, but 3 are all reported, because there is no telling which of them the cuts
        // would account for.
        if (!n.missing.isEmpty() && n.missing.size() <= cuts - explained.size()) {
            explained += n.missing;
            n.missing.clear();
        }
        const QString finding = numberingFinding(what, n);
        if (!finding.isEmpty())
            m_findings << finding;
        if (!explained.isEmpty()) {
            std::sort(explained.begin(), explained.end());
            m_notes << QStringLiteral("%1: взети от прекъсната работа и неизползвани: %2").arg(what, joined(explained));
        }
    }

    // Expects the new applications to carry exactly the numbers from the baseline's counter plus
    // one up to the counter's present value. Interrupted applications aren't filtered out here: a
    // number that reached a row is used, whatever became of the work.
    void incomingNumbers()
    {
        fb::Query counter(m_tr, kIncomingCounter);
        counter.execFirst();
        const int last = counter.value(0).toInt();
        counter.close();
        QList<int> numbers;
        fb::Query q(m_tr, kNewRequests);
        q.bind(QStringLiteral("pRuniq"), m_before.lastRuniq);
        q.exec();
        while (q.next()) {
            const QString number = q.value(1).toString().trimmed();
            numbers << (number.startsWith(QLatin1Char('I')) ? number.mid(1).toInt() : -1);
        }
        numbering(QStringLiteral("входящи номера"), numbers, m_before.incomingCounter + 1, last, m_total.abandonedIncoming);
    }

    // Checks each kind of document against its own counter. With the counter at 10 before and 14
    // now, documents 11, 12 and 14 plus a refused issue 13 fill the range; without the refusal, 13
    // would be missing.
    void documentNumbers()
    {
        QMap<int, int> after;
        fb::Query counters(m_tr, kKindCounters);
        counters.exec();
        while (counters.next())
            after.insert(counters.value(0).toInt(), counters.value(1).toInt());
        QMap<int, QList<int>> numbers;
        fb::Query docs(m_tr, kNewDocs);
        docs.bind(QStringLiteral("pDocId"), m_before.lastDocId);
        docs.exec();
        while (docs.next())
            numbers[docs.value(1).toInt()] << docs.value(2).toInt();
        // Goes by the counters, not by the documents, so a kind whose counter moved without
        // leaving any document is noticed too. A kind absent from the baseline starts from 1.
        for (auto it = after.cbegin(); it != after.cend(); ++it) {
            const int kind = it.key();
            // The refused issues' numbers stand for themselves: each was handed out once.
            QList<int> used = numbers.value(kind) + m_total.refusedIssueNumbers.value(kind);
            numbering(QStringLiteral("номера на документи от вид %1").arg(kind), used, m_before.kindCounters.value(kind) + 1,
                      it.value(), m_total.abandonedNumbers.value(kind));
        }
        // The range check above sees only new documents. This query also compares them with the
        // older ones, so a reused old number is found.
        fb::Query twice(m_tr, kNumberTwice);
        twice.bind(QStringLiteral("pDocId"), m_before.lastDocId);
        twice.exec();
        while (twice.next())
            m_findings << QStringLiteral("документ %1 от вид %2 носи номер %3, който друг документ вече носи")
                              .arg(twice.value(0).toInt())
                              .arg(twice.value(1).toInt())
                              .arg(twice.value(2).toString());
    }

    // Follows each new application to its documents and checks that its state agrees with them,
    // then compares the count in each state with the tally.
    void requestStates()
    {
        QHash<int, QList<int>> docsOf; // application -> documents issued on it
        fb::Query docs(m_tr, kDocsOfNewRequests);
        query(docs).bind(QStringLiteral("pDocId"), m_before.lastDocId);
        docs.exec();
        while (docs.next())
            docsOf[docs.value(1).toInt()] << docs.value(0).toInt();
        QMap<int, int> byState;
        int requests = 0;
        fb::Query q(m_tr, kNewRequests);
        query(q).exec();
        while (q.next()) {
            const int runiq = q.value(0).toInt();
            // Work cut off is looked at apart (cutOffWork): it may stand at any step.
            if (m_cut.contains(runiq))
                continue;
            ++requests;
            const QVariant status = q.value(2);
            const QVariant docId = q.value(3);
            const QList<int> issued = docsOf.value(runiq);
            // A status that is not valid is counted under -1, apart from the four known states.
            byState[status.isValid() ? status.toInt() : -1] += 1;
            // State 1 is closed and needs exactly one document, the same one the application
            // points to. States 0 (waiting), 2 (refused) and 3 (withdrawn) must have neither a
            // document nor a DocId.
            if (!status.isValid() || status.toInt() < 0 || status.toInt() > 3)
                m_findings << QStringLiteral("заявление %1 е в непознато състояние %2").arg(runiq).arg(status.toString());
            else if (status.toInt() == 1)
                expect(issued.size() == 1 && docId.isValid() && docId.toInt() == issued.first(),
                       QStringLiteral("заявление %1 е приключено, но издадените по него документи са %2, а отбелязаният е %3")
                           .arg(runiq)
                           .arg(issued.size())
                           .arg(docId.toString()));
            else
                expect(issued.isEmpty() && !docId.isValid(),
                       QStringLiteral("заявление %1 в състояние %2 има издаден документ").arg(runiq).arg(status.toInt()));
        }
        expect(requests == m_total.applications,
               QStringLiteral("нови заявления: %1, станциите въведоха %2").arg(requests).arg(m_total.applications));
        // The stations don't report waiting applications, so the number is derived: 10 entered, 6
        // issued, 1 refused and 1 withdrawn leave 2 waiting.
        const int waiting = m_total.applications - m_total.issued - m_total.refusedRequests - m_total.withdrawn;
        expect(byState.value(1) == m_total.issued,
               QStringLiteral("приключени заявления: %1, издадени документи: %2").arg(byState.value(1)).arg(m_total.issued));
        expect(byState.value(2) == m_total.refusedRequests,
               QStringLiteral("отказани заявления: %1, станциите отказаха %2").arg(byState.value(2)).arg(m_total.refusedRequests));
        expect(byState.value(3) == m_total.withdrawn,
               QStringLiteral("оттеглени заявления: %1, станциите оттеглиха %2").arg(byState.value(3)).arg(m_total.withdrawn));
        expect(byState.value(0) == waiting,
               QStringLiteral("чакащи заявления: %1, очаквани %2").arg(byState.value(0)).arg(waiting));
    }

    // The opposite direction to requestStates: starts from the new documents and requires the
    // application of each to be closed and to point back to that same document.
    void issuedDocuments()
    {
        int count = 0;
        fb::Query q(m_tr, kNewDocs);
        q.bind(QStringLiteral("pDocId"), m_before.lastDocId);
        q.exec();
        while (q.next()) {
            if (m_cut.contains(q.value(6).toInt()))
                continue;
            ++count;
            const int id = q.value(0).toInt();
            expect(q.value(4).toInt() == 1 && q.value(5).toInt() == id,
                   QStringLiteral("заявлението на документ %1 не е приключено с него").arg(id));
        }
        expect(count == m_total.issued, QStringLiteral("нови документи: %1, станциите издадоха %2").arg(count).arg(m_total.issued));
    }

    // Compares fees, sums due and payments with the tally in total, then settles each document and
    // year separately.
    void sums()
    {
        qint64 fees = 0;
        fb::Query f(m_tr, kNewFees);
        query(f).exec();
        while (f.next()) {
            if (!m_cut.contains(f.value(1).toInt()))
                fees += cents(f.value(0));
        }
        expect(fees == m_total.feesCents,
               QStringLiteral("платени такси: %1 ст., станциите записаха %2 ст.").arg(fees).arg(m_total.feesCents));

        QHash<QPair<int, int>, qint64> remaining; // (document, year) -> cents still due
        qint64 due = 0;
        qint64 paid = 0;
        fb::Query d(m_tr, kNewDuties);
        d.bind(QStringLiteral("pDocId"), m_before.lastDocId);
        d.exec();
        while (d.next()) {
            if (m_cut.contains(d.value(3).toInt()))
                continue;
            const qint64 c = cents(d.value(2));
            remaining[{d.value(0).toInt(), d.value(1).toInt()}] += c;
            due += c;
        }
        fb::Query p(m_tr, kNewPayments);
        p.bind(QStringLiteral("pDocId"), m_before.lastDocId);
        p.exec();
        while (p.next()) {
            if (m_cut.contains(p.value(3).toInt()))
                continue;
            const qint64 c = cents(p.value(2));
            // Totals alone can hide a misplaced payment. If 50.00 is due for one year and paid
            // under another, due and paid agree, yet the first year keeps 5000 and the second
            // -5000, and both are reported.
            remaining[{p.value(0).toInt(), p.value(1).toInt()}] -= c;
            paid += c;
        }
        expect(due == m_total.dutiesCents,
               QStringLiteral("дължими суми: %1 ст., станциите записаха %2 ст.").arg(due).arg(m_total.dutiesCents));
        expect(paid == m_total.paymentsCents,
               QStringLiteral("плащания: %1 ст., станциите записаха %2 ст.").arg(paid).arg(m_total.paymentsCents));
        for (auto it = remaining.cbegin(); it != remaining.cend(); ++it)
            expect(it.value() == 0, QStringLiteral("документ %1 за %2 г.: остават %3 ст.")
                                        .arg(it.key().first)
                                        .arg(it.key().second)
                                        .arg(it.value()));
    }

    // Besides the count, each letter must have an outgoing number that is more than blanks.
    void letters()
    {
        int count = 0;
        fb::Query q(m_tr, kNewLetters);
        query(q).exec();
        while (q.next()) {
            if (m_cut.contains(q.value(2).toInt()))
                continue;
            ++count;
            expect(!q.value(1).toString().trimmed().isEmpty(),
                   QStringLiteral("писмо %1 не е заведено като изходящо").arg(q.value(0).toInt()));
        }
        expect(count == m_total.letters, QStringLiteral("писма: %1, станциите заведоха %2").arg(count).arg(m_total.letters));
    }

    fb::Transaction &m_tr;
    const RunBaseline &m_before;
    const StationTally &m_total;
    const QSet<int> m_cut; // applications whose work was cut off
    QStringList m_findings;
    QStringList m_notes;
};

} // namespace

// Has to run before any station starts: rows added earlier than this reading count as old and
// escape the checks.
RunBaseline RunBaseline::read(fb::Database &db)
{
    RunBaseline b;
    fb::ReadScope tr(db);
    // Each single-value statement is paired with the field it fills, so the three are read by the
    // same steps.
    for (auto [sql, target] : {std::pair{kLastRuniq, &b.lastRuniq}, std::pair{kLastDocId, &b.lastDocId},
                               std::pair{kIncomingCounter, &b.incomingCounter}}) {
        fb::Query q(tr, sql);
        q.execFirst();
        *target = q.value(0).toInt();
    }
    fb::Query kinds(tr, kKindCounters);
    kinds.exec();
    while (kinds.next())
        b.kindCounters.insert(kinds.value(0).toInt(), kinds.value(1).toInt());
    return b;
}

QStringList checkRun(fb::Database &db, const RunBaseline &before, const StationTally &total)
{
    return checkRunWithNotes(db, before, total).findings;
}

// The notes are fetched after run(), which is what fills them.
RunChecks checkRunWithNotes(fb::Database &db, const RunBaseline &before, const StationTally &total)
{
    fb::ReadScope tr(db);
    Checker checker(tr, before, total);
    RunChecks out;
    out.findings = checker.run();
    out.notes = checker.notes();
    return out;
}

// One query object serves all the applications, bound anew for each. Every application yields one
// line, but only those with gaps raise incomplete; one with no row was cut off before it was
// stored and is merely named.
CutOffWork cutOffWork(fb::Database &db, const QList<int> &interrupted)
{
    CutOffWork out;
    fb::ReadScope tr(db);
    fb::Query q(tr, kCutOffRequest);
    for (int runiq : interrupted) {
        q.bind(QStringLiteral("pRuniq"), runiq);
        if (!q.execFirst()) {
            out.lines << QStringLiteral("заявление %1: не е въведено").arg(runiq);
            continue;
        }
        // Both values are copied out before the query is closed for the next round.
        const int status = q.toInt(QStringLiteral("REQSTATUS"));
        const int gaps = q.toInt(QStringLiteral("RGAPS"));
        q.close();
        if (gaps != 0) {
            ++out.incomplete;
            out.lines << QStringLiteral("заявление %1: непълно, %2").arg(runiq).arg(requestgaps::toolTip(gaps).toLower());
        } else {
            out.lines << QStringLiteral("заявление %1: пълно, в състояние %2").arg(runiq).arg(status);
        }
    }
    return out;
}
