// The public register's other answers: a paper checked by its verification code, the
// open-data CSV against the JSON, the page with the municipality's name, and how a
// natural person is named.

#include "web_fixture.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using webtest::kCodes;
using webtest::Reply;
using webtest::Service;

// The tests share one running service, started once for the suite, and just send it GET requests,
// so none depends on what another left behind. Tests that need other options or settings start
// their own service outside this fixture.
class WebVerify : public ::testing::Test
{
protected:
    // Without a test server the pointer stays null, and SetUp skips each test before it is used.
    static void SetUpTestSuite()
    {
        if (webtest::sharedRegister().available())
            service = new Service(webtest::sharedRegister());
    }
    // Deleting a null pointer does nothing, so this also holds when no service was made. Setting
    // it back to null leaves no dangling pointer if the suite is run again in the same process.
    static void TearDownTestSuite()
    {
        delete service;
        service = nullptr;
    }
    void SetUp() override
    {
        if (!webtest::sharedRegister().available())
            GTEST_SKIP() << "no test server (run through ctest)";
        // Has to come after the skip, since service is null without a register. A failed ASSERT in
        // SetUp keeps the test's body from running, so a service that didn't start is reported
        // with its own error and not as a row of failed requests.
        ASSERT_TRUE(service->started()) << service->startError().toStdString();
    }
    static Service *service;
};
Service *WebVerify::service = nullptr;

// The prefix brings its own slashes and the code goes in as it is, which suits codes of plain
// Latin letters and digits.
QString path(const char *prefix, const char *code)
{
    return QLatin1String(prefix) + QLatin1String(code);
}

TEST_F(WebVerify, EachCodeTellsItsDocumentsStateToday)
{
    const struct
    {
        const char *what;
        const char *code;
        // Holds Cyrillic in UTF-8, so it is read with fromUtf8 below, while the code and the state
        // are plain Latin text.
        const char *number;
        // The word for programs. Stopped and withdrawn papers both answer "ended", and just the
        // text below tells them apart.
        const char *state;
        // The words a visitor reads. For a paper whose term has passed they include the last day,
        // so the date's format is checked as well.
        QString stateText;
    } cases[] = {
        {"in force", kCodes.valid, "Р-0002", "valid", QStringLiteral("валиден")},
        {"its term passed", kCodes.expired, "Р-0005", "expired", QStringLiteral("изтекъл на 31.01.2020")},
        {"stopped", kCodes.stopped, "Р-0004", "ended", QStringLiteral("прекратен")},
        {"withdrawn", kCodes.withdrawn, "Р-0007", "ended", QStringLiteral("отнет")},
    };
    for (const auto &c : cases) {
        const Reply answer = service->get(path("/api/verify/", c.code));
        EXPECT_EQ(answer.status, 200) << c.what;
        const QJsonObject o = answer.json();
        EXPECT_EQ(o.value(QStringLiteral("state")).toString(), QLatin1String(c.state)) << c.what;
        EXPECT_EQ(o.value(QStringLiteral("stateText")).toString(), c.stateText) << c.what;
        EXPECT_EQ(o.value(QStringLiteral("code")).toString(), QLatin1String(c.code)) << c.what;
        const QJsonObject d = o.value(QStringLiteral("document")).toObject();
        EXPECT_EQ(d.value(QStringLiteral("number")).toString(), QString::fromUtf8(c.number)) << c.what;
        // Only what the list publishes of a document, whatever its state.
        const QStringList keys = d.keys();
        // As sets the keys may come in any order, but one too many fails the test just as one
        // missing does. A new field in the answer has to be added here on purpose.
        EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()),
                  (QSet<QString>{QStringLiteral("kind"), QStringLiteral("number"), QStringLiteral("issued"),
                                 QStringLiteral("validUntil"), QStringLiteral("operator"), QStringLiteral("bulstat"),
                                 QStringLiteral("objectKind"), QStringLiteral("object"), QStringLiteral("settlement"),
                                 QStringLiteral("address")}))
            << c.what;

        const Reply page = service->get(path("/verify/", c.code));
        EXPECT_EQ(page.status, 200) << c.what;
        EXPECT_TRUE(page.contentType.startsWith("text/html")) << c.what;
        const QString html = QString::fromUtf8(page.body);
        // The HTML page must carry the same state text as the JSON answer, and as its emphasised
        // words, not merely somewhere in the page.
        EXPECT_TRUE(html.contains(QStringLiteral("<strong>%1</strong>").arg(c.stateText))) << c.what;
        EXPECT_TRUE(html.contains(QString::fromUtf8(c.number))) << c.what;
        EXPECT_TRUE(html.contains(QStringLiteral("Община Зорница"))) << c.what;
    }
    // For a firm the name, the register number and the address are given in full. The next test
    // shows the same fields for a natural person, where the name and the number are held back.
    const QJsonObject firm = service->get(path("/api/verify/", kCodes.valid)).json().value(QStringLiteral("document")).toObject();
    EXPECT_EQ(firm.value(QStringLiteral("operator")).toString(), QStringLiteral("Зора ЕООД"));
    EXPECT_EQ(firm.value(QStringLiteral("bulstat")).toString(), QStringLiteral("131234567"));
    EXPECT_EQ(firm.value(QStringLiteral("address")).toString(), QStringLiteral("ул. Липа № 7"));
    EXPECT_EQ(firm.value(QStringLiteral("validUntil")).toString(), QStringLiteral("31.12.2099"));
}

