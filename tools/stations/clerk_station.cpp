#include "clerk_station.h"

#include "application_steps.h"

#include "annual/annual_store.h"
#include "data/datam.h"
#include "letters/letter_store.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>

namespace {

const char kManagers[] = "Select first 500 Id, Omanagers_Id from Manager where Omanagers_Id is not null order by Id desc";
const char kObjects[] = "Select first 500 Id from Mobj order by Id desc";

const QString kDateFormat = QStringLiteral("dd.MM.yyyy");

// The kinds of application a document is issued on, taken in turn.
constexpr int kIssuingRequestKinds = 5;

QString messageOf(const std::exception &e)
{
    if (const auto *db = dynamic_cast<const fb::Error *>(&e))
        return db->message();
    return QString::fromUtf8(e.what());
}

double msSince(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

ClerkStation::ClerkStation(StationOptions options) : m_options(std::move(options))
{
    m_tally.station = m_options.station;
}

void ClerkStation::loadParties(fb::Database &db)
{
    fb::ReadScope tr(db);
    fb::Query managers(tr, kManagers);
    managers.exec();
    while (managers.next())
        m_parties.append({managers.value(0).toInt(), managers.value(1).toInt()});
    fb::Query objects(tr, kObjects);
    objects.exec();
    while (objects.next())
        m_objects.append(objects.value(0).toInt());
}

StationTally ClerkStation::run()
{
    QElapsedTimer clock;
    clock.start();
    m_today = QDate::currentDate();
    TDatam datam;
    try {
        datam.db.open(m_options.connection);
        loadParties(datam.db);
    } catch (const std::exception &e) {
        m_tally.failures << QStringLiteral("връзка с базата данни: %1").arg(messageOf(e));
        return m_tally;
    }
    if (m_parties.isEmpty() || m_objects.isEmpty()) {
        m_tally.failures << QStringLiteral("в базата данни няма лица с управители или обекти");
        return m_tally;
    }
    QDir().mkpath(m_options.outputDir);
    for (int index = 0; index < m_options.applications; ++index) {
        if (clock.elapsed() >= qint64(m_options.seconds) * 1000) {
            m_tally.stoppedByTime = true;
            break;
        }
        serve(datam, index);
    }
    m_tally.seconds = double(clock.elapsed()) / 1000.0;
    datam.db.close();
    return m_tally;
}

void ClerkStation::serve(TDatam &datam, int index)
{
    QRandomGenerator rng(quint32(m_options.seed * 7919 + quint64(m_options.station) * 104729 + quint64(index)));
    const int reqKind = (m_options.station + index) % kIssuingRequestKinds;
    const Party party = m_parties.at(int(rng.bounded(qsizetype(m_parties.size()))));
    const int objectId = m_objects.at(int(rng.bounded(qsizetype(m_objects.size()))));
    const QString today = m_today.toString(kDateFormat);
    const QString mark = QStringLiteral("%1-%2").arg(m_options.station).arg(index + 1);
    ApplicationSteps steps(datam);
    LetterStore letters(datam.db);
    AnnualStore annual(datam.db);

    QString step;
    int runiq = 0;
    try {
        // The application: its numbers, the parties, the documents presented, the fee.
        step = QStringLiteral("ново заявление (номера, страни, приложени документи, такса)");
        const qint64 feeCents = 1000 + qint64(rng.bounded(50000));
        runiq = steps.enter({reqKind, party.operatorId, party.managerId, objectId, m_today, mark, feeCents});
        if (runiq == 0) {
            m_tally.failures << QStringLiteral("входящият номер вече е регистриран");
            return;
        }
        m_tally.feesCents += feeCents;
        ++m_tally.applications;

        // Processing: the work list reads the application afresh and decides it.
        step = QStringLiteral("обработка");
        if (!steps.waits(runiq)) {
            m_tally.failures << QStringLiteral("заявление %1 не чака обработка").arg(runiq);
            return;
        }
        const bool refused = (index + 1) % m_options.refuseEvery == 0;
        if (refused) {
            if (!steps.processing.refuse(runiq, {QStringLiteral("О-%1").arg(mark), today, QStringLiteral("Непълни документи")})) {
                m_tally.failures << QStringLiteral("заявление %1 не е отказано").arg(runiq);
                return;
            }
            ++m_tally.refusedRequests;
        } else {
            step = QStringLiteral("издаване");
            QElapsedTimer issueClock;
            issueClock.start();
            const ApplicationSteps::PreparedIssue prepared = steps.prepareIssue(runiq, m_today);
            if (m_options.holdBeforeIssue) {
                if (say)
                    say(QStringLiteral("hold %1 %2 %3").arg(runiq).arg(prepared.doc.kind).arg(prepared.number));
                if (awaitGoAhead)
                    awaitGoAhead();
                issueClock.restart();
            }
            // A colleague withdraws the application while this clerk issues its document.
            const bool withdrawn = (index + 1) % m_options.withdrawnEvery == 0;
            if (withdrawn && steps.processing.withdraw(runiq, {QString(), today, QStringLiteral("Оттеглено от заявителя")}))
                ++m_tally.withdrawn;
            int docId = 0;
            try {
                docId = steps.issue(prepared);
            } catch (const fb::Error &e) {
                if (!withdrawn || e.kind() != fb::Error::Kind::Usage)
                    throw;
                // Refused as the clerk is told; the number stays unused.
                m_tally.refusedIssueNumbers[prepared.doc.kind].append(prepared.number);
            }
            const double issueMs = msSince(issueClock);
            if (docId > 0) {
                ++m_tally.issued;
                m_tally.issueMsTotal += issueMs;
                m_tally.slowestIssueMs = qMax(m_tally.slowestIssueMs, issueMs);

                step = QStringLiteral("печат на документа");
                if (steps.print(runiq, reqKind, docId, m_options.outputDir).isEmpty())
                    m_tally.failures << QStringLiteral("документ %1 не е отпечатан").arg(docId);
                m_tally.endToEndMsTotal += msSince(issueClock);

                step = QStringLiteral("годишна сума и плащане");
                const qint64 dueCents = 5000 + qint64(rng.bounded(100000));
                DutyRecord duty;
                duty.docId = docId;
                duty.ny = m_today.year();
                duty.sumToPay = double(dueCents) / 100.0;
                annual.saveDuty(duty);
                m_tally.dutiesCents += dueCents;
                PaymentRecord payment;
                payment.docId = docId;
                payment.ny = m_today.year();
                payment.paidSuma = double(dueCents) / 100.0;
                payment.paidDate = m_today;
                payment.paidDoc = QStringLiteral("ПН-%1").arg(mark);
                annual.savePayment(payment);
                m_tally.paymentsCents += dueCents;
                ++m_tally.payments;
            }
        }

        // The letter to the applicant, registered as outgoing.
        step = QStringLiteral("писмо");
        const std::optional<LetterRequest> about = letters.loadRequest(runiq);
        if (!about) {
            m_tally.failures << QStringLiteral("заявление %1 не е намерено за писмото").arg(runiq);
            return;
        }
        LetterRecord letter;
        letter.runiq = runiq;
        letter.actNum = QStringLiteral("П-%1").arg(mark);
        letter.actDate = m_today;
        letter.notes = refused ? QStringLiteral("Уведомление за отказ") : QStringLiteral("Уведомление за издаден документ");
        letter.operatorId = about->operatorId;
        letter.applicantId = about->applicantId;
        const int letterId = letters.insert(letter);
        letters.registerOutgoing(letterId, QStringLiteral("Изх-%1").arg(mark), m_today, 14);
        ++m_tally.letters;
    } catch (const std::exception &e) {
        m_tally.failures << QStringLiteral("%1 (заявление %2): %3").arg(step).arg(runiq).arg(messageOf(e));
    }
}
