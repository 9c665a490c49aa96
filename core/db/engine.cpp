#include "engine.h"

#include "win1251.h"

#include <cstring>
#include <ctime>
#include <functional>
#include <mutex>

namespace fb {
namespace {

std::mutex s_lostListenerMutex;
std::function<void()> s_lostListener;

void reportConnectionLost()
{
    std::function<void()> listener;
    {
        const std::lock_guard lock(s_lostListenerMutex);
        listener = s_lostListener;
    }
    if (listener)
        listener();
}

} // namespace

void setConnectionLostListener(std::function<void()> listener)
{
    const std::lock_guard lock(s_lostListenerMutex);
    s_lostListener = std::move(listener);
}

namespace engine {

void StatusVector::raise(const char *context)
{
    long conflictCode = 0;
    long lostCode = 0;
    for (int i = 0; i < ISC_STATUS_LENGTH - 1 && m_status[i] != isc_arg_end;) {
        const ISC_STATUS argType = m_status[i];
        if (argType == isc_arg_gds && Error::isConflictCode(long(m_status[i + 1])))
            conflictCode = long(m_status[i + 1]);
        if (argType == isc_arg_gds && Error::isConnectionLostCode(long(m_status[i + 1])))
            lostCode = long(m_status[i + 1]);
        i += argType == isc_arg_cstring ? 3 : 2;
    }
    QString text;
    const ISC_STATUS *cursor = m_status;
    char buffer[1024];
    while (fb_interpret(buffer, sizeof buffer, &cursor) > 0) {
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += win1251::decode(buffer, qsizetype(std::strlen(buffer)));
    }
    if (text.isEmpty())
        text = QString::fromLatin1(context);
    const int sqlCode = int(isc_sqlcode(m_status));
    if (lostCode) {
        reportConnectionLost();
        throw Error(text, lostCode, Error::Kind::ConnectionLost, sqlCode);
    }
    throw Error(text, conflictCode ? conflictCode : code(), Error::Kind::Database, sqlCode);
}

QDateTime decodeTimestamp(const ISC_TIMESTAMP &ts)
{
    std::tm t{};
    isc_decode_timestamp(const_cast<ISC_TIMESTAMP *>(&ts), &t);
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
    ts.timestamp_time += ISC_TIME(tm.msec() * 10);
    return ts;
}

double scaled(qint64 value, short scale)
{
    double result = double(value);
    for (short s = scale; s < 0; ++s)
        result /= 10.0;
    return result;
}

} // namespace engine
} // namespace fb