TEST_F(WebVerify, ACheckShowsNothingPersonalOrInternal)
{
    // Five papers, one of them a natural person's and the others in each of the states, asked for
    // as page and as JSON: ten answers, each searched for fourteen texts.
    for (const char *code : {kCodes.valid, kCodes.person, kCodes.stopped, kCodes.expired, kCodes.withdrawn}) {
        for (const char *prefix : {"/verify/", "/api/verify/"}) {
            // The whole body is searched rather than chosen fields, so a text that slips into an
            // unexpected place is found too.
            const QString body = QString::fromUtf8(service->get(path(prefix, code)).body);
            for (const QString &secret : {QStringLiteral("7501015555"), QStringLiteral("6802024444"),
                                          QStringLiteral("7203036666"), QStringLiteral("1131234567"),
                                          QStringLiteral("Тайнствена"), QStringLiteral("Младост"),
                                          QStringLiteral("0888111222"), QStringLiteral("example.bg"),
                                          QStringLiteral("Пламен Тодоров"), QStringLiteral("Мария Директорова"),
                                          QStringLiteral("Вътрешна бележка"), QStringLiteral("Служебни записки"),
                                          QStringLiteral("Иван Петров Иванов"), QStringLiteral("Петров")})
                EXPECT_FALSE(body.contains(secret)) << prefix << code << " shows " << secret.toStdString();
        }
    }
    const QJsonObject person =
        service->get(path("/api/verify/", kCodes.person)).json().value(QStringLiteral("document")).toObject();
    EXPECT_EQ(person.value(QStringLiteral("operator")).toString(), QStringLiteral("физическо лице"));
    // isNull() is false for a key that is absent, so the field has to be there with the value
    // null.
    EXPECT_TRUE(person.value(QStringLiteral("bulstat")).isNull());
}

