/*
 * Hands the arguments to the maintenance commands first, and otherwise opens the database named
 * after "--database" and shows its path in a window until the event loop ends.
 */
#include "command_line.h"

#include "db/database.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // Runs before QApplication exists, so a command needs no display. Zero also ends the program
    // here; only a negative result goes on to the window.
    const int exitCode = runMaintenanceCommand(arguments);
    if (exitCode >= 0)
        return exitCode;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("koventa"));
    QApplication::setOrganizationName(QStringLiteral("Koventa"));

    fb::Database db;
    const qsizetype i = arguments.indexOf(QStringLiteral("--database"));
    fb::ConnectionParams params;
    // As the last argument, "--database" has no value and the path stays empty.
    params.database = i >= 0 && i + 1 < arguments.size() ? arguments.at(i + 1) : QString();
    try {
        db.open(params);
    } catch (const fb::Error &e) {
        QMessageBox::critical(nullptr, QStringLiteral("Грешка"), e.message());
        return 1;
    }
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Koventa"));
    window.setCentralWidget(new QLabel(params.database));
    window.show();
    return app.exec();
}
