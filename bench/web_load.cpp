// koventa-web-load: a bounded load run against a running koventa-web.
// Starts N clients at once, each on its own keep-alive connection sending its share
// of GET requests one after the other, and prints how long the answers took: median,
// 95th and 99th percentile, slowest. The searches are the lines of a file, or else drawn
// from what the service publishes (learnt through its API before the clock starts).
//   koventa-web-load --url http://127.0.0.1:8080 [--clients 50] [--requests 2000] [--queries FILE] [--seed N]
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTcpSocket>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace {

// Each client thread fills one of its own and adds it to the common one when it ends.
struct Outcome
{
    // One entry per answered request, whatever its status; failed requests leave no time here.
    std::vector<double> ms;
    int failed = 0;
    QMap<int, int> statuses;
};

// One GET on an open keep-alive connection; returns the status, 0 when it failed.
int fetch(QTcpSocket &socket, const QByteArray &host, const QByteArray &path, QByteArray *bodyOut = nullptr)
{
    // No second request goes out before the answer to this one is read, so the bytes that follow
    // belong to this answer.
    socket.write("GET " + path + " HTTP/1.1\r\nHost: " + host + "\r\nConnection: keep-alive\r\n\r\n");
    if (!socket.waitForBytesWritten(10000))
        return 0;
    QByteArray head;
    // A read may bring part of the head, or the head and some of the body, so bytes are gathered
    // until the blank line appears. The ten seconds apply to each wait, not to the whole answer.
    while (!head.contains("\r\n\r\n")) {
        if (!socket.waitForReadyRead(10000))
            return 0;
        head += socket.readAll();
    }
    const int end = head.indexOf("\r\n\r\n") + 4;
    // The body bytes that came along must be copied out before the head is cut.
    QByteArray body = head.mid(end);
    head.truncate(end);
    const QList<QByteArray> lines = head.split('\n');
    // "HTTP/1.1 200 OK" split at spaces gives 200 as its second piece; a line without a number
    // there gives 0, which callers take as a failure.
    const int status = lines.value(0).split(' ').value(1).toInt();
    qsizetype length = 0;
    for (const QByteArray &line : lines) {
        // Header names may come in any letter case; 15 is the length of "content-length:".
        if (line.toLower().startsWith("content-length:"))
            length = line.mid(15).trimmed().toLongLong();
    }
    // The body is read even when the caller doesn't want it: what stayed unread would be taken for
    // the start of the next answer on this connection.
    while (body.size() < length) {
        if (!socket.waitForReadyRead(10000))
            return 0;
        body += socket.readAll();
    }
    if (bodyOut)
        *bodyOut = body;
    return status;
}

// What the register publishes, learnt through its own API before the run: documents of
// every year (a few random pages of each), and the kinds.
struct Vocabulary
{
    QList<QJsonObject> documents;
    QList<int> kinds;
    // Range of the valid issue dates among the sampled documents; the drawn periods begin inside
    // it.
    QDate oldest, newest;
};

// Asks one question after another over a single connection. Returns false when it can't connect,
// when the first list is empty, or when no sampled document has a valid date.
bool learn(const QUrl &base, Vocabulary *v, std::mt19937 &random)
{
    QTcpSocket socket;
    socket.connectToHost(base.host(), quint16(base.port(80)));
    if (!socket.waitForConnected(10000))
        return false;
    const QByteArray host = base.host().toLatin1() + ':' + QByteArray::number(base.port(80));
    const auto get = [&](const QByteArray &path) {
        QByteArray body;
        // Any status but 200 becomes an empty object, which the callers below read as an empty
        // list or a total of 0.
        return fetch(socket, host, path, &body) == 200 ? QJsonDocument::fromJson(body).object() : QJsonObject();
    };
    for (const QJsonValue &k : get("/api/kinds").value(QStringLiteral("kinds")).toArray())
        v->kinds << k.toObject().value(QStringLiteral("id")).toInt();
    const QJsonArray newest = get("/api/documents?size=1").value(QStringLiteral("documents")).toArray();
    if (newest.isEmpty())
        return false;
    // The first document of the unfiltered list is taken for the newest, and its year is where the
    // walk back begins.
    const int lastYear = QDate::fromString(newest.first().toObject().value(QStringLiteral("issued")).toString(),
                                           QStringLiteral("dd.MM.yyyy")).year();
    // Covers forty years: from 2024 it goes down to 1985. Years without documents cost one request
    // each.
    for (int year = lastYear; year > lastYear - 40; --year) {
        const QByteArray period = "from=01.01." + QByteArray::number(year) + "&to=31.12." + QByteArray::number(year);
        const int total = get("/api/documents?size=1&" + period).value(QStringLiteral("total")).toInt();
        if (total == 0)
            continue;
        // Rounds up to pages of 100 documents: a total of 250 gives 3 pages. The cap of 100 means
        // that of a larger year only the first 10000 documents can be drawn.
        const int pages = std::min((total + 99) / 100, 100);
        for (int i = 0; i < 8; ++i) {
            // Pages are drawn independently, so a year with few pages gives the same documents
            // several times.
            const int page = std::uniform_int_distribution<int>(1, pages)(random);
            for (const QJsonValue &d : get("/api/documents?size=100&page=" + QByteArray::number(page) + '&' + period)
                                           .value(QStringLiteral("documents"))
                                           .toArray())
                v->documents << d.toObject();
        }
    }
    for (const QJsonObject &d : v->documents) {
        const QDate issued = QDate::fromString(d.value(QStringLiteral("issued")).toString(), QStringLiteral("dd.MM.yyyy"));
        // A document without a readable date doesn't move the range, but stays in the list and
        // still lends its other fields to the searches.
        if (!issued.isValid())
            continue;
        if (!v->oldest.isValid() || issued < v->oldest)
            v->oldest = issued;
        if (!v->newest.isValid() || issued > v->newest)
            v->newest = issued;
    }
    return !v->documents.isEmpty() && v->oldest.isValid();
}

// The searches of the run, drawn from the vocabulary: parts of names as a visitor types
// them (any letter case), numbers' starts, settlements, kinds, periods, pages, the page
// and the kinds, so that few of them repeat and an answer cache finds little to reuse.
QList<QByteArray> drawSearches(const Vocabulary &v, int count, std::mt19937 &random)
{
    // Both bounds are included, so indexes below run to size - 1.
    const auto uniform = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
    const auto encoded = [](const QString &text) { return QUrl::toPercentEncoding(text); };
    const auto field = [&](const char *name) {
        return v.documents[uniform(0, int(v.documents.size()) - 1)].value(QLatin1String(name)).toString();
    };
    // Three to ten letters from somewhere in the text, in small letters one time in three.
    const auto part = [&](const QString &text) {
        const QString t = text.simplified();
        if (t.size() <= 3)
            return t;
        // For a text of 12 letters and a length of 10 the start lies between 0 and 2, so the slice
        // never runs past the end. Trimming may then leave it shorter than drawn.
        const int length = uniform(3, std::min<int>(10, int(t.size())));
        QString p = t.mid(uniform(0, int(t.size()) - length), length).trimmed();
        if (p.isEmpty())
            p = t.left(3);
        return uniform(0, 2) == 0 ? p.toLower() : p;
    };
    const auto page = [&](int last) { return "&page=" + QByteArray::number(uniform(1, last)); };
    const auto kind = [&] { return QByteArray::number(v.kinds.value(uniform(0, int(v.kinds.size()) - 1), 1)); };
    const auto period = [&] {
        // The start is a day from oldest to newest, the end 6 to 92 days later, which may lie
        // after the newest document.
        const QDate from = v.oldest.addDays(uniform(0, int(v.oldest.daysTo(v.newest))));
        const QDate to = from.addDays(uniform(6, 92));
        return "from=" + from.toString(QStringLiteral("dd.MM.yyyy")).toLatin1() + "&to="
            + to.toString(QStringLiteral("dd.MM.yyyy")).toLatin1();
    };
    QList<QByteArray> searches;
    while (searches.size() < count) {
        // One draw from 0 to 99 picks the sort of search, each limit below being a running sum of
        // percentages: 25 for operators, then 20 for objects (45), 8 for settlements (53) and so
        // on, with the last 2 for the kinds. Changing one share shifts the limits after it.
        const int what = uniform(0, 99);
        QByteArray q;
        if (what < 25)
            q = "/api/documents?operator=" + encoded(part(field("operator")));
        else if (what < 45)
            q = "/api/documents?object=" + encoded(part(field("object")));
        else if (what < 53)
            q = "/api/documents?settlement=" + encoded(part(field("settlement"))) + page(5);
        else if (what < 63) {
            const QString number = field("number");
            // Cuts up to three characters off the end but keeps at least two: a number of 6
            // characters leaves 3 to 6, one of 4 leaves 2 to 4.
            q = "/api/documents?number=" + encoded(number.left(std::max<int>(2, int(number.size()) - uniform(0, 3))));
        } else if (what < 71)
            q = "/api/documents?kind=" + kind() + page(50);
        else if (what < 81)
            q = "/api/documents?" + period() + (uniform(0, 1) ? "&kind=" + kind() : QByteArray()) + page(3);
        else if (what < 87)
            q = "/api/documents?operator=" + encoded(part(field("operator"))) + "&kind=" + kind();
        else if (what < 93)
            q = "/api/documents?size=20" + page(500);
        else if (what < 98)
            q = "/?object=" + encoded(part(field("object")));
        else
            q = "/api/kinds";
        // Some visitors look at the next pages or ask for longer ones.
        if (q.contains("operator=") || q.contains("object=")) {
            // The two draws are independent, so about one such search in 25 gets both. The
            // operator and object searches have no page of their own yet, so the parameter isn't
            // doubled.
            if (uniform(0, 4) == 0)
                q += page(3);
            if (uniform(0, 4) == 0)
                q += "&size=50";
        }
        searches << q;
    }
    return searches;
}

// Nearest-rank pick from values already sorted ascending, without interpolation. For 2000 values
// and p = 0.95 the index is 0.95 * 1999 + 0.5 = 1899.55, cut to 1899. An empty list gives 0.
double percentile(const std::vector<double> &sorted, double p)
{
    if (sorted.empty())
        return 0;
    const size_t i = std::min(sorted.size() - 1, size_t(p * double(sorted.size() - 1) + 0.5));
    return sorted[i];
}

} // namespace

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
        {QStringLiteral("seed"), QStringLiteral("Seed of the drawn searches (default 1)."), QStringLiteral("n"),
         QStringLiteral("1")},
    });
    parser.process(app);
    const QUrl base(parser.value(QStringLiteral("url")));
    // Text that isn't a number reads as 0 and so becomes one client. Requests are raised to at
    // least the number of clients: 50 clients with 10 requests send 50.
    const int clients = std::max(1, parser.value(QStringLiteral("clients")).toInt());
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
        // The same generator serves the sampling and then the drawing, so both depend on the seed,
        // and on the order of the draws: an extra draw in either changes the searches after it.
        std::mt19937 random(parser.value(QStringLiteral("seed")).toUInt());
        Vocabulary vocabulary;
        if (!learn(base, &vocabulary, random)) {
            std::fprintf(stderr, "cannot learn the published documents from %s\n", qPrintable(base.toString()));
            return 2;
        }
        // Exactly one search per request, so none is sent twice unless it was drawn twice.
        queries = drawSearches(vocabulary, requests, random);
        std::printf("searches drawn from %lld published documents of %s to %s\n",
                    qlonglong(vocabulary.documents.size()), qPrintable(vocabulary.oldest.toString(Qt::ISODate)),
                    qPrintable(vocabulary.newest.toString(Qt::ISODate)));
    }
    // Counts only entries that will be sent: a file longer than the run is cut at the number of
    // requests, while a shorter one is gone through again.
    const qsizetype distinct = QSet<QByteArray>(queries.begin(), queries.begin() + std::min<qsizetype>(requests, queries.size())).size();
    std::printf("distinct searches: %lld of %d requests\n", qlonglong(distinct), requests);

    const QByteArray host = base.host().toLatin1() + ':' + QByteArray::number(base.port(80));
    // Hands out the request numbers. The clients take the next one as they become free, so a quick
    // client sends more than a slow one and no number is sent twice.
    std::atomic<int> next{0};
    std::mutex mutex;
    Outcome all;
    std::vector<std::thread> threads;
    QElapsedTimer wall;
    // Starts before the threads, so the overall rate includes starting them and connecting.
    wall.start();
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&] {
            Outcome mine;
            // Made inside the thread that uses it, as Qt ties a socket to its thread. The blocking
            // waits in fetch need no event loop.
            QTcpSocket socket;
            for (int i; (i = next++) < requests;) {
                // True for the first request and after the connection was lost or aborted.
                // Connecting is kept out of the latency, as its timer starts only afterwards.
                if (socket.state() != QAbstractSocket::ConnectedState) {
                    socket.abort();
                    socket.connectToHost(base.host(), quint16(base.port(80)));
                    if (!socket.waitForConnected(10000)) {
                        // The request number is used up: a failed request is counted, not tried
                        // again.
                        ++mine.failed;
                        continue;
                    }
                }
                QElapsedTimer t;
                t.start();
                const int status = fetch(socket, host, queries[i % queries.size()]);
                if (status == 0) {
                    ++mine.failed;
                    // A late answer to the failed request could otherwise be read as the answer to
                    // the next one, so the connection is dropped and opened anew.
                    socket.abort();
                    continue;
                }
                // Error statuses such as 404 or 500 count as answered and are timed too; the table
                // of statuses tells them apart.
                mine.ms.push_back(t.nsecsElapsed() / 1e6);
                ++mine.statuses[status];
            }
            // Results are merged once per thread, after its last request, so the clients don't
            // wait for each other's lock while measuring.
            std::lock_guard lock(mutex);
            all.ms.insert(all.ms.end(), mine.ms.begin(), mine.ms.end());
            all.failed += mine.failed;
            for (auto it = mine.statuses.cbegin(); it != mine.statuses.cend(); ++it)
                all.statuses[it.key()] += it.value();
        });
    }
    // After the joins no thread touches the common outcome any more, so it is read below without
    // the lock.
    for (std::thread &t : threads)
        t.join();
    const double seconds = wall.nsecsElapsed() / 1e9;
    // The percentiles and the slowest time, taken from the end, both need ascending order.
    std::sort(all.ms.begin(), all.ms.end());
    // The rate counts answered requests only: 1980 answers in 4 s give 495 requests/s, whatever
    // number was asked for.
    std::printf("clients %d, requests %d, answered %zu, failed %d, %.1f s, %.0f requests/s\n", clients, requests,
                all.ms.size(), all.failed, seconds, all.ms.size() / seconds);
    for (auto it = all.statuses.cbegin(); it != all.statuses.cend(); ++it)
        std::printf("  HTTP %d: %d\n", it.key(), it.value());
    std::printf("latency ms: median %.1f, p95 %.1f, p99 %.1f, slowest %.1f\n", percentile(all.ms, 0.5),
                percentile(all.ms, 0.95), percentile(all.ms, 0.99), all.ms.empty() ? 0.0 : all.ms.back());
    // Exit code 1 means that some request got no usable answer; HTTP error statuses alone leave it
    // at 0. Code 2 is kept for runs that couldn't start.
    return all.failed == 0 ? 0 : 1;
}
