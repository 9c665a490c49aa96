/*
 * Checks the program's arguments, runs the maintenance jobs that end without the normal start, and
 * prepares the connection settings for a start that goes on. runMaintenanceCommand first passes
 * the whole list through badOption, which lets the jobs index their values directly, and then runs
 * the first job it finds. The jobs take their database account from the environment through
 * maintenanceParams and return an exit code: 0 for success, 1 for a failure, 2 for a wrong use.
 * prepareLocalDatabase and useDatabase do not run a job's account at all; they choose a database
 * and store it in the connection settings.
 */
#include "command_line.h"

#include "administration/backup_command.h"
#include "administration/gbak.h"
#include "auth/server_login.h"
#include "auth/user_store.h"
#include "data/connection_settings.h"
#include "db/database.h"
#include "db/query.h"
#include "documents/doc_file_print.h"
#include "nomenclatures/ekatte_files.h"
#include "program/app_paths.h"
#include "program/secret_input.h"
#include "schema/access_rights.h"
#include "schema/schema_installer.h"
#include "setup/first_start.h"
#include "setup/new_database.h"
#include "setup/starter_lists.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QTextStream>


namespace {

// Printed by --help and after a wrong option. A new option needs its text here and its name in
// kValueOptions or kFlagOptions, else badOption refuses it. The numbers 7 and 5 are plain text:
// the values in force are the defaults of backupfiles::Rotation, so the two must be changed
// together.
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
    "  --backup-db PATH FILE    back the database up into FILE of this computer with the\n"
    "                           server's backup tool (gbak), written under a temporary name\n"
    "                           and renamed when whole, then end\n"
    "  --backup-db PATH --backup-dir DIR [--keep-daily N] [--keep-weekly N]\n"
    "                           the same into DIR, one file a day (BASE-yyyy-mm-dd.gbk); the\n"
    "                           newest N days (7) and the newest of N weeks before them (5) kept\n"
    "  --check-backup PATH FILE|DIR\n"
    "                           restore the backup (or the newest in DIR) into a temporary\n"
    "                           database beside PATH, count its tables' rows, remove it, then end\n"
    "  --server-logins PATH --passwords-file FILE [--login-prefix PREFIX]\n"
    "                           give every program user of the server database PATH a\n"
    "                           server login of his own (PREFIX and his login name) with\n"
    "                           the role of his level, renew the rights of the levels, then\n"
    "                           end; a new login takes its password from the \"LOGIN PASSWORD\"\n"
    "                           lines of FILE or gets a generated one, added to FILE\n"
    "  --print-document PATH ID FILE\n"
    "                           print the issued document ID of the database PATH with the\n"
    "                           template its card would choose into FILE, then end: FILE.pdf\n"
    "                           is made with LibreOffice, FILE.rtf is the document as it is\n"
    "  --help                   print this text and end\n"
    "\n"
    "The maintenance commands connect as KOVENTA_DB_USER with the password in\n"
    "KOVENTA_DB_PASSWORD, else as ISC_USER with ISC_PASSWORD, else as SYSDBA.\n";

// Options followed by at least one value; valueCount holds the exceptions that take more.
// --admin-password is listed although the usage text leaves it out, so that it passes badOption
// and initDatabase can refuse it with an explanation.
const QStringList kValueOptions{QStringLiteral("--database"), QStringLiteral("--init-db"),
                                QStringLiteral("--admin-password"), QStringLiteral("--admin-password-file"),
                                QStringLiteral("--upgrade-db"), QStringLiteral("--backup-db"),
                                QStringLiteral("--server-logins"), QStringLiteral("--login-prefix"),
                                QStringLiteral("--passwords-file"), QStringLiteral("--backup-dir"),
                                QStringLiteral("--keep-daily"), QStringLiteral("--keep-weekly"),
                                QStringLiteral("--check-backup"),
                                QStringLiteral("--print-document")};

// How many values an option takes (--backup-db its database and a file, or only the
// database before --backup-dir).
int valueCount(const QStringList &args, qsizetype i)
{
    // Looks two places ahead to tell the two forms apart. In "--backup-db a.fdb --backup-dir d"
    // that place holds --backup-dir, so the count is 1 and badOption meets --backup-dir as an
    // option of its own; in "--backup-db a.fdb b.gbk" the count is 2. value() gives an empty
    // string past the end of the list, so a short command line is no error here.
    const QString &option = args.at(i);
    if (option == QLatin1String("--backup-db") || option == QLatin1String("--check-backup"))
        return args.value(i + 2) == QLatin1String("--backup-dir") ? 1 : 2;
    if (option == QLatin1String("--print-document"))
        return 3;
    return kValueOptions.contains(option) ? 1 : 0;
}
const QStringList kFlagOptions{QStringLiteral("--local-start"), QStringLiteral("--demo"), QStringLiteral("--help"),
                                QStringLiteral("--no-starter-lists")};

// The first option the program does not know, or one that misses its value; empty when all are known.
QString badOption(const QStringList &args)
{
    // Starts at 1 because the first argument is the program's own name.
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (const int values = valueCount(args, i); values > 0) {
            for (int v = 1; v <= values; ++v) {
                // A word beginning with two dashes is never taken as a value, so "--database
                // --demo" reports --database as the one that misses its value. This also means
                // that a later search for an option's name does not hit a value by chance.
                if (i + v >= args.size() || args.at(i + v).startsWith(QLatin1String("--")))
                    return a;
            }
            // Steps over the values just checked; the loop's own increment steps over the option.
            // Words that do not begin with two dashes and belong to no option are let through,
            // which leaves single-dash arguments such as "-style" alone.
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
    // The regions printed include those that were there already: 3 added and 25 unchanged are
    // shown as 28. Municipalities and settlements are counted only when added.
    const EkatteImportReport report = LoadShippedEkatte(db);
    QTextStream(stdout) << "Loaded the national classifier: " << report.regions.added + report.regions.unchanged
                        << " regions, " << report.municipalities.added << " municipalities, "
                        << report.settlements.added << " settlements.\n";
}

QString optionValue(const QStringList &args, const QString &name)
{
    // The first occurrence counts. An option that is absent or stands last gives an empty string,
    // so callers treat "not given" and "empty" alike.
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
    // The user and the password fall back separately, and a variable that is set but empty counts
    // as not set. With only KOVENTA_DB_USER, ISC_USER and ISC_PASSWORD set, the user is the first
    // and the password the last of them.
    const auto fromEnvironment = [](const char *ours, const char *firebirds) {
        const QString value = qEnvironmentVariable(ours);
        return value.isEmpty() ? qEnvironmentVariable(firebirds) : value;
    };
    // Without a name in either variable the default user of ConnectionParams stays; assigning an
    // empty string would erase it.
    if (const QString user = fromEnvironment("KOVENTA_DB_USER", "ISC_USER"); !user.isEmpty())
        params.user = user;
    params.password = fromEnvironment("KOVENTA_DB_PASSWORD", "ISC_PASSWORD");
    return params;
}

// Checks everything that can be refused before anything is created: first an existing file, then
// the password. Returns 1 or 2 for a refusal; an error while installing leaves as an exception,
// which runMaintenanceCommand turns into 1.
int initDatabase(const QStringList &args, const QString &path)
{
    QTextStream err(stderr);
    const fb::ConnectionParams params = maintenanceParams(path);
    // Only a local path can be looked up in this computer's file system; for a path on a server
    // the check is left out.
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
    // The prompt comes last, so a job that supplies the password in another way never waits for
    // input. An empty answer ends the command before the database is made.
    if (admin.password.isEmpty())
        admin.password = secretinput::prompt("Password of the administrator (login ADMIN): ");
    if (admin.password.isEmpty()) {
        err << "The administrator's password must not be empty.\n";
        return 1;
    }
    const bool starterLists = !args.contains(QStringLiteral("--no-starter-lists"));
    // The callback receives the new database from installDatabase. The classifier is loaded
    // whatever the options say; --no-starter-lists leaves out only the lists after it.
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
    // upgrade returns the version found before its work, so equality with the latest version means
    // there was nothing to upgrade. It also collects the keys it could not add.
    const int before = schema::upgrade(db, &keysLeftOut);
    if (before == schema::latestVersion())
        QTextStream(stdout) << path << " has the latest schema version " << before << "; nothing was changed.\n";
    else
        QTextStream(stdout) << "Upgraded " << path << " from schema version " << before << " to "
                            << schema::latestVersion() << ".\n";
    // Keys left out are a warning and not a failure: the schema version has been reached, so the
    // command still returns 0, and a script has to read stderr to learn of them.
    if (!keysLeftOut.isEmpty()) {
        QTextStream err(stderr);
        err << "These keys and checks of values were not added, because rows in the database break them "
               "(nothing was deleted or changed). Correct the rows and run --upgrade-db again:\n";
        for (const QString &key : std::as_const(keysLeftOut))
            err << "- " << key << '\n';
    }
    return 0;
}

// A backup by the server's own tool, as the backup window makes it, for a nightly
// job: success only when the tool says so, its words on failure.
int backupDatabase(const QStringList &args, const QString &path, const QString &file)
{
    const QString program = gbak::findProgram();
    if (program.isEmpty()) {
        QTextStream(stderr) << "The backup tool gbak was not found (Debian package firebird3.0-utils).\n";
        return 1;
    }
    const fb::ConnectionParams account = maintenanceParams(path);
    backupcommand::Report report;
    // The presence of --backup-dir selects the rotating form; the file argument is then unused.
    // The --keep options are read only in this branch.
    if (const QString folder = optionValue(args, QStringLiteral("--backup-dir")); !folder.isEmpty()) {
        backupfiles::Rotation rotation;
        bool daily = true, weekly = true;
        if (args.contains(QStringLiteral("--keep-daily")))
            rotation.daily = optionValue(args, QStringLiteral("--keep-daily")).toInt(&daily);
        if (args.contains(QStringLiteral("--keep-weekly")))
            rotation.weekly = optionValue(args, QStringLiteral("--keep-weekly")).toInt(&weekly);
        // At least one daily file must be kept, while 0 weekly ones are allowed. "--keep-weekly
        // -1" passes badOption, because it has a single dash, and is refused here; a text such as
        // "x" clears the flag in toInt and is refused too.
        if (!daily || !weekly || rotation.daily < 1 || rotation.weekly < 0) {
            QTextStream(stderr) << "--keep-daily is a number of at least 1, --keep-weekly a number.\n";
            return 2;
        }
        report = backupcommand::backUpInto(program, path, account, folder, rotation);
    } else {
        report = backupcommand::backUp(program, path, account, file);
    }
    // The tool's lines go to stdout or stderr by the result, and the exit code follows the same
    // flag, so a nightly job can rely on either.
    QTextStream(report.ok ? stdout : stderr) << report.lines.join(u'\n') << '\n';
    return report.ok ? 0 : 1;
}

int checkBackup(const QString &path, const QString &fileOrFolder)
{
    const QString program = gbak::findProgram();
    if (program.isEmpty()) {
        QTextStream(stderr) << "The backup tool gbak was not found (Debian package firebird3.0-utils).\n";
        return 1;
    }
    // The last argument is handed on as it stands, a file or a folder. The account is the same as
    // for a backup, since the restore makes a temporary database beside the path.
    const backupcommand::Report report = backupcommand::check(program, path, maintenanceParams(path), fileOrFolder);
    QTextStream(report.ok ? stdout : stderr) << report.lines.join(u'\n') << '\n';
    return report.ok ? 0 : 1;
}

// "LOGIN PASSWORD" lines; a password holds no blank (a server's password never does).
QHash<QString, QString> readPasswords(const QString &file)
{
    QHash<QString, QString> passwords;
    QFile in(file);
    // A file that cannot be opened gives an empty list and no error, which lets the first run
    // start without one.
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text))
        return passwords;
    for (const QString &line : QString::fromUtf8(in.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        // Logins are kept in capitals so that they compare equal however they were typed;
        // passwords keep their case. "  kv_clerk   Ab12 " becomes KV_CLERK with Ab12. A line with
        // one word, or with more than two, is skipped, and of two lines for one login the later
        // counts.
        const QStringList parts = line.simplified().split(u' ');
        if (parts.size() == 2)
            passwords.insert(parts[0].toUpper(), parts[1]);
    }
    return passwords;
}

bool writePasswords(const QString &file, const QHash<QString, QString> &passwords)
{
    // QSaveFile writes to a temporary file and puts it in place only on commit, so a failed write
    // leaves the former passwords readable.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    // Set before the first password is written, so that the contents are not first written under
    // wider permissions.
    out.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    QStringList logins = passwords.keys();
    // A QHash has no fixed order; sorting keeps the file's lines in the same order from run to
    // run.
    logins.sort();
    for (const QString &login : std::as_const(logins))
        out.write((login + u' ' + passwords.value(login) + u'\n').toUtf8());
    return out.commit();
}

// Every program user of a server database becomes a server login of his own, the
// database's prefix recorded the first time. Run by the server's set-up as SYSDBA.
int serverLogins(const QStringList &args, const QString &path)
{
    QTextStream err(stderr);
    const QString file = optionValue(args, QStringLiteral("--passwords-file"));
    if (file.isEmpty()) {
        err << "--server-logins needs --passwords-file FILE: the passwords of new logins are written there, "
               "never on the terminal.\n";
        return 2;
    }
    fb::Database db;
    db.open(maintenanceParams(path));
    const QString given = optionValue(args, QStringLiteral("--login-prefix")).trimmed().toUpper();
    QString prefix = RecordedLoginPrefix(db);
    // Once recorded, the prefix is fixed, because the existing logins carry it. Later runs may
    // leave --login-prefix out or repeat it; " kv_ " is trimmed and raised to KV_ before the
    // comparison.
    if (!prefix.isEmpty() && !given.isEmpty() && given != prefix) {
        err << "The logins of " << path << " begin with " << prefix << " already; they keep it.\n";
        return 1;
    }
    if (prefix.isEmpty()) {
        if (!serverlogin::isValidPrefix(given)) {
            err << "Give the beginning of the database's server logins with --login-prefix PREFIX "
                   "(Latin capitals, digits and _, beginning with a letter).\n";
            return 2;
        }
        // Logins with the prefix already on the server belong to another database.
        fb::ReadScope tr(db);
        // Matches the beginning only, so a shorter prefix collides as well: with KV_CLERK on the
        // server, both KV_ and KV are refused.
        fb::Query q(tr, QStringLiteral("select count(*) from SEC$USERS where SEC$USER_NAME starting with :p"));
        q.bind(QStringLiteral("p"), given);
        if (q.execFirst() && q.value(0).toInt() > 0) {
            err << "The server has logins beginning with " << given
                << " already (of another database?); choose another --login-prefix.\n";
            return 1;
        }
        // The query and its read scope are ended before the write scope opens on the same
        // database.
        q.close();
        tr.end();
        // The prefix is recorded before any login is made, so a run that stops later finds it
        // again and goes on with the same one.
        fb::inWriteScope(db, [&](fb::Transaction &w) {
            fb::Query set(w, QStringLiteral("update PROPS set KV_LOGINPREFIX = :p where ID = 0"));
            set.bind(QStringLiteral("p"), given);
            set.exec();
        });
        prefix = given;
    }
    // Done on each run and not only the first, which is how the rights of the levels are renewed.
    // It comes before the users are brought in line, as their logins get the roles of these
    // levels.
    schema::grantAccess(db);
    QHash<QString, QString> passwords = readPasswords(file);
    // A copy for comparison, since bringServerLoginsInLine adds to the list it is given.
    const QHash<QString, QString> before = passwords;
    UserStore users(db, prefix);
    const QStringList problems = users.bringServerLoginsInLine(passwords);
    int made = 0;
    // Counts the logins whose password is new or differs from the file's. One that took its
    // password from the file is not counted: with 5 entries before and 7 after, the others
    // unchanged, the count is 2.
    for (auto it = passwords.constBegin(); it != passwords.constEnd(); ++it)
        made += before.value(it.key()) != it.value() ? 1 : 0;
    // Written before the problems are reported, so passwords already generated are kept even when
    // some users could not be brought in line. An unchanged list leaves the file untouched.
    if (passwords != before && !writePasswords(file, passwords)) {
        err << "Cannot write " << file << ".\n";
        return 1;
    }
    QTextStream out(stdout);
    out << "The program users of " << path << " have server logins beginning with " << prefix << ".\n";
    if (made > 0)
        out << made << " new logins got generated passwords, written into " << file
            << ": hand each to its user, then delete the file.\n";
    for (const QString &problem : problems)
        err << "- " << problem << '\n';
    // One user's problem does not undo the others' logins, but it makes the exit code 1, so the
    // command can be run again after the cause is removed.
    return problems.isEmpty() ? 0 : 1;
}

// An issued document printed for a script: exit 0 when FILE holds it, else 1 with the
// reason in Bulgarian on stderr.
int printDocument(const QString &path, const QString &id, const QString &file)
{
    QTextStream err(stderr);
    bool number = false;
    // toInt gives 0 for text that is no number, but the flag is tested as well as the sign, so
    // "12a", "0" and "-3" are all refused before the database is opened.
    const int docId = id.toInt(&number);
    if (!number || docId <= 0) {
        err << "koventa: " << id << " не е номер (Id) на издаден документ.\n";
        return 2;
    }
    // LibreOffice runs in a QProcess, which needs the event loop of an application.
    int argc = 1;
    // Qt keeps a reference to argc and uses argv for as long as the application object lives, so
    // these locals are declared before it and outlive it. Only one application object may exist,
    // so this command has to run before the program creates its own.
    char name[] = "koventa";
    char *argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Koventa"));
    QCoreApplication::setApplicationName(QStringLiteral("koventa"));
    fb::Database db;
    db.open(maintenanceParams(path));
    // An empty string means success; otherwise it is the reason, shown as it is.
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
    // The first executable found wins. With the program in /opt/koventa/bin/ the second folder is
    // /opt/koventa/bin/../lib/koventa; the path is joined as text, so programDir() has to end with
    // a slash. When neither fits, the message below names the last one tried.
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
    // The generator's output goes straight to this terminal, so its progress is seen while it
    // runs.
    datagen.setProcessChannelMode(QProcess::ForwardedChannels);
    datagen.start(generator, {QStringLiteral("--database"), path, QStringLiteral("--size"), QStringLiteral("demo")});
    // -1 waits without a time limit, as the filling may take longer than the default 30 seconds. A
    // generator that does not start also makes waitForFinished false. Either failure is only
    // reported: the database stays usable.
    if (!datagen.waitForFinished(-1) || datagen.exitCode() != 0)
        QTextStream(stderr) << "The demonstration data set could not be made; the database stays as it is.\n";
}

} // namespace

