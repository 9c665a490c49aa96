/*
 * Plays one clerk at one database connection: it logs in, picks parties and objects, and takes
 * applications from entry to the outgoing letter. run loads the choices once and calls serve for
 * each application until the count, the time or the server ends the loop, then does the reports
 * and the closing. serve collects an application's figures in a tally of its own and adds them to
 * m_tally only at the end. Errors, cut-off work and abandoned numbers go straight to m_tally, so
 * they stay visible when the application is dropped. Numbers are announced through say as soon as
 * they are taken, before the work that uses them.
 */
#include "clerk_station.h"

#include "application_steps.h"

#include "annual/annual_store.h"
#include "auth/clerk_session.h"
#include "clerk_reports.h"
#include "data/datam.h"
#include "db/query.h"
#include "letters/letter_store.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>

namespace {

// The column order matters: loadParties reads the first column into managerId and the second into
// operatorId. Only the 500 newest rows that name an operator are considered.
const char kManagers[] = "Select first 500 Id, Omanagers_Id from Manager where Omanagers_Id is not null order by Id desc";
const char kObjects[] = "Select first 500 Id from Mobj order by Id desc";

const QString kDateFormat = QStringLiteral("dd.MM.yyyy");

// The kinds of application a document is issued on, taken in turn.
constexpr int kIssuingRequestKinds = 5;
// How long a station waits for a server that went away, and how often it tries.
constexpr int kReconnectMs = 90000;
constexpr int kReconnectPauseMs = 250;

// A database error carries its text in message(), so that is preferred; what() serves for other
// exceptions and is read as UTF-8.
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

// Appends to both lists without emptying them, so a caller that loads again must clear them first.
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

// A clerk's own login logs in as the program's login dialog does; a given account
// attaches as it stands.
bool ClerkStation::connect(TDatam &datam)
{
    if (m_options.login.isEmpty()) {
        datam.db.open(m_options.connection);
        return true;
    }
    ConnectionSettings settings;
    settings.DBPath = m_options.connection.database;
    settings.LoginPrefix = m_options.loginPrefix;
    ClerkSession clerk;
    // A refused login is not thrown: the outcome's message is recorded here and false makes run
    // return the tally without serving anything.
    const ServerLogin::Outcome outcome =
        ServerLogin(datam.db, settings).attempt(m_options.login, m_options.connection.password, &clerk);
    if (!outcome.ok) {
        m_tally.failures << QStringLiteral("вход на %1: %2").arg(m_options.login, outcome.message);
        return false;
    }
    return true;
}

StationTally ClerkStation::run()
{
    QElapsedTimer clock;
    clock.start();
    // The day is read once, so all the applications of a run carry the same date even if it passes
    // midnight.
    m_today = QDate::currentDate();
    TDatam datam;
    try {
        if (!connect(datam))
            return m_tally;
        try {
            loadParties(datam.db);
        } catch (const fb::Error &e) {
            // The server went away before the first application: once connected again, start.
            if (!e.isConnectionLost() || !reconnect(datam))
                throw;
            // The lost connection may have broken off the first load halfway, and without
            // clearing, the parties already read would be in the list twice.
            m_parties.clear();
            m_objects.clear();
            loadParties(datam.db);
        }
    } catch (const std::exception &e) {
        m_tally.failures << QStringLiteral("връзка с базата данни: %1").arg(messageOf(e));
        return m_tally;
    }
    // serve picks by index from both lists and needs at least one entry in each.
    if (m_parties.isEmpty() || m_objects.isEmpty()) {
        m_tally.failures << QStringLiteral("в базата данни няма лица с управители или обекти");
        return m_tally;
    }
    QDir().mkpath(m_options.outputDir);
    for (int index = 0; index < m_options.applications; ++index) {
        // The time is looked at only between applications, so one that has begun is finished even
        // if it runs over. The limit is widened to 64 bits before it is turned into milliseconds.
        if (clock.elapsed() >= qint64(m_options.seconds) * 1000) {
            m_tally.stoppedByTime = true;
            break;
        }
        const bool goOn = serve(datam, index);
        // Set before progress is called, so that the tally passed on already includes this
        // application's time.
        m_tally.seconds = double(clock.elapsed()) / 1000.0;
        if (progress)
            progress(m_tally);
        if (!goOn)
            break;
    }
    // Reports are not bound by the time limit: they follow also when the loop was stopped by it.
    if (m_options.reports) {
        const clerkreports::Outcome reports = clerkreports::runAll(datam, m_options.level, m_options.outputDir);
        m_tally.reports = reports.reports;
        m_tally.failures += reports.failures;
    }
    // Restricted to station 1, so that several stations started with the same options move the
    // year on once, not once each.
    if (m_options.closing && m_options.station == 1) {
        const QString failure = clerkreports::closeYear(datam);
        if (failure.isEmpty())
            ++m_tally.closings;
        else
            m_tally.failures << QStringLiteral("годишно приключване: %1").arg(failure);
    }
    m_tally.seconds = double(clock.elapsed()) / 1000.0;
    try {
        datam.db.close();
    } catch (const fb::Error &) {
        // A dead attachment goes with the process.
    }
    return m_tally;
}

void ClerkStation::tell(const QString &line)
{
    if (say)
        say(line);
}

// Tries again after each failure with a pause of 250 ms until 90 seconds have passed. The time
// spent inside an attempt counts too, and an attempt begun just before the limit is still allowed
// to finish.
bool ClerkStation::reconnect(TDatam &datam)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < kReconnectMs) {
        try {
            datam.db.reconnect();
            ++m_tally.reconnections;
            return true;
        } catch (const fb::Error &) {
            QThread::msleep(kReconnectPauseMs);
        }
    }
    m_tally.failures << QStringLiteral("сървърът на базата данни не отговори %1 s").arg(kReconnectMs / 1000);
    return false;
}

