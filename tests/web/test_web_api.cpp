/*
 * Drives the running web service over HTTP and compares its JSON and HTML answers with the
 * documents of a shared test register. In the WebApi tests, query() builds the parameter string,
 * the service's get() fetches it, and numbersOf() reduces the reply to a sorted list that can be
 * compared directly. Those tests share one Service, while the tests at the end start their own
 * with special options. All of them work on the same shared register, so a test that changes its
 * state has to put it back before it ends. One test leaves HTTP aside and connects to the database
 * as the web user. Without a test server the tests are skipped.
 */
#include "db/query.h"
#include "web_fixture.h"

#include "register_json.h"
#include "search_request.h"

#include <QFile>
#include <QJsonArray>
#include <QSet>
#include <QTcpSocket>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using webtest::Reply;
using webtest::Service;

// "?a=1&b=2" with every value percent-encoded.
QString query(std::initializer_list<std::pair<const char *, QString>> items)
{
    // Only the values are encoded, so names must be plain ASCII. A blank becomes %20 and a typed
    // plus sign %2B, which is why the test cases for a form's own plus sign write their query by
    // hand. The encoded bytes are ASCII, so reading them as Latin-1 loses nothing.
    QStringList parts;
    for (const auto &[name, value] : items)
        parts << QLatin1String(name) + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(value));
    return QLatin1Char('?') + parts.join(QLatin1Char('&'));
}

// Reduces a reply to its document numbers. A body without a "documents" array also gives an empty
// list, so an expected empty result says little unless the status or the total is checked beside
// it.
QStringList numbersOf(const Reply &reply)
{
    QStringList numbers;
    for (const QJsonValue &d : reply.json().value(QStringLiteral("documents")).toArray())
        numbers << d.toObject().value(QStringLiteral("number")).toString();
    // Sorting makes the comparison independent of the service's own order. It goes by character
    // code, so Cyrillic "Р" comes before "У", and expected lists must be written in that order.
    numbers.sort();
    return numbers;
}

// Fixture whose tests share one service process for the whole suite. The pointer stays null when
// there is no test server, so nothing may use it before SetUp has checked for one.
class WebApi : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Returning here leaves the service null; the skip itself is issued in SetUp, once for
        // each test.
        if (!webtest::sharedRegister().available())
            return;
        // Every valid document of the fixture fits on one page; the cap is low enough to be seen.
        service = new Service(webtest::sharedRegister(), {QStringLiteral("--max-page-size"), QStringLiteral("5")});
    }
    static void TearDownTestSuite()
    {
        // Deleting a null pointer does nothing, so this also holds when the suite was skipped.
        delete service;
        service = nullptr;
    }
    void SetUp() override
    {
        // This check must come before the next one, which dereferences the service. Both a skip
        // and a failed assertion in SetUp keep the test's body from running.
        if (!webtest::sharedRegister().available())
            GTEST_SKIP() << "no test server (run through ctest)";
        // A service that failed to start is reported here, with its own error text, by each test
        // that needs it.
        ASSERT_TRUE(service->started()) << service->startError().toStdString();
    }
    static Service *service;
};
Service *WebApi::service = nullptr;

