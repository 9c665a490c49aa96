// Several clerks at once on the private test server: the run leaves no number twice,
// no gap, nothing half done; the checks find what a faulty run would leave; a station
// killed in the middle of an issue leaves no half-issued document and no broken numbering.
#include "../support/test_database.h"

#include "clerk_station.h"
#include "data/datam.h"
#include "data_generator.h"
#include "db/query.h"
#include "documents/doc_out_store.h"
#include "run_checks.h"
#include "station_tally.h"
#include "util/numbers_dates.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>

#include <gtest/gtest.h>

#include <optional>

namespace {

// The demo data set, made once on the embedded engine; each test puts a copy of it
// on the server.
QString demoTemplate()
{
    // The lambda runs on the first call only; later calls return the same path, so the generator's
    // cost is paid once per test process. Seed and end date are fixed rather than taken from the
    // clock, so the data does not depend on the day of the run.
    static const QString path = [] {
        const QString p = testdb::freshSchemaDatabase(QStringLiteral("stations-demo"));
        GeneratorOptions o;
        o.database = p;
        o.size = DataSize::demo();
        o.seed = 29;
        o.until = QDate(2025, 6, 30);
        o.ekatteDir.clear();
        DataGenerator(o).run();
        return p;
    }();
    return path;
}

// The first line of the process's output that starts so (the lines before it are read);
// empty when the process ends or the ceiling passes first.
QString lineStarting(QProcess *p, const QString &start, int ceilingMs = 120000)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < ceilingMs) {
        while (p->canReadLine()) {
            const QString line = QString::fromUtf8(p->readLine()).trimmed();
            if (line.startsWith(start))
                return line;
        }
        if (!p->waitForReadyRead(int(qMax<qint64>(1, ceilingMs - waited.elapsed()))) && p->state() != QProcess::Running)
            break;
    }
    ADD_FAILURE() << "no line starting with " << start.toStdString();
    return {};
}

class Stations : public ::testing::Test
{
protected:
    // The copy is written straight into the server's data folder, so the test process must be able
    // to reach that folder as a local path.
    void SetUp() override
    {
        server = testdb::testServer();
        if (!server.available)
            GTEST_SKIP() << "no test server (run through ctest)";
        // Process id plus counter keeps names apart both within one run and between test programs
        // running side by side. A file left under a reused process id is removed first, because
        // QFile::copy refuses to overwrite.
        static int copies = 0;
        const QString file = QStringLiteral("%1/stations-%2-%3.fdb").arg(server.dataDir).arg(QCoreApplication::applicationPid()).arg(++copies);
        QFile::remove(file);
        ASSERT_TRUE(QFile::copy(demoTemplate(), file));
        database = server.address + QLatin1Char(':') + file;
        params.database = database;
        params.password = server.password;
        db.open(params);
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown even after SetUp skipped or failed, and then there is nothing
        // to drop.
        if (!db.isOpen())
            return;
        try {
            db.drop();
        } catch (const fb::Error &) {
            db.close(); // a station still attached: the file stays in the server's folder
        }
    }

    // Starts the station program against this test's database and keeps ownership in processes;
    // the returned pointer stays valid until the fixture is destroyed. The password travels in the
    // environment, not on the command line. Error output goes straight to the test log, which
    // leaves standard output purely for the report, tally and hold lines the tests read.
    QProcess *start(const QStringList &arguments)
    {
        auto *p = new QProcess;
        processes.emplace_back(p);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KOVENTA_STATIONS_PASSWORD"), server.password);
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QStringLiteral(KOVENTA_STATIONS),
                 QStringList{QStringLiteral("--database"), database, QStringLiteral("--output"), output.path()} + arguments);
        EXPECT_TRUE(p->waitForStarted());
        return p;
    }

    // One station run to its end; its tally (the last it reported: it reports one after
    // each application).
    StationTally runStation(const QStringList &arguments)
    {
        QProcess *p = start(QStringList{QStringLiteral("--station"), QStringLiteral("1")} + arguments);
        EXPECT_TRUE(p->waitForFinished(300000));
        std::optional<StationTally> last;
        for (const QByteArray &line : p->readAllStandardOutput().split('\n'))
            if (line.startsWith("tally "))
                last = StationTally::fromJson(QJsonDocument::fromJson(line.mid(6)).object());
        if (!last)
            ADD_FAILURE() << "the station reported nothing";
        return last.value_or(StationTally{});
    }

    // Returns the first column of the first row. The value runiq is bound only when the text
    // contains ":r"; other queries ignore it. Each call opens its own read scope, which polling
    // needs: Firebird's monitoring tables keep one snapshot for a whole transaction.
    qlonglong scalar(const QString &sql, int runiq)
    {
        fb::ReadScope tr(db);
        fb::Query q(tr, sql);
        if (sql.contains(QStringLiteral(":r")))
            q.bind(QStringLiteral("r"), runiq);
        q.execFirst();
        return q.value(0).toLongLong();
    }

    testdb::Server server;
    QString database;
    fb::ConnectionParams params;
    fb::Database db;
    QTemporaryDir output;
    // Declared last, so destroyed first: a station still running is killed by QProcess's
    // destructor before the output folder is removed.
    std::vector<std::unique_ptr<QProcess>> processes;
};