TEST_F(WebVerify, ACodeIsReadAsPrintedOrTypedAndAWrongOneIsNotFound)
{
    // As printed in groups, in small letters, with O for 0: the same document.
    for (const QString &typed : {QStringLiteral("7K2M-9QXR-4TBD"), QStringLiteral("7k2m9qxr4tbd"),
                                 QStringLiteral("M4RT-6YVO-JK1S")})
        EXPECT_EQ(service->get(QStringLiteral("/api/verify/") + typed).status, 200) << typed.toStdString();

    // The first has the right length and differs from a valid code in its last letter alone. The
    // percent signs carry a quote, spaces and slashes inside one path segment, and the empty
    // string asks for the bare prefix.
    const QString wrong[] = {
        QStringLiteral("7K2M9QXR4TBE"),          // a guess of the alphabet
        QStringLiteral("0000-0000-0000"),
        QStringLiteral("7K2M9QXR4TB"),           // too short
        QStringLiteral("%27%20or%201%3D1--"),    // not a code at all
        QStringLiteral("..%2F..%2Fetc%2Fpasswd"),
        QString(),
    };
    // An unknown code and a malformed one get the same status and the same sentence, so the answer
    // doesn't tell which of the two it was.
    for (const QString &code : wrong) {
        const Reply page = service->get(QStringLiteral("/verify/") + code);
        EXPECT_EQ(page.status, 404) << code.toStdString();
        EXPECT_TRUE(page.contentType.startsWith("text/html")) << code.toStdString();
        EXPECT_TRUE(QString::fromUtf8(page.body).contains(QStringLiteral("Няма документ с такъв код за проверка")))
            << code.toStdString();
        const Reply api = service->get(QStringLiteral("/api/verify/") + code);
        EXPECT_EQ(api.status, 404) << code.toStdString();
        EXPECT_FALSE(api.json().value(QStringLiteral("error")).toString().isEmpty()) << code.toStdString();
    }
    // A program that asks for JSON gets it at the printed address too.
    const Reply negotiated = service->get(path("/verify/", kCodes.valid), {}, "application/json");
    EXPECT_TRUE(negotiated.contentType.startsWith("application/json"));
    EXPECT_EQ(negotiated.json().value(QStringLiteral("state")).toString(), QStringLiteral("valid"));
    // One address gives two kinds of answer. Vary tells a cache to keep them apart by the Accept
    // header, or a stored page could be handed to a program that asked for JSON.
    EXPECT_EQ(negotiated.header("Vary"), "Accept");
}

// Starts its own service with a limit of five requests a minute. On the suite's shared service
// such a limit would refuse the other tests' requests.
TEST(WebVerifyLimit, GuessingCodesMeetsTheRateLimit)
{
    webtest::Register &reg = webtest::sharedRegister();
    if (!reg.available())
        GTEST_SKIP() << "no test server (run through ctest)";
    // The guesser comes through the proxy, so that the start's own requests count apart.
    Service limited(reg, {QStringLiteral("--requests-per-minute"), QStringLiteral("5"), QStringLiteral("--trusted-proxies"),
                          QStringLiteral("127.0.0.1")});
    ASSERT_TRUE(limited.started()) << limited.startError().toStdString();
    const QByteArray guesser = "203.0.113.9";
    int notFound = 0, refused = 0;
    // Eight different codes of full length, ending in T00 to T07, so each request is a new guess
    // and not a repeat of the last.
    for (int i = 0; i < 8; ++i) {
        const Reply r = limited.get(QStringLiteral("/api/verify/7K2M9QXR4T%1%2").arg(i / 10).arg(i % 10), guesser);
        // A comparison adds 1 when true and 0 when false. Counting both statuses shows a reply of
        // some other kind as a sum below eight.
        notFound += r.status == 404;
        refused += r.status == 429;
    }
    // The first five guesses use up the limit although they find nothing, and the remaining three
    // are refused.
    EXPECT_EQ(notFound, 5);
    EXPECT_EQ(refused, 3);
    // Once over the limit, a right code gets the same 429 as a wrong one, so the refusal reveals
    // nothing about the code.
    EXPECT_EQ(limited.get(path("/verify/", kCodes.valid), guesser).status, 429) << "a right code waits its turn as well";
    // The count is kept for each visitor behind the proxy, not for the proxy as a whole.
    EXPECT_EQ(limited.get(path("/verify/", kCodes.valid), "203.0.113.10").status, 200) << "another visitor is answered";
}

// Reads the CSV back into fields, heading row included. What stands between the quoted fields,
// such as the commas, is passed over.
QList<QStringList> csvRows(const QByteArray &csv)
{
    // The fixture's texts hold no quote and no line end: a row is its quoted fields.
    QList<QStringList> rows;
    // A quote, then characters other than a quote or doubled quotes, then the closing quote. From
    // "a ""b""" it captures a ""b"", which becomes a "b" below.
    static const QRegularExpression field(QStringLiteral("\"((?:[^\"]|\"\")*)\""));
    // Splitting the bytes before decoding is sound, as a line feed byte is never part of a longer
    // UTF-8 character.
    for (const QByteArray &line : csv.split('\n')) {
        const QString text = QString::fromUtf8(line).trimmed();
        // The last line end leaves an empty piece behind, which must not count as a row.
        if (text.isEmpty())
            continue;
        QStringList fields;
        // An empty field still matches as two quotes and adds an empty string, so the later
        // columns keep their places.
        for (const auto &m : field.globalMatch(text))
            fields << m.captured(1).replace(QStringLiteral("\"\""), QStringLiteral("\""));
        rows << fields;
    }
    return rows;
}

