#include "http_server.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <sys/socket.h>

namespace web::http {
namespace {

// Bytes read from the kernel while a request is being answered: the rest waits there,
// so that a visitor who sends without reading cannot fill the service's memory.
constexpr qint64 kReadBuffer = 64 * 1024;

Response plain(int status, const char *text)
{
    return Response(status, "text/plain; charset=utf-8", QByteArray(text));
}

// The answers the server gives itself, before any handler sees the request.
Response refusal(int status)
{
    switch (status) {
    case 408:
        return plain(408, "Заявката не пристигна навреме.");
    case 413:
        return plain(413, "Заявката носи повече данни, отколкото регистърът приема.");
    case 414:
        return plain(414, "Адресът на заявката е твърде дълъг.");
    case 431:
        return plain(431, "Заглавните редове на заявката са твърде дълги или твърде много.");
    case 501:
        return plain(501, "Такова кодиране на заявката не се поддържа.");
    case 503:
        return plain(503, "Регистърът е претоварен. Опитайте отново след малко.");
    case 505:
        return plain(505, "Тази версия на HTTP не се поддържа.");
    default:
        return plain(400, "Заявката не е по правилата на HTTP.");
    }
}

} // namespace

// One visitor's connection: reads a request, waits for its answer, writes it, and then
// reads the next one, or closes.
class HttpServer::Connection : public QObject
{
public:
    Connection(HttpServer &server, quint64 id, QTcpSocket *socket)
        : QObject(&server), m_server(server), m_id(id), m_socket(socket), m_parser(server.m_limits)
    {
        m_socket->setParent(this);
        m_socket->setReadBufferSize(kReadBuffer);
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, &Connection::timedOut);
        connect(m_socket, &QTcpSocket::readyRead, this, &Connection::readRequests);
        connect(m_socket, &QTcpSocket::bytesWritten, this, &Connection::wrote);
        connect(m_socket, &QTcpSocket::disconnected, this, &Connection::gone);
        // Until the first byte the header timeout counts: a connection opened and left
        // silent is one of the ways of holding a server's sockets.
        m_timer.start(limits().headerTimeoutMs);
    }

    // The answer to the request being answered; any other is late and dropped.
    void answer(quint64 request, const Response &response)
    {
        if (m_phase == Phase::Answering && request == m_request)
            write(response, m_keepAlive);
    }

    // The server's own answer to a request it will not pass on; the connection closes.
    void refuse(int status)
    {
        m_head = false;
        write(refusal(status), false);
    }

private:
    enum class Phase { Idle, Reading, Answering, Closing, Lingering };

    const Limits &limits() const { return m_server.m_limits; }

    void readRequests()
    {
        if (m_phase == Phase::Lingering) {
            m_socket->readAll();
            return;
        }
        if (m_phase == Phase::Answering || m_phase == Phase::Closing)
            return;
        m_buffer += m_socket->readAll();
        if (m_buffer.isEmpty())
            return;
        if (m_phase == Phase::Idle) {
            m_phase = Phase::Reading;
            m_timer.start(limits().headerTimeoutMs);
        }
        switch (m_parser.parse(m_buffer)) {
        case RequestParser::State::NeedMore:
            return;
        case RequestParser::State::Failed:
            refuse(m_parser.failureStatus());
            return;
        case RequestParser::State::Complete:
            break;
        }
        Request request = m_parser.request();
        request.peer = m_socket->peerAddress();
        m_keepAlive = request.wantsKeepAlive();
        m_head = request.isHead();
        m_phase = Phase::Answering;
        m_timer.stop();
        m_request = ++m_server.m_lastRequest;
        m_server.m_handler(request, Responder(&m_server, m_id, m_request));
    }

