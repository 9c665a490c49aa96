/*
 * Fills a database by way of a side file, so that the target changes only in the last step. run()
 * calls load(), which has prepareLoadingFile() make a new database or copy the empty one, then
 * runs the writers one after another over one BatchCommit. Each writer hands on what the next
 * needs: operators and objects feed the plan, and the plan feeds documents, applications and sums.
 * The counters, row counts, audit trail and index statistics follow, and putInPlace() gives the
 * finished file the target's name. Any exception on the way removes the side file and reaches the
 * caller.
 */
#include "data_generator.h"

#include "counter_adjuster.h"
#include "documents_writer.h"
#include "incoming_writer.h"
#include "objects_writer.h"
#include "operators_writer.h"
#include "party_factory.h"
#include "place_loader.h"
#include "random_source.h"
#include "register_kinds.h"
#include "sums_writer.h"
#include "table_writer.h"
#include "work_plan.h"
#include "write_mode.h"

#include "db/query.h"
#include "db/forced_writes.h"
#include "schema/audit_trail.h"
#include "schema/schema_installer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <unistd.h>

#include <stdexcept>

namespace {

// Independent random streams, one per part of the data set.
enum Stream : quint64 { PlacesStream = 1, OperatorsStream, ObjectsStream, PlanStream, IncomingStream, DocumentsStream, SumsStream };

// Index names are stored padded, hence the trim, and the flag test leaves out the system's own
// indexes. SET STATISTICS cannot stand directly in a block, so each statement is built as text and
// executed. The names go in unquoted, so they must be plain identifiers.
const char kRefreshIndexStatistics[] =
    "execute block as declare index_name varchar(63); begin "
    "for select trim(rdb$index_name) from rdb$indices where coalesce(rdb$system_flag, 0) = 0 into :index_name do "
    "execute statement 'SET STATISTICS INDEX ' || index_name; end";
// One row in any of these four refuses the load. Other tables the load writes, such as OOWNERS,
// are not looked at.
const char *const kRegisterTables[] = {"MOBJ", "OMANAGERS", "REQUEST", "DOCS"};

// Asked twice: on the target before it is copied, and on the side file before the first row goes
// in. It throws at the first table that holds a row.
void requireEmptyRegisters(fb::Database &db)
{
    fb::ReadScope tr(db);
    for (const char *table : kRegisterTables) {
        // A table name cannot be a bound parameter, so it is put into the text. That suits only
        // constants like the ones above, not input.
        fb::Query q(tr, QStringLiteral("Select count(*) n from %1").arg(QString::fromLatin1(table)));
        q.execFirst();
        if (q.toInt(QStringLiteral("n")) > 0)
            throw std::runtime_error(std::string("the database already holds register data (table ") + table
                                     + "); the generator fills only empty registers");
    }
}

// Forced writes stay off only while the load runs, however it ends.
class FastWrites
{
public:
    // With wanted false both this and the destructor do nothing, and the file keeps the setting it
    // has.
    FastWrites(const QString &path, bool wanted) : m_path(path), m_on(wanted)
    {
        if (m_on)
            writemode::setForcedWrites(m_path, false);
    }
    ~FastWrites()
    {
        if (!m_on)
            return;
        // An exception leaving a destructor would end the program, above all while another one is
        // unwinding. A failure swallowed here still comes to light, because putInPlace() sets
        // forced writes again and checks them.
        try {
            writemode::setForcedWrites(m_path, true);
        } catch (const std::exception &) {
            // The load's own error, if any, is the one to report.
        }
    }
    // A copy would switch forced writes back on at its own end, while the load still runs.
    FastWrites(const FastWrites &) = delete;
    FastWrites &operator=(const FastWrites &) = delete;

private:
    QString m_path;
    bool m_on;
};

} // namespace

DataGenerator::DataGenerator(GeneratorOptions options) : m_options(std::move(options))
{
    // Settled once here, so that every part of the load works with the same last day even when it
    // runs past midnight.
    if (!m_options.until.isValid())
        m_options.until = QDate::currentDate();
}

void DataGenerator::say(const QString &line) const
{
    // The callback is optional, and calling an empty std::function would throw.
    if (log)
        log(line);
}

// The suffix keeps the side file in the target's own folder, and so on one file system, which
// link() and rename() both need: /data/a.fdb is loaded as /data/a.fdb.loading.
QString DataGenerator::loadingPathFor(const QString &target)
{
    return target + QStringLiteral(".loading");
}

