#pragma once

#include "connection_pool.h"
#include "http_server.h"
#include "public_register.h"
#include "rate_limiter.h"
#include "register_index.h"
#include "register_page.h"
#include "site_assets.h"
#include "ttl_cache.h"
#include "web_settings.h"

#include <QMutex>
#include <QThreadPool>

#include <atomic>

namespace web {

// The public register on HTTP: the search page ("/"), the JSON API ("/api/documents",
// "/api/kinds"), the open-data CSV ("/api/documents.csv"), the check of a verification
// code ("/verify/<code>", "/api/verify/<code>"), the crest, the icon and robots.txt, and
// 404 for everything else, and for everything while the register is not published.
// Searches are answered from the snapshot of the published register in memory, which a
// thread of its own reads again every refresh_seconds; the pool's attachments read that
// snapshot and the switch.
//
// A search is answered at once on the server's thread: from memory it takes well under
// a millisecond. A code's check asks the database and a CSV of the whole register takes
// longer, so they are made on worker threads and the server writes their answer to the
// visitor's connection if he is still there.
class WebService
{
public:
    explicit WebService(const WebSettings &settings, const fb::ConnectionParams &params);
    ~WebService();

    // Attaches once and reads the switch: wrong settings show at start, not at the
    // first visitor. Throws fb::Error.
    void checkDatabase();
    // Reads the files the settings name (the crest); false with the reason in *error.
    bool loadAssets(QString *error);
    // Listens on the configured address; returns the port, 0 when it cannot.
    quint16 listen();
    // Reads the register into memory on its own thread, at once and then every
    // refresh_seconds. Until the first reading is done the searches answer 503.
    void startRefreshing();

    // The client behind the request: the peer, or the address a trusted proxy forwarded.
    QString clientOf(const http::Request &request) const;

private:
    enum class Answer { Page, Documents, DocumentsCsv, Kinds, VerifyPage, VerifyJson, Robots, Favicon, Crest };
    struct Route
    {
        Answer answer;
        QString code; // of a check, as typed
    };

    void handle(const http::Request &request, const http::Responder &responder);
    // Answers that need no database and no limit: the site's own files.
    http::Response asset(Answer answer);
    http::Response answer(Answer answer, const QUrlQuery &query);
    // On a worker thread: a code's check and the CSV.
    void answerLater(const Route &route, const QUrlQuery &query, const http::Responder &responder);
    http::Response verify(const Route &route);
    http::Response documentsCsv(const QUrlQuery &query);
    http::Response page(const QUrlQuery &query);
    http::Response documents(const QUrlQuery &query);
    http::Response kinds();

    bool isPublished();
    // The snapshot to answer from; throws RegisterNotRead before the first reading.
    std::shared_ptr<const RegisterSnapshot> snapshot() const;
    SearchResult cachedSearch(const SearchFilters &filters);
    SiteHeading heading() const;

    const WebSettings m_settings;
    http::HttpServer m_server;
    ConnectionPool m_pool;
    RateLimiter m_limiter;
    TtlCache<bool> m_switch;
    TtlCache<SearchResult> m_searches;
    TtlCache<VerifiedDocument> m_checks;
    std::optional<Picture> m_crest;
    RegisterIndex m_index; // after the pool it reads with, so that it stops first
    // The CSV of the whole register, made once for each snapshot.
    QMutex m_csvMutex;
    std::weak_ptr<const RegisterSnapshot> m_csvOf;
    QByteArray m_csv;
    std::atomic<int> m_waiting{0};
    QThreadPool m_workers; // last: it is stopped, and waited for, before everything it uses
};

} // namespace web
