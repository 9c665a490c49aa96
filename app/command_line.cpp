#include "command_line.h"

#include "administration/gbak.h"
#include "data/connection_settings.h"
#include "db/database.h"
#include "documents/doc_file_print.h"
#include "nomenclatures/ekatte_files.h"
#include "program/app_paths.h"
#include "program/secret_input.h"
#include "schema/schema_installer.h"
#include "setup/first_start.h"
#include "setup/new_database.h"
#include "setup/starter_lists.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>


namespace {

const char kUsage[] =
    "Usage: koventa [OPTION]...\n"
    "Starts Koventa on the database of the connection settings (asked for when there is none).\n"
    "\n"
    "  --database PATH          open the database PATH (a file, or host:path on a Firebird\n"
    "                           server) and keep it as the database of the next starts\n"
    "  --local-start [--demo]   create the local database when none is set yet (the run\n"
    "                           script's start); --demo fills a newly created one with the\n"
    "                           demonstration data set\n"
    "  --init-db PATH [--admin-password-file FILE] [--no-starter-lists]\n"
    "                           create a database with the schema, the national classifier\n"
    "                           of settlements and the starter lists (kinds of object, the\n"
    "                           documents each kind of application requires, kinds of\n"
    "                           sanction), then end;\n"
    "                           the administrator's password comes from FILE,\n"
    "                           KOVENTA_ADMIN_PASSWORD or a prompt\n"
    "  --upgrade-db PATH        bring a database to the current schema in place, then end\n"
    "  --backup-db PATH FILE    back the database up into FILE with the server's backup tool\n"
    "                           (gbak), then end; on a server FILE is the server's path\n"
    "  --print-document PATH ID FILE\n"
    "                           print the issued document ID of the database PATH with the\n"
    "                           template its card would choose into FILE, then end: FILE.pdf\n"
    "                           is made with LibreOffice, FILE.rtf is the document as it is\n"
    "  --help                   print this text and end\n"
    "\n"
    "The maintenance commands connect as KOVENTA_DB_USER with the password in\n"
    "KOVENTA_DB_PASSWORD, else as ISC_USER with ISC_PASSWORD, else as SYSDBA.\n";

const QStringList kValueOptions{QStringLiteral("--database"), QStringLiteral("--init-db"),
                                QStringLiteral("--admin-password"), QStringLiteral("--admin-password-file"),
                                QStringLiteral("--upgrade-db"), QStringLiteral("--backup-db"),
                                QStringLiteral("--print-document")};

// How many values an option takes.
int valueCount(const QString &option)
{
    if (option == QLatin1String("--backup-db"))
        return 2;
    if (option == QLatin1String("--print-document"))
        return 3;
    return kValueOptions.contains(option) ? 1 : 0;
}
const QStringList kFlagOptions{QStringLiteral("--local-start"), QStringLiteral("--demo"), QStringLiteral("--help"),
                                QStringLiteral("--no-starter-lists")};

// The first option the program does not know, or one that misses its value; empty when all are known.
QString badOption(const QStringList &args)
{
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (const int values = valueCount(a); values > 0) {
            for (int v = 1; v <= values; ++v) {
                if (i + v >= args.size() || args.at(i + v).startsWith(QLatin1String("--")))
                    return a;
            }
            i += values;
        } else if (a.startsWith(QLatin1String("--")) && !kFlagOptions.contains(a)) {
            return a;
        }
    }
    return {};
}

// A database just made gets the national classifier, so that its first object can be saved at once.
void loadClassifier(fb::Database &db)
{
    const EkatteImportReport report = LoadShippedEkatte(db);
    QTextStream(stdout) << "Loaded the national classifier: " << report.regions.added + report.regions.unchanged
                        << " regions, " << report.municipalities.added << " municipalities, "
                        << report.settlements.added << " settlements.\n";
}

QString optionValue(const QStringList &args, const QString &name)
{
    const qsizetype i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args.at(i + 1) : QString();
}

// The database user of the maintenance commands, never given on the command line:
// KOVENTA_DB_USER / KOVENTA_DB_PASSWORD, else Firebird's own ISC_USER / ISC_PASSWORD
// (the server's SYSDBA password file holds these).
fb::ConnectionParams maintenanceParams(const QString &path)
{
    fb::ConnectionParams params;
    params.database = path;
    const auto fromEnvironment = [](const char *ours, const char *firebirds) {
        const QString value = qEnvironmentVariable(ours);
        return value.isEmpty() ? qEnvironmentVariable(firebirds) : value;
    };
    if (const QString user = fromEnvironment("KOVENTA_DB_USER", "ISC_USER"); !user.isEmpty())
        params.user = user;
    params.password = fromEnvironment("KOVENTA_DB_PASSWORD", "ISC_PASSWORD");
    return params;
}

