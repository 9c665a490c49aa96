#pragma once

#include "http_message.h"

#include <QHash>
#include <QObject>

#include <functional>

class QTcpServer;

namespace web::http {

class HttpServer;

// Where the answer to one request goes. It may be sent at once or later, from any thread;
// an answer to a visitor who has gone meanwhile is dropped. Only the first answer counts.
class Responder
{
public:
    Responder() = default;
    void send(Response response) const;

private:
    friend class HttpServer;
    Responder(HttpServer *server, quint64 connection, quint64 request)
        : m_server(server), m_connection(connection), m_request(request) {}

    HttpServer *m_server = nullptr; // outlives every worker that answers (its owner waits for them)
    quint64 m_connection = 0;
    quint64 m_request = 0;
};

// The service's own HTTP/1.1 server on a QTcpServer, because it faces the internet alone:
// every part of a request is bounded (Limits), a visitor who sends slowly or not at all
// is cut off, "Connection: close" and HTTP/1.0 are honoured, HEAD is answered as GET
// without the body, and an answer made later on another thread reaches its connection
// only while that connection is still there. Requests of one connection are answered
// one after the other, in their order.
class HttpServer : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<void(const Request &, const Responder &)>;

    HttpServer(const Limits &limits, Handler handler, QObject *parent = nullptr);
    ~HttpServer() override;

    // The port listened on; 0 when the address cannot be had.
    quint16 listen(const QHostAddress &address, quint16 port);
    int connectionCount() const { return int(m_connections.size()); }

private:
    class Connection;
    friend class Responder;

    void acceptConnections();
    void deliver(quint64 connection, quint64 request, const Response &response);
    void forget(quint64 connection);

    const Limits m_limits;
    const Handler m_handler;
    QTcpServer *m_tcp = nullptr;
    QHash<quint64, Connection *> m_connections;
    quint64 m_lastConnection = 0;
    quint64 m_lastRequest = 0;
};

} // namespace web::http