// Runs each filter alone, then combined, against the four valid documents. Some cases expect
// nothing, to show that stopped documents and personal names cannot be found.
TEST_F(WebApi, EachFilterFindsTheValidDocumentsItDescribes)
{
    // The full expected answer when nothing is filtered, already in the order numbersOf() gives.
    const QStringList valid = {QStringLiteral("Р-0001"), QStringLiteral("Р-0002"), QStringLiteral("Р-0006"),
                               QStringLiteral("У-0003")};
    struct Case
    {
        const char *what;
        QString query;
        // Must list the complete result in sorted order, because its size is also the expected
        // total.
        QStringList numbers;
    } cases[] = {
        {"no filter: every valid document, not the stopped or the expired one", QString(), valid},
        {"number prefix", query({{"number", QStringLiteral("Р-000")}}),
         {QStringLiteral("Р-0001"), QStringLiteral("Р-0002"), QStringLiteral("Р-0006")}},
        {"number in small letters", query({{"number", QStringLiteral("у-0003")}}), {QStringLiteral("У-0003")}},
        {"kind", query({{"kind", QStringLiteral("2")}}), {QStringLiteral("У-0003")}},
        {"operator's name, any case, any part", query({{"operator", QStringLiteral("зора")}}),
         {QStringLiteral("Р-0001"), QStringLiteral("Р-0002")}},
        {"object's name", query({{"object", QStringLiteral("слънце")}}),
         {QStringLiteral("Р-0006"), QStringLiteral("У-0003")}},
        {"settlement", query({{"settlement", QStringLiteral("Зорница")}}),
         {QStringLiteral("Р-0001"), QStringLiteral("Р-0002")}},
        {"period, both days included", query({{"from", QStringLiteral("15.02.2024")}, {"to", QStringLiteral("20.03.2024")}}),
         {QStringLiteral("Р-0002"), QStringLiteral("У-0003")}},
        {"period as a browser's date field sends it", query({{"from", QStringLiteral("2024-06-06")}}),
         {QStringLiteral("Р-0006")}},
        {"filters together", query({{"operator", QStringLiteral("Зора")}, {"kind", QStringLiteral("1")},
                                    {"to", QStringLiteral("31.01.2024")}}),
         {QStringLiteral("Р-0001")}},
        {"a blank as a browser's form sends it, a plus sign",
         QStringLiteral("?operator=%D0%B7%D0%BE%D1%80%D0%B0+%D0%B5%D0%BE%D0%BE%D0%B4"),
         {QStringLiteral("Р-0001"), QStringLiteral("Р-0002")}},
        {"a plus sign typed, as the form sends it", QStringLiteral("?operator=%2B"), {}},
        {"empty fields of a submitted form filter nothing",
         query({{"number", QString()}, {"kind", QString()}, {"operator", QString()}}), valid},
        {"a person is never found by his name: the register does not name him",
         query({{"operator", QStringLiteral("Петров")}}), {}},
        {"a person operator is \"физическо лице\"", query({{"operator", QStringLiteral("физическо")}}),
         {QStringLiteral("У-0003")}},
        {"the stopped document is not published", query({{"number", QStringLiteral("Р-0004")}}), {}},
    };
    for (const Case &c : cases) {
        const Reply reply = service->get(QStringLiteral("/api/documents") + c.query);
        EXPECT_EQ(reply.status, 200) << c.what;
        EXPECT_EQ(numbersOf(reply), c.numbers) << c.what;
        // The total is compared as well as the list, so a count made under other conditions than
        // the rows would show up here.
        EXPECT_EQ(reply.json().value(QStringLiteral("total")).toInt(), c.numbers.size()) << c.what;
    }
}

// With four valid documents and a size of 2, pages 1 and 2 are full and page 3 lies past the end.
TEST_F(WebApi, PagesAreCappedAndFollowEachOther)
{
    const Reply first = service->get(QStringLiteral("/api/documents?size=2&page=1"));
    const Reply second = service->get(QStringLiteral("/api/documents?size=2&page=2"));
    const Reply beyond = service->get(QStringLiteral("/api/documents?size=2&page=3"));
    EXPECT_EQ(first.json().value(QStringLiteral("pages")).toInt(), 2);
    // Joining two sorted lists does not give a sorted one, hence the second sort. The comparison
    // fails if a document is repeated on both pages or falls between them.
    QStringList both = numbersOf(first) + numbersOf(second);
    both.sort();
    EXPECT_EQ(both, (QStringList{QStringLiteral("Р-0001"), QStringLiteral("Р-0002"), QStringLiteral("Р-0006"),
                                 QStringLiteral("У-0003")}));
    // A page past the end is no error: it has no documents but still reports the total of 4.
    EXPECT_EQ(numbersOf(beyond), QStringList());
    EXPECT_EQ(beyond.json().value(QStringLiteral("total")).toInt(), 4);
    // Newest first.
    EXPECT_EQ(first.json().value(QStringLiteral("documents")).toArray().first().toObject().value(QStringLiteral("number")),
              QStringLiteral("Р-0006"));

    // A size that is too large is lowered to the cap of 5 given at the start, not refused. All
    // four documents then fit on the one page.
    const Reply huge = service->get(QStringLiteral("/api/documents?size=100000"));
    EXPECT_EQ(huge.status, 200);
    EXPECT_EQ(huge.json().value(QStringLiteral("size")).toInt(), 5) << "the page size is capped";
    EXPECT_EQ(huge.json().value(QStringLiteral("documents")).toArray().size(), 4);
}