GenerationReport DataGenerator::run()
{
    // The load goes into a file of its own that becomes the database only when it is
    // complete, with forced writes on and the counters above the stored keys: a load
    // killed at any moment leaves the database as it was (or not there at all).
    const QString target = m_options.database;
    const QString loading = loadingPathFor(target);
    QFile::remove(loading); // left by a run that was killed
    GenerationReport report;
    try {
        report = load(target, loading);
    } catch (...) {
        // Runs for every kind of exception, a requested stop included; the bare throw passes the
        // same exception on to the caller.
        QFile::remove(loading);
        throw;
    }
    return report;
}

// Leaves a database with empty registers at the loading path. report.created records which way it
// was made, and putInPlace() later chooses between link and rename by it.
void DataGenerator::prepareLoadingFile(const QString &target, const QString &loading, GenerationReport &report)
{
    fb::ConnectionParams params;
    if (!QFileInfo::exists(target)) {
        schema::AdminAccount admin;
        admin.password = m_options.adminPassword;
        // Checked before anything is installed, so that a missing password leaves no half-made
        // file.
        if (admin.password.isEmpty())
            throw std::runtime_error("a new database needs the administrator's password");
        params.database = loading;
        schema::installDatabase(params, admin);
        report.created = true;
        return;
    }
    params.database = target;
    fb::Database db;
    db.open(params);
    // The copy below is a plain file copy, and another program writing meanwhile could leave it
    // with pages of different moments.
    requireAlone(db);
    requireEmptyRegisters(db);
    // This connection must be gone too before the file is copied.
    db.close();
    // QFile::copy() does not overwrite, so it relies on run() having removed an older side file.
    if (!QFile::copy(target, loading))
        throw std::runtime_error("cannot copy the database for the load");
}

void DataGenerator::requireAlone(fb::Database &db)
{
    if (fb::otherAttachments(db) > 0)
        throw std::runtime_error("the database is open in another program; close it everywhere and run the generator again");
}

// Call it only when no connection to the side file is left. Until the link or the rename succeeds,
// a failure here leaves the target untouched.
void DataGenerator::putInPlace(const QString &target, const QString &loading, bool created)
{
    fb::ConnectionParams params;
    params.database = loading;
    fb::setForcedWrites(params, true);
    {
        // The inner scope closes this connection before the file gets its final name.
        fb::Database check;
        check.open(params);
        if (!fb::forcedWritesOn(check))
            throw std::runtime_error("forced writes could not be switched on again");
    }
    // link() fails when the target name exists, where rename() would silently replace it. For a
    // moment both names lead to the same file, then the loading name goes.
    if (created) {
        // A new database never replaces one that appeared meanwhile.
        if (::link(QFile::encodeName(loading).constData(), QFile::encodeName(target).constData()) != 0)
            throw std::runtime_error("the database appeared while the load ran; it is left as it is");
        QFile::remove(loading);
        return;
    }
    params.database = target;
    fb::Database db;
    db.open(params);
    // Asked again because the load may take long: a program that opened the old file since then
    // would go on working in a file that no longer has a name, and its changes would be lost.
    requireAlone(db);
    db.close();
    // The rename replaces the old file in one step, so the target name leads to either the old
    // database or the complete new one.
    if (::rename(QFile::encodeName(loading).constData(), QFile::encodeName(target).constData()) != 0)
        throw std::runtime_error("cannot put the loaded database in place");
}

