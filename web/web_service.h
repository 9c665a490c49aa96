#pragma once

#include "connection_pool.h"
#include "public_register.h"
#include "rate_limiter.h"
#include "ttl_cache.h"
#include "web_settings.h"

#include <QHttpServer>
#include <QThreadPool>

namespace web {

// The public register on HTTP: the search page ("/"), the JSON API ("/api/documents",
// "/api/kinds") and 404 for everything else, and for everything while the register is
// not published. Searches run on worker threads, each with an attachment of the pool.
class WebService
{
public:
    explicit WebService(const WebSettings &settings, const fb::ConnectionParams &params);

    // Attaches once and reads the switch: wrong settings show at start, not at the
    // first visitor. Throws fb::Error.
    void checkDatabase();
    // Listens on the configured address; returns the port, 0 when it cannot.
    quint16 listen();

    // The client behind the request: the peer, or the address a trusted proxy forwarded.
    QString clientOf(const QHttpServerRequest &request) const;

private:
    enum class Answer { Page, Documents, Kinds };
    struct Request
    {
        Answer answer;
        QUrlQuery query;
    };

    QFuture<QHttpServerResponse> dispatch(const QHttpServerRequest &request, Answer answer);
    QHttpServerResponse answer(const Request &request);
    QHttpServerResponse page(const QUrlQuery &query);
    QHttpServerResponse documents(const QUrlQuery &query);
    QHttpServerResponse kinds();

    bool isPublished();
    QList<DocumentKind> cachedKinds();
    SearchResult cachedSearch(const SearchFilters &filters);

    const WebSettings m_settings;
    QHttpServer m_server;
    QThreadPool m_threads;
    ConnectionPool m_pool;
    RateLimiter m_limiter;
    TtlCache<bool> m_switch;
    TtlCache<QList<DocumentKind>> m_kinds;
    TtlCache<SearchResult> m_searches;
};

} // namespace web
