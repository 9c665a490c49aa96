/*
 * Turns HTTP requests into answers about the register. handle() checks the method, finds the
 * route, and then either answers on the calling thread or hands a code's check or a CSV to
 * m_workers, where answerLater() finishes it. Searches read the snapshot held by m_index, while
 * code checks and the published switch go through m_pool, with caches in front. Failures travel as
 * exceptions up to answer(), answerLater() or the asset branch of handle(), which turn them into a
 * 503. Load the assets before listen(), since m_crest is read without a lock.
 */
#include "web_service.h"

#include "register_csv.h"
#include "register_json.h"
#include "register_page.h"
#include "util/verification_code.h"

#include <QJsonDocument>
#include <QLocale>
#include <QUrl>

namespace web {
namespace {

// Longer requests are not searches a form or a program would make.
constexpr int kLongestUrl = 2048;
// Checks and CSVs waiting for a worker; beyond them the service says it is busy.
constexpr int kMostWaiting = 64;
// With 4 tasks running, 60 more can wait, because m_waiting counts a task from its queuing until
// its answer is sent.
constexpr int kWorkers = 4;

const char kUnavailable[] = "Регистърът временно не е достъпен. Опитайте отново след малко.";
const char kUnknownCode[] = "Няма документ с такъв код за проверка.";

using http::Response;

Response withHeaders(Response &&response, int cacheSeconds)
{
    response.setHeader("X-Content-Type-Options", "nosniff");
    response.setHeader("X-Frame-Options", "DENY");
    response.setHeader("Referrer-Policy", "no-referrer");
    // Everything is forbidden except inline styles, the site's own pictures and forms sent to the
    // site itself. A page that gains a script or a font needs this line changed, or browsers will
    // block it.
    response.setHeader("Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'; img-src 'self'; "
                                                  "form-action 'self'; frame-ancestors 'none'; base-uri 'none'");
    // Only a 200 may be cached: a stored 404 or 503 would outlive its cause. With cacheSeconds 30
    // the header is "public, max-age=30", with 0 it is "no-store".
    response.setHeader("Cache-Control", response.status == 200 && cacheSeconds > 0
                                            ? QByteArray("public, max-age=") + QByteArray::number(cacheSeconds)
                                            : QByteArray("no-store"));
    return std::move(response);
}

Response json(const QJsonObject &body, int status = 200)
{
    return Response(status, "application/json; charset=utf-8", QJsonDocument(body).toJson(QJsonDocument::Compact));
}

Response html(const QByteArray &body, int status = 200)
{
    return Response(status, "text/html; charset=utf-8", body);
}

Response text(const QString &body, int status)
{
    return Response(status, "text/plain; charset=utf-8", body.toUtf8());
}

Response notFound()
{
    return text(QStringLiteral("Няма такава страница."), 404);
}

// The service has just started and has not read the register yet.
struct RegisterNotRead
{
};

Response unavailable(bool asJson)
{
    const QString message = QString::fromUtf8(kUnavailable);
    return asJson ? json(errorJson(message), 503) : text(message, 503);
}

// The database said something went wrong: the log gets the cause, the visitor a plain notice.
Response unavailable(bool asJson, const fb::Error &e)
{
    qWarning("koventa-web: the database failed: %s", qPrintable(e.message()));
    return unavailable(asJson);
}

// A program asks for JSON; a browser (and anyone who does not say) gets the page.
bool prefersJson(const http::Request &request)
{
    const QByteArray accept = request.header("accept").toLower();
    return accept.contains("application/json") && !accept.contains("text/html");
}

bool hasValue(const QUrlQuery &query, const QString &name)
{
    return !query.queryItemValue(name, QUrl::FullyDecoded).trimmed().isEmpty();
}

} // namespace

// The request handler captures this while the pool, limiter and caches are not yet built, so no
// request may reach it before the constructor ends; listening begins only in listen(). One entry
// is enough for m_switch because isPublished() uses a single key.
WebService::WebService(const WebSettings &settings, const fb::ConnectionParams &params)
    : m_settings(settings)
    , m_server(
          [&settings] {
              http::Limits limits;
              limits.headerTimeoutMs = settings.headerTimeoutSeconds * 1000;
              limits.idleTimeoutMs = settings.idleTimeoutSeconds * 1000;
              limits.maxConnections = settings.maxConnections;
              return limits;
          }(),
          [this](const http::Request &request, const http::Responder &responder) { handle(request, responder); })
    , m_pool(params)
    , m_limiter(settings.requestsPerMinute)
    , m_switch(settings.switchSeconds, 1)
    , m_searches(settings.cacheSeconds, settings.cacheEntries)
    , m_checks(settings.cacheSeconds, settings.cacheEntries)
    , m_index([this] { return m_pool.run([](fb::Database &db) { return PublicRegister(db).readSnapshot(); }); })
{
    m_workers.setMaxThreadCount(kWorkers);
}

WebService::~WebService()
{
    // Tasks not yet begun are dropped without an answer. Those running are waited for, as they use
    // this object's pool, caches and snapshot.
    m_workers.clear();
    m_workers.waitForDone();
}

void WebService::checkDatabase()
{
    // The result is dropped: an unpublished register is no error at start, only an exception is.
    m_pool.run([](fb::Database &db) { return PublicRegister(db).isPublished(); });
}

bool WebService::loadAssets(QString *error)
{
    // No crest configured counts as success: m_crest stays empty, /crest gives 404 and heading()
    // reports none.
    if (m_settings.crestFile.isEmpty())
        return true;
    m_crest = loadCrest(m_settings.crestFile, error);
    return m_crest.has_value();
}

quint16 WebService::listen()
{
    return m_server.listen(m_settings.address, m_settings.port);
}

void WebService::startRefreshing()
{
    m_index.start(m_settings.refreshSeconds);
}

QString WebService::clientOf(const http::Request &request) const
{
    const QHostAddress peer = request.peer;
    bool viaProxy = false;
    // TolerantConversion lets an IPv4 proxy match when the socket reports it in its IPv6-mapped
    // form.
    for (const QHostAddress &proxy : m_settings.trustedProxies)
        viaProxy = viaProxy || peer.isEqual(proxy, QHostAddress::TolerantConversion);
    if (viaProxy) {
        // The proxy appends the address it saw; what comes before it the client wrote himself.
        const QList<QByteArray> chain = request.header("x-forwarded-for").split(',');
        // Of "a, b" the entry b is taken. When the header is missing or its last entry is no
        // address, the proxy itself counts as the client, so such visitors share one limit.
        QHostAddress forwarded;
        if (!chain.isEmpty() && forwarded.setAddress(QString::fromLatin1(chain.last().trimmed())))
            return forwarded.toString();
    }
    return peer.toString();
}

void WebService::handle(const http::Request &request, const http::Responder &responder)
{
    const int cacheSeconds = m_settings.cacheSeconds;
    // send refers to locals of this call, so it must not be handed to a worker; answerLater() adds
    // the headers itself.
    const auto send = [&](Response &&response) { responder.send(withHeaders(std::move(response), cacheSeconds)); };
    if (request.method != "GET" && request.method != "HEAD") {
        Response refused = text(QStringLiteral("Регистърът само се чете: заявки от вида %1 не се приемат.")
                                    .arg(QString::fromLatin1(request.method.left(20))),
                                405);
        refused.setHeader("Allow", "GET, HEAD");
        send(std::move(refused));
        return;
    }
    // Decoded before matching, so an address with escaped letters finds the same route as the
    // plain one.
    const QString path = QUrl::fromPercentEncoding(request.path);
    static const QHash<QString, Answer> fixed = {
        {QStringLiteral("/"), Answer::Page},
        {QStringLiteral("/api/documents"), Answer::Documents},
        {QStringLiteral("/api/documents.csv"), Answer::DocumentsCsv},
        {QStringLiteral("/api/kinds"), Answer::Kinds},
        {QStringLiteral("/robots.txt"), Answer::Robots},
        {QStringLiteral("/favicon.ico"), Answer::Favicon},
        {QStringLiteral("/crest"), Answer::Crest},
    };
    Route route{Answer::Page, {}};
    // These addresses match as a whole: "/api/kinds/" with a slash at the end is a 404.
    if (const auto it = fixed.constFind(path); it != fixed.cend()) {
        route.answer = *it;
    } else if (path.startsWith(QLatin1String("/verify/"))) {
        // "/verify/" has 8 characters and "/api/verify/" has 12, so mid() leaves just the code:
        // "/verify/AB12" gives "AB12".
        route = {prefersJson(request) ? Answer::VerifyJson : Answer::VerifyPage, path.mid(8)};
    } else if (path.startsWith(QLatin1String("/api/verify/"))) {
        route = {Answer::VerifyJson, path.mid(12)};
    } else {
        send(notFound());
        return;
    }
    // The CSV counts as JSON here, so its refusals go out as JSON errors.
    const bool asJson = route.answer != Answer::Page && route.answer != Answer::VerifyPage;

    if (route.answer == Answer::Robots || route.answer == Answer::Favicon || route.answer == Answer::Crest) {
        // The site's own files cost nothing to give: no limit, but no site while it is switched off.
        try {
            // isPublished() may have to ask the database, hence the catch around files that do not
            // come from it.
            send(isPublished() ? asset(route.answer) : notFound());
        } catch (const fb::Error &e) {
            send(unavailable(false, e));
        }
        return;
    }
    int retryAfter = 0;
    // Stands before the length check, so that over-long requests pass through the limiter too.
    if (!m_limiter.admit(clientOf(request), &retryAfter)) {
        const QString message = QStringLiteral("Твърде много заявки. Опитайте отново след %1 секунди.").arg(retryAfter);
        Response refused = asJson ? json(errorJson(message), 429) : text(message, 429);
        refused.setHeader("Retry-After", QByteArray::number(retryAfter));
        send(std::move(refused));
        return;
    }
    if (request.target.size() > kLongestUrl) {
        const QString message = QStringLiteral("Заявката е твърде дълга.");
        send(asJson ? json(errorJson(message), 400) : html(message.toUtf8(), 400));
        return;
    }
    const QUrlQuery query = formQuery(request.query);
    if (route.answer == Answer::VerifyPage || route.answer == Answer::VerifyJson || route.answer == Answer::DocumentsCsv) {
        // fetch_add gives the count before adding: 63 lets this request in as the 64th, 64 refuses
        // it. A refused request must take its own count back, or the total would creep up until
        // nothing was let in.
        if (m_waiting.fetch_add(1) >= kMostWaiting) {
            m_waiting.fetch_sub(1);
            send(unavailable(asJson));
            return;
        }
        // The task captures copies, because the references handle() was given need not outlive
        // this call. The count drops only after the answer, so running tasks hold their place too.
        m_workers.start([this, route, query, responder] {
            answerLater(route, query, responder);
            m_waiting.fetch_sub(1);
        });
        return;
    }
    send(answer(route.answer, query));
}

Response WebService::asset(Answer answer)
{
    switch (answer) {
    case Answer::Robots:
        return Response(200, "text/plain; charset=utf-8", robotsTxt());
    case Answer::Favicon:
        return Response(200, favicon().contentType, favicon().bytes);
    case Answer::Crest:
        if (m_crest)
            return Response(200, m_crest->contentType, m_crest->bytes);
        break;
    default:
        break;
    }
    return notFound();
}

Response WebService::answer(Answer answer, const QUrlQuery &query)
{
    try {
        // While the register is unpublished, a search looks like an address that does not exist,
        // and its query is not even parsed.
        if (!isPublished())
            return notFound();
        switch (answer) {
        case Answer::Page:
            return page(query);
        case Answer::Documents:
            return documents(query);
        case Answer::Kinds:
            return kinds();
        default:
            break;
        }
    } catch (const fb::Error &e) {
        return unavailable(answer != Answer::Page, e);
    } catch (const RegisterNotRead &) {
        return unavailable(answer != Answer::Page);
    }
    return notFound();
}

void WebService::answerLater(const Route &route, const QUrlQuery &query, const http::Responder &responder)
{
    const bool asJson = route.answer != Answer::VerifyPage;
    Response response;
    // No caller stands above a worker to catch for it, so both failures become an answer here.
    try {
        if (!isPublished())
            response = notFound();
        else if (route.answer == Answer::DocumentsCsv)
            response = documentsCsv(query);
        else
            response = verify(route);
    } catch (const fb::Error &e) {
        response = unavailable(asJson, e);
    } catch (const RegisterNotRead &) {
        response = unavailable(asJson);
    }
    // "/verify/" gives a page or JSON by the Accept header, so a shared cache must keep the two
    // apart. "/api/verify/" arrives here as the same VerifyJson and gets the header as well.
    if (route.answer == Answer::VerifyPage || route.answer == Answer::VerifyJson)
        response.setHeader("Vary", "Accept");
    responder.send(withHeaders(std::move(response), m_settings.cacheSeconds));
}

Response WebService::verify(const Route &route)
{
    const bool asJson = route.answer == Answer::VerifyJson;
    const QString code = verificationcode::normalized(route.code);
    std::optional<VerifiedDocument> found;
    // A code that normalises to nothing skips both the cache and the database and ends as unknown.
    if (!code.isEmpty()) {
        found = m_checks.get(code);
        if (!found) {
            found = m_pool.run([&](fb::Database &db) { return PublicRegister(db).verify(code); });
            // Only codes that exist are kept: guesses must not push them out.
            if (found)
                m_checks.put(code, *found);
        }
    }
    if (!found)
        return asJson ? json(errorJson(QString::fromUtf8(kUnknownCode)), 404) : html(renderUnknownCodePage(heading()), 404);
    // Taken anew for each answer, so a document from m_checks is still set against the present
    // time.
    const QDateTime now = QDateTime::currentDateTime();
    return asJson ? json(verifiedJson(code, *found, now)) : html(renderVerifiedPage(heading(), code, *found, now));
}

Response WebService::documentsCsv(const QUrlQuery &query)
{
    ParsedSearch parsed = parseSearch(query, m_settings.limits);
    if (!parsed.ok())
        return json(errorJson(parsed.error), 400);
    // A faulty query has had its 400 by now, even before the first reading. Holding current keeps
    // this snapshot alive while the file is made, should a refresh replace it.
    const auto current = snapshot();
    // Without a page the file holds every document found: the whole register for an open-data portal.
    const bool whole = !hasValue(query, QStringLiteral("page")) && !hasValue(query, QStringLiteral("size"));
    QByteArray csv;
    if (whole && parsed.filters.isEmpty()) {
        // Held while the file is made, so that requests arriving together wait for one result
        // instead of each building their own.
        QMutexLocker lock(&m_csvMutex);
        // A weak pointer that is unset or whose snapshot is gone locks to null, which differs from
        // current, so the file is made anew. Being weak, it does not keep an old snapshot in
        // memory.
        if (m_csvOf.lock() != current) {
            SearchFilters all;
            // One page as large as the register; the 1 keeps the page size above zero when there
            // are no documents.
            all.pageSize = std::max(1, current->documentCount());
            // The web:: is needed: inside the class the member of the same name hides the free
            // function.
            m_csv = web::documentsCsv(current->search(all).documents);
            m_csvOf = current;
        }
        csv = m_csv;
    } else {
        if (whole) {
            // Replaces the parsed page size, whatever its limit: with 2500 documents in the
            // register, up to 2500 matches fit in the file.
            parsed.filters.page = 1;
            parsed.filters.pageSize = std::max(1, current->documentCount());
        }
        csv = web::documentsCsv(current->search(parsed.filters).documents);
    }
    Response response(200, "text/csv; charset=utf-8; header=present", csv);
    response.setHeader("Content-Disposition", "attachment; filename=\"documents.csv\"");
    // HTTP dates need English day and month names, hence the C locale, and UTC, because 'GMT' is
    // only literal text in the format.
    response.setHeader("Last-Modified", QLocale::c()
                                            .toString(current->readAt().toUTC(), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'"))
                                            .toLatin1());
    return response;
}

Response WebService::page(const QUrlQuery &query)
{
    const ParsedSearch parsed = parseSearch(query, m_settings.limits);
    PageContent content;
    // Fetched before the error check because the error page shows the kinds as well. So before the
    // first reading even a faulty query gets 503, not 400.
    const auto current = snapshot();
    content.heading = heading();
    content.filters = parsed.filters;
    content.kinds = current->kinds();
    content.error = parsed.error;
    if (!parsed.ok())
        return html(renderPage(content), 400);
    // The bare address shows the form; a submitted form (even an empty one) searches.
    if (!query.isEmpty())
        content.result = cachedSearch(parsed.filters);
    return html(renderPage(content));
}

Response WebService::documents(const QUrlQuery &query)
{
    const ParsedSearch parsed = parseSearch(query, m_settings.limits);
    if (!parsed.ok())
        return json(errorJson(parsed.error), 400);
    return json(documentsJson(parsed.filters, cachedSearch(parsed.filters)));
}

Response WebService::kinds()
{
    return json(kindsJson(snapshot()->kinds()));
}

bool WebService::isPublished()
{
    const QString key = QStringLiteral("HasWeb");
    // Tests whether an answer is stored, not what it says: a stored false is returned too.
    if (const auto known = m_switch.get(key))
        return *known;
    // If this throws, nothing is stored and the next request asks again. Once stored, an answer
    // stands for switchSeconds, so a change of the switch can take that long to show.
    const bool published = m_pool.run([](fb::Database &db) { return PublicRegister(db).isPublished(); });
    m_switch.put(key, published);
    return published;
}

std::shared_ptr<const RegisterSnapshot> WebService::snapshot() const
{
    auto current = m_index.current();
    if (!current)
        throw RegisterNotRead();
    return current;
}

SearchResult WebService::cachedSearch(const SearchFilters &filters)
{
    // The key must differ wherever the results would, the page included, or one search would be
    // given the answer of another.
    const QString key = filters.cacheKey();
    if (const auto known = m_searches.get(key))
        return *known;
    const SearchResult result = snapshot()->search(filters);
    // A stored result may outlast the snapshot it came from, by cacheSeconds at most.
    m_searches.put(key, result);
    return result;
}

SiteHeading WebService::heading() const
{
    SiteHeading h;
    // Does not go through snapshot(), which throws: a code's check needs no snapshot and must get
    // its heading before the first reading too.
    if (const auto current = m_index.current()) {
        h.municipality = current->municipality();
        h.refreshed = current->readAt();
    }
    h.hasCrest = m_crest.has_value();
    h.email = m_settings.email;
    return h;
}

} // namespace web