TEST_F(Stations, TwoClerksAtOnceLeaveNoNumberTwiceNoGapAndNothingHalfDone)
{
    // Two stations with 12 applications each make 24. Every fifth would be withdrawn, but the
    // tenth counts as refused, so each clerk has one withdrawn, one refused and ten issued.
    QProcess *driver = start({QStringLiteral("--stations"), QStringLiteral("2"), QStringLiteral("--applications"),
                              QStringLiteral("12"), QStringLiteral("--withdrawn-every"), QStringLiteral("5")});
    ASSERT_TRUE(driver->waitForFinished(300000));
    const QString report = QString::fromUtf8(driver->readAllStandardOutput());
    EXPECT_EQ(driver->exitCode(), 0) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("checks: all passed"))) << report.toStdString();
    // 24 applications: the 10th of each clerk refused, the 5th withdrawn while issued, the rest issued.
    EXPECT_TRUE(report.contains(QStringLiteral("applications: 24, issued: 20, refused: 2, withdrawn while issued: 2, letters: 24")))
        << report.toStdString();
}

// What the record of changes costs is measured with it off for a run: the run records
// nothing, and the record is on again after it.
TEST_F(Stations, ARunWithoutTheRecordOfChangesRecordsNothingAndSwitchesItOnAgain)
{
    const qlonglong before = scalar(QStringLiteral("select count(*) from KV_AUDIT where ACTION <> 'CONNECT'"), 0);
    QProcess *driver = start({QStringLiteral("--stations"), QStringLiteral("1"), QStringLiteral("--applications"),
                              QStringLiteral("3"), QStringLiteral("--without-audit")});
    ASSERT_TRUE(driver->waitForFinished(300000));
    const QString report = QString::fromUtf8(driver->readAllStandardOutput());
    EXPECT_EQ(driver->exitCode(), 0) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("the record of changes is off for this run"))) << report.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from KV_AUDIT where ACTION <> 'CONNECT'"), 0), before);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from RDB$TRIGGERS where RDB$TRIGGER_NAME starting with 'KVA_' "
                                    "and RDB$TRIGGER_INACTIVE = 1"),
                     0),
              0);
    // And with it: every application's rows are recorded.
    QProcess *recorded = start({QStringLiteral("--stations"), QStringLiteral("1"), QStringLiteral("--applications"),
                                QStringLiteral("2"), QStringLiteral("--seed"), QStringLiteral("7")});
    ASSERT_TRUE(recorded->waitForFinished(300000));
    EXPECT_GE(scalar(QStringLiteral("select count(*) from KV_AUDIT where TABLE_NAME = 'REQUEST' and ACTION = 'INSERT'"), 0),
              2);
}

