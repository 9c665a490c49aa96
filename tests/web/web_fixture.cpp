/*
 * Gives the web tests a filled Firebird database and a running service process to query. The first
 * call of sharedRegister() copies an empty schema database, fills it through an administrator
 * connection and creates a login for the service; later calls return the same register. A Service
 * takes its database path, user and password file from that register, waits until the process
 * listens and answers, and get() then turns one HTTP exchange into a Reply. The setters change the
 * shared database through the same administrator connection, so what one test sets stays for the
 * tests after it in that binary. secrets() repeats values written by fill() and has to be kept in
 * step with it.
 */
#include "web_fixture.h"

#include "db/query.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <sys/prctl.h>

namespace webtest {
namespace {

// Runs one statement in a transaction of its own and commits it before returning, so that other
// connections can see the change from then on. The values are bound by position from 0, in the
// order of the question marks in the SQL.
void run(fb::Database &db, const QString &sql, const QVariantList &values = {})
{
    fb::WriteScope tr(db);
    fb::Query q(tr, sql);
    for (int i = 0; i < values.size(); ++i)
        q.bind(i, values[i]);
    q.exec();
    tr.commit();
}

// Inserts the settlements, streets, kinds, operators and objects before the documents, so that the
// codes a later row uses already exist. PROPS and CFG are only updated: their rows have to come
// with the schema.
void fill(fb::Database &db)
{
    run(db, QStringLiteral("update PROPS set HASWEB = 1 where ID = 0"));
    run(db, QStringLiteral("update CFG set OWNER = 'Зорница', ADDR = 'пл. Независимост 1', PKOD = '9999', "
                           "NASMECODE = '99901', TEL = '02 123 4567'"));
    run(db, QStringLiteral("insert into EKNM (NASMECODE, NASMENAME, NASMEALLNAME) values ('99901', 'Зорница', 'с. Зорница')"));
    run(db, QStringLiteral("insert into EKNM (NASMECODE, NASMENAME, NASMEALLNAME) values ('99902', 'Бреговo', 'гр. Брегово')"));
    run(db, QStringLiteral("insert into STREETS (ID, STREETNAME, STREETALLNAME) values (9001, 'Липа', 'ул. Липа')"));
    run(db, QStringLiteral("insert into OBJVID (ID, NAME) values (901, 'Магазин')"));
    run(db, QStringLiteral("insert into OBJVID (ID, NAME) values (902, 'Заведение')"));
    // A trader, a person (his tax number is his EGN) and a trader whose name holds the signs of a LIKE pattern.
    const QString op = QStringLiteral(
        "insert into OMANAGERS (ID, ONAME, KINDCUST, OBULSTAT, ODNOM, OADDR, ADDR_JK, PHONE, FAX, EMAIL) "
        "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    run(db, op, {1, QStringLiteral("Зора ЕООД"), 1, QStringLiteral("131234567"), QStringLiteral("1131234567"),
                 QStringLiteral("ул. Тайнствена 5"), QStringLiteral("Скрит квартал"), QStringLiteral("0888111222"),
                 QStringLiteral("029111222"), QStringLiteral("zora@example.bg")});
    run(db, op, {2, QStringLiteral("Иван Петров Иванов"), 0, QStringLiteral("7501015555"), QStringLiteral("7501015555"),
                 QStringLiteral("ж.к. Младост 12"), QStringLiteral("Младост"), QStringLiteral("0899000111"), QString(),
                 QStringLiteral("ivan@example.bg")});
    // In a LIKE pattern % stands for any run of characters and _ for any single one. A search that
    // passes them on unescaped would find other operators too, not just this one.
    run(db, op, {3, QStringLiteral("Сто % Чисто_Био ООД"), 1, QStringLiteral("204000111"), QStringLiteral("2204000111"),
                 QStringLiteral("ул. Друга 1"), QString(), QString(), QString(), QString()});
    run(db, QStringLiteral("insert into MANAGER (ID, OMANAGERS_ID, ONAME, EGN, ADDR, PHONE, EMAIL) values "
                           "(1, 1, 'Пламен Тодоров', '6802024444', 'ул. Домашна 9', '0877333444', 'plamen@example.bg')"));
    const QString obj = QStringLiteral(
        "insert into MOBJ (ID, VID, NAME, NASMECODE, ADDR_STREATCODE, ADDR_NUM, PHONE, DIRECTOR_NAME, DIRECTOR_EGN, NOTES) "
        "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    run(db, obj, {1, 901, QStringLiteral("Магазин Зора"), QStringLiteral("99901"), 9001, QStringLiteral("7"),
                  QStringLiteral("025550001"), QStringLiteral("Мария Директорова"), QStringLiteral("7203036666"),
                  QStringLiteral("Бележка за проверка")});
    // This object has no street code, number, phone or director, so an answer about it has to
    // manage with the settlement alone.
    run(db, obj, {2, 902, QStringLiteral("Кафе Слънце"), QStringLiteral("99902"), QVariant(), QString(), QString(),
                  QString(), QString(), QString()});
    // The last two columns are constants; the other fourteen are bound, so each row below lists
    // fourteen values in this order.
    const QString doc = QStringLiteral(
        "insert into DOCS (ID, KINDDOC, DOCNUM, DOCN, DOCDATE, DOCSTATUS, OMANAGERS, MANAGER, MOBJ_ID, HASSROK, "
        "DOCTODATE, DOCNOTE, NOTES, KV_VERIFYCODE, NY, NM) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 2024, 1)");
    const QVariant none;
    const QDateTime future(QDate(2099, 12, 31), QTime(0, 0));
    const QDateTime past(QDate(2020, 1, 31), QTime(0, 0));
    const QString note = QStringLiteral("Вътрешна бележка");
    const QString notes = QStringLiteral("Служебни записки");
    const QVariant noCode;
    // In force without an end date (HASSROK 0), but with no verification code, so it cannot be
    // looked up by one.
    run(db, doc, {1, 1, QStringLiteral("Р-0001"), 1, QStringLiteral("10.01.2024"), 0, 1, 1, 1, 0, none, note, notes,
                  noCode});
    // In force with an end date: HASSROK is 1 and the date lies far ahead, in 2099, so the result
    // does not depend on the day the tests run.
    run(db, doc, {2, 1, QStringLiteral("Р-0002"), 2, QStringLiteral("15.02.2024"), 0, 1, 1, 1, 1, future, note, notes,
                  QString::fromLatin1(kCodes.valid)});
    // The operator is the natural person, row 2. MANAGER 0 matches no row inserted above, so the
    // document has no representative.
    run(db, doc, {3, 2, QStringLiteral("У-0003"), 3, QStringLiteral("20.03.2024"), 0, 2, 0, 2, 0, none, note, notes,
                  QString::fromLatin1(kCodes.person)});
    // DOCSTATUS 1 alone takes this one out of force, as it has no end date that could have passed.
    run(db, doc, {4, 1, QStringLiteral("Р-0004"), 4, QStringLiteral("01.04.2024"), 1, 1, 1, 1, 0, none, note, notes,
                  QString::fromLatin1(kCodes.stopped)});
    // The opposite case: DOCSTATUS is 0 as for a document in force, and only the end date, 31
    // January 2020, makes it expired.
    run(db, doc, {5, 1, QStringLiteral("Р-0005"), 5, QStringLiteral("05.05.2023"), 0, 2, 0, 2, 1, past, note, notes,
                  QString::fromLatin1(kCodes.expired)});
    run(db, doc, {6, 3, QStringLiteral("Р-0006"), 6, QStringLiteral("06.06.2024"), 0, 3, 0, 2, 0, none, note, notes,
                  noCode});
    run(db, doc, {7, 1, QStringLiteral("Р-0007"), 7, QStringLiteral("07.07.2024"), 2, 1, 1, 1, 0, none, note, notes,
                  QString::fromLatin1(kCodes.withdrawn)});
}

