// The service alone in front of the internet, met with raw sockets as a careless or a
// hostile client would: oversized request lines and headers, bodies, slow and idle
// connections, HTTP/1.0, "Connection: close", HEAD, pipelined requests, too many
// connections, and the site's own files.

#include "web_fixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTcpSocket>
#include <QThread>

#include <gtest/gtest.h>

namespace {

using webtest::Service;

// One parsed answer. A status of 0 means that no complete header block came in time or that its
// first line could not be read.
struct RawResponse
{
    int status = 0;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // True only when as many body bytes arrived as Content-Length announced.
    bool complete = false;

    // Finds a header whatever its case and returns the first if it is repeated. A missing header
    // and an empty one both give an empty value.
    QByteArray header(const QByteArray &name) const
    {
        for (const auto &h : headers) {
            if (h.first.compare(name, Qt::CaseInsensitive) == 0)
                return h.second;
        }
        return {};
    }
};

// A client that writes exactly the bytes it is given and reads the answers as they come.
class RawClient
{
public:
    explicit RawClient(quint16 port)
    {
        m_socket.connectToHost(QStringLiteral("127.0.0.1"), port);
        // Records only whether the connection was made; it is not updated when the service closes
        // it later.
        m_connected = m_socket.waitForConnected(5000);
    }
    bool connected() const { return m_connected; }

    void send(const QByteArray &bytes)
    {
        // A failed write is not reported here. If the service has already closed the connection,
        // the test sees it in read() or closedWithin().
        m_socket.write(bytes);
        m_socket.waitForBytesWritten(5000);
    }

    // The next answer on the connection; a HEAD answer has no body whatever its length says.
    RawResponse read(bool forHead = false, int timeoutMs = 5000)
    {
        RawResponse r;
        QElapsedTimer timer;
        // One timer covers both headers and body, so the timeout limits the whole answer and not
        // each wait.
        timer.start();
        qsizetype headEnd = -1;
        // The buffer is searched before waiting, so an answer that came together with the previous
        // one is found at once.
        while ((headEnd = m_buffer.indexOf("\r\n\r\n")) < 0 && fill(timer, timeoutMs)) {
        }
        if (headEnd < 0)
            return r;
        const QList<QByteArray> lines = m_buffer.left(headEnd).split('\n');
        const QList<QByteArray> statusLine = lines.first().trimmed().split(' ');
        // From "HTTP/1.1 200 OK" this takes the second part, 200.
        r.status = statusLine.size() >= 2 ? statusLine.at(1).toInt() : 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            // Splits at the first colon only, so a value may contain colons itself. Lines without
            // a name before the colon are left out.
            const qsizetype colon = lines.at(i).indexOf(':');
            if (colon > 0)
                r.headers.append({lines.at(i).left(colon).trimmed(), lines.at(i).mid(colon + 1).trimmed()});
        }
        // Removes the headers and the four bytes of the blank line, so the buffer now starts with
        // the body.
        m_buffer.remove(0, headEnd + 4);
        // Without a Content-Length the length is 0, and anything that follows stays in the buffer
        // as the start of the next answer.
        const qsizetype length = forHead ? 0 : r.header("Content-Length").toLongLong();
        while (m_buffer.size() < length && fill(timer, timeoutMs)) {
        }
        // Takes no more than the announced length. With 10 announced and 25 bytes buffered, 10
        // become the body and 15 wait for the next read().
        r.body = m_buffer.left(length);
        m_buffer.remove(0, r.body.size());
        r.complete = r.body.size() == length;
        return r;
    }

    // Whether the service closed the connection within the time (bytes it sent are kept).
    bool closedWithin(int ms)
    {
        QElapsedTimer timer;
        timer.start();
        // Waits in slices of at most 50 ms, so a close is noticed soon after it happens and not
        // only at the end of the time.
        while (timer.elapsed() < ms) {
            if (m_socket.state() != QAbstractSocket::ConnectedState)
                return true;
            // waitForReadyRead() returns false both when the slice runs out and when the other
            // side closes; the socket's error tells the two apart.
            if (m_socket.waitForReadyRead(50))
                m_buffer += m_socket.readAll();
            else if (m_socket.error() == QAbstractSocket::RemoteHostClosedError)
                return true;
        }
        return m_socket.state() != QAbstractSocket::ConnectedState;
    }