// Each bad parameter must give status 400 and a JSON error with a message about that very problem.
TEST_F(WebApi, BadParametersGetAClearBulgarianError)
{
    // Several values are well formed but still wrong: 31.02.2024 looks like a date but is no real
    // day, and each "kind" of the repeated pair would be valid alone. The control character's
    // literal is split in two because "b" is a hex digit and would otherwise be read as part of
    // the \x escape.
    struct Case
    {
        const char *what;
        QString query;
        // Only a fragment of the message is matched, so the wording around it can change without
        // breaking the test.
        QString messagePart;
    } cases[] = {
        {"unknown parameter", QStringLiteral("?operater=x"), QStringLiteral("Непознат параметър")},
        {"kind not a number", QStringLiteral("?kind=abc"), QStringLiteral("Вид документ")},
        {"page zero", QStringLiteral("?page=0"), QStringLiteral("Страница")},
        {"negative size", QStringLiteral("?size=-5"), QStringLiteral("Брой на страница")},
        {"not a date", query({{"from", QStringLiteral("31.02.2024")}}), QStringLiteral("Издаден от")},
        {"period backwards", query({{"from", QStringLiteral("02.01.2024")}, {"to", QStringLiteral("01.01.2024")}}),
         QStringLiteral("след крайната")},
        {"text too long", query({{"operator", QString(101, QLatin1Char('a'))}}), QStringLiteral("по-дълго")},
        {"control character", query({{"object", QStringLiteral("a\x01" "b")}}), QStringLiteral("непозволени")},
        {"outside the code page", query({{"operator", QStringLiteral("\u4e2d")}}), QStringLiteral("знаци извън")},
        {"page too far", QStringLiteral("?page=1000000"), QStringLiteral("твърде далечна")},
        {"parameter twice", QStringLiteral("?kind=1&kind=2"), QStringLiteral("повече от веднъж")},
    };
    for (const Case &c : cases) {
        const Reply reply = service->get(QStringLiteral("/api/documents") + c.query);
        EXPECT_EQ(reply.status, 400) << c.what;
        EXPECT_TRUE(reply.contentType.startsWith("application/json")) << c.what;
        const QString message = reply.json().value(QStringLiteral("error")).toString();
        EXPECT_TRUE(message.contains(c.messagePart)) << c.what << ": " << message.toStdString();
    }
    // The HTML page gives the same 400 for the same bad value, but shows the message in an element
    // with the id "error" instead of JSON.
    const Reply page = service->get(QStringLiteral("/?kind=abc"));
    EXPECT_EQ(page.status, 400);
    EXPECT_TRUE(QString::fromUtf8(page.body).contains(QStringLiteral("id=\"error\"")));
}

// Text that looks like SQL, markup or a pattern must be treated as ordinary search text: accepted
// with status 200 and matched literally.
TEST_F(WebApi, InjectionStringsAreSearchedForAsText)
{
    // No name or number in the fixture contains these texts, so the right answer is an empty list
    // and not an error.
    const QString injections[] = {
        QStringLiteral("' or 1=1 --"),
        QStringLiteral("x' union select EGN from MANAGER --"),
        QStringLiteral("'; delete from DOCS; --"),
        QStringLiteral("\\"),
        QStringLiteral("<script>alert(1)</script>"),
    };
    for (const QString &text : injections) {
        // Each text goes through all four text filters, since each one has a condition of its own
        // in the search.
        for (const char *parameter : {"number", "operator", "object", "settlement"}) {
            const Reply reply = service->get(QStringLiteral("/api/documents") + query({{parameter, text}}));
            EXPECT_EQ(reply.status, 200) << parameter << " " << text.toStdString();
            EXPECT_EQ(numbersOf(reply), QStringList()) << parameter << " " << text.toStdString();
        }
        // The page puts the typed text back into its form. The check looks for a bare script tag
        // anywhere in the body, so it relies on the page having none of its own.
        const Reply page = service->get(QStringLiteral("/") + query({{"operator", text}}));
        EXPECT_FALSE(page.body.contains("<script>")) << "the page shows typed text escaped";
    }
    // The signs of a pattern are only letters: they find the one name that holds them.
    for (const QString &sign : {QStringLiteral("%"), QStringLiteral("_"), QStringLiteral("% Чисто_")}) {
        // Taken as wildcards, "%" would match every operator and "_" every name with at least one
        // character, so more than this one document would come back.
        EXPECT_EQ(numbersOf(service->get(QStringLiteral("/api/documents") + query({{"operator", sign}}))),
                  QStringList{QStringLiteral("Р-0006")}) << sign.toStdString();
        // No object's name holds these signs, so the same texts must find nothing in this filter.
        EXPECT_EQ(numbersOf(service->get(QStringLiteral("/api/documents") + query({{"object", sign}}))), QStringList())
            << sign.toStdString();
    }
    // Asked last, after the delete text has passed through every filter, so a document lost on the
    // way would lower the total.
    EXPECT_EQ(service->get(QStringLiteral("/api/documents")).json().value(QStringLiteral("total")).toInt(), 4)
        << "nothing was deleted";
}

