// A program for the termination test: attaches to the database named on the
// command line, keeps a transaction open as a form does, and runs its event
// loop until a signal ends it. "handled" puts the program's own handlers on
// the signals; "dialog" does too and waits, as the program does before its main
// event loop, in a modal dialog with a message box over it; anything else leaves
// the database library's. Afterwards it uses the connection once more and
// detaches, printing "closed".
#include "db/query.h"
#include "program/termination_signals.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTextStream>
#include <QTimer>

#include <thread>

namespace {

// The login dialog with one of its messages open over it, and, as the main window
// has, a second connection kept by another thread.
int waitInModalWindows(const fb::ConnectionParams &params, QTextStream &out)
{
    TerminationSignals::closeModalWindowsOnRequest();
    fb::Database counting;
    std::thread([&] { counting.open(params); }).join();
    QDialog login;
    QTimer::singleShot(0, &login, [&] {
        QMessageBox message(QMessageBox::Warning, QStringLiteral("Внимание"), QStringLiteral("Невалидна парола за достъп"),
                            QMessageBox::Ok, &login);
        QTimer::singleShot(0, &message, [&] { out << "ready" << Qt::endl; });
        message.exec();
    });
    login.exec();
    return 100 + TerminationSignals::requestedSignal();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    QTextStream out(stdout);
    try {
        fb::Database db;
        fb::ConnectionParams params;
        params.database = QString::fromLocal8Bit(argv[1]);
        db.open(params);
        fb::WriteScope tr(db);
        fb::Query count(tr, QStringLiteral("select count(*) from RDB$RELATIONS"));
        count.execFirst();
        if (qstrcmp(argv[2], "handled") == 0)
            QObject::connect(TerminationSignals::install(), &TerminationSignals::requested, &app,
                             [](int signalNumber) { QCoreApplication::exit(100 + signalNumber); });
        int code = 0;
        if (qstrcmp(argv[2], "dialog") == 0) {
            code = waitInModalWindows(params, out);
        } else {
            out << "ready" << Qt::endl;
            code = app.exec();
        }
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
