#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHostAddress>
#include <QList>
#include <QPair>

// HTTP/1.1 as the public register speaks it on the open internet: requests read with
// limits on every part a visitor controls, answers always with their length.
namespace web::http {

using Header = QPair<QByteArray, QByteArray>;

// What one request and one connection may take. A request beyond a limit is answered
// with its status (414, 431, 413, 408) and the connection is closed.
struct Limits
{
    int requestLineBytes = 8 * 1024; // the method, the address and the version
    int headerBytes = 16 * 1024;     // every header line together
    int headerCount = 64;
    int bodyBytes = 1024;            // a body is read and thrown away; the service takes none
    int headerTimeoutMs = 10'000;    // from a request's first byte to its last header
    int idleTimeoutMs = 15'000;      // a kept-alive connection waits this long for the next request
    int sendTimeoutMs = 30'000;      // an answer of which the visitor reads nothing for this long is dropped
    int maxConnections = 512;
};

struct Request
{
    QByteArray method;       // as sent: methods are case-sensitive
    QByteArray target;       // the request target as sent
    QByteArray path;         // the target's path, still percent-encoded
    QByteArray query;        // after "?", still encoded
    int minorVersion = 1;    // HTTP/1.x
    QList<Header> headers;   // names in small letters, values without surrounding blanks
    QHostAddress peer;

    // The first value of the header, empty when it was not sent.
    QByteArray header(QByteArrayView name) const;
    bool hasHeader(QByteArrayView name) const;
    bool isHead() const { return method == "HEAD"; }
    // Whether the visitor asked to keep the connection: HTTP/1.1 unless "Connection: close",
    // HTTP/1.0 only with "Connection: keep-alive".
    bool wantsKeepAlive() const;
};

struct Response
{
    int status = 200;
    QByteArray contentType;
    QByteArray body;
    QList<Header> headers; // besides Date, Content-Type, Content-Length and Connection

    Response() = default;
    Response(int code, QByteArray type, QByteArray content)
        : status(code), contentType(std::move(type)), body(std::move(content)) {}

    // Sets a header, replacing one of the same name.
    void setHeader(const QByteArray &name, const QByteArray &value);
    QByteArray header(QByteArrayView name) const;
};

QByteArray reasonPhrase(int status);

// The answer as it goes on the wire. HEAD gets the headers of the same GET, its
// Content-Length included, and no body.
QByteArray serialize(const Response &response, bool forHead, bool keepAlive);

// Reads one request from the bytes of a connection. The bytes stay in the caller's
// buffer until a request is complete; then the request's bytes are taken from it and
// what follows (a pipelined request) stays.
class RequestParser
{
public:
    enum class State { NeedMore, Complete, Failed };

    explicit RequestParser(const Limits &limits) : m_limits(limits) {}

    State parse(QByteArray &buffer);
    // Complete: the request (its peer is the caller's to set).
    const Request &request() const { return m_request; }
    // Failed: the status to answer with (400, 413, 414, 431, 501, 505).
    int failureStatus() const { return m_failure; }

private:
    State fail(int status);
    bool parseRequestLine(QByteArrayView line);
    bool parseHeaderLine(QByteArrayView line);
    State checkBody(qsizetype headEnd, QByteArray &buffer);

    const Limits &m_limits;
    Request m_request;
    int m_failure = 0;
};

} // namespace web::http