// Checks the published fields in three ways: the names the service declares, the keys each answer
// really has, and a search of whole bodies for values that must not appear.
TEST_F(WebApi, AnswersHoldOnlyPublicFields)
{
    // Written out here instead of taken from the service, so a field added there fails the test
    // until it is added to this list too.
    const QSet<QString> published = {
        QStringLiteral("kind"), QStringLiteral("number"), QStringLiteral("issued"), QStringLiteral("validUntil"),
        QStringLiteral("operator"), QStringLiteral("bulstat"), QStringLiteral("objectKind"), QStringLiteral("object"),
        QStringLiteral("settlement"), QStringLiteral("address"),
    };
    // Compared as sets because only the names matter, not their order.
    const QStringList declared = web::documentFieldNames();
    EXPECT_EQ(QSet<QString>(declared.begin(), declared.end()), published);

    // Size 3 splits the four documents into pages of three and one, so the keys are checked on a
    // full page and on a partly filled one.
    const Reply all = service->get(QStringLiteral("/api/documents?size=3&page=1"));
    const Reply rest = service->get(QStringLiteral("/api/documents?size=3&page=2"));
    const QStringList outer = all.json().keys();
    EXPECT_EQ(QSet<QString>(outer.begin(), outer.end()),
              (QSet<QString>{QStringLiteral("page"), QStringLiteral("size"), QStringLiteral("total"),
                             QStringLiteral("pages"), QStringLiteral("refreshed"), QStringLiteral("documents")}));
    EXPECT_TRUE(QDateTime::fromString(all.json().value(QStringLiteral("refreshed")).toString(), Qt::ISODate).isValid());
    QHash<QString, QJsonObject> byNumber;
    for (const Reply *reply : {&all, &rest}) {
        for (const QJsonValue &d : reply->json().value(QStringLiteral("documents")).toArray()) {
            const QStringList keys = d.toObject().keys();
            EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()), published);
            // Indexed by number so that the checks below do not depend on which page a document
            // came from.
            byNumber.insert(d.toObject().value(QStringLiteral("number")).toString(), d.toObject());
        }
    }
    const QJsonObject firm = byNumber.value(QStringLiteral("Р-0002"));
    EXPECT_EQ(firm.value(QStringLiteral("operator")), QStringLiteral("Зора ЕООД"));
    EXPECT_EQ(firm.value(QStringLiteral("bulstat")), QStringLiteral("131234567"));
    EXPECT_EQ(firm.value(QStringLiteral("validUntil")), QStringLiteral("31.12.2099"));
    EXPECT_EQ(firm.value(QStringLiteral("object")), QStringLiteral("Магазин Зора"));
    EXPECT_EQ(firm.value(QStringLiteral("objectKind")), QStringLiteral("Магазин"));
    EXPECT_EQ(firm.value(QStringLiteral("settlement")), QStringLiteral("с. Зорница"));
    // The street and the house number arrive joined as one text, with "№" between them.
    EXPECT_EQ(firm.value(QStringLiteral("address")), QStringLiteral("ул. Липа № 7"));
    // isNull() is true only for a JSON null; a missing key would be undefined and fail. So the
    // field must be present even when the document has no end date.
    EXPECT_TRUE(byNumber.value(QStringLiteral("Р-0001")).value(QStringLiteral("validUntil")).isNull());
    const QJsonObject person = byNumber.value(QStringLiteral("У-0003"));
    EXPECT_EQ(person.value(QStringLiteral("operator")), QStringLiteral("физическо лице")) << "a person is not named";
    EXPECT_TRUE(person.value(QStringLiteral("bulstat")).isNull()) << "a person's identifier is never shown";

    // Nothing personal or internal anywhere, in any answer.
    for (const QString &path : {QStringLiteral("/api/documents?size=3"), QStringLiteral("/api/documents?size=3&page=2"),
                                QStringLiteral("/?size=3"), QStringLiteral("/?size=3&page=2"),
                                QStringLiteral("/api/kinds"), QStringLiteral("/")}) {
        // The raw body is searched, not the parsed fields, so a value would also be found in
        // markup, attributes or unexpected keys.
        const QString body = QString::fromUtf8(service->get(path).body);
        for (const QString &secret : webtest::secrets())
            EXPECT_FALSE(body.contains(secret)) << path.toStdString() << " shows " << secret.toStdString();
    }
}