TEST_F(WebVerify, TheCsvHoldsWhatTheJsonHoldsForTheSameSearch)
{
    const QString searches[] = {
        QString(),
        QStringLiteral("?kind=1"),
        QStringLiteral("?operator=") + QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral("зора"))),
        QStringLiteral("?from=15.02.2024&to=20.03.2024"),
        QStringLiteral("?size=2&page=2"),
    };
    for (const QString &search : searches) {
        const Reply csv = service->get(QStringLiteral("/api/documents.csv") + search);
        ASSERT_EQ(csv.status, 200) << search.toStdString();
        EXPECT_TRUE(csv.contentType.startsWith("text/csv")) << search.toStdString();
        EXPECT_TRUE(csv.body.contains("\r\n")) << "RFC 4180 line ends";
        const QList<QStringList> rows = csvRows(csv.body);
        ASSERT_FALSE(rows.isEmpty());
        // These names are also the keys of the JSON documents; the rows are compared through them
        // below.
        EXPECT_EQ(rows.first(), (QStringList{"kind", "number", "issued", "validUntil", "operator", "bulstat",
                                             "objectKind", "object", "settlement", "address"}));
        // Without a page the file holds every document found; with one, that page.
        const QString jsonSearch = search.contains(QLatin1String("page=")) ? search
            : search.isEmpty() ? QStringLiteral("?size=100") : search + QStringLiteral("&size=100");
        // The JSON always comes in pages, so it is asked for 100 at a time to hold everything
        // found: "?kind=1" becomes "?kind=1&size=100", while "?size=2&page=2" stays as it is. The
        // register must have no more than 100 matches for the counts to agree.
        const QJsonArray documents =
            service->get(QStringLiteral("/api/documents") + jsonSearch).json().value(QStringLiteral("documents")).toArray();
        // One row less for the heading. ASSERT, because the loop below reads a row for each
        // document.
        ASSERT_EQ(rows.size() - 1, documents.size()) << search.toStdString();
        for (qsizetype i = 0; i < documents.size(); ++i) {
            const QJsonObject d = documents.at(i).toObject();
            QStringList expected;
            // The expected row follows the CSV's own heading, since a QJsonObject doesn't keep the
            // order in which its keys were sent. A null value reads as an empty string, so a
            // person's missing number has to be an empty field in the file.
            for (const QString &name : rows.first())
                expected << d.value(name).toString();
            EXPECT_EQ(rows.at(i + 1), expected) << search.toStdString() << " row " << i;
        }
    }
    // A filter that can't be read is refused; ignoring it would hand out the whole list as if it
    // were the answer.
    const Reply bad = service->get(QStringLiteral("/api/documents.csv?kind=abc"));
    EXPECT_EQ(bad.status, 400);
    // Without a search the file holds the whole published list, so the texts that must stay hidden
    // are looked for in each document at once.
    const QString whole = QString::fromUtf8(service->get(QStringLiteral("/api/documents.csv")).body);
    for (const QString &secret : webtest::secrets())
        EXPECT_FALSE(whole.contains(secret)) << secret.toStdString();
}

