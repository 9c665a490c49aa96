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

#include "db/database.h"
#include "schema/schema_installer.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <stdexcept>

namespace {

// Independent random streams, one per part of the data set.
enum Stream : quint64 { PlacesStream = 1, OperatorsStream, ObjectsStream, PlanStream, IncomingStream, DocumentsStream, SumsStream };

const char *const kRegisterTables[] = {"MOBJ", "OMANAGERS", "REQUEST", "DOCS"};

void requireEmptyRegisters(fb::Transaction &tr)
{
    for (const char *table : kRegisterTables) {
        fb::Query q(tr, QStringLiteral("Select count(*) n from %1").arg(QString::fromLatin1(table)));
        q.execFirst();
        if (q.toInt(QStringLiteral("n")) > 0)
            throw std::runtime_error(std::string("the database already holds register data (table ") + table
                                     + "); the generator fills only empty registers");
    }
    tr.commit();
}

// Forced writes stay off only while the load runs, however it ends.
class FastWrites
{
public:
    FastWrites(const QString &path, bool wanted) : m_path(path), m_on(wanted)
    {
        if (m_on)
            writemode::setForcedWrites(m_path, false);
    }
    ~FastWrites()
    {
        if (!m_on)
            return;
        try {
            writemode::setForcedWrites(m_path, true);
        } catch (const std::exception &) {
            // The load's own error, if any, is the one to report.
        }
    }
    FastWrites(const FastWrites &) = delete;
    FastWrites &operator=(const FastWrites &) = delete;

private:
    QString m_path;
    bool m_on;
};

} // namespace

DataGenerator::DataGenerator(GeneratorOptions options) : m_options(std::move(options))
{
    if (!m_options.until.isValid())
        m_options.until = QDate::currentDate();
}

void DataGenerator::say(const QString &line) const
{
    if (log)
        log(line);
}

GenerationReport DataGenerator::run()
{
    QElapsedTimer clock;
    clock.start();
    GenerationReport report;
    fb::ConnectionParams params;
    params.database = m_options.database;

    if (!QFileInfo::exists(m_options.database)) {
        schema::AdminAccount admin;
        admin.password = m_options.adminPassword;
        if (admin.password.isEmpty())
            throw std::runtime_error("a new database needs the administrator's password");
        fb::Database created;
        schema::createDatabase(created, params, admin);
        created.close();
        report.created = true;
        say(QStringLiteral("created %1 in %2 s").arg(m_options.database).arg(double(clock.elapsed()) / 1000.0, 0, 'f', 1));
    }
    {
        const FastWrites fastWrites(m_options.database, m_options.fastWrites);
        fb::Database db;
        db.open(params);
        fb::Transaction tr(db);
        requireEmptyRegisters(tr);

        RandomSource root(m_options.seed);
        RandomSource placesRng = root.fork(PlacesStream);
        PlaceLoader placeLoader(tr, m_options.ekatteDir);
        const PlaceBook places = placeLoader.load(placesRng);
        report.placesNote = placeLoader.note();
        say(QStringLiteral("%1 (at %2 s)").arg(report.placesNote).arg(double(clock.elapsed()) / 1000.0, 0, 'f', 1));
        const RegisterKinds kinds = KindsLoader(tr).load();
        if (kinds.objectKinds.isEmpty())
            throw std::runtime_error("no kinds of objects (OBJVID)");

        const QDate from = WorkPlanner::firstDay(m_options.until);
        const PartyFactory parties(places, kinds.legalForms, m_options.until);
        BatchCommit batch(tr, m_options.rowsPerCommit);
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
        int lastOutgoing = 0;
        stage(QStringLiteral("applications, attachments, fees and letters"), [&] {
            RandomSource rng = root.fork(IncomingStream);
            IncomingWriter writer(batch, plan, objects, operators, kinds.attachments);
            writer.write(rng);
            lastOutgoing = writer.lastOutgoingNumber();
        });
        stage(QStringLiteral("issued documents, sanctions and protocols"), [&] {
            RandomSource rng = root.fork(DocumentsStream);
            DocumentsWriter(batch, plan, objects, operators).write(rng);
        });
        stage(QStringLiteral("annual sums and payments"), [&] {
            RandomSource rng = root.fork(SumsStream);
            SumsWriter(batch, plan, objects).write(rng);
        });
        CounterAdjuster(tr).adjust(plan, lastOutgoing);

        static const char *const kCounted[] = {"OMANAGERS", "MANAGER", "MOBJ", "OOWNERS", "OBJOWNERS", "OREG",
                                               "REQUEST", "ATTACHEDDOCS", "ATTACHEDTAXES", "SENTMAILS", "DOCS",
                                               "DOCOBJ", "SANCTION", "DOCS2", "DEFYTAX", "DUTIES", "PAIMENTS"};
        for (const char *table : kCounted) {
            fb::Query q(tr, QStringLiteral("Select count(*) n from %1").arg(QString::fromLatin1(table)));
            q.execFirst();
            report.tables.append({QString::fromLatin1(table), q.value(QStringLiteral("n")).toLongLong()});
        }
        tr.commit();
        report.totalRows = batch.rowsWritten();
    }
    report.seconds = double(clock.elapsed()) / 1000.0;
    return report;
}
