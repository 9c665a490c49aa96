/*
 * Reads HTTP/1.x requests out of a connection's byte buffer and writes answers as bytes. parse
 * goes through the request line, the header lines and the body's length in that order, and each
 * step relies on the one before having passed. Nothing is kept between calls except the result:
 * while bytes are missing the buffer stays whole, and the next call reads it again from the start.
 * Only a complete request is cut from the buffer, by checkBody, and by then the request holds its
 * own copies of what the line views pointed to.
 */
#include "http_message.h"

#include <QDateTime>
#include <QLocale>

namespace web::http {
namespace {

// The characters of a method or a header name (RFC 9110 "tchar").
bool isTokenChar(char c)
{
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
        return true;
    return QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
}

bool isToken(QByteArrayView text)
{
    if (text.isEmpty())
        return false;
    for (const char c : text) {
        if (!isTokenChar(c))
            return false;
    }
    return true;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Narrows the view without copying; a value of blanks alone ends up empty.
QByteArrayView withoutBlanks(QByteArrayView text)
{
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

// A line without its end: LF, or CR LF.
QByteArrayView lineAt(const QByteArray &buffer, qsizetype from, qsizetype newline)
{
    QByteArrayView line(buffer.constData() + from, newline - from);
    // Only one CR is taken off. A line of two CRs before the LF therefore does not pass for the
    // empty line that ends the headers; it has no colon and is refused.
    if (!line.isEmpty() && line.back() == '\r')
        line.chop(1);
    return line;
}

// The comma-separated tokens of a header such as Connection, in small letters.
QList<QByteArray> tokensOf(const QByteArray &value)
{
    QList<QByteArray> tokens;
    for (const QByteArray &part : value.split(','))
        tokens << part.trimmed().toLower();
    return tokens;
}

} // namespace

// The comparison is exact, and parseHeaderLine stores names in small letters, so the name must be
// given in small letters too: "Host" would find nothing.
QByteArray Request::header(QByteArrayView name) const
{
    for (const Header &h : headers) {
        if (h.first == name)
            return h.second;
    }
    return {};
}

// Tells a header sent with an empty value from one not sent, which header() cannot.
bool Request::hasHeader(QByteArrayView name) const
{
    for (const Header &h : headers) {
        if (h.first == name)
            return true;
    }
    return false;
}

// Connection may come on several lines, so the tokens of all of them are gathered first. "close"
// wins over "keep-alive" wherever it stands.
bool Request::wantsKeepAlive() const
{
    QList<QByteArray> connection;
    for (const Header &h : headers) {
        if (h.first == "connection")
            connection += tokensOf(h.second);
    }
    if (connection.contains("close"))
        return false;
    return minorVersion >= 1 || connection.contains("keep-alive");
}

// A replaced header keeps its place and the spelling of its first name. Content-Type is not looked
// for here: serialize writes it from contentType.
void Response::setHeader(const QByteArray &name, const QByteArray &value)
{
    for (Header &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0) {
            h.second = value;
            return;
        }
    }
    headers.append({name, value});
}

QByteArray Response::header(QByteArrayView name) const
{
    for (const Header &h : headers) {
        if (QByteArrayView(h.first).compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return {};
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 413: return "Content Too Large";
    case 414: return "URI Too Long";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
    default: return "Unknown";
    }
}

QByteArray serialize(const Response &response, bool forHead, bool keepAlive)
{
    QByteArray out;
    out.reserve(256 + (forHead ? 0 : response.body.size()));
    out += "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    // The C locale keeps the day and month names English whatever the system's language, as HTTP
    // dates require. GMT is fixed text in the format, so the time has to be taken in UTC.
    out += "Date: "
        + QLocale::c().toString(QDateTime::currentDateTimeUtc(), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'")).toLatin1()
        + "\r\n";
    if (!response.contentType.isEmpty())
        out += "Content-Type: " + response.contentType + "\r\n";
    // Counted from the body even for HEAD, so the caller passes the full body in both cases and
    // leaves the omission to forHead.
    out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    out += keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    for (const Header &h : response.headers)
        out += h.first + ": " + h.second + "\r\n";
    out += "\r\n";
    if (!forHead)
        out += response.body;
    return out;
}

RequestParser::State RequestParser::fail(int status)
{
    m_failure = status;
    return State::Failed;
}

RequestParser::State RequestParser::parse(QByteArray &buffer)
{
    // Clears what an earlier, unfinished call left behind; otherwise its headers would appear
    // twice.
    m_request = Request{};
    m_failure = 0;
    // Empty lines before a request (a client's leftover line end) are passed over.
    qsizetype pos = 0;
    while (pos < buffer.size() && (buffer[pos] == '\r' || buffer[pos] == '\n'))
        ++pos;
    qsizetype newline = buffer.indexOf('\n', pos);
    // Without a line end the request line is still open, and waiting is allowed only up to the
    // limit. Lengths count from the start of the buffer, so skipped empty lines use up the limit
    // too. With 8192, a line end at index 8192 still passes and one at 8193 gives 414.
    if (newline < 0)
        return buffer.size() > m_limits.requestLineBytes ? fail(414) : State::NeedMore;
    if (newline > m_limits.requestLineBytes)
        return fail(414);
    // parseRequestLine sets a status itself only for a foreign major version; any other refusal
    // becomes 400.
    if (!parseRequestLine(lineAt(buffer, pos, newline)))
        return fail(m_failure != 0 ? m_failure : 400);

    const qsizetype headStart = newline + 1;
    pos = headStart;
    for (;;) {
        newline = buffer.indexOf('\n', pos);
        if (newline < 0)
            return buffer.size() - headStart > m_limits.headerBytes ? fail(431) : State::NeedMore;
        // Line ends and the closing empty line count too, so with a limit of 16384 the whole
        // header block may take exactly that many bytes.
        if (newline + 1 - headStart > m_limits.headerBytes)
            return fail(431);
        const QByteArrayView line = lineAt(buffer, pos, newline);
        pos = newline + 1;
        // Tested before the count, so exactly 64 headers pass and a 65th is refused. It also
        // ensures that parseHeaderLine gets at least one character, which its look at the first
        // one needs.
        if (line.isEmpty())
            break;
        if (m_request.headers.size() >= m_limits.headerCount)
            return fail(431);
        if (!parseHeaderLine(line))
            return fail(400);
    }
    return checkBody(pos, buffer);
}

bool RequestParser::parseRequestLine(QByteArrayView line)
{
    // The method ends at the first space and the version starts after the last. In "GET /a?x=1
    // HTTP/1.1" these are at 3 and 10, which leaves the six characters "/a?x=1". A space inside
    // the target stays in it and is refused below.
    const qsizetype firstSpace = line.indexOf(' ');
    const qsizetype lastSpace = line.lastIndexOf(' ');
    if (firstSpace <= 0 || lastSpace <= firstSpace + 1)
        return false;
    const QByteArrayView method = line.first(firstSpace);
    QByteArrayView target = line.sliced(firstSpace + 1, lastSpace - firstSpace - 1);
    const QByteArrayView version = line.sliced(lastSpace + 1);
    if (!isToken(method))
        return false;
    for (const char c : target) {
        if (uchar(c) <= 0x20 || uchar(c) >= 0x7f)
            return false;
    }
    // The size is tested before any index is read. "HTTP/1.7" passes with minor version 7,
    // "HTTP/2.0" gets 505, and "http/1.1" gets 400.
    if (!version.startsWith("HTTP/") || version.size() != 8 || version[6] != '.' || version[5] < '0'
        || version[5] > '9' || version[7] < '0' || version[7] > '9')
        return false;
    if (version[5] != '1') {
        m_failure = 505;
        return false;
    }
    m_request.method = method.toByteArray();
    m_request.target = target.toByteArray();
    m_request.minorVersion = version[7] - '0';
    // The absolute form a proxy may send: only its path and query are ours to read.
    for (const char *scheme : {"http://", "https://"}) {
        if (target.size() > qsizetype(qstrlen(scheme)) && QByteArrayView(target).first(qstrlen(scheme)).compare(
                QByteArrayView(scheme), Qt::CaseInsensitive) == 0) {
            const qsizetype slash = target.indexOf('/', qstrlen(scheme));
            target = slash < 0 ? QByteArrayView("/") : target.sliced(slash);
        }
    }
    if (!target.startsWith('/') && target != "*")
        return false;
    // The fragment goes before the query is split off, so "/a?b#c" gives path "/a" and query "b".
    if (const qsizetype hash = target.indexOf('#'); hash >= 0)
        target = target.first(hash);
    const qsizetype question = target.indexOf('?');
    m_request.path = (question < 0 ? target : target.first(question)).toByteArray();
    m_request.query = question < 0 ? QByteArray() : target.sliced(question + 1).toByteArray();
    return true;
}

bool RequestParser::parseHeaderLine(QByteArrayView line)
{
    // A line folded onto the one before is refused, as a recipient may (RFC 9112 5.2).
    if (isBlank(line.front()))
        return false;
    // The first colon divides, so "Host: a:8080" keeps its port. A blank before the colon is
    // refused, since it is no token character.
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0 || !isToken(line.first(colon)))
        return false;
    const QByteArrayView value = withoutBlanks(line.sliced(colon + 1));
    // Control characters other than tab are refused; bytes from 0x80 up pass unchanged.
    for (const char c : value) {
        if ((uchar(c) < 0x20 && c != '\t') || uchar(c) == 0x7f)
            return false;
    }
    m_request.headers.append({line.first(colon).toByteArray().toLower(), value.toByteArray()});
    return true;
}

RequestParser::State RequestParser::checkBody(qsizetype headEnd, QByteArray &buffer)
{
    int hosts = 0;
    QByteArray length;
    for (const Header &h : std::as_const(m_request.headers)) {
        if (h.first == "host")
            ++hosts;
        // Two different lengths are how one request is smuggled inside another.
        if (h.first == "content-length") {
            // A repeated length passes if the text is the same; "5" and "05" count as different.
            if (!length.isEmpty() && length != h.second)
                return fail(400);
            length = h.second;
        }
    }
    // HTTP/1.1 requires exactly one Host; HTTP/1.0 may leave it out, but may not send two.
    if (hosts > 1 || (hosts == 0 && m_request.minorVersion >= 1))
        return fail(400);
    // No transfer coding is decoded here, so the end of such a body cannot be found. Together with
    // a length, the request contradicts itself and gets 400 instead of 501.
    if (m_request.hasHeader("transfer-encoding"))
        return fail(length.isEmpty() ? 501 : 400);
    qsizetype bodyBytes = 0;
    if (!length.isEmpty()) {
        // Twelve digits always fit 64 bits, so the conversion below cannot overflow.
        if (length.size() > 12)
            return fail(413);
        // toLongLong would also accept a sign, so "+5" and "-5" have to be stopped here.
        for (const char c : std::as_const(length)) {
            if (c < '0' || c > '9')
                return fail(400);
        }
        bodyBytes = length.toLongLong();
        if (bodyBytes > m_limits.bodyBytes)
            return fail(413);
    }
    // The headers are complete but the body is not: the request is already filled in, yet may be
    // used only after Complete.
    if (buffer.size() - headEnd < bodyBytes)
        return State::NeedMore;
    // The service takes no body: what came is read and thrown away.
    buffer.remove(0, headEnd + bodyBytes);
    return State::Complete;
}

} // namespace web::http
