#pragma once

#include "connection_pool.h"
#include "public_register.h"
#include "rate_limiter.h"
#include "register_index.h"
#include "ttl_cache.h"
#include "web_settings.h"

#include <QHttpServer>

namespace web {

// The public register on HTTP: the search page ("/"), the JSON API ("/api/documents",
// "/api/kinds") and 404 for everything else, and for everything while the register is
// not published. Searches are answered from the snapshot of the published register in
// memory, which a thread of its own reads again every refresh_seconds; the pool's
// attachments read that snapshot and the switch.
//
// Each answer is made at once on the server's thread, while the request's connection is
// surely there: an answer from memory takes well under a millisecond, and Qt 6.4's server
// writes an answer that comes later (a future from a worker) to a connection the visitor
// may have closed meanwhile, which crashes the service.
class WebService
{
public:
    explicit WebService(const WebSettings &settings, const fb::ConnectionParams &params);

    // Attaches once and reads the switch: wrong settings show at start, not at the
    // first visitor. Throws fb::Error.
    void checkDatabase();
    // Listens on the configured address; returns the port, 0 when it cannot.
    quint16 listen();
    // Reads the register into memory on its own thread, at once and then every
    // refresh_seconds. Until the first reading is done the searches answer 503.
    void startRefreshing();

    // The client behind the request: the peer, or the address a trusted proxy forwarded.
    QString clientOf(const QHttpServerRequest &request) const;

private:
    enum class Answer { Page, Documents, Kinds };
    struct Request
    {
        Answer answer;
        QUrlQuery query;
    };

    QHttpServerResponse dispatch(const QHttpServerRequest &request, Answer answer);
    QHttpServerResponse answer(const Request &request);
    QHttpServerResponse page(const QUrlQuery &query);
    QHttpServerResponse documents(const QUrlQuery &query);
    QHttpServerResponse kinds();

    bool isPublished();
    // The snapshot to answer from; throws RegisterNotRead before the first reading.
    std::shared_ptr<const RegisterSnapshot> snapshot() const;
    SearchResult cachedSearch(const SearchFilters &filters);

    const WebSettings m_settings;
    QHttpServer m_server;
    ConnectionPool m_pool;
    RateLimiter m_limiter;
    TtlCache<bool> m_switch;
    TtlCache<SearchResult> m_searches;
    RegisterIndex m_index; // after the pool it reads with, so that it stops first
};

} // namespace web