    void write(const Response &response, bool keepAlive)
    {
        m_socket->write(serialize(response, m_head, keepAlive));
        m_head = false;
        m_request = 0;
        if (!keepAlive) {
            m_phase = Phase::Closing;
            m_timer.start(limits().sendTimeoutMs);
            if (m_socket->bytesToWrite() == 0)
                linger();
            return;
        }
        m_phase = Phase::Idle;
        m_timer.start(m_socket->bytesToWrite() > 0 ? limits().sendTimeoutMs : limits().idleTimeoutMs);
        // A request that came behind this one (pipelining) is read once this call is over.
        QMetaObject::invokeMethod(this, &Connection::readRequests, Qt::QueuedConnection);
    }

    // The answer is out: the sending side closes, and what the visitor still sends is read
    // and dropped for a moment. Closing at once with his bytes unread would reset the
    // connection, and his side could lose the answer (a 414 or 431 above all) with it.
    void linger()
    {
        m_phase = Phase::Lingering;
        ::shutdown(int(m_socket->socketDescriptor()), SHUT_WR);
        m_socket->readAll();
        m_timer.start(kLingerMs);
    }

    void wrote()
    {
        if (m_socket->bytesToWrite() > 0) {
            m_timer.start(limits().sendTimeoutMs);
            return;
        }
        if (m_phase == Phase::Closing)
            linger();
        else if (m_phase == Phase::Idle && m_buffer.isEmpty())
            m_timer.start(limits().idleTimeoutMs);
    }

    void timedOut()
    {
        switch (m_phase) {
        case Phase::Reading:
            refuse(408);
            return;
        case Phase::Idle:
            if (m_socket->bytesToWrite() == 0) {
                // Nobody came back on the kept connection: it closes without a word.
                linger();
                return;
            }
            [[fallthrough]];
        case Phase::Closing:
        case Phase::Lingering:
            // The visitor reads nothing of the answer, or does not close after it.
            m_socket->abort();
            return;
        case Phase::Answering:
            return;
        }
    }

    void gone()
    {
        m_timer.stop();
        m_server.forget(m_id);
        deleteLater();
    }

    static constexpr int kLingerMs = 2000;

    HttpServer &m_server;
    const quint64 m_id;
    QTcpSocket *m_socket;
    RequestParser m_parser;
    QByteArray m_buffer;
    QTimer m_timer;
    Phase m_phase = Phase::Idle;
    quint64 m_request = 0;
    bool m_keepAlive = false;
    bool m_head = false;
};

void Responder::send(Response response) const
{
    if (!m_server)
        return;
    HttpServer *server = m_server;
    const quint64 connection = m_connection;
    const quint64 request = m_request;
    if (QThread::currentThread() == server->thread()) {
        server->deliver(connection, request, response);
        return;
    }
    QMetaObject::invokeMethod(
        server, [server, connection, request, response] { server->deliver(connection, request, response); },
        Qt::QueuedConnection);
}

HttpServer::HttpServer(const Limits &limits, Handler handler, QObject *parent)
    : QObject(parent), m_limits(limits), m_handler(std::move(handler)), m_tcp(new QTcpServer(this))
{
    connect(m_tcp, &QTcpServer::newConnection, this, &HttpServer::acceptConnections);
}

HttpServer::~HttpServer() = default;

quint16 HttpServer::listen(const QHostAddress &address, quint16 port)
{
    return m_tcp->listen(address, port) ? m_tcp->serverPort() : 0;
}

void HttpServer::acceptConnections()
{
    while (QTcpSocket *socket = m_tcp->nextPendingConnection()) {
        auto *connection = new Connection(*this, ++m_lastConnection, socket);
        m_connections.insert(m_lastConnection, connection);
        if (m_connections.size() > m_limits.maxConnections)
            connection->refuse(503);
    }
}

void HttpServer::deliver(quint64 connection, quint64 request, const Response &response)
{
    if (Connection *c = m_connections.value(connection))
        c->answer(request, response);
}

void HttpServer::forget(quint64 connection)
{
    m_connections.remove(connection);
}

} // namespace web::http