int initDatabase(const QStringList &args, const QString &path)
{
    QTextStream err(stderr);
    const fb::ConnectionParams params = maintenanceParams(path);
    if (schema::isLocalPath(path) && QFileInfo::exists(path)) {
        err << "The database " << path << " exists already; nothing was changed.\n";
        return 1;
    }
    if (args.contains(QStringLiteral("--admin-password"))) {
        err << "--admin-password would show the password to every user of the machine; give it with "
               "--admin-password-file FILE, in KOVENTA_ADMIN_PASSWORD, or type it when asked.\n";
        return 2;
    }
    schema::AdminAccount admin;
    admin.password = secretinput::adminPassword(optionValue(args, QStringLiteral("--admin-password-file")));
    if (admin.password.isEmpty())
        admin.password = secretinput::prompt("Password of the administrator (login ADMIN): ");
    if (admin.password.isEmpty()) {
        err << "The administrator's password must not be empty.\n";
        return 1;
    }
    const bool starterLists = !args.contains(QStringLiteral("--no-starter-lists"));
    schema::installDatabase(params, admin, {}, [&](fb::Database &db) {
        loadClassifier(db);
        if (starterLists) {
            const starter::LoadReport report = starter::load(db, starter::readShipped());
            QTextStream(stdout) << "Loaded the starter lists: " << report.objectKinds << " kinds of object, "
                                << report.requiredDocuments << " required documents, " << report.sanctionKinds
                                << " kinds of sanction.\n";
        }
    });
    QTextStream(stdout) << "Created " << path << " (schema version " << schema::latestVersion() << ").\n";
    return 0;
}

int upgradeDatabase(const QString &path)
{
    fb::Database db;
    db.open(maintenanceParams(path));
    QStringList keysLeftOut;
    const int before = schema::upgrade(db, &keysLeftOut);
    if (before == schema::latestVersion())
        QTextStream(stdout) << path << " has the latest schema version " << before << "; nothing was changed.\n";
    else
        QTextStream(stdout) << "Upgraded " << path << " from schema version " << before << " to "
                            << schema::latestVersion() << ".\n";
    if (!keysLeftOut.isEmpty()) {
        QTextStream err(stderr);
        err << "These keys were not added, because rows in the database break them (nothing was deleted). "
               "Correct the rows and run --upgrade-db again:\n";
        for (const QString &key : std::as_const(keysLeftOut))
            err << "- " << key << '\n';
    }
    return 0;
}

// A backup by the server's own tool, as the backup window makes it, for a nightly
// job: success only when the tool says so, its words on failure.
int backupDatabase(const QString &path, const QString &file)
{
    const QString program = gbak::findProgram();
    if (program.isEmpty()) {
        QTextStream(stderr) << "The backup tool gbak was not found (Debian package firebird3.0-utils).\n";
        return 1;
    }
    ConnectionSettings settings;
    settings.DBPath = path;
    const fb::ConnectionParams params = maintenanceParams(path);
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.setStandardInputFile(QProcess::nullDevice());
    // Only this user can read a process's environment; a command line anyone can.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ISC_USER"), params.user);
    env.insert(QStringLiteral("ISC_PASSWORD"), params.password);
    tool.setProcessEnvironment(env);
    tool.start(program, gbak::backupArguments(settings, file));
    gbak::Result result;
    result.started = tool.waitForStarted();
    result.startError = tool.errorString();
    if (result.started) {
        tool.waitForFinished(-1);
        result.crashed = tool.exitStatus() == QProcess::CrashExit;
        result.exitCode = tool.exitCode();
        result.output = QString::fromLocal8Bit(tool.readAll());
    }
    if (!result.ok()) {
        QTextStream(stderr) << "The backup of " << path << " into " << file << " failed: " << result.reason() << '\n';
        return 1;
    }
    QTextStream(stdout) << "Backed up " << path << " into " << file << ".\n";
    return 0;
}

// An issued document printed for a script: exit 0 when FILE holds it, else 1 with the
// reason in Bulgarian on stderr.
int printDocument(const QString &path, const QString &id, const QString &file)
{
    QTextStream err(stderr);
    bool number = false;
    const int docId = id.toInt(&number);
    if (!number || docId <= 0) {
        err << "koventa: " << id << " не е номер (Id) на издаден документ.\n";
        return 2;
    }
    // LibreOffice runs in a QProcess, which needs the event loop of an application.
    int argc = 1;
    char name[] = "koventa";
    char *argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Koventa"));
    QCoreApplication::setApplicationName(QStringLiteral("koventa"));
    fb::Database db;
    db.open(maintenanceParams(path));
    const QString error = PrintIssuedDocToFile(db, docId, file);
    if (!error.isEmpty()) {
        err << "koventa: " << error << '\n';
        return 1;
    }
    QTextStream(stdout) << "Документ " << docId << " е отпечатан в " << file << ".\n";
    return 0;
}

