/*
 * Runs the commands that create or upgrade a database without a window, and prepares a local
 * database for a first start. The commands report through the standard streams and an exit code,
 * and exceptions from the database layer are turned into a message and code 1 in one place.
 * Preparing the local database uses the same installer but generates the administrator's password,
 * and records the path in the connection settings only once the file is there.
 */
#include "command_line.h"

#include "app/app_paths.h"
#include "app/secret_input.h"
#include "data/connection_settings.h"
#include "db/database.h"
#include "schema/schema_installer.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTextStream>


namespace {

// Gives the argument right after the name, or an empty string when the name is absent or comes
// last.
QString optionValue(const QStringList &args, const QString &name)
{
    const qsizetype i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args.at(i + 1) : QString();
}

// The refusals come before the installer runs, so they leave nothing behind. Exit code 2 marks a
// wrongly given option, 1 a failure; what the installer throws is caught in runMaintenanceCommand.
int initDatabase(const QStringList &args, const QString &path)
{
    QTextStream err(stderr);
    fb::ConnectionParams params;
    params.database = path;
    params.password = qEnvironmentVariable("KOVENTA_DB_PASSWORD");
    // Only a local path can be looked up in this machine's file system; for a database on a server
    // this test is passed over.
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
    // Typing is the last resort, used when neither the file nor the environment gave a password,
    // so scripts can run without being asked.
    if (admin.password.isEmpty())
        admin.password = secretinput::prompt("Password of the administrator (login ADMIN): ");
    if (admin.password.isEmpty()) {
        err << "The administrator's password must not be empty.\n";
        return 1;
    }
    schema::installDatabase(params, admin);
    QTextStream(stdout) << "Created " << path << " (schema version " << schema::latestVersion() << ").\n";
    return 0;
}

// Upgrades in place and compares the version found with the latest one to choose the message. Keys
// that could not be added are listed as a warning, and the exit code is still 0.
int upgradeDatabase(const QString &path)
{
    fb::Database db;
    fb::ConnectionParams params;
    params.database = path;
    params.password = qEnvironmentVariable("KOVENTA_DB_PASSWORD");
    db.open(params);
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

// Fills a newly made database with the demonstration data set of the generator
// built beside the program; the program starts on an empty database without it.
void fillWithDemoData(const QString &path)
{
    // Looked for beside the program, not in the search path. When it is missing the database is
    // simply left empty, which is not treated as an error.
    const QString generator = QDir(apppaths::programDir()).filePath(QStringLiteral("koventa-datagen"));
    if (!QFileInfo(generator).isExecutable()) {
        QTextStream(stderr) << "No " << generator << ": the database stays empty.\n";
        return;
    }
    QTextStream(stdout) << "Filling it with the demonstration data set...\n";
    QProcess datagen;
    // The generator's output goes straight to this program's own streams, so its progress shows
    // while it runs.
    datagen.setProcessChannelMode(QProcess::ForwardedChannels);
    datagen.start(generator, {QStringLiteral("--database"), path, QStringLiteral("--size"), QStringLiteral("demo")});
    // -1 waits without a time limit, where the default would give up after 30 seconds. A generator
    // that could not be started also ends here, because waitForFinished then returns false.
    if (!datagen.waitForFinished(-1) || datagen.exitCode() != 0)
        QTextStream(stderr) << "The demonstration data set could not be made; the database stays as it is.\n";
}

} // namespace

// If both commands are given, --init-db wins and the upgrade is not run.
int runMaintenanceCommand(const QStringList &arguments)
{
    try {
        if (arguments.contains(QStringLiteral("--init-db")))
            return initDatabase(arguments, optionValue(arguments, QStringLiteral("--init-db")));
        if (arguments.contains(QStringLiteral("--upgrade-db")))
            return upgradeDatabase(optionValue(arguments, QStringLiteral("--upgrade-db")));
    } catch (const std::exception &e) {
        QTextStream(stderr) << QString::fromStdString(e.what()) << '\n';
        return 1;
    }
    // Distinct from the commands' own exit codes 0, 1 and 2, so the caller can tell that no
    // command was named.
    return -1;
}

// Does nothing when a path is already configured, without looking whether that database exists.
// Otherwise it makes the file or keeps the one found, then stores the path.
bool prepareLocalDatabase(bool demo)
{
    ConnectionSettingsStore store;
    ConnectionSettings settings = store.read();
    if (!settings.DBPath.isEmpty())
        return true;
    // On Linux this is usually .local/share/koventa in the user's home folder. mkpath does nothing
    // if the folder is already there.
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/koventa");
    QDir().mkpath(dir);
    const QString path = dir + QStringLiteral("/koventa.fdb");
    if (!QFileInfo::exists(path)) {
        static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz23456789";
        QString password;
        // sizeof includes the closing zero byte, so one is taken off: the index runs from 0 to 55
        // over the 56 characters.
        for (int i = 0; i < 12; ++i)
            password += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(int(sizeof alphabet) - 1)]);
        schema::AdminAccount admin;
        admin.password = password;
        try {
            fb::ConnectionParams params;
            params.database = path;
            schema::installDatabase(params, admin);
        } catch (const std::exception &e) {
            QTextStream(stderr) << "Could not create " << path << ": " << QString::fromStdString(e.what()) << '\n';
            // Returns before the settings are written, so DBPath stays empty and the next start
            // does not take the database for configured.
            return false;
        }
        QTextStream(stdout) << "Created the database " << path << ".\n";
        if (demo)
            fillWithDemoData(path);
        // Printed after the demonstration data, whose generator writes to the same output, so the
        // password is not buried above its messages.
        QTextStream(stdout) << "Log in as " << admin.login << " with the password " << password
                            << " (shown only this once).\n";
    } else if (demo) {
        QTextStream(stdout) << "--demo fills only a new database; " << path << " is kept as it is.\n";
    }
    // Reached for a new file and for one found in place. The settings were read as a whole, so the
    // fields not set here are written back unchanged.
    settings.DBPath = path;
    settings.KindServer = 0;
    settings.KindProtocol = -1;
    store.write(settings);
    return true;
}