    // Bytes that came besides the answers read.
    QByteArray leftOver()
    {
        // Allows 200 ms for late bytes. The buffer is returned but not emptied, so a later read()
        // would still see them.
        m_socket.waitForReadyRead(200);
        m_buffer += m_socket.readAll();
        return m_buffer;
    }

private:
    // Adds newly arrived bytes to the buffer. False means that the time is spent or nothing more
    // came, which ends the loops in read().
    bool fill(const QElapsedTimer &timer, int timeoutMs)
    {
        if (timer.elapsed() >= timeoutMs)
            return false;
        // Bytes may already have been taken in during an earlier wait, and no new signal comes for
        // those, so they are looked for before waiting.
        if (m_socket.bytesAvailable() == 0 && !m_socket.waitForReadyRead(int(timeoutMs - timer.elapsed())))
            return false;
        m_buffer += m_socket.readAll();
        return true;
    }

    QTcpSocket m_socket;
    // Bytes received but not yet handed out. It lives across calls, which is what lets several
    // answers on one connection be read one after another.
    QByteArray m_buffer;
    bool m_connected = false;
};

// Builds a complete GET request. Each line in extra must end with its own \r\n, as the final \r\n
// here is the blank line that closes the headers. Host is always sent, so tests that need a
// request without it write the bytes out.
QByteArray get(const QByteArray &target, const QByteArray &extra = {}, const QByteArray &version = "HTTP/1.1")
{
    return "GET " + target + ' ' + version + "\r\nHost: 127.0.0.1\r\n" + extra + "\r\n";
}

// Shares one service with header and idle timeouts of one second among its tests. The waits of 3
// to 5 seconds used below leave room for those timeouts to strike.
class WebHttp : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (webtest::sharedRegister().available())
            service = new Service(webtest::sharedRegister(),
                                  {QStringLiteral("--header-timeout"), QStringLiteral("1"), QStringLiteral("--idle-timeout"),
                                   QStringLiteral("1")});
    }
    static void TearDownTestSuite()
    {
        delete service;
        service = nullptr;
    }
    void SetUp() override
    {
        // Must come first: without a test server the service was not created and the next check
        // would use a null pointer.
        if (!webtest::sharedRegister().available())
            GTEST_SKIP() << "no test server (run through ctest)";
        ASSERT_TRUE(service->started()) << service->startError().toStdString();
    }
    // Sends one request on a fresh connection and returns the answer. It waits for the close only
    // when the caller asks, since a kept-alive connection would otherwise hold up each call.
    static RawResponse once(const QByteArray &request, bool *closed = nullptr)
    {
        RawClient client(service->port());
        // ASSERT checks need a function that returns nothing, so a failed connection is only noted
        // here; the empty answer then fails the caller's checks.
        EXPECT_TRUE(client.connected());
        client.send(request);
        RawResponse r = client.read();
        if (closed)
            *closed = client.closedWithin(3000);
        return r;
    }
    static Service *service;
};
Service *WebHttp::service = nullptr;