TEST_F(WebVerify, ThePageNamesTheMunicipalityAndReadsWithoutScripts)
{
    const QString page = QString::fromUtf8(service->get(QStringLiteral("/?kind=1")).body);
    EXPECT_TRUE(page.contains(QStringLiteral("<p class=\"municipality\" id=\"municipality\">Община Зорница</p>")));
    EXPECT_TRUE(page.contains(QStringLiteral("пл. Независимост 1, 9999 с. Зорница · тел. 02 123 4567")));
    // The text is checked up to the time, which differs from run to run.
    EXPECT_TRUE(page.contains(QStringLiteral("id=\"refreshed\">Данните са обновени в ")));
    EXPECT_TRUE(page.contains(QStringLiteral("<caption id=\"count\">")));
    // Ten column headings, as many as the CSV has fields.
    EXPECT_EQ(page.count(QStringLiteral("<th scope=\"col\">")), 10);
    EXPECT_EQ(page.count(QStringLiteral("<th scope=\"row\">")), 2) << "each document's number heads its row";
    // The same page with scripts and without: it has none, and its policy would run none.
    for (const QString &path : {QStringLiteral("/"), QStringLiteral("/?kind=1"), QStringLiteral("/verify/7K2M9QXR4TBD"),
                                QStringLiteral("/verify/0000")}) {
        const Reply r = service->get(path);
        const QString html = QString::fromUtf8(r.body);
        // Left without its closing bracket, so that a tag with attributes is found as well.
        EXPECT_FALSE(html.contains(QStringLiteral("<script"), Qt::CaseInsensitive)) << path.toStdString();
        // Finds event handlers written into a tag, such as onclick=, by a space, "on", letters and
        // an equals sign.
        EXPECT_FALSE(html.contains(QRegularExpression(QStringLiteral("\\son[a-z]+\\s*="), QRegularExpression::CaseInsensitiveOption)))
            << path.toStdString();
        EXPECT_FALSE(html.contains(QStringLiteral("javascript:"), Qt::CaseInsensitive)) << path.toStdString();
        EXPECT_TRUE(r.header("Content-Security-Policy").startsWith("default-src 'none';")) << path.toStdString();
        // With no script-src, the browser falls back on default-src, which is 'none'. Naming
        // script-src would replace that fallback for scripts.
        EXPECT_FALSE(r.header("Content-Security-Policy").contains("script-src")) << path.toStdString();
    }
    EXPECT_FALSE(page.contains(QStringLiteral("<img"))) << "no crest is set";
    EXPECT_TRUE(page.contains(QStringLiteral("@media (max-width:600px)")));
}

TEST(WebPersons, TheAdministratorMayShowAPersonsInitialsButNeverHisName)
{
    webtest::Register &reg = webtest::sharedRegister();
    if (!reg.available())
        GTEST_SKIP() << "no test server (run through ctest)";
    // The setting is on just while the service starts, and the checks below count on it having
    // been read by then. It is switched off before the ASSERT, so a failed start doesn't leave it
    // on for other tests.
    webtest::setInitials(true);
    Service service(reg);
    webtest::setInitials(false);
    ASSERT_TRUE(service.started()) << service.startError().toStdString();
    // Looks the document up by number in the first page of the list. A number that isn't there
    // gives an empty string, which fails the comparison.
    const auto operatorOf = [&](const QString &number) {
        for (const QJsonValue &d : service.get(QStringLiteral("/api/documents")).json().value(QStringLiteral("documents")).toArray())
            if (d.toObject().value(QStringLiteral("number")).toString() == number)
                return d.toObject().value(QStringLiteral("operator")).toString();
        return QString();
    };
    EXPECT_EQ(operatorOf(QStringLiteral("У-0003")), QStringLiteral("И. П. И."));
    EXPECT_EQ(operatorOf(QStringLiteral("Р-0001")), QStringLiteral("Зора ЕООД")) << "a trader as before";
    // The list, the page, the file and the check by code are each looked through. The page is
    // searched by an initial with its full stop, so a search that matches on initials must not
    // bring out the name behind them.
    for (const QString &path : {QStringLiteral("/api/documents"), QStringLiteral("/?operator=%D0%98."),
                                QStringLiteral("/api/documents.csv"), QStringLiteral("/api/verify/") + QLatin1String(kCodes.person)}) {
        const QString body = QString::fromUtf8(service.get(path).body);
        EXPECT_FALSE(body.contains(QStringLiteral("Петров"))) << path.toStdString();
        EXPECT_FALSE(body.contains(QStringLiteral("Иван"))) << path.toStdString();
    }
}

} // namespace
