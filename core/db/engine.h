#pragma once

// The Firebird C API and the pieces of it that the database layer's sources
// share. For core/db's .cpp files only: no header includes this one, so that the
// rest of the program sees the layer's own types and never <ibase.h>.

#include "database.h"

#include <QDateTime>

#include <ibase.h>

#include <type_traits>

namespace fb::engine {

static_assert(std::is_same_v<FB_API_HANDLE, EngineHandle>, "EngineHandle must be the client library's handle type");

constexpr unsigned short kDialect = 1;
constexpr char kCharset[] = "WIN1251";
constexpr short kWin1251CharsetId = 52;
constexpr short kOctetsCharsetId = 1;
// How often an ending call (rollback, detach) is made again when another thread's
// cancel stopped it: each cancel stops one call, so the ending goes through in the end.
constexpr int kCancelledCallRetries = 100;

// How a call to a server ended when it did not end by itself.
enum class CallEnd { Answered, NoAnswer, CancelledByClerk };

// The status of one call of the C API, turned into an fb::Error when it failed.
class StatusVector
{
public:
    ISC_STATUS *operator&() { return m_status; }
    bool failed() const { return m_status[0] == 1 && m_status[1] != 0; }
    long code() const { return failed() ? long(m_status[1]) : 0; }
    // Whether the failure says the connection to the server is gone.
    bool connectionLost() const;

    // Reads the failure's texts and codes now, on the thread that made the call: the
    // client library keeps the texts in buffers of that thread.
    void capture();
    // The call was abandoned after `seconds` without an answer, or the clerk stopped waiting.
    void setEnd(CallEnd end, int seconds)
    {
        m_end = end;
        m_seconds = seconds;
    }
    CallEnd end() const { return m_end; }

    // Throws the failure with the engine's own text (or `context` when it gave none); a
    // connection found gone (or given up) is told in the clerk's words.
    [[noreturn]] void raise(const char *context);
    void check(const char *context)
    {
        if (failed())
            raise(context);
    }

private:
    ISC_STATUS_ARRAY m_status{};
    CallEnd m_end = CallEnd::Answered;
    int m_seconds = 0;
    bool m_captured = false;
    QString m_text;
    long m_conflictCode = 0;
    long m_lostCode = 0;
    int m_sqlCode = 0;
};

QDateTime decodeTimestamp(const ISC_TIMESTAMP &ts);
ISC_TIMESTAMP encodeTimestamp(const QDateTime &dt);
// A scaled integer (NUMERIC, DECIMAL) as the number it stands for.
double scaled(qint64 value, short scale);

} // namespace fb::engine