// Returns the exit code of the command that was run, or -1 when the arguments ask for none and the
// normal start should go on. If several commands are given, the order of the tests below decides,
// not their order on the command line, and only one is run.
int runMaintenanceCommand(const QStringList &arguments)
{
    if (arguments.contains(QStringLiteral("--help"))) {
        QTextStream(stdout) << kUsage;
        return 0;
    }
    // badOption returns one name for two kinds of mistake; a name found in kValueOptions can only
    // have been returned for a missing value, which chooses the wording.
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
        // Index 0 is the program's name, so an option is found only above it. badOption has made
        // sure that the path follows. With --backup-dir the word after the path is that option's
        // own name, which backupDatabase ignores in favour of the folder.
        if (const qsizetype i = arguments.indexOf(QStringLiteral("--backup-db")); i > 0)
            return backupDatabase(arguments, arguments.at(i + 1), arguments.value(i + 2));
        if (const qsizetype i = arguments.indexOf(QStringLiteral("--check-backup")); i > 0)
            return checkBackup(arguments.at(i + 1), arguments.value(i + 2));
        if (arguments.contains(QStringLiteral("--server-logins")))
            return serverLogins(arguments, optionValue(arguments, QStringLiteral("--server-logins")));
        // All three values are known to be there, since valueCount gives 3 for this option and
        // badOption has checked them; at() would otherwise run past the list.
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

// Returns false only when the database could not be created. With no database set, the local one
// is created, or taken over if its file is already there. With the local one set but its file
// gone, it is created anew. In the remaining cases the settings are left alone.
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
    // Creates the missing folders on the way, since the database file cannot be made in a folder
    // that does not exist.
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
            // Caught here because this function runs outside the try block of
            // runMaintenanceCommand. The return comes before the settings are written, so a failed
            // creation does not record the path.
            QTextStream(stderr) << "Could not create " << path << ": " << QString::fromStdString(e.what()) << '\n';
            return false;
        }
        QTextStream(stdout) << "Created the database " << path << ".\n";
        if (demo)
            fillWithDemoData(path);
        // Printed after the filling, where the generator's output cannot scroll it away, and also
        // when the filling failed. The password was generated above and is not written to the
        // settings, so this line is the user's only source of it.
        QTextStream(stdout) << "Log in as " << admin.login << " with the password " << password
                            << " (shown only this once).\n";
    } else if (demo) {
        QTextStream(stdout) << "--demo fills only a new database; " << path << " is kept as it is.\n";
    }
    // Reached for a new file and for an existing one taken over. The settings were read first and
    // are changed only in these fields, so the others keep their values.
    settings.DBPath = path;
    settings.KindServer = 0;
    settings.KindProtocol = -1;
    store.write(settings);
    return true;
}

bool useDatabase(const QString &path)
{
    const bool onServer = path.contains(QLatin1Char(':'));
    // Only a local file can be checked beforehand; a folder is refused like a missing file. A path
    // with a colon is taken as host:path and stored unchecked, so an error in it shows only on
    // connecting.
    if (!onServer && !QFileInfo(path).isFile()) {
        QTextStream(stderr) << "koventa: there is no database " << path << ".\n";
        return false;
    }
    ConnectionSettingsStore store;
    ConnectionSettings settings = store.read();
    // Stored as an absolute path, so that a later start from another folder opens the same file:
    // "data/a.fdb" given in /srv becomes /srv/data/a.fdb.
    settings.DBPath = onServer ? path : QFileInfo(path).absoluteFilePath();
    // The host, where there is one, is part of DBPath, so a server name left from earlier settings
    // must not remain beside it.
    settings.SrvName.clear();
    settings.KindServer = 0;
    settings.KindProtocol = -1;
    store.write(settings);
    return true;
}
