// koventa-web-load: a bounded load run against a running koventa-web.
// Starts N clients at once, each on its own keep-alive connection sending its share
// of GET requests one after the other (the searches of a file, or a built-in mix),
// and prints how long the answers took: median, 95th and 99th percentile, slowest.
//   koventa-web-load --url http://127.0.0.1:8080 [--clients 50] [--requests 2000] [--queries FILE]
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpSocket>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Searches a visitor makes: by name, number, kind, settlement and period, and paging.
const char *const kDefaultQueries[] = {
    "/api/documents",
    "/api/documents?operator=%D0%95%D0%9E%D0%9E%D0%94",          // ЕООД
    "/api/documents?operator=%D0%95%D0%A2",                      // ЕТ
    "/api/documents?object=%D0%BC%D0%B0%D0%B3%D0%B0%D0%B7%D0%B8%D0%BD", // магазин
    "/api/documents?kind=1",
    "/api/documents?kind=2&page=2",
    "/api/documents?number=1",
    "/api/documents?settlement=%D0%A1%D0%BE%D1%84%D0%B8%D1%8F",   // София
    "/api/documents?from=01.01.2024&to=31.03.2024",
    "/api/documents?page=3&size=50",
    "/?operator=%D0%9E%D0%9E%D0%94",                             // ООД, the page
    "/api/kinds",
};

// Used both as one client's own tally and as the total. A request adds either a time and a status
// or one failure, so the times and failures together make up the requests. An HTTP error such as
// 404 is still an answer and counts under its status.
struct Outcome
{
    std::vector<double> ms;
    int failed = 0;
    QMap<int, int> statuses;
};

// One GET on an open keep-alive connection; returns the status, 0 when it failed.
int fetch(QTcpSocket &socket, const QByteArray &host, const QByteArray &path)
{
    // The path goes out as it is, so it must already be percent-encoded. The client threads run no
    // event loop; the blocking waits below are what move the data.
    socket.write("GET " + path + " HTTP/1.1\r\nHost: " + host + "\r\nConnection: keep-alive\r\n\r\n");
    if (!socket.waitForBytesWritten(10000))
        return 0;
    QByteArray head;
    // Reads may end anywhere, so the head is gathered until its blank line; the last read can
    // already hold the start of the body.
    while (!head.contains("\r\n\r\n")) {
        if (!socket.waitForReadyRead(10000))
            return 0;
        head += socket.readAll();
    }
    const int end = head.indexOf("\r\n\r\n") + 4;
    QByteArray body = head.mid(end);
    head.truncate(end);
    const QList<QByteArray> lines = head.split('\n');
    // From "HTTP/1.1 200 OK" the second word gives 200. A line without a number there gives 0,
    // which the caller takes as a failure.
    const int status = lines.value(0).split(' ').value(1).toInt();
    qsizetype length = 0;
    for (const QByteArray &line : lines) {
        // Header names ignore letter case. The name with its colon is 15 characters long, and
        // trimming removes the space and the carriage return left by the split.
        if (line.toLower().startsWith("content-length:"))
            length = line.mid(15).trimmed().toLongLong();
    }
    // The body is read to its end although it is not used: bytes left behind would stand before
    // the next answer on this connection.
    while (body.size() < length) {
        if (!socket.waitForReadyRead(10000))
            return 0;
        body += socket.readAll();
    }
    return status;
}

// Takes the nearest measured value, without interpolation; p runs from 0 to 1 and the values must
// be in ascending order. For 2000 values and 0.95, 0.95 × 1999 + 0.5 = 1899.55, so index 1899 is
// taken. The check for an empty list comes first because size() - 1 would wrap around.
double percentile(const std::vector<double> &sorted, double p)
{
    if (sorted.empty())
        return 0;
    const size_t i = std::min(sorted.size() - 1, size_t(p * double(sorted.size() - 1) + 0.5));
    return sorted[i];
}

} // namespace