// The checks are no rubber stamp: each fault a run could leave is found.
TEST_F(Stations, ChecksFindWhatAFaultyRunWouldLeave)
{
    const RunBaseline before = RunBaseline::read(db);
    const StationTally tally = runStation({QStringLiteral("--applications"), QStringLiteral("5"),
                                           QStringLiteral("--refuse-every"), QStringLiteral("4")});
    ASSERT_TRUE(tally.failures.isEmpty()) << tally.failures.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(tally.issued, 4);
    EXPECT_EQ(checkRun(db, before, tally), QStringList());

    struct Fault
    {
        const char *what;
        QString apply;
        QString undo;
        QString found;
    };
    const QString lastDoc = QStringLiteral("(Select max(Id) from Docs)");
    const QString lastRequest = QStringLiteral("(Select max(Runiq) from Request)");
    const QList<Fault> faults = {
        {"a document's number moved", QStringLiteral("Update Docs set DocN=DocN+1000 where Id=%1").arg(lastDoc),
         QStringLiteral("Update Docs set DocN=DocN-1000 where Id=%1").arg(lastDoc), QStringLiteral("липсват")},
        {"an issued application open again",
         QStringLiteral("Update Request set ReqStatus=0 where DocId=%1").arg(lastDoc),
         QStringLiteral("Update Request set ReqStatus=1 where DocId=%1").arg(lastDoc), QStringLiteral("не е приключено")},
        {"a payment short", QStringLiteral("Update Paiments set PaidSuma=PaidSuma-0.01 where DocId=%1").arg(lastDoc),
         QStringLiteral("Update Paiments set PaidSuma=PaidSuma+0.01 where DocId=%1").arg(lastDoc), QStringLiteral("остават 1 ст.")},
        {"a fee changed", QStringLiteral("Update AttachedTaxes set SumaPaid=SumaPaid+1 where Runiq=%1").arg(lastRequest),
         QStringLiteral("Update AttachedTaxes set SumaPaid=SumaPaid-1 where Runiq=%1").arg(lastRequest), QStringLiteral("платени такси")},
        {"a letter not registered", QStringLiteral("Update SentMails set OutNum=null where Runiq=%1").arg(lastRequest),
         QStringLiteral("Update SentMails set OutNum='x' where Runiq=%1").arg(lastRequest), QStringLiteral("не е заведено")},
    };
    for (const Fault &f : faults) {
        SCOPED_TRACE(f.what);
        db.executeImmediate(f.apply);
        const QStringList findings = checkRun(db, before, tally);
        EXPECT_TRUE(findings.join(QLatin1Char('\n')).contains(f.found)) << findings.join(QLatin1Char('\n')).toStdString();
        db.executeImmediate(f.undo);
    }

    // An incoming number drawn by a station cut off before it could name it (the commit's
    // answer went with the server): one gap for that cut, and none without a cut.
    fb::inWriteScope(db, [](fb::Transaction &tr) {
        fb::Query q(tr, QStringLiteral("Select gen_id(GEN_N_IN, 1) from rdb$database"));
        q.execFirst();
    });
    EXPECT_TRUE(checkRun(db, before, tally).join(QLatin1Char('\n')).contains(QStringLiteral("входящи номера: липсват")));
    StationTally cut = tally;
    cut.cutOffs = 1;
    EXPECT_EQ(checkRun(db, before, cut), QStringList());
}

// Validates the database through the server's service manager, as an administrator would.
QString validationErrors(const testdb::Server &server, const QString &file)
{
    QProcess fbsvcmgr;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Firebird's command-line tools take user and password from these two variables.
    env.insert(QStringLiteral("ISC_USER"), QStringLiteral("SYSDBA"));
    env.insert(QStringLiteral("ISC_PASSWORD"), server.password);
    fbsvcmgr.setProcessEnvironment(env);
    fbsvcmgr.setProcessChannelMode(QProcess::MergedChannels);
    fbsvcmgr.start(QStringLiteral("fbsvcmgr"), {server.address + QStringLiteral(":service_mgr"), QStringLiteral("action_validate"),
                                               QStringLiteral("dbname"), file});
    if (!fbsvcmgr.waitForFinished(120000))
        return QStringLiteral("fbsvcmgr did not finish");
    const QString out = QString::fromUtf8(fbsvcmgr.readAll());
    if (fbsvcmgr.exitCode() != 0)
        return out.isEmpty() ? QStringLiteral("fbsvcmgr failed") : out;
    // An empty list joins to an empty string, the value the caller compares with; the failure
    // paths above return text instead.
    QStringList errors;
    for (const QString &line : out.split(QLatin1Char('\n')))
        if (line.contains(QStringLiteral("error"), Qt::CaseInsensitive) && !line.contains(QStringLiteral("0 errors")))
            errors << line;
    return errors.join(QLatin1Char('\n'));
}

