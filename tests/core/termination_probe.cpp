// A program for the termination test: attaches to the database named on the
// command line, keeps a transaction open as a form does, and runs its event
// loop until a signal ends it. "handled" puts the program's own handlers on
// the signals; anything else leaves the database library's. After the event
// loop it uses the connection once more and detaches, printing "closed".
#include "app/termination_signals.h"
#include "db/database.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    QTextStream out(stdout);
    try {
        fb::Database db;
        fb::ConnectionParams params;
        params.database = QString::fromLocal8Bit(argv[1]);
        db.open(params);
        fb::Transaction tr(db);
        fb::Query count(tr, QStringLiteral("select count(*) from RDB$RELATIONS"));
        count.execFirst();
        if (qstrcmp(argv[2], "handled") == 0)
            QObject::connect(TerminationSignals::install(), &TerminationSignals::requested, &app,
                             [](int signalNumber) { QCoreApplication::exit(100 + signalNumber); });
        out << "ready" << Qt::endl;
        const int code = app.exec();
        fb::Query again(tr, QStringLiteral("select 1 from RDB$DATABASE"));
        again.execFirst();
        tr.commit();
        db.close();
        out << "closed" << Qt::endl;
        return code;
    } catch (const fb::Error &e) {
        QTextStream(stderr) << e.message() << '\n';
        return 1;
    }
}
