#include "web_service.h"

#include "register_json.h"
#include "register_page.h"

#include <QJsonDocument>

namespace web {
namespace {

// Longer requests are not searches a form or a program would make.
constexpr int kLongestUrl = 2048;

const char kUnavailable[] = "Регистърът временно не е достъпен. Опитайте отново след малко.";

using Status = QHttpServerResponse::StatusCode;

QHttpServerResponse withHeaders(QHttpServerResponse &&response, int cacheSeconds)
{
    response.setHeader("X-Content-Type-Options", "nosniff");
    response.setHeader("X-Frame-Options", "DENY");
    response.setHeader("Referrer-Policy", "no-referrer");
    response.setHeader("Content-Security-Policy",
                       "default-src 'none'; style-src 'unsafe-inline'; form-action 'self'; frame-ancestors 'none'");
    response.setHeader("Cache-Control", response.statusCode() == Status::Ok && cacheSeconds > 0
                                            ? QByteArray("public, max-age=") + QByteArray::number(cacheSeconds)
                                            : QByteArray("no-store"));
    return std::move(response);
}

QHttpServerResponse json(const QJsonObject &body, Status status = Status::Ok)
{
    return QHttpServerResponse("application/json; charset=utf-8", QJsonDocument(body).toJson(QJsonDocument::Compact),
                               status);
}

QHttpServerResponse html(const QByteArray &body, Status status = Status::Ok)
{
    return QHttpServerResponse("text/html; charset=utf-8", body, status);
}

QHttpServerResponse notFound()
{
    return QHttpServerResponse("text/plain; charset=utf-8", QByteArray("Няма такава страница."), Status::NotFound);
}

// The service has just started and has not read the register yet.
struct RegisterNotRead
{
};

QHttpServerResponse unavailable(bool asJson)
{
    const QString text = QString::fromUtf8(kUnavailable);
    if (asJson)
        return json(errorJson(text), Status::ServiceUnavailable);
    return QHttpServerResponse("text/plain; charset=utf-8", text.toUtf8(), Status::ServiceUnavailable);
}

// The database said something went wrong: the log gets the cause, the visitor a plain notice.
QHttpServerResponse unavailable(bool asJson, const fb::Error &e)
{
    qWarning("koventa-web: the database failed: %s", qPrintable(e.message()));
    return unavailable(asJson);
}

} // namespace

WebService::WebService(const WebSettings &settings, const fb::ConnectionParams &params)
    : m_settings(settings)
    , m_pool(params)
    , m_limiter(settings.requestsPerMinute)
    , m_switch(settings.switchSeconds, 1)
    , m_searches(settings.cacheSeconds, settings.cacheEntries)
    , m_index([this] { return m_pool.run([](fb::Database &db) { return PublicRegister(db).readSnapshot(); }); })
{
    using Method = QHttpServerRequest::Method;
    m_server.route(QStringLiteral("/"), Method::Get,
                   [this](const QHttpServerRequest &r) { return dispatch(r, Answer::Page); });
    m_server.route(QStringLiteral("/api/documents"), Method::Get,
                   [this](const QHttpServerRequest &r) { return dispatch(r, Answer::Documents); });
    m_server.route(QStringLiteral("/api/kinds"), Method::Get,
                   [this](const QHttpServerRequest &r) { return dispatch(r, Answer::Kinds); });
    m_server.setMissingHandler([this](const QHttpServerRequest &, QHttpServerResponder &&responder) {
        withHeaders(notFound(), m_settings.cacheSeconds).write(std::move(responder));
    });
}

void WebService::checkDatabase()
{
    m_pool.run([](fb::Database &db) { return PublicRegister(db).isPublished(); });
}

quint16 WebService::listen()
{
    return m_server.listen(m_settings.address, m_settings.port);
}

void WebService::startRefreshing()
{
    m_index.start(m_settings.refreshSeconds);
}

QString WebService::clientOf(const QHttpServerRequest &request) const
{
    const QHostAddress peer = request.remoteAddress();
    bool viaProxy = false;
    for (const QHostAddress &proxy : m_settings.trustedProxies)
        viaProxy = viaProxy || peer.isEqual(proxy, QHostAddress::TolerantConversion);
    if (viaProxy) {
        // The proxy appends the address it saw; what comes before it the client wrote himself.
        const QList<QByteArray> chain = request.value("X-Forwarded-For").split(',');
        QHostAddress forwarded;
        if (!chain.isEmpty() && forwarded.setAddress(QString::fromLatin1(chain.last().trimmed())))
            return forwarded.toString();
    }
    return peer.toString();
}

QHttpServerResponse WebService::dispatch(const QHttpServerRequest &request, Answer answer)
{
    const int cacheSeconds = m_settings.cacheSeconds;
    int retryAfter = 0;
    if (!m_limiter.admit(clientOf(request), &retryAfter)) {
        const QString text = QStringLiteral("Твърде много заявки. Опитайте отново след %1 секунди.").arg(retryAfter);
        QHttpServerResponse response = answer == Answer::Page
            ? QHttpServerResponse("text/plain; charset=utf-8", text.toUtf8(), Status::TooManyRequests)
            : json(errorJson(text), Status::TooManyRequests);
        response.setHeader("Retry-After", QByteArray::number(retryAfter));
        return withHeaders(std::move(response), cacheSeconds);
    }
    if (request.url().toEncoded().size() > kLongestUrl) {
        const QString text = QStringLiteral("Заявката е твърде дълга.");
        return withHeaders(
            answer == Answer::Page ? html(text.toUtf8(), Status::BadRequest) : json(errorJson(text), Status::BadRequest),
            cacheSeconds);
    }
    return withHeaders(this->answer(Request{answer, request.query()}), cacheSeconds);
}

QHttpServerResponse WebService::answer(const Request &request)
{
    try {
        if (!isPublished())
            return notFound();
        switch (request.answer) {
        case Answer::Page:
            return page(request.query);
        case Answer::Documents:
            return documents(request.query);
        case Answer::Kinds:
            return kinds();
        }
    } catch (const fb::Error &e) {
        return unavailable(request.answer != Answer::Page, e);
    } catch (const RegisterNotRead &) {
        return unavailable(request.answer != Answer::Page);
    }
    return notFound();
}

QHttpServerResponse WebService::page(const QUrlQuery &query)
{
    const ParsedSearch parsed = parseSearch(query, m_settings.limits);
    PageContent content;
    content.filters = parsed.filters;
    content.kinds = snapshot()->kinds();
    content.error = parsed.error;
    if (!parsed.ok())
        return html(renderPage(content), Status::BadRequest);
    // The bare address shows the form; a submitted form (even an empty one) searches.
    if (!query.isEmpty())
        content.result = cachedSearch(parsed.filters);
    return html(renderPage(content));
}

QHttpServerResponse WebService::documents(const QUrlQuery &query)
{
    const ParsedSearch parsed = parseSearch(query, m_settings.limits);
    if (!parsed.ok())
        return json(errorJson(parsed.error), Status::BadRequest);
    return json(documentsJson(parsed.filters, cachedSearch(parsed.filters)));
}

QHttpServerResponse WebService::kinds()
{
    return json(kindsJson(snapshot()->kinds()));
}

bool WebService::isPublished()
{
    const QString key = QStringLiteral("HasWeb");
    if (const auto known = m_switch.get(key))
        return *known;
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
    const QString key = filters.cacheKey();
    if (const auto known = m_searches.get(key))
        return *known;
    const SearchResult result = snapshot()->search(filters);
    m_searches.put(key, result);
    return result;
}

} // namespace web