TEST_F(Stations, AStationKilledInTheMiddleOfAnIssueLeavesNoHalfIssuedDocument)
{
    QProcess *station = start({QStringLiteral("--station"), QStringLiteral("1"), QStringLiteral("--applications"),
                               QStringLiteral("1"), QStringLiteral("--hold-before-issue")});
    const QStringList hold = lineStarting(station, QStringLiteral("hold ")).split(QLatin1Char(' '));
    ASSERT_EQ(hold.size(), 4) << hold.join(QLatin1Char(' ')).toStdString();
    ASSERT_EQ(hold[0], QStringLiteral("hold"));
    const int runiq = hold[1].toInt();
    const int kind = hold[2].toInt();
    const int number = hold[3].toInt();

    // Another attachment holds the application's row, so the issue stops at closing it:
    // its document is inserted, its transaction not committed.
    fb::WriteScope holder(db);
    fb::Query lock(holder, QStringLiteral("Update Request set ReqStatus=ReqStatus where Runiq=:r"));
    lock.bind(QStringLiteral("r"), runiq);
    lock.exec();
    station->write("\n");
    station->waitForBytesWritten();
    bool waiting = false;
    QElapsedTimer clock;
    clock.start();
    while (!waiting && clock.elapsed() < 8000) {
        fb::Database monitor;
        monitor.open(params);
        fb::ReadScope tr(monitor);
        fb::Query q(tr, QStringLiteral("Select count(*) from mon$statements where mon$state=1 and "
                                       "mon$sql_text starting with 'Update Request Set ReqStatus=1'"));
        q.execFirst();
        waiting = q.value(0).toInt() == 1;
        tr.end();
        monitor.close();
        if (!waiting)
            QThread::msleep(50);
    }
    ASSERT_TRUE(waiting) << "the station never reached the closing of the application";
    station->kill(); // SIGKILL: no clean-up of any kind
    ASSERT_TRUE(station->waitForFinished(10000));
    holder.rollback();

    // The server notices the dead station and undoes its transaction.
    clock.restart();
    while (scalar(QStringLiteral("Select count(*) from mon$attachments where mon$attachment_id<>current_connection "
                                 "and mon$remote_pid is not null"), runiq) > 0 && clock.elapsed() < 10000)
        QThread::msleep(100);
    EXPECT_EQ(scalar(QStringLiteral("Select count(*) from Docs where Runiq=:r"), runiq), 0);
    EXPECT_EQ(scalar(QStringLiteral("Select coalesce(ReqStatus, -1) from Request where Runiq=:r"), runiq), 0);
    EXPECT_EQ(scalar(QStringLiteral("Select count(*) from Request where Runiq=:r and DocId is null"), runiq), 1);
    EXPECT_EQ(validationErrors(server, params.database.section(QLatin1Char(':'), 1)), QString());

    // The numbering goes on past the number the killed issue had taken, and the
    // application is issued normally afterwards.
    TDatam datam;
    datam.db.open(params);
    const int next = datam.NextDocNumber(kind);
    EXPECT_EQ(next, number + 1);
    DocOutStore docs(datam.db);
    DocOutRecord doc;
    doc.kind = kind;
    doc.docNum = QString::number(next);
    doc.docDate = QDate::currentDate();
    const std::optional<IssueApplication> application = docs.loadApplication(runiq);
    ASSERT_TRUE(application.has_value());
    EXPECT_GT(docs.issue(doc, *application, true), 0);
    datam.db.close();
    EXPECT_EQ(scalar(QStringLiteral("Select count(*) from Docs where Runiq=:r"), runiq), 1);

    // Later clerks' work checks out whole.
    const RunBaseline before = RunBaseline::read(db);
    const StationTally tally = runStation({QStringLiteral("--applications"), QStringLiteral("3")});
    EXPECT_EQ(checkRun(db, before, tally), QStringList());
}

