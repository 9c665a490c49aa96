// A second process for the tests: attaches to the database named on the command
// line, inserts one row into PROBE and exits 0 on success.
#include "db/query.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    try {
        fb::Database db;
        fb::ConnectionParams params;
        params.database = QString::fromLocal8Bit(argv[1]);
        db.open(params);
        fb::inWriteScope(db, [&](fb::Transaction &tr) {
            fb::Query q(tr, QStringLiteral("insert into PROBE (WHO) values (:who)"));
            q.bind(QStringLiteral("who"), QString::fromLocal8Bit(argv[2]));
            q.exec();
        });
    } catch (const fb::Error &e) {
        QTextStream(stderr) << e.message() << '\n';
        return 1;
    }
    return 0;
}
