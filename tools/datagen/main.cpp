// koventa-datagen: fills a database with a large municipality's ten years of work.
#include "data_generator.h"

#include "program/app_paths.h"
#include "program/secret_input.h"
#include "program/termination_signals.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTextStream>

namespace {

// The classifier's tables shipped with the program, found as the program finds its
// other files (a build tree lays them out as an installation does).
QString shippedEkatteDir()
{
    // The first data folder with an "ekatte" subfolder wins, so the order of dataDirs() decides.
    for (const QString &dir : apppaths::dataDirs()) {
        const QString ekatte = QDir(dir).filePath(QStringLiteral("ekatte"));
        if (QFileInfo(ekatte).isDir())
            return ekatte;
    }
    // An empty path makes the generator use its built-in settlements.
    return {};
}

// Drawn from the system's random source and not from --seed, so a repeated data set does not
// repeat the password.
QString generatedPassword()
{
    // Leaves out I, O, l, o, 0 and 1, which are easily misread when the password is copied by
    // hand. That leaves 56 characters.
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz23456789";
    QString password;
    for (int i = 0; i < 12; ++i)
        password += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(int(sizeof alphabet) - 1)]);
    return password;
}

} // namespace

// Checks all arguments before any file is touched, then runs the generator. The exit code is 0 on
// success, 2 for a bad argument or password source, 1 for a failed load, and 128 plus the signal's
// number for a stopped one.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("koventa-datagen"));
    QTextStream out(stdout);
    QTextStream err(stderr);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Fills a Koventa database with a realistic, repeatable data set of a large municipality.\n"
        "The same seed and --until day always give the same data."));
    parser.addHelpOption();
    const QCommandLineOption database(QStringLiteral("database"), QStringLiteral("The database file (created when missing)."),
                                      QStringLiteral("path"));
    const QCommandLineOption size(QStringLiteral("size"), QStringLiteral("full (a large municipality) or demo (a few thousand rows)."),
                                  QStringLiteral("size"), QStringLiteral("demo"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Seed of the data set."), QStringLiteral("n"),
                                  QStringLiteral("1"));
    const QCommandLineOption until(QStringLiteral("until"), QStringLiteral("Last day of the ten years (yyyy-MM-dd); default today."),
                                   QStringLiteral("date"));
    const QCommandLineOption ekatte(QStringLiteral("ekatte"),
                                    QStringLiteral("Folder of the national classifier's tables (Ek_atte.xls ...); "
                                                   "\"none\" uses the built-in settlements."),
                                    QStringLiteral("dir"), shippedEkatteDir());
    const QCommandLineOption password(QStringLiteral("admin-password-file"),
                                      QStringLiteral("File whose first line is the administrator's password of a new database "
                                                     "(else KOVENTA_ADMIN_PASSWORD; default: generated and shown)."),
                                      QStringLiteral("file"));
    const QCommandLineOption batch(QStringLiteral("rows-per-commit"), QStringLiteral("Rows written between commits."),
                                   QStringLiteral("n"), QStringLiteral("5000"));
    const QCommandLineOption keepForced(QStringLiteral("keep-forced-writes"),
                                        QStringLiteral("Leave forced writes on during the load (slower)."));
    parser.addOptions({database, size, seed, until, ekatte, password, batch, keepForced});
    // Ends the program itself for --help and for options it does not know.
    parser.process(app);

    GeneratorOptions options;
    options.database = parser.value(database);
    if (options.database.isEmpty()) {
        err << "Give the database with --database PATH.\n";
        return 2;
    }
    // A colon is how a server name is set off from the path in a connection string. The load links
    // and renames files, which needs a local path, so any path with a colon is refused.
    if (options.database.contains(QLatin1Char(':'))) {
        err << "The generator writes a local database file, not one on a server.\n";
        return 2;
    }
    // Made absolute once, so the file checks here and the database client mean the same file
    // whatever folder is current.
    options.database = QFileInfo(options.database).absoluteFilePath();
    if (!DataSize::byName(parser.value(size), options.size)) {
        err << "--size is full or demo.\n";
        return 2;
    }
    bool ok = false;
    options.seed = parser.value(seed).toULongLong(&ok);
    if (!ok) {
        err << "--seed is a whole number.\n";
        return 2;
    }
    // Without the option the day stays invalid, and DataGenerator puts today in its place.
    if (parser.isSet(until)) {
        options.until = QDate::fromString(parser.value(until), Qt::ISODate);
        if (!options.until.isValid()) {
            err << "--until is a date written yyyy-MM-dd.\n";
            return 2;
        }
    }
    options.ekatteDir = parser.value(ekatte) == QStringLiteral("none") ? QString() : parser.value(ekatte);
    // Text that is not a number reads as 0, and the lower limit turns that and any negative value
    // into 1.
    options.rowsPerCommit = qMax(1, parser.value(batch).toInt());
    options.fastWrites = !parser.isSet(keepForced);
    // Asked before the run, because afterwards the file exists in either case.
    const bool creating = !QFileInfo::exists(options.database);
    try {
        options.adminPassword = secretinput::adminPassword(parser.value(password));
    } catch (const std::exception &e) {
        err << "koventa-datagen: " << QString::fromStdString(e.what()) << '\n';
        return 2;
    }
    // An existing database keeps its accounts, so a password is made up only for a new one, and
    // only when none was given.
    const bool passwordGenerated = creating && options.adminPassword.isEmpty();
    if (passwordGenerated)
        options.adminPassword = generatedPassword();

    // Ctrl+C or SIGTERM stop the load between two rows; the database stays as it was.
    TerminationSignals::install();
    options.stopRequested = [] {
        // The client library puts its own handlers on the signals when it first attaches.
        static bool reinstalled = false;
        // This is first asked between rows, when the database is already attached, so one repeat
        // on the first call is enough to get the handlers back.
        if (!reinstalled) {
            reinstalled = true;
            TerminationSignals::install();
        }
        return TerminationSignals::requestedSignal() != 0;
    };
    DataGenerator generator(options);
    // Qt::endl flushes each line, so progress shows at once even when the output goes to a pipe.
    generator.log = [&](const QString &line) { out << line << Qt::endl; };
    try {
        const GenerationReport report = generator.run();
        out << "\nRows by table:\n";
        // Names are padded on the right to 14 characters and counts on the left to 9, which lines
        // up the columns.
        for (const TableCount &t : report.tables)
            out << QStringLiteral("  %1 %2\n").arg(t.table, -14).arg(t.rows, 9);
        out << QStringLiteral("%1 rows written in %2 s.\n").arg(report.totalRows).arg(report.seconds, 0, 'f', 1);
        // Shown only after success, since a failed run leaves no new database to log in to.
        if (report.created && passwordGenerated)
            out << "Log in as ADMIN with the password " << options.adminPassword << " (shown only this once).\n";
    } catch (const std::exception &e) {
        err << "koventa-datagen: " << QString::fromStdString(e.what()) << '\n';
        // The shell's way of reporting a signal: Ctrl+C (2) gives 130 and SIGTERM (15) gives 143.
        // Other failures give 1.
        return TerminationSignals::requestedSignal() ? 128 + TerminationSignals::requestedSignal() : 1;
    }
    return 0;
}