// Without a test server it returns early, with an empty path and a null admin. Callers therefore
// have to ask available() before they use anything else in the register.
Register makeRegister()
{
    Register reg;
    reg.server = testdb::testServer();
    if (!reg.server.available)
        return reg;
    // The process id in the file and user names keeps test binaries that run at the same time
    // apart.
    const QString pid = QString::number(QCoreApplication::applicationPid());
    const QString path = reg.server.dataDir + QStringLiteral("/web-%1.fdb").arg(pid);
    // QFile::copy does not overwrite. A file left by an earlier process with the same id would
    // stay in place with its old rows, so it goes first.
    QFile::remove(path);
    QFile::copy(testdb::freshSchemaDatabase(QStringLiteral("web")), path);
    reg.database = reg.server.address + QLatin1Char(':') + path;
    fb::ConnectionParams sysdba;
    sysdba.database = reg.database;
    sysdba.password = reg.server.password;
    reg.admin = std::make_unique<fb::Database>();
    reg.admin->open(sysdba);
    fill(*reg.admin);

    reg.webUser = QStringLiteral("KV_WEB_TEST_%1").arg(pid);
    const QString password = QStringLiteral("web-%1-pass").arg(pid);
    // Firebird keeps its users outside this database, so one from an earlier run may still exist;
    // "create or alter" then gives it the new password instead of failing. DDL takes no bound
    // parameters, hence the text built with arg().
    reg.admin->executeImmediate(
        QStringLiteral("create or alter user %1 password '%2' using plugin Srp").arg(reg.webUser, password));
    reg.admin->executeImmediate(QStringLiteral("grant KV_WEB_READER to %1").arg(reg.webUser));
    reg.passwordFile = testdb::scratchDir() + QStringLiteral("/web.password");
    QFile file(reg.passwordFile);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    // The rights are narrowed while the file is still empty, before the password is in it. The
    // file is flushed and closed when it goes out of scope, before a caller has the path.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    file.write(password.toUtf8() + '\n');
    return reg;
}

} // namespace