// Exit codes: 0 when every request was answered, 1 when some failed, 2 for a missing address or an
// unreadable query file.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Load run against koventa-web."));
    parser.addHelpOption();
    parser.addOptions({
        {QStringLiteral("url"), QStringLiteral("Base address of the service."), QStringLiteral("url")},
        {QStringLiteral("clients"), QStringLiteral("Clients at once (default 50)."), QStringLiteral("n"),
         QStringLiteral("50")},
        {QStringLiteral("requests"), QStringLiteral("Requests in all (default 2000)."), QStringLiteral("n"),
         QStringLiteral("2000")},
        {QStringLiteral("queries"), QStringLiteral("File of paths with query strings, one a line."),
         QStringLiteral("file")},
    });
    parser.process(app);
    const QUrl base(parser.value(QStringLiteral("url")));
    const int clients = std::max(1, parser.value(QStringLiteral("clients")).toInt());
    // There are at least as many requests as clients: 50 clients with 10 requests send 50. Text
    // that is not a number reads as 0 and is raised by the same limits.
    const int requests = std::max(clients, parser.value(QStringLiteral("requests")).toInt());
    if (!base.isValid() || base.host().isEmpty()) {
        std::fprintf(stderr, "--url is required, e.g. http://127.0.0.1:8080\n");
        return 2;
    }
    QList<QByteArray> queries;
    if (parser.isSet(QStringLiteral("queries"))) {
        QFile file(parser.value(QStringLiteral("queries")));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(file.fileName()));
            return 2;
        }
        for (const QByteArray &line : file.readAll().split('\n'))
            if (!line.trimmed().isEmpty())
                queries << line.trimmed();
    } else {
        for (const char *q : kDefaultQueries)
            queries << QByteArray(q);
    }

    const QByteArray host = base.host().toLatin1() + ':' + QByteArray::number(base.port(80));
    // Shared by the clients, which each draw the next request number from it, so a quick client
    // sends more than a slow one and none is sent twice.
    std::atomic<int> next{0};
    std::mutex mutex;
    Outcome all;
    std::vector<std::thread> threads;
    QElapsedTimer wall;
    wall.start();
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&] {
            Outcome mine;
            // Made inside the thread because a Qt socket belongs to the thread that creates it.
            QTcpSocket socket;
            for (int i; (i = next++) < requests;) {
                // Connects at the start and after a loss. This happens before the timer starts, so
                // connecting is not part of the latency, and a failed attempt uses up its request.
                if (socket.state() != QAbstractSocket::ConnectedState) {
                    socket.abort();
                    socket.connectToHost(base.host(), quint16(base.port(80)));
                    if (!socket.waitForConnected(10000)) {
                        ++mine.failed;
                        continue;
                    }
                }
                QElapsedTimer t;
                t.start();
                // Request numbers go through the queries in turn: with the 12 built-in ones,
                // request 14 sends the one at index 2.
                const int status = fetch(socket, host, queries[i % queries.size()]);
                if (status == 0) {
                    ++mine.failed;
                    // Drops the connection so that a late or half-read answer cannot be taken for
                    // the next one.
                    socket.abort();
                    continue;
                }
                mine.ms.push_back(t.nsecsElapsed() / 1e6);
                ++mine.statuses[status];
            }
            // Each client merges once, when it is done, so the lock does not disturb the measured
            // times.
            std::lock_guard lock(mutex);
            all.ms.insert(all.ms.end(), mine.ms.begin(), mine.ms.end());
            all.failed += mine.failed;
            for (auto it = mine.statuses.cbegin(); it != mine.statuses.cend(); ++it)
                all.statuses[it.key()] += it.value();
        });
    }
    // The threads use main's locals by reference, so all must end before the totals are read.
    for (std::thread &t : threads)
        t.join();
    const double seconds = wall.nsecsElapsed() / 1e9;
    // percentile() and the slowest value, taken from the back, both need this order.
    std::sort(all.ms.begin(), all.ms.end());
    std::printf("clients %d, requests %d, answered %zu, failed %d, %.1f s, %.0f requests/s\n", clients, requests,
                all.ms.size(), all.failed, seconds, all.ms.size() / seconds);
    for (auto it = all.statuses.cbegin(); it != all.statuses.cend(); ++it)
        std::printf("  HTTP %d: %d\n", it.key(), it.value());
    std::printf("latency ms: median %.1f, p95 %.1f, p99 %.1f, slowest %.1f\n", percentile(all.ms, 0.5),
                percentile(all.ms, 0.95), percentile(all.ms, 0.99), all.ms.empty() ? 0.0 : all.ms.back());
    return all.failed == 0 ? 0 : 1;
}
