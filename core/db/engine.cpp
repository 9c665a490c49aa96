/*
 * Turns the outcome of a client library call into an fb::Error, and converts timestamps and scaled
 * integers. A failed status is first captured, which keeps its codes and text in members; raising
 * then picks the message and the error kind from those and from how the call ended.
 */
#include "engine.h"

#include "win1251.h"

#include <cstring>
#include <ctime>

namespace fb {
namespace engine {

namespace {

// The clerk's words for a call that ended without the server's answer.
QString endedWithoutAnswer(CallEnd end, int seconds)
{
    if (end == CallEnd::CancelledByClerk)
        return QStringLiteral("Чакането на сървъра на базата данни беше прекъснато: действието не е завършено.");
    return QStringLiteral("Сървърът на базата данни не отговори за %1 секунди и действието беше прекъснато.").arg(seconds);
}

} // namespace

bool StatusVector::connectionLost() const
{
    if (m_captured)
        return m_lostCode != 0;
    // Entries are type and value pairs, except isc_arg_cstring, which takes three slots (type,
    // length, pointer). A vector of gds, code, cstring, length, pointer, end is thus visited at 0,
    // 2 and 5. Stopping one short of the array's length keeps i + 1 inside it.
    for (int i = 0; i < ISC_STATUS_LENGTH - 1 && m_status[i] != isc_arg_end;) {
        const ISC_STATUS argType = m_status[i];
        if (argType == isc_arg_gds && Error::isConnectionLostCode(long(m_status[i + 1])))
            return true;
        i += argType == isc_arg_cstring ? 3 : 2;
    }
    return false;
}

void StatusVector::capture()
{
    // A second call changes nothing, so raise() may follow an earlier capture without doubling the
    // text.
    if (m_captured || !failed())
        return;
    for (int i = 0; i < ISC_STATUS_LENGTH - 1 && m_status[i] != isc_arg_end;) {
        const ISC_STATUS argType = m_status[i];
        // With several matching codes in the vector the last one is kept.
        if (argType == isc_arg_gds && Error::isConflictCode(long(m_status[i + 1])))
            m_conflictCode = long(m_status[i + 1]);
        if (argType == isc_arg_gds && Error::isConnectionLostCode(long(m_status[i + 1])))
            m_lostCode = long(m_status[i + 1]);
        i += argType == isc_arg_cstring ? 3 : 2;
    }
    const ISC_STATUS *cursor = m_status;
    char buffer[1024];
    // Each call writes one message and moves the cursor on; 0 means none are left.
    while (fb_interpret(buffer, sizeof buffer, &cursor) > 0) {
        if (!m_text.isEmpty())
            m_text += QLatin1Char('\n');
        m_text += win1251::decode(buffer, qsizetype(std::strlen(buffer)));
    }
    m_sqlCode = int(isc_sqlcode(m_status));
    m_captured = true;
}

void StatusVector::raise(const char *context)
{
    capture();
    const QString text = m_text.isEmpty() ? QString::fromLatin1(context) : m_text;
    if (m_end != CallEnd::Answered) {
        // The clerk is told why the action stopped; the engine's words are the administrator's.
        qWarning("Koventa: %s: %s", context, qPrintable(text));
        const long gds = m_lostCode ? m_lostCode : code();
        // Only a cancelled call with no lost-connection code leaves the attachment usable; a call
        // without an answer counts as a lost connection whatever its codes say.
        const bool stillAttached = m_end == CallEnd::CancelledByClerk && !m_lostCode;
        throw Error(endedWithoutAnswer(m_end, m_seconds), gds,
                    stillAttached ? Error::Kind::Database : Error::Kind::ConnectionLost, m_sqlCode);
    }
    if (m_lostCode) {
        qWarning("Koventa: %s: %s", context, qPrintable(text));
        throw Error(QStringLiteral("Връзката със сървъра на базата данни е прекъсната."), m_lostCode,
                    Error::Kind::ConnectionLost, m_sqlCode);
    }
    // A conflict code found deeper in the vector goes before the leading one, because Error's
    // constructor turns Kind::Database into LockConflict by this code alone.
    throw Error(text, m_conflictCode ? m_conflictCode : code(), Error::Kind::Database, m_sqlCode);
}

QDateTime decodeTimestamp(const ISC_TIMESTAMP &ts)
{
    std::tm t{};
    isc_decode_timestamp(const_cast<ISC_TIMESTAMP *>(&ts), &t);
    // The time counts ten-thousandths of a second: a remainder of 3456 gives 345 ms, the last
    // digit dropped.
    const int msecs = int((ts.timestamp_time % 10000) / 10);
    return QDateTime(QDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday), QTime(t.tm_hour, t.tm_min, t.tm_sec, msecs));
}

ISC_TIMESTAMP encodeTimestamp(const QDateTime &dt)
{
    std::tm t{};
    const QDate d = dt.date();
    const QTime tm = dt.time();
    t.tm_year = d.year() - 1900;
    t.tm_mon = d.month() - 1;
    t.tm_mday = d.day();
    t.tm_hour = tm.hour();
    t.tm_min = tm.minute();
    t.tm_sec = tm.second();
    ISC_TIMESTAMP ts{};
    isc_encode_timestamp(&t, &ts);
    // std::tm holds whole seconds only, so the milliseconds are added afterwards: 345 ms adds 3450
    // units.
    ts.timestamp_time += ISC_TIME(tm.msec() * 10);
    return ts;
}

double scaled(qint64 value, short scale)
{
    double result = double(value);
    // Only a negative scale divides: 12345 with scale -2 gives 123.45.
    for (short s = scale; s < 0; ++s)
        result /= 10.0;
    return result;
}

} // namespace engine
} // namespace fb