TEST_F(WebHttp, OversizedAndMalformedRequestsAreRefusedAndTheConnectionClosed)
{
    // Seventy short headers come to 1,110 bytes, far less than the single 20 KiB one, so it is
    // their number that must be refused and not their size.
    QByteArray manyHeaders;
    for (int i = 0; i < 70; ++i)
        manyHeaders += "X-Filler-" + QByteArray::number(i) + ": x\r\n";
    const struct
    {
        const char *what;
        QByteArray request;
        // The expected status tells the reasons apart. Chunks alone give 501, but chunks together
        // with a length give 400, so the contradiction must be found first. The body beyond the
        // limit is announced and never sent, so 413 has to come from the header alone, just as the
        // endless request line must be refused without waiting for its end.
        int status;
    } cases[] = {
        {"a request line of 9 KiB", get("/?operator=" + QByteArray(9 * 1024, 'a')), 414},
        {"a request line that never ends", "GET /" + QByteArray(20 * 1024, 'a'), 414},
        {"one header of 20 KiB", get("/", "X-Big: " + QByteArray(20 * 1024, 'b') + "\r\n"), 431},
        {"70 headers", get("/", manyHeaders), 431},
        {"a body beyond the limit", "GET / HTTP/1.1\r\nHost: x\r\nContent-Length: 5000\r\n\r\n", 413},
        {"a chunked body", "GET / HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 501},
        {"two lengths (a smuggled request)", "GET / HTTP/1.1\r\nHost: x\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n", 400},
        {"length and chunks together", "GET / HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n", 400},
        {"HTTP/1.1 without Host", "GET / HTTP/1.1\r\n\r\n", 400},
        {"a folded header", "GET / HTTP/1.1\r\nHost: x\r\nX-A: 1\r\n  2\r\n\r\n", 400},
        {"a header name with a blank", "GET / HTTP/1.1\r\nHost: x\r\nX A: 1\r\n\r\n", 400},
        {"HTTP/2.0 on a plain connection", "GET / HTTP/2.0\r\nHost: x\r\n\r\n", 505},
        {"no HTTP at all", "hello there\r\n\r\n", 400},
        {"a control character in the address", "GET /\x01 HTTP/1.1\r\nHost: x\r\n\r\n", 400},
    };
    for (const auto &c : cases) {
        bool closed = false;
        const RawResponse r = once(c.request, &closed);
        EXPECT_EQ(r.status, c.status) << c.what;
        // The header is checked along with the close itself, because the idle timeout ends
        // connections too.
        EXPECT_EQ(r.header("Connection"), "close") << c.what;
        EXPECT_TRUE(closed) << c.what;
    }
    EXPECT_EQ(service->get(QStringLiteral("/api/kinds")).status, 200) << "the service still answers";
}

TEST_F(WebHttp, ASmallBodyIsReadAndThrownAwayAndOtherMethodsAreNotAllowed)
{
    RawClient client(service->port());
    // The second request follows the ten body bytes in the same write. If the body were left
    // unread, the next request line would begin with "0123456789GET".
    client.send("GET /api/kinds HTTP/1.1\r\nHost: x\r\nContent-Length: 10\r\n\r\n0123456789" + get("/api/kinds"));
    EXPECT_EQ(client.read().status, 200);
    EXPECT_EQ(client.read().status, 200) << "the body was not taken for the next request";

    bool closed = false;
    const RawResponse post = once("POST /api/documents HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\n\r\nabc", &closed);
    EXPECT_EQ(post.status, 405);
    EXPECT_EQ(post.header("Allow"), "GET, HEAD");
    // Methods are case-sensitive in HTTP, so "get" counts as another method and receives 405 like
    // the rest.
    for (const char *method : {"PUT", "DELETE", "OPTIONS", "TRACE", "get"})
        EXPECT_EQ(once(QByteArray(method) + " / HTTP/1.1\r\nHost: x\r\n\r\n").status, 405) << method;
}

TEST_F(WebHttp, SlowAndSilentClientsAreCutOff)
{
    // Half a request, then nothing: the header timeout (1 s here) answers 408 and closes.
    {
        RawClient slow(service->port());
        // The blank line that ends the headers is missing, so the service has to keep waiting for
        // the rest.
        slow.send("GET /api/kinds HTTP/1.1\r\nHost: x\r\n");
        const RawResponse r = slow.read(false, 5000);
        EXPECT_EQ(r.status, 408);
        EXPECT_TRUE(slow.closedWithin(3000));
    }
    // A byte now and then does not keep a request open beyond its time.
    {
        RawClient trickle(service->port());
        QElapsedTimer timer;
        timer.start();
        const QByteArray request = get("/api/kinds");
        bool refused = false;
        // Leaves out the last two bytes, so the request can never be completed. At four bytes a
        // second the other 42 would take over ten seconds, so the 4-second limit ends the loop if
        // the service does not.
        for (int i = 0; i < request.size() - 2 && timer.elapsed() < 4000 && !refused; ++i) {
            trickle.send(request.mid(i, 1));
            // Serves both as the pause between bytes and as the check for a close. A timeout that
            // began anew with each byte would never be reached at gaps of 250 ms.
            refused = trickle.closedWithin(250);
        }
        EXPECT_TRUE(refused);
        EXPECT_LT(timer.elapsed(), 4000);
        // The 408 came while closedWithin() was waiting, which kept its bytes in the buffer.
        EXPECT_TRUE(trickle.leftOver().startsWith("HTTP/1.1 408"));
    }
    // A connection opened and left silent is closed without a word.
    {
        RawClient silent(service->port());
        EXPECT_TRUE(silent.closedWithin(4000));
        // No request was begun here, so unlike the two cases above no 408 may be sent.
        EXPECT_TRUE(silent.leftOver().isEmpty());
    }
    // A kept-alive connection nobody uses again is closed after the idle timeout.
    {
        RawClient idle(service->port());
        idle.send(get("/api/kinds"));
        const RawResponse r = idle.read();
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(r.header("Connection"), "keep-alive");
        EXPECT_TRUE(idle.closedWithin(4000));
    }
}

TEST_F(WebHttp, ConnectionCloseAndHttp10AreHonoured)
{
    const struct
    {
        const char *what;
        QByteArray request;
        // The header must say so and the connection must behave so: kept open it answers a second
        // request, otherwise it closes. Where Connection lists both Keep-Alive and close, close
        // wins.
        bool keptOpen;
    } cases[] = {
        {"HTTP/1.1 keeps the connection", get("/api/kinds"), true},
        {"HTTP/1.1 with Connection: close", get("/api/kinds", "Connection: close\r\n"), false},
        {"HTTP/1.1 with Connection: Keep-Alive, close", get("/api/kinds", "Connection: Keep-Alive, close\r\n"), false},
        {"HTTP/1.0 closes", "GET /api/kinds HTTP/1.0\r\n\r\n", false},
        {"HTTP/1.0 with Connection: keep-alive", "GET /api/kinds HTTP/1.0\r\nConnection: keep-alive\r\n\r\n", true},
    };
    for (const auto &c : cases) {
        RawClient client(service->port());
        client.send(c.request);
        const RawResponse first = client.read();
        EXPECT_EQ(first.status, 200) << c.what;
        EXPECT_TRUE(first.complete) << c.what;
        EXPECT_EQ(first.header("Connection"), c.keptOpen ? "keep-alive" : "close") << c.what;
        if (c.keptOpen) {
            client.send(c.request);
            EXPECT_EQ(client.read().status, 200) << c.what << ": a second request on the same connection";
        } else {
            EXPECT_TRUE(client.closedWithin(3000)) << c.what;
        }
    }
}

// Compares GET and HEAD on one connection for pages, data, files and a path that does not exist,
// so errors have to follow the same rule.
TEST_F(WebHttp, HeadIsAnsweredAsGetWithoutTheBody)
{
    for (const char *target : {"/", "/?kind=1", "/api/documents", "/api/kinds", "/api/documents.csv", "/nothing",
                               "/verify/7K2M9QXR4TBD", "/robots.txt", "/favicon.ico"}) {
        RawClient client(service->port());
        client.send(get(target));
        const RawResponse full = client.read();
        client.send("HEAD " + QByteArray(target) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        // The answer announces a length but sends no body. Without the flag, read() would wait for
        // bytes that never come.
        const RawResponse head = client.read(true);
        // Whatever came after the HEAD answer's headers would be a body.
        client.send(get("/api/kinds"));
        // Had the HEAD answer carried a body, its bytes would stand before this answer's status
        // line and the status would be misread.
        const RawResponse after = client.read();
        EXPECT_EQ(head.status, full.status) << target;
        EXPECT_EQ(head.header("Content-Type"), full.header("Content-Type")) << target;
        EXPECT_EQ(head.header("Content-Length").toLongLong(), full.body.size()) << target;
        EXPECT_EQ(after.status, 200) << target << ": the HEAD answer carried no body";
    }
}

TEST_F(WebHttp, PipelinedRequestsAreAnsweredInTheirOrder)
{
    RawClient client(service->port());
    // All five requests leave in one write. The 404 and the 400 in the middle must not close the
    // connection, unlike the malformed requests tested above; only the last request asks for that.
    client.send(get("/api/kinds") + get("/nothing") + get("/api/documents?kind=abc") + get("/verify/7K2M9QXR4TBD")
                + get("/robots.txt", "Connection: close\r\n"));
    QList<int> statuses;
    for (int i = 0; i < 5; ++i)
        statuses << client.read().status;
    // The differing statuses in the middle show the order: swapped or dropped answers would change
    // the list.
    EXPECT_EQ(statuses, (QList<int>{200, 404, 400, 200, 200}));
    EXPECT_TRUE(client.closedWithin(3000));
}

TEST_F(WebHttp, TheSiteHasRobotsRulesAndAnIcon)
{
    const RawResponse robots = once(get("/robots.txt"));
    EXPECT_EQ(robots.status, 200);
    EXPECT_TRUE(robots.header("Content-Type").startsWith("text/plain"));
    EXPECT_TRUE(robots.body.contains("User-agent: *"));
    EXPECT_TRUE(robots.body.contains("Disallow: /verify/"));
    EXPECT_TRUE(robots.body.contains("Allow: /api/documents.csv"));
    const RawResponse icon = once(get("/favicon.ico"));
    EXPECT_EQ(icon.status, 200);
    EXPECT_EQ(icon.header("Content-Type"), "image/png");
    EXPECT_TRUE(icon.body.startsWith("\x89PNG"));
    EXPECT_EQ(once(get("/crest")).status, 404) << "no crest is set";
    EXPECT_EQ(icon.header("X-Content-Type-Options"), "nosniff");
}

TEST(WebHttpConnections, ConnectionsBeyondTheLimitAreTurnedAway)
{
    webtest::Register &reg = webtest::sharedRegister();
    if (!reg.available())
        GTEST_SKIP() << "no test server (run through ctest)";
    // Uses its own service, without the short timeouts of the fixture, as the silent connections
    // below have to stay open while the limit is tested.
    Service service(reg, {QStringLiteral("--max-connections"), QStringLiteral("3")});
    ASSERT_TRUE(service.started()) << service.startError().toStdString();
    QThread::msleep(200); // the start's own connections are gone
    // Held through pointers because a socket object can be neither copied nor moved, which a
    // vector storing the clients directly would need.
    std::vector<std::unique_ptr<RawClient>> held;
    for (int i = 0; i < 3; ++i)
        held.push_back(std::make_unique<RawClient>(service.port()));
    // Gives the service time to take in all three, so the next connection is surely the fourth.
    QThread::msleep(200);
    RawClient turnedAway(service.port());
    turnedAway.send(get("/api/kinds"));
    // The connection over the limit gets a proper HTTP answer and is not just dropped.
    EXPECT_EQ(turnedAway.read().status, 503);
    // Destroying the clients closes their sockets; the pause after it lets the service notice and
    // free the places.
    held.clear();
    QThread::msleep(300);
    RawClient later(service.port());
    later.send(get("/api/kinds"));
    EXPECT_EQ(later.read().status, 200) << "a place freed is taken again";
}

TEST(WebHttpAssets, TheAdministratorsCrestIsShownAndAWrongFileIsRefusedAtStart)
{
    webtest::Register &reg = webtest::sharedRegister();
    if (!reg.available())
        GTEST_SKIP() << "no test server (run through ctest)";
    const QString crest = testdb::scratchDir() + QStringLiteral("/crest.svg");
    {
        // The inner block closes the file at its end, so the content is written out before the
        // service reads it.
        QFile f(crest);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\"><rect width=\"10\" height=\"10\"/></svg>");
    }
    Service service(reg, {QStringLiteral("--crest"), crest, QStringLiteral("--email"), QStringLiteral("register@zornica.example")});
    ASSERT_TRUE(service.started()) << service.startError().toStdString();
    const webtest::Reply picture = service.get(QStringLiteral("/crest"));
    EXPECT_EQ(picture.status, 200);
    // The type matches the SVG given at the start, so the file is served as the picture it is.
    EXPECT_EQ(picture.contentType, "image/svg+xml");
    const QString page = QString::fromUtf8(service.get(QStringLiteral("/")).body);
    EXPECT_TRUE(page.contains(QStringLiteral("<img src=\"/crest\" alt=\"Герб на Община Зорница\">")));
    EXPECT_TRUE(page.contains(QStringLiteral("<a href=\"mailto:register@zornica.example\">")));

    const QString notAPicture = testdb::scratchDir() + QStringLiteral("/crest.txt");
    {
        QFile f(notAPicture);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("just text");
    }
    // Starts while the first service is still running, so the two must be able to run side by
    // side. The file exists and can be read, so only its content can be the reason for refusing
    // it.
    Service refused(reg, {QStringLiteral("--crest"), notAPicture});
    EXPECT_FALSE(refused.started());
    EXPECT_TRUE(refused.startError().contains(QStringLiteral("not a PNG"))) << refused.startError().toStdString();
}

} // namespace