bool ClerkStation::serve(TDatam &datam, int index)
{
    // Seed, station and index alone determine the generator, so the same run options repeat the
    // same draws. Seed 1, station 2 and index 0 give 7919 + 209458 + 0 = 217377. The order of the
    // draws below is part of this: a new draw in between changes those after it.
    QRandomGenerator rng(quint32(m_options.seed * 7919 + quint64(m_options.station) * 104729 + quint64(index)));
    // Station 1 goes through kinds 1, 2, 3, 4, 0 and station 2 starts at 2, so neighbouring
    // stations are on different kinds at the same index.
    const int reqKind = (m_options.station + index) % kIssuingRequestKinds;
    const Party party = m_parties.at(int(rng.bounded(qsizetype(m_parties.size()))));
    const int objectId = m_objects.at(int(rng.bounded(qsizetype(m_objects.size()))));
    const QString today = m_today.toString(kDateFormat);
    // Unique within a run with distinct station numbers: the first application of station 2 is
    // marked "2-1". Documents, payment and letter carry it in their numbers.
    const QString mark = QStringLiteral("%1-%2").arg(m_options.station).arg(index + 1);
    ApplicationSteps steps(datam);
    LetterStore letters(datam.db);
    AnnualStore annual(datam.db);

    // This application's work, added to the tally only once it is whole.
    StationTally done;
    // Names the phase in hand for the failure message, so it has to be set before the phase's
    // first call.
    QString step;
    int runiq = 0;
    int incoming = 0;
    bool registered = false;
    std::optional<std::pair<int, int>> docNumber; // kind and number taken and not yet issued
    // What is left of an application whose work was cut off.
    const auto cutOff = [&] {
        // A counter's step whose commit lost its answer with the server is used up unnamed.
        ++m_tally.cutOffs;
        if (runiq > 0)
            m_tally.interrupted << runiq;
        // Once registered, the incoming number belongs to a stored application and is no longer
        // reported as abandoned.
        if (incoming > 0 && !registered)
            m_tally.abandonedIncoming << incoming;
        if (docNumber)
            m_tally.abandonedNumbers[docNumber->first] << docNumber->second;
    };
    try {
        // The application: its numbers, the parties, the documents presented, the fee.
        step = QStringLiteral("ново заявление");
        const qint64 feeCents = 1000 + qint64(rng.bounded(50000));
        const ApplicationSteps::Entry entry{reqKind, party.operatorId, party.managerId, objectId, m_today, mark, feeCents};
        const ApplicationSteps::Numbers numbers = steps.takeNumbers();
        runiq = numbers.runiq;
        tell(QStringLiteral("begin %1").arg(runiq));
        incoming = numbers.incoming.startsWith(QLatin1Char('I')) ? numbers.incoming.mid(1).toInt() : 0;
        tell(QStringLiteral("incoming %1").arg(incoming));
        // The number belongs to another application here, so it is listed as a failure and not as
        // abandoned.
        if (!steps.registerApplication(numbers, entry)) {
            m_tally.failures << QStringLiteral("входящ номер %1 вече е регистриран").arg(numbers.incoming);
            return true;
        }
        registered = true;
        step = QStringLiteral("страни, приложени документи, такса");
        steps.fillIn(runiq, entry);
        done.feesCents += feeCents;
        done.applications = 1;

        // Processing, issuing, sums and payments are for level 2 and above.
        const bool processes = m_options.level >= 2;
        bool refused = false;
        if (processes) {
            // Processing: the work list reads the application afresh and decides it.
            step = QStringLiteral("обработка");
            if (!steps.waits(runiq)) {
                m_tally.failures << QStringLiteral("заявление %1 не чака обработка").arg(runiq);
                cutOff();
                return true;
            }
            // Counted from one: with 10, the applications at index 9 and 19 are refused. The
            // divisor must be above zero. Refusal is decided before withdrawal, so with 10 and 25
            // the 50th application is refused and never reaches the withdrawal.
            refused = (index + 1) % m_options.refuseEvery == 0;
            if (refused) {
                if (!steps.processing.refuse(runiq, {QStringLiteral("О-%1").arg(mark), today, QStringLiteral("Непълни документи")})) {
                    m_tally.failures << QStringLiteral("заявление %1 не е отказано").arg(runiq);
                    cutOff();
                    return true;
                }
                done.refusedRequests = 1;
            } else {
                step = QStringLiteral("издаване");
                // Opening the issue is kept apart from taking the number, so the clock below
                // leaves the reading of the application and its numbering out of the issue time.
                ApplicationSteps::PreparedIssue prepared = steps.openIssue(runiq, m_today);
                QElapsedTimer issueClock;
                issueClock.start();
                steps.takeNumber(prepared);
                const int kind = prepared.doc.kind;
                const int next = prepared.number;
                // From here until the reset below, an error makes cutOff report this number as
                // taken but not issued.
                docNumber = std::pair{kind, next};
                tell(QStringLiteral("number %1 %2").arg(kind).arg(next));
                if (m_options.holdBeforeIssue) {
                    tell(QStringLiteral("hold %1 %2 %3").arg(runiq).arg(kind).arg(next));
                    if (awaitGoAhead)
                        awaitGoAhead();
                    // The wait for the go-ahead must not count as issue time, so the clock starts
                    // afresh after it.
                    issueClock.restart();
                }
                // A colleague withdraws the application while this clerk issues its document.
                const bool withdrawn = (index + 1) % m_options.withdrawnEvery == 0;
                // This comes after the issue was prepared, so the prepared data still shows the
                // application as it was before the withdrawal.
                if (withdrawn && steps.processing.withdraw(runiq, {QString(), today, QStringLiteral("Оттеглено от заявителя")}))
                    done.withdrawn = 1;
                int docId = 0;
                try {
                    docId = steps.issue(prepared);
                } catch (const fb::Error &e) {
                    // Only a usage error on an application chosen for withdrawal is expected. Any
                    // other error goes to the outer handler, which still finds docNumber set and
                    // reports the number.
                    if (!withdrawn || e.kind() != fb::Error::Kind::Usage)
                        throw;
                    // Refused as the clerk is told; the number stays unused.
                    done.refusedIssueNumbers[kind].append(next);
                }
                // The number is now either issued or listed with the refused issues, so a later
                // error must not report it as abandoned as well.
                docNumber.reset();
                const double issueMs = msSince(issueClock);
                // A refused issue leaves docId at 0 and skips printing, sum and payment, but the
                // letter below is still written.
                if (docId > 0) {
                    done.issued = 1;
                    done.issueMsTotal = issueMs;
                    done.slowestIssueMs = issueMs;

                    step = QStringLiteral("печат на документа");
                    if (steps.print(runiq, reqKind, docId, m_options.outputDir).isEmpty())
                        m_tally.failures << QStringLiteral("документ %1 не е отпечатан").arg(docId);
                    // Read from the same clock as the issue time, so it covers the issue and the
                    // printing together.
                    done.endToEndMsTotal = msSince(issueClock);

                    step = QStringLiteral("годишна сума и плащане");
                    // The upper bound is exclusive: sums run from 5000 to 104999 cents. The
                    // payment below uses the same amount, document and year, so the duty is paid
                    // in full.
                    const qint64 dueCents = 5000 + qint64(rng.bounded(100000));
                    DutyRecord duty;
                    duty.docId = docId;
                    duty.ny = m_today.year();
                    duty.sumToPayCents = dueCents;
                    annual.saveDuty(duty);
                    done.dutiesCents = dueCents;
                    PaymentRecord payment;
                    payment.docId = docId;
                    payment.ny = m_today.year();
                    payment.paidSumaCents = dueCents;
                    payment.paidDate = m_today;
                    payment.paidDoc = QStringLiteral("ПН-%1").arg(mark);
                    annual.savePayment(payment);
                    done.paymentsCents = dueCents;
                    done.payments = 1;
                }
            }
        }

        // The letter to the applicant, registered as outgoing.
        step = QStringLiteral("писмо");
        const std::optional<LetterRequest> about = letters.loadRequest(runiq);
        if (!about) {
            m_tally.failures << QStringLiteral("заявление %1 не е намерено за писмото").arg(runiq);
            cutOff();
            return true;
        }
        LetterRecord letter;
        letter.runiq = runiq;
        letter.actNum = QStringLiteral("П-%1").arg(mark);
        letter.actDate = m_today;
        // The level is tested first because refused stays false for a clerk who does no
        // processing.
        letter.notes = !processes ? QStringLiteral("Уведомление за постъпило заявление")
            : refused             ? QStringLiteral("Уведомление за отказ")
                                  : QStringLiteral("Уведомление за издаден документ");
        letter.operatorId = about->operatorId;
        letter.applicantId = about->applicantId;
        const int letterId = letters.insert(letter);
        const std::optional<OutgoingLetter> prepared = letters.loadPrepared(letterId);
        // As the registration form does: the letter read, then registered over what was read.
        LetterRegistration registration = prepared ? prepared->registration : LetterRegistration();
        // Set whether or not the prepared letter was found, since an empty registration would not
        // name the letter to register.
        registration.id = letterId;
        registration.outNum = QStringLiteral("Изх-%1").arg(mark);
        registration.outDate = m_today;
        registration.numDays = 14;
        letters.registerOutgoing(registration);
        done.letters = 1;
    } catch (const fb::Error &e) {
        // Called before reconnecting, so the application is on record even if the server never
        // comes back.
        cutOff();
        // The server went away: as the program does, connect again and go on.
        if (e.isConnectionLost())
            return reconnect(datam);
        m_tally.failures << QStringLiteral("%1 (заявление %2): %3").arg(step).arg(runiq).arg(messageOf(e));
        return true;
    } catch (const std::exception &e) {
        cutOff();
        m_tally.failures << QStringLiteral("%1 (заявление %2): %3").arg(step).arg(runiq).arg(messageOf(e));
        return true;
    }
    // Reached only when every step went through. The early returns above leave done behind, with
    // any fee already entered in it.
    m_tally.add(done);
    return true;
}