// Fills a newly made database with the demonstration data set of the generator
// built beside the program; the program starts on an empty database without it.
void fillWithDemoData(const QString &path)
{
    // Beside the program in a build tree; an installation keeps it out of bin/.
    QString generator;
    for (const QString &dir : {apppaths::programDir(), apppaths::programDir() + QStringLiteral("../lib/koventa")}) {
        generator = QDir(dir).filePath(QStringLiteral("koventa-datagen"));
        if (QFileInfo(generator).isExecutable())
            break;
    }
    if (!QFileInfo(generator).isExecutable()) {
        QTextStream(stderr) << "No " << generator << ": the database stays empty.\n";
        return;
    }
    QTextStream(stdout) << "Filling it with the demonstration data set...\n";
    QProcess datagen;
    datagen.setProcessChannelMode(QProcess::ForwardedChannels);
    datagen.start(generator, {QStringLiteral("--database"), path, QStringLiteral("--size"), QStringLiteral("demo")});
    if (!datagen.waitForFinished(-1) || datagen.exitCode() != 0)
        QTextStream(stderr) << "The demonstration data set could not be made; the database stays as it is.\n";
}

} // namespace

int runMaintenanceCommand(const QStringList &arguments)
{
    if (arguments.contains(QStringLiteral("--help"))) {
        QTextStream(stdout) << kUsage;
        return 0;
    }
    if (const QString bad = badOption(arguments); !bad.isEmpty()) {
        QTextStream(stderr) << "koventa: " << bad
                            << (kValueOptions.contains(bad) ? " needs a value" : " is not an option of Koventa") << "\n\n"
                            << kUsage;
        return 2;
    }
    try {
        if (arguments.contains(QStringLiteral("--init-db")))
            return initDatabase(arguments, optionValue(arguments, QStringLiteral("--init-db")));
        if (arguments.contains(QStringLiteral("--upgrade-db")))
            return upgradeDatabase(optionValue(arguments, QStringLiteral("--upgrade-db")));
        if (const qsizetype i = arguments.indexOf(QStringLiteral("--backup-db")); i > 0)
            return backupDatabase(arguments.at(i + 1), arguments.at(i + 2));
        if (const qsizetype i = arguments.indexOf(QStringLiteral("--print-document")); i > 0)
            return printDocument(arguments.at(i + 1), arguments.at(i + 2), arguments.at(i + 3));
    } catch (const std::exception &e) {
        QTextStream(stderr) << QString::fromStdString(e.what()) << '\n';
        return 1;
    }
    return -1;
}

QString localDatabasePath()
{
    return DefaultLocalDatabasePath();
}

bool prepareLocalDatabase(bool demo)
{
    ConnectionSettingsStore store;
    ConnectionSettings settings = store.read();
    const QString path = localDatabasePath();
    // The local database taken away (to start afresh) is made again; any other set database is used as it is.
    if (!settings.DBPath.isEmpty() && !(settings.DBPath == path && !QFileInfo::exists(path))) {
        if (demo)
            QTextStream(stdout) << "--demo fills only a newly created database; Koventa opens " << settings.DBPath
                                << " as it is.\n";
        return true;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!QFileInfo::exists(path)) {
        const QString password = setup::generatedPassword();
        schema::AdminAccount admin;
        admin.password = password;
        try {
            fb::ConnectionParams params;
            params.database = path;
            // The demonstration data set brings kinds of its own.
            schema::installDatabase(params, admin, {}, [demo](fb::Database &db) {
                loadClassifier(db);
                if (!demo)
                    starter::load(db, starter::readShipped());
            });
        } catch (const std::exception &e) {
            QTextStream(stderr) << "Could not create " << path << ": " << QString::fromStdString(e.what()) << '\n';
            return false;
        }
        QTextStream(stdout) << "Created the database " << path << ".\n";
        if (demo)
            fillWithDemoData(path);
        QTextStream(stdout) << "Log in as " << admin.login << " with the password " << password
                            << " (shown only this once).\n";
    } else if (demo) {
        QTextStream(stdout) << "--demo fills only a new database; " << path << " is kept as it is.\n";
    }
    settings.DBPath = path;
    settings.KindServer = 0;
    settings.KindProtocol = -1;
    store.write(settings);
    return true;
}

bool useDatabase(const QString &path)
{
    const bool onServer = path.contains(QLatin1Char(':'));
    if (!onServer && !QFileInfo(path).isFile()) {
        QTextStream(stderr) << "koventa: there is no database " << path << ".\n";
        return false;
    }
    ConnectionSettingsStore store;
    ConnectionSettings settings = store.read();
    settings.DBPath = onServer ? path : QFileInfo(path).absoluteFilePath();
    settings.SrvName.clear();
    settings.KindServer = 0;
    settings.KindProtocol = -1;
    store.write(settings);
    return true;
}