// Connects to the database directly with the service's own user and role, so it tests the rights
// granted there and not the service's behaviour.
TEST_F(WebApi, TheWebUserReadsOnlyThePublishedViews)
{
    const webtest::Register &reg = webtest::sharedRegister();
    fb::ConnectionParams params;
    params.database = reg.database;
    params.user = reg.webUser;
    params.role = QStringLiteral("KV_WEB_READER");
    QFile file(reg.passwordFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Trimming drops a line end after the password, which would otherwise be sent as part of it.
    params.password = QString::fromUtf8(file.readAll()).trimmed();
    fb::Database db;
    db.open(params);
    for (const char *sql : {"select count(*) from DOCS", "select count(*) from MANAGER", "select count(*) from OMANAGERS",
                            "select count(*) from ALLDOCS", "select count(*) from PAIMENTS",
                            "select count(*) from SCANNEDIMG", "select count(*) from PASSW",
                            "select count(*) from KV_WEB_ALLDOCS", "select count(*) from CFG",
                            "select KV_INITIALS('Иван Петров') from RDB$DATABASE"}) {
        // Every statement gets its own scope and query, so a refusal ends with its own round of
        // the loop.
        fb::ReadScope scope(db);
        fb::Query q(scope, sql);
        // The refusal is expected from exec(). An error thrown already by the constructor above
        // would escape this check and fail the test.
        EXPECT_THROW(q.exec(), fb::Error) << sql;
    }
    fb::ReadScope scope(db);
    fb::Query published(scope, "select count(*) N from KV_WEB_DOCS");
    ASSERT_TRUE(published.execFirst());
    // The same four documents the search finds without a filter: the stopped and the expired one
    // are absent from the view itself.
    EXPECT_EQ(published.toInt(QStringLiteral("N")), 4);
    published.close();
    // The role asks for one code at a time and never sees the codes themselves.
    fb::Query check(scope, "select RDOCNUM from KV_WEB_VERIFY(?)");
    // The stopped document is missing from the published view, yet its code still finds it here,
    // so a check by code can reach documents the search does not show.
    check.bind(0, QString::fromLatin1(webtest::kCodes.stopped));
    ASSERT_TRUE(check.execFirst());
    EXPECT_EQ(check.value(0).toString().trimmed(), QStringLiteral("Р-0004"));
    check.close();
    fb::Query noCode(scope, "select count(*) from KV_WEB_VERIFY(null)");
    ASSERT_TRUE(noCode.execFirst());
    EXPECT_EQ(noCode.value(0).toInt(), 0) << "no code finds the documents without one";
}

TEST_F(WebApi, KindsAndThePageAreServed)
{
    const Reply kinds = service->get(QStringLiteral("/api/kinds"));
    EXPECT_EQ(kinds.status, 200);
    QStringList names;
    for (const QJsonValue &k : kinds.json().value(QStringLiteral("kinds")).toArray())
        names << k.toObject().value(QStringLiteral("name")).toString();
    EXPECT_TRUE(names.contains(QStringLiteral("Разрешение за продажба на алкохолни напитки")));
    // This kind exists in the register but must not be offered to visitors.
    EXPECT_FALSE(names.contains(QStringLiteral("Без издаване на документ")));

    const Reply page = service->get(QStringLiteral("/"));
    EXPECT_EQ(page.status, 200);
    EXPECT_TRUE(page.contentType.startsWith("text/html"));
    EXPECT_TRUE(QString::fromUtf8(page.body).contains(QStringLiteral("Публичен регистър на издадените документи")));
    EXPECT_EQ(service->get(QStringLiteral("/admin")).status, 404);
}

// A switched-off register answers 404 everywhere, as if there were no such site.
TEST_F(WebApi, AnUnpublishedRegisterIsNotFoundAnywhere)
{
    // The switch belongs to the register all tests share, so it has to be on again when this test
    // ends. The service is not restarted, so it must notice the change while running.
    webtest::Register &reg = webtest::sharedRegister();
    reg.setPublished(false);
    // The path with kind=abc would normally give 400; here it must give 404 too, so the switch has
    // to be looked at before the parameters. These are EXPECT checks because an ASSERT would leave
    // the test early and skip the line that publishes the register again.
    for (const char *path : {"/", "/?operator=x", "/api/documents", "/api/documents?kind=abc", "/api/kinds", "/other"})
        EXPECT_EQ(service->get(QString::fromLatin1(path)).status, 404) << path;
    reg.setPublished(true);
    EXPECT_EQ(service->get(QStringLiteral("/api/kinds")).status, 200) << "published again, it answers again";
}

TEST(WebRateLimit, AClientBeyondItsShareWaits)
{
    webtest::Register &reg = webtest::sharedRegister();
    if (!reg.available())
        GTEST_SKIP() << "no test server (run through ctest)";
    // Needs its own service, since a limit of five requests a minute would soon stop the other
    // tests. Naming the local address as a trusted proxy makes the client address passed to get()
    // count.
    Service limited(reg, {QStringLiteral("--requests-per-minute"), QStringLiteral("5"), QStringLiteral("--trusted-proxies"),
                          QStringLiteral("127.0.0.1")});
    ASSERT_TRUE(limited.started()) << limited.startError().toStdString();
    // These five requests use up the first client's whole share, so the sixth, just below, is the
    // first to be refused.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(limited.get(QStringLiteral("/api/kinds"), "203.0.113.7").status, 200) << i;
    const Reply refused = limited.get(QStringLiteral("/api/kinds"), "203.0.113.7");
    EXPECT_EQ(refused.status, 429);
    EXPECT_FALSE(refused.retryAfter.isEmpty());
    EXPECT_TRUE(refused.json().value(QStringLiteral("error")).toString().contains(QStringLiteral("Твърде много заявки")));
    // Another client behind the same proxy has its own share; a forged first address changes nothing.
    EXPECT_EQ(limited.get(QStringLiteral("/api/kinds"), "203.0.113.8").status, 200);
    // The last address in the list decides. It belongs to the client whose share is spent, so the
    // answer is 429; counting by the first, so far unseen address would give 200.
    EXPECT_EQ(limited.get(QStringLiteral("/api/kinds"), "198.51.100.1, 203.0.113.7").status, 429);
}

TEST(WebSettings, TheServiceRefusesAPasswordFileOthersCanRead)
{
    webtest::Register &reg = webtest::sharedRegister();
    if (!reg.available())
        GTEST_SKIP() << "no test server (run through ctest)";
    const QString open = testdb::scratchDir() + QStringLiteral("/open.password");
    QFile::copy(reg.passwordFile, open);
    // Set after the copy, so the copy's final rights include reading by others, which is the one
    // thing the service must object to.
    QFile::setPermissions(open, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    Service refused(reg, {QStringLiteral("--password-file"), open});
    // The refusal has to come at the start, before any request is served, and name its reason.
    EXPECT_FALSE(refused.started());
    EXPECT_TRUE(refused.startError().contains(QStringLiteral("readable by every user"))) << refused.startError().toStdString();
}


// A visitor who closes the tab before the answer comes must not take the service down.
TEST(WebConnections, ClientsThatLeaveBeforeTheirAnswerDoNotStopTheService)
{
    webtest::Register &reg = webtest::sharedRegister();
    if (!reg.available())
        GTEST_SKIP() << "no test server (run through ctest)";
    Service service(reg, {QStringLiteral("--cache-seconds"), QStringLiteral("0")});
    ASSERT_TRUE(service.started()) << service.startError().toStdString();
    const QUrl url(service.url(QStringLiteral("/")));
    for (int i = 0; i < 200; ++i) {
        QTcpSocket socket;
        socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(url.port()));
        ASSERT_TRUE(socket.waitForConnected(5000));
        // The page runs 1, 2, 3, 1 and so on with i, so the abandoned requests are not all the
        // same.
        socket.write("GET /api/documents?operator=%D0%97%D0%BE%D1%80%D0%B0&page=" + QByteArray::number(i % 3 + 1)
                     + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        // Waits until the request has been written, because abort() drops whatever is still in the
        // socket's buffer and the service would then see no request at all.
        socket.waitForBytesWritten(5000);
        // Closes at once without reading, so the service is left with an answer nobody will take.
        socket.abort();
    }
    // Gives the service time to reach the abandoned requests, so that a crash they cause happens
    // before the last check.
    QThread::msleep(300);
    EXPECT_EQ(service.get(QStringLiteral("/api/kinds")).status, 200) << "the service still answers";
}

} // namespace