GenerationReport DataGenerator::load(const QString &target, const QString &loading)
{
    QElapsedTimer clock;
    clock.start();
    GenerationReport report;
    prepareLoadingFile(target, loading, report);
    if (report.created)
        say(QStringLiteral("created %1 in %2 s").arg(target).arg(double(clock.elapsed()) / 1000.0, 0, 'f', 1));
    fb::ConnectionParams params;
    params.database = loading;
    {
        // Declared before the connection so that it is destroyed after it: forced writes come back
        // on once the database is closed, also when a stage throws.
        const FastWrites fastWrites(loading, m_options.fastWrites);
        fb::Database db;
        db.open(params);
        requireEmptyRegisters(db);
        // A register made at once is no clerk's change: the record of changes starts
        // after it, as it starts after an upgrade of the original system's database.
        schema::setAuditActive(db, false);

        RandomSource root(m_options.seed);
        RandomSource placesRng = root.fork(PlacesStream);
        PlaceLoader placeLoader(db, m_options.ekatteDir);
        const PlaceBook places = placeLoader.load(placesRng);
        report.placesNote = placeLoader.note();
        say(QStringLiteral("%1 (at %2 s)").arg(report.placesNote).arg(double(clock.elapsed()) / 1000.0, 0, 'f', 1));
        const RegisterKinds kinds = KindsLoader(db).load();
        if (kinds.objectKinds.isEmpty())
            throw std::runtime_error("no kinds of objects (OBJVID)");

        const QDate from = WorkPlanner::firstDay(m_options.until);
        const PartyFactory parties(places, kinds.legalForms, m_options.until);
        BatchCommit batch(db, m_options.rowsPerCommit);
        batch.stopRequested = m_options.stopRequested;
        // Runs one part and commits its last rows before reporting them. The count is a difference
        // of the running total: 12000 before and 15000 after give 3000 rows.
        auto stage = [&](const QString &what, auto &&fn) {
            QElapsedTimer t;
            t.start();
            const qint64 before = batch.rowsWritten();
            fn();
            batch.commit();
            say(QStringLiteral("%1: %2 rows in %3 s")
                    .arg(what)
                    .arg(batch.rowsWritten() - before)
                    .arg(double(t.elapsed()) / 1000.0, 0, 'f', 1));
        };

        // Declared outside the stages because the later writers keep references to these lists.
        QList<OperatorFacts> operators;
        stage(QStringLiteral("operators and managers"), [&] {
            RandomSource rng = root.fork(OperatorsStream);
            operators = OperatorsWriter(batch, parties).write(rng, m_options.size.operators);
        });
        QList<ObjectFacts> objects;
        stage(QStringLiteral("objects, owners and representatives"), [&] {
            RandomSource rng = root.fork(ObjectsStream);
            objects = ObjectsWriter(batch, parties, kinds.objectKinds, from, m_options.until)
                          .write(rng, m_options.size.objects, m_options.size.operators);
        });
        RandomSource planRng = root.fork(PlanStream);
        const WorkPlan plan = WorkPlanner(m_options.until).make(planRng, m_options.size, objects);
        // Documents before the applications that name them: the database checks each
        // reference as the row goes in. Each stage draws from its own stream, so the
        // order changes no value written.
        stage(QStringLiteral("issued documents, sanctions and protocols"), [&] {
            RandomSource rng = root.fork(DocumentsStream);
            DocumentsWriter(batch, plan, objects, operators, kinds.sanctionKinds).write(rng);
        });
        int lastOutgoing = 0;
        stage(QStringLiteral("applications, attachments, fees and letters"), [&] {
            RandomSource rng = root.fork(IncomingStream);
            IncomingWriter writer(batch, plan, objects, operators, kinds.attachments);
            writer.write(rng);
            lastOutgoing = writer.lastOutgoingNumber();
        });
        stage(QStringLiteral("annual sums and payments"), [&] {
            RandomSource rng = root.fork(SumsStream);
            SumsWriter(batch, plan, objects).write(rng);
        });
        // The remaining rows must be in before the counters are moved past them.
        batch.finish();
        CounterAdjuster(db).adjust(plan, lastOutgoing);

        // Counted in the database rather than taken from the batch, so the report shows what the
        // tables hold.
        static const char *const kCounted[] = {"OMANAGERS", "MANAGER", "MOBJ", "OOWNERS", "OBJOWNERS", "OREG",
                                               "REQUEST", "ATTACHEDDOCS", "ATTACHEDTAXES", "SENTMAILS", "DOCS",
                                               "DOCOBJ", "SANCTION", "DOCS2", "DEFYTAX", "DUTIES", "PAIMENTS"};
        fb::ReadScope counting(db);
        for (const char *table : kCounted) {
            fb::Query q(counting, QStringLiteral("Select count(*) n from %1").arg(QString::fromLatin1(table)));
            q.execFirst();
            report.tables.append({QString::fromLatin1(table), q.value(QStringLiteral("n")).toLongLong()});
        }
        // Ended by hand so that no read of these tables is still open during the changes below.
        counting.end();
        report.totalRows = batch.rowsWritten();
        schema::setAuditActive(db, true);
        // The indexes were made on empty tables; without fresh statistics the optimizer
        // would scan the large tables instead of joining through their indexes.
        db.executeImmediate(QString::fromUtf8(kRefreshIndexStatistics));
    }
    // Outside the block on purpose: by now the connection is closed and the forced writes guard
    // has run.
    putInPlace(target, loading, report.created);
    report.seconds = double(clock.elapsed()) / 1000.0;
    return report;
}
