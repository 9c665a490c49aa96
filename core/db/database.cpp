#include "database.h"

#include "engine.h"
#include "fbenvironment.h"
#include "query.h"
#include "server_calls.h"
#include "transaction.h"
#include "win1251.h"

#include <QElapsedTimer>
#include <QFile>

#include <algorithm>

namespace fb {
namespace {

using engine::Calls;
using engine::StatusVector;

void appendDpbString(QByteArray &dpb, char tag, const QByteArray &value)
{
    // A value cut to fit would be another password or name than the one given.
    if (value.size() > 255)
        throw Error(QStringLiteral("Потребителското име, паролата или ролята за достъп до базата данни са по-дълги "
                                   "от допустимите 255 знака"),
                    0, Error::Kind::Usage);
    // An entry is a tag, a length in one byte and the value, which is where the limit of 255 comes
    // from.
    dpb.append(tag);
    dpb.append(char(value.size()));
    dpb.append(value);
}

// Writes the number as four bytes, lowest first, whatever the byte order of the machine: 8192
// (0x2000) becomes 00 20 00 00.
void appendDpbInt(QByteArray &dpb, char tag, quint32 value)
{
    dpb.append(tag);
    dpb.append(char(4));
    for (int i = 0; i < 4; ++i)
        dpb.append(char((value >> (8 * i)) & 0xFF));
}

// "host:path" or "host/port:path"; "C:\\..." is a drive letter, not a host.
bool namesAServer(const QString &database)
{
    const qsizetype colon = database.indexOf(QLatin1Char(':'));
    return colon > 1 || (colon == 1 && !database.at(0).isLetter());
}

// Asked of the client for every attachment to a server: the password proved with
// Srp, never sent in the legacy form, and the traffic encrypted, or no connection.
constexpr char kServerClientConfig[] = "WireCrypt = Required\nAuthClient = Srp";

} // namespace

Database::Database() = default;

Database::~Database()
{
    try {
        close();
    } catch (...) {
        // A destructor cannot report; the attachment is released by the library anyway.
    }
    // Queries and transactions may outlive the database object. They are cut loose here, so their
    // own destructors don't reach into it.
    for (Query *q : std::as_const(m_queries))
        q->m_db = nullptr;
    for (Transaction *t : std::as_const(m_transactions))
        t->detachFromDatabase();
}

void Database::attach(const ConnectionParams &params, bool create, int pageSize, int forcedWrites)
{
    if (isOpen())
        close();
    prepareEmbeddedEngine();
    const bool server = namesAServer(params.database);

    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    appendDpbString(dpb, isc_dpb_user_name, win1251::encode(params.user));
    appendDpbString(dpb, isc_dpb_password, win1251::encode(params.password));
    appendDpbString(dpb, isc_dpb_lc_ctype, engine::kCharset);
    if (!params.role.isEmpty())
        appendDpbString(dpb, isc_dpb_sql_role_name, win1251::encode(params.role));
    if (server) {
        appendDpbString(dpb, isc_dpb_config, QByteArray(kServerClientConfig));
        if (params.connectTimeoutSeconds > 0)
            appendDpbInt(dpb, isc_dpb_connect_timeout, quint32(params.connectTimeoutSeconds));
    }
    appendDpbInt(dpb, isc_dpb_sql_dialect, engine::kDialect);
    if (forcedWrites >= 0) {
        dpb.append(char(isc_dpb_force_write));
        dpb.append(char(1));
        dpb.append(char(forcedWrites));
    }
    if (create) {
        appendDpbInt(dpb, isc_dpb_page_size, quint32(pageSize));
        appendDpbString(dpb, isc_dpb_set_db_charset, engine::kCharset);
    }

    const QByteArray name = QFile::encodeName(params.database);
    StatusVector status;
    const auto attachCall = [&] {
        if (create)
            isc_create_database(&status, 0, name.constData(), &m_handle, short(dpb.size()), dpb.constData(), 0);
        else
            isc_attach_database(&status, 0, name.constData(), &m_handle, short(dpb.size()), dpb.constData());
        status.capture();
    };
    QElapsedTimer clock;
    clock.start();
    if (server)
        engine::dispatch(ServerWait::Kind::Connect, params.connectTimeoutSeconds, attachCall);
    else
        attachCall();
    if (status.failed()) {
        m_handle = 0;
        // A server that takes the connection but never answers (stopped, or cut off past
        // its port) is refused by the client library only once the connect timeout passed.
        const bool timedOut = server && params.connectTimeoutSeconds > 0
                              && clock.elapsed() >= qint64(params.connectTimeoutSeconds) * 1000 - 500;
        if (timedOut && (status.code() == isc_connect_reject || status.connectionLost()))
            throw Error(QStringLiteral("Сървърът на базата данни не отговори за %1 секунди.")
                            .arg(params.connectTimeoutSeconds),
                        status.code(), Error::Kind::ConnectionLost);
        status.raise(create ? "create database" : "attach database");
    }
    m_params = params;
    m_server = server;
    m_lost = false;
    // The program's user and station, named again at every attach (a reconnect too), once
    // the attachment counts as whole. An attachment without them would record its changes
    // under the database's user alone, so it is not kept.
    try {
        applySessionValues();
    } catch (...) {
        dropLostAttachment();
        throw;
    }
}

void Database::setSessionValue(const QString &name, const QString &value)
{
    auto &values = m_params.sessionValues;
    values.erase(std::remove_if(values.begin(), values.end(), [&](const auto &v) { return v.first == name; }),
                 values.end());
    values.append({name, value});
    if (isOpen())
        applySessionValues();
}

void Database::applySessionValues()
{
    if (m_params.sessionValues.isEmpty())
        return;
    Transaction tr(*this, TransactionOptions::readOnlyCommitted());
    Query q(tr, QStringLiteral("select rdb$set_context('USER_SESSION', :name, :value) from rdb$database"));
    for (const auto &[name, value] : std::as_const(m_params.sessionValues)) {
        q.bind(QStringLiteral("name"), name);
        q.bind(QStringLiteral("value"), value);
        // The function runs when its row is fetched.
        q.execFirst();
        q.close();
    }
    tr.commit();
}

void Database::open(const ConnectionParams &params)
{
    attach(params, false, 0);
}

void Database::openSettingForcedWrites(const ConnectionParams &params, bool on)
{
    attach(params, false, 0, on ? 1 : 0);
}

void Database::create(const ConnectionParams &params, int pageSize)
{
    attach(params, true, pageSize);
}

int Database::activeTransactionCount() const
{
    int active = 0;
    for (const Transaction *t : m_transactions)
        active += t->isActive() ? 1 : 0;
    return active;
}

void Database::dropLostAttachment()
{
    // The old handles belong to an attachment the server may no longer know, or that
    // does not answer: forget them without asking it anything.
    for (Query *q : std::as_const(m_queries))
        q->invalidate();
    for (Transaction *t : std::as_const(m_transactions))
        t->forgetLostHandle();
    if (m_handle) {
        StatusVector ignored;
        // Closed on the client's side first: a detach would wait for a server that hangs.
        if (m_server)
            fb_cancel_operation(&ignored, &m_handle, fb_cancel_abort);
        StatusVector alsoIgnored;
        isc_detach_database(&alsoIgnored, &m_handle);
        m_handle = 0;
    }
}

void Database::reconnect()
{
    dropLostAttachment();
    // Lost until attached again: a later scope tries once more.
    m_lost = true;
    attach(m_params, false, 0);
}

void Database::requireAttached()
{
    if (isOpen() && !m_lost)
        return;
    if (!m_lost)
        throw Error(QStringLiteral("Няма връзка с базата данни"), 0, Error::Kind::Usage);
    bool attached = false;
    if (m_reattach) {
        try {
            attached = m_reattach(*this);
        } catch (const Error &) {
            attached = false;
        }
    }
    if (attached && isOpen() && !m_lost)
        return;
    throw Error(QStringLiteral("Няма връзка със сървъра на базата данни."), isc_network_error,
                Error::Kind::ConnectionLost);
}

void Database::cancelOperation()
{
    if (!isOpen())
        return;
    // Nothing to report: a statement that had ended already has nothing to stop.
    StatusVector status;
    fb_cancel_operation(&status, &m_handle, fb_cancel_raise);
}

void Database::close()
{
    if (m_lost) {
        dropLostAttachment();
        m_lost = false;
        return;
    }
    if (!isOpen())
        return;
    for (Query *q : std::as_const(m_queries))
        q->invalidate();
    for (Transaction *t : std::as_const(m_transactions)) {
        if (t->isActive()) {
            try {
                t->rollback();
            } catch (const Error &) {
                // The attachment goes away next; its transactions go with it.
            }
        }
    }
    // A server that stopped answering during the rollbacks: nothing more to ask it.
    if (m_lost) {
        dropLostAttachment();
        m_lost = false;
        return;
    }
    StatusVector status;
    Calls::runShort(*this, status, [&] { isc_detach_database(&status, &m_handle); });
    // A cancel from another thread may stop the detach as it stops any next call.
    for (int attempt = 0; status.code() == isc_cancelled && attempt < engine::kCancelledCallRetries; ++attempt) {
        status = StatusVector();
        Calls::runShort(*this, status, [&] { isc_detach_database(&status, &m_handle); });
    }
    if (m_lost) {
        dropLostAttachment();
        m_lost = false;
        return;
    }
    m_handle = 0;
    status.check("detach database");
}

void Database::drop()
{
    if (!isOpen())
        return;
    for (Query *q : std::as_const(m_queries))
        q->invalidate();
    for (Transaction *t : std::as_const(m_transactions)) {
        if (t->isActive())
            t->rollback();
    }
    StatusVector status;
    Calls::run(*this, status, [&] { isc_drop_database(&status, &m_handle); });
    status.check("drop database");
    m_handle = 0;
}

void Database::executeImmediate(const QString &sql)
{
    WriteScope scope(*this);
    const QByteArray text = win1251::encode(sql);
    StatusVector status;
    Calls::run(*this, status, [&] {
        isc_dsql_execute_immediate(&status, &m_handle, scope.handle(), 0, text.constData(), engine::kDialect, nullptr);
    });
    status.check("execute immediate");
    scope.commit();
}

QString Database::clientVersion()
{
    prepareEmbeddedEngine();
    char buffer[256] = {};
    isc_get_client_version(buffer);
    return QString::fromLatin1(buffer);
}

} // namespace fb
