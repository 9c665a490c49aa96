// A program for the interrupted-installation tests: makes a database with the
// installer and, after the given number of statements, says "stopped" and waits
// to be killed. Arguments: the database name, the statement to stop after, and
// (for a server) the password in KOVENTA_DB_PASSWORD.
#include "schema/schema_installer.h"

#include <QCoreApplication>
#include <QTextStream>

#include <unistd.h>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const int stopAfter = QByteArray(argv[2]).toInt();
    fb::ConnectionParams params;
    params.database = QString::fromLocal8Bit(argv[1]);
    params.password = qEnvironmentVariable("KOVENTA_DB_PASSWORD");
    schema::AdminAccount admin;
    admin.password = QStringLiteral("probe-password");
    try {
        schema::installDatabase(params, admin, [stopAfter](int statement) {
            if (statement != stopAfter)
                return;
            QTextStream(stdout) << "stopped" << Qt::endl;
            for (;;)
                ::pause();
        });
    } catch (const fb::Error &e) {
        QTextStream(stderr) << e.message() << '\n';
        return 1;
    }
    QTextStream(stdout) << "complete" << Qt::endl;
    return 0;
}