// A clerk killed in the middle of its work is reaped at once, its work in hand counted, and
// the others finish; the checks say how many applications it left incomplete. On the server,
// as the clerks of a municipality work: a clerk of an embedded engine killed while it holds
// one of the engine's process-shared locks (any moment it is inside the engine) leaves that
// lock held for good, and every other process of the file waits on it for ever.
TEST_F(Stations, AKilledClerkIsReapedAtOnceAndTheOthersFinish)
{
    const int lastRuniq = int(scalar(QStringLiteral("Select coalesce(max(Runiq),0) from Request"), 0));
    QProcess *driver = start({QStringLiteral("--stations"), QStringLiteral("3"), QStringLiteral("--applications"),
                              QStringLiteral("30"), QStringLiteral("--seconds"), QStringLiteral("40")});
    // The last clerk is killed once it has printed its first document, while the first ones
    // work on (told by its output folder, not by the driver, which may be waiting elsewhere).
    const QString pidLine = lineStarting(driver, QStringLiteral("station 3: pid "));
    const qint64 pid = pidLine.section(QLatin1Char(' '), 3).toLongLong();
    ASSERT_GT(pid, 0) << pidLine.toStdString();
    const QDir printed(QDir(output.path()).filePath(QStringLiteral("station-3")));
    QElapsedTimer waited;
    waited.start();
    while (printed.entryList({QStringLiteral("*.rtf")}, QDir::Files).isEmpty() && waited.elapsed() < 120000)
        QThread::msleep(5);
    ::kill(pid_t(pid), SIGKILL);
    ASSERT_TRUE(driver->waitForFinished(300000));
    const QString report = QString::fromUtf8(driver->readAllStandardOutput());

    EXPECT_FALSE(report.contains(QStringLiteral("не спря навреме"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("checks: 1 finding(s)"))) << "the kill alone: " << report.toStdString();
    const qlonglong incomplete = scalar(QStringLiteral("Select count(*) from Request where Runiq>%1 and "
                                                       "KV_REQUEST_GAPS(Runiq)>0").arg(lastRuniq), 0);
    const qlonglong issued = scalar(QStringLiteral("Select count(*) from Docs where Runiq>%1").arg(lastRuniq), 0);
    EXPECT_TRUE(report.contains(QStringLiteral("станция 3 завърши аварийно; остави непълни заявления: %1").arg(incomplete)))
        << report.toStdString();
    // The two others served all of theirs: 26 issued each (every 10th refused, the 25th withdrawn).
    EXPECT_GE(issued, 52) << report.toStdString();
    EXPECT_EQ(driver->exitCode(), 1);
}

// A private server of this test alone: restarted in the middle of the run as a crash would,
// each clerk connects again and goes on, the report counts it and the checks pass.
TEST(StationsServer, EachClerkReconnectsAfterAServerRestartAndGoesOn)
{
    QTemporaryDir state;
    const QString script = QStringLiteral(KOVENTA_FBSERVER_SCRIPT);
    ASSERT_EQ(QProcess::execute(script, {QStringLiteral("start"), state.path()}), 0);
    const auto read = [&](const char *name) {
        QFile f(QDir(state.path()).filePath(QString::fromLatin1(name)));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
    };
    const QString file = QDir(state.path()).filePath(QStringLiteral("data/restart.fdb"));
    ASSERT_TRUE(QFile::copy(demoTemplate(), file));
    QProcess driver;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KOVENTA_STATIONS_PASSWORD"), read("password"));
    driver.setProcessEnvironment(env);
    driver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QTemporaryDir output;
    driver.start(QStringLiteral(KOVENTA_STATIONS),
                 {QStringLiteral("--database"), read("address") + QLatin1Char(':') + file, QStringLiteral("--output"),
                  output.path(), QStringLiteral("--stations"), QStringLiteral("2"), QStringLiteral("--applications"),
                  QStringLiteral("40"), QStringLiteral("--seconds"), QStringLiteral("120")});
    ASSERT_TRUE(driver.waitForStarted());
    // Both clerks at work when the server goes (a clerk's 40 applications take seconds).
    QStringList atWork{QStringLiteral("station 1: applications 2"), QStringLiteral("station 2: applications 2")};
    while (!atWork.isEmpty()) {
        const QString line = lineStarting(&driver, QStringLiteral("station "));
        ASSERT_FALSE(line.isEmpty()) << "still waiting for " << atWork.join(QLatin1Char('|')).toStdString();
        atWork.removeAll(line);
    }
    ASSERT_EQ(QProcess::execute(script, {QStringLiteral("restart"), state.path()}), 0);
    ASSERT_TRUE(driver.waitForFinished(300000));
    const QString report = QString::fromUtf8(driver.readAllStandardOutput());
    QProcess::execute(script, {QStringLiteral("stop"), state.path()});

    EXPECT_EQ(driver.exitCode(), 0) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("checks: all passed"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("reconnections after a lost server: 2"))) << report.toStdString();
}

} // namespace