// Needs an available register, as admin is null otherwise. The change is committed on return and
// stays until a test sets it back.
void Register::setPublished(bool published)
{
    run(*admin, QStringLiteral("update PROPS set HASWEB = ? where ID = 0"), {published ? 1 : 0});
}

void setInitials(bool initials)
{
    run(*sharedRegister().admin, QStringLiteral("update PROPS set KV_WEBINITIALS = ? where ID = 0"), {initials ? 1 : 0});
}

Register &sharedRegister()
{
    // A local static is built at the first call, so a binary whose tests never ask for the
    // register does not make a database.
    static Register reg = makeRegister();
    return reg;
}

QStringList secrets()
{
    // Fragments stand beside whole values to catch a partial leak: "Петров" also finds a name cut
    // short, and "example.bg" finds each e-mail address above. The trader's OBULSTAT 131234567 is
    // not listed, and a search for his tax number 1131234567 does not match it.
    return {
        QStringLiteral("7501015555"), QStringLiteral("6802024444"), QStringLiteral("7203036666"),   // EGNs
        QStringLiteral("1131234567"), QStringLiteral("2204000111"),                                 // tax numbers
        QStringLiteral("Тайнствена"), QStringLiteral("Младост"), QStringLiteral("Домашна"),         // addresses
        QStringLiteral("Скрит квартал"),
        QStringLiteral("0888111222"), QStringLiteral("0899000111"), QStringLiteral("0877333444"),   // phones
        QStringLiteral("029111222"), QStringLiteral("025550001"),
        QStringLiteral("example.bg"),                                                               // e-mails
        QStringLiteral("Пламен Тодоров"), QStringLiteral("Мария Директорова"),                      // representatives
        QStringLiteral("Вътрешна бележка"), QStringLiteral("Служебни записки"),                     // notes
        QStringLiteral("Бележка за проверка"),
        QStringLiteral("Прекратен"), QStringLiteral("Р-0004"), QStringLiteral("Р-0005"),            // not in force
        QStringLiteral("Р-0007"), QStringLiteral("Отнет"),
        QStringLiteral("Иван Петров Иванов"), QStringLiteral("Петров"),                             // a person's name
        QString::fromLatin1(kCodes.valid), QString::fromLatin1(kCodes.person),                      // codes
        QString::fromLatin1(kCodes.stopped), QString::fromLatin1(kCodes.expired),
        QString::fromLatin1(kCodes.withdrawn),
    };
}

QJsonObject Reply::json() const
{
    // A body that is not JSON, or whose top level is not an object, gives an empty object and no
    // error.
    return QJsonDocument::fromJson(body).object();
}

Service::Service(const Register &reg, const QStringList &extraArguments)
{
    QStringList arguments = {QStringLiteral("--database"), reg.database, QStringLiteral("--user"), reg.webUser,
                             QStringLiteral("--password-file"), reg.passwordFile, QStringLiteral("--port"),
                             QStringLiteral("0"), QStringLiteral("--switch-seconds"), QStringLiteral("0"),
                             QStringLiteral("--requests-per-minute"), QStringLiteral("0")};
    arguments << extraArguments; // later options win
    m_process.setProgram(QStringLiteral(KOVENTA_WEB_PROGRAM));
    // A test binary that crashes takes its service with it instead of leaving it listening.
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_process.setArguments(arguments);
    // Program, arguments and child modifier have to be set before this, as they are read when the
    // process starts.
    m_process.start();
    QElapsedTimer timer;
    timer.start();
    static const QRegularExpression listening(QStringLiteral("listening on [0-9.]+:(\\d+)"));
    QByteArray out;
    while (timer.elapsed() < 20000 && m_process.state() != QProcess::NotRunning) {
        m_process.waitForReadyRead(200);
        out += m_process.readAllStandardOutput();
        if (const auto m = listening.match(QString::fromUtf8(out)); m.hasMatch()) {
            m_port = quint16(m.captured(1).toUInt());
            break;
        }
    }
    // It listens at once and answers 503 until it has read the register.
    while (m_port != 0 && timer.elapsed() < 20000 && get(QStringLiteral("/api/kinds")).status == 503)
        QThread::msleep(50);
    // The timer runs on from the start, so both waits share 20 seconds. started() tells that the
    // port is known; a service still answering 503 at the end of that time counts as started too.
    if (m_port != 0)
        return;
    m_error = QString::fromUtf8(out + m_process.readAllStandardError());
}

Service::~Service()
{
    // Asks politely first and kills only after five seconds. The last wait collects the killed
    // process, and returns at once if it has already ended.
    m_process.terminate();
    if (!m_process.waitForFinished(5000))
        m_process.kill();
    m_process.waitForFinished(5000);
}

QString Service::url(const QString &pathAndQuery) const
{
    // The path goes in last, because arg() would otherwise take a percent code in it, such as %20,
    // for a place marker of its own.
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(pathAndQuery);
}

QByteArray Reply::header(const QByteArray &name) const
{
    // HTTP header names ignore case, so "retry-after" finds "Retry-After". The first match counts,
    // and a missing header gives the same empty value as an empty one.
    for (const auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return {};
}

Reply Service::get(const QString &pathAndQuery, const QByteArray &forwardedFor, const QByteArray &accept) const
{
    // A manager for each request means that no connection or cookie carries over from one call to
    // the next.
    QNetworkAccessManager manager;
    // Strict mode keeps Qt from repairing a malformed address, so a test sends the percent codes
    // it wrote or nothing.
    QNetworkRequest request(QUrl(url(pathAndQuery), QUrl::StrictMode));
    if (!forwardedFor.isEmpty())
        request.setRawHeader("X-Forwarded-For", forwardedFor);
    if (!accept.isEmpty())
        request.setRawHeader("Accept", accept);
    // A silent service ends in an aborted reply, which also emits finished, so the loop below
    // cannot wait for ever.
    request.setTransferTimeout(20000);
    QNetworkReply *reply = manager.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    Reply r;
    // With no HTTP answer at all the attribute is not set and the status becomes 0.
    r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    r.body = reply->readAll();
    r.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    r.retryAfter = reply->rawHeader("Retry-After");
    r.headers = reply->rawHeaderPairs();
    reply->deleteLater();
    return r;
}

} // namespace webtest
