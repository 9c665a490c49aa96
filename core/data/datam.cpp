/*
 * Runs the program's shared database connection: it chooses the login, opens and checks the
 * attachment, loads switches and defaults into public fields, and serves numbers and lookups.
 * DataModuleCreate reads the stored settings, asks for them when the path is empty and hands over
 * to ConnectDatabase, which goes either through the clerk's login dialog or straight to the values
 * at hand. The reading methods open a scope per call, while the counters go through onCounters,
 * with a short write transaction for each number. The switches and defaults are as fresh as the
 * last connection, not the last query.
 */
#include "datam.h"

#include "auth/access.h"
#include "auth/frm_login.h"
#include "data/connection_checks.h"
#include "data/connection_recovery.h"
#include "data/frm_dbreg.h"
#include "data/owner_options_store.h"
#include "db/query.h"
#include "db/statement_texts.h"
#include "program/app_paths.h"
#include "util/messages.h"

#include <QApplication>

TDatam *Datam = nullptr;

namespace {

// A name after a colon is a parameter, bound without the colon, as "n" in NextDocNumber. A text
// added here also has to be added to the list in statements(), or the schema check passes over it.
const char kSelectProps[] = "Select * from Props;";
const char kSelectCfg[] = "Select * from Cfg;";
const char kSelectObst[] = "Select Owner from Cfg";
const char kGetRuniq[] = "Select * from GetRuniq;";
const char kGenNewN_in[] = "Select * from GenNewN_in;";
const char kGetDocNum[] = "Select * from GetDocNum(:n);";
const char kGetFirma[] = "Select * from GetFirma(:cDnom,:cBulstat);";
const char kGetPerson[] = "Select * from GetPerson(:cEgn);";

// The one wait of taking a number: a station holding a kind's counter row longer
// than this (a settings form left open, a station that hangs) makes the next one
// give up with a message instead of freezing its window.
constexpr int kCounterLockWaitSeconds = 5;

// How long a station waits for the server: for the answer to one statement (then the
// statement is abandoned and the clerk told), and for a connection.
constexpr int kAnswerTimeoutSeconds = 20;
constexpr int kConnectTimeoutSeconds = 10;

fb::TransactionOptions countersOptions()
{
    // Read committed and waiting, for a bounded time: a second station that asks for the
    // same kind's number waits for the first and then gets the next one.
    fb::TransactionOptions o;
    o.isolation = fb::TransactionOptions::Isolation::ReadCommitted;
    o.wait = true;
    o.lockTimeoutSeconds = kCounterLockWaitSeconds;
    return o;
}

// Each number is taken in a transaction of its own, committed before it is used.
// No retries around it: its lock wait is the only one, and retries would multiply it.
// Any error rolls it back, so nothing is half taken.
template<typename Fn>
auto onCounters(fb::Database &db, Fn &&fn)
{
    try {
        return fb::inWriteScope(db, countersOptions(), std::forward<Fn>(fn));
    } catch (const fb::Error &e) {
        // Only a lock conflict gets the clerk's wording; other errors pass on unchanged. The new
        // error carries the codes of the first, so a caller can still tell what happened.
        if (!e.isLockConflict())
            throw;
        throw fb::Error(QStringLiteral("Номерът се взема в момента от друга станция. Моля опитайте отново."),
                        e.gdsCode(), fb::Error::Kind::LockConflict, e.sqlCode());
    }
}

// A bound of the waits for the server, in seconds, from the installation's settings
// (koventa.ini, [Server]); a value that is not a number, or out of range, is the default.
int serverWaitSetting(const QString &key, int fallback, int least, int most)
{
    bool ok = false;
    const int seconds = apppaths::installationSetting(key).toInt(&ok);
    // With the limits 3 and 600 and the fallback 20, "45" gives 45, while "2", "900" and "fast"
    // all give 20: a value beyond a limit is replaced, not moved to the nearest limit.
    return ok && seconds >= least && seconds <= most ? seconds : fallback;
}

// When the column has no value the target keeps what it had, so a newly made TFirma or Tperson
// keeps its empty text or 0.
void copyIfNotNull(const fb::Query &q, const char *column, QString &target)
{
    const QVariant v = q.value(QLatin1String(column));
    if (v.isValid())
        target = v.toString();
}

void copyIfNotNull(const fb::Query &q, const char *column, qint16 &target)
{
    const QVariant v = q.value(QLatin1String(column));
    if (v.isValid())
        target = qint16(v.toInt());
}

} // namespace

QStringList TDatam::statements()
{
    return fb::statementTexts({kSelectProps, kSelectCfg, kSelectObst, kGetRuniq, kGenNewN_in, kGetDocNum, kGetFirma,
                               kGetPerson});
}

TDatam::TDatam(const ConnectionSettingsStore &store, QObject *parent)
    : QObject(parent)
    , m_store(store)
{
    editSettingsDialog = [](QWidget *owner, ConnectionSettings &settings) {
        TfrmDBRegF dialog(settings, owner);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        settings = dialog.result();
        return true;
    };
    serverLoginDialog = [](QWidget *owner, const std::function<QString(const QString &, const QString &)> &attempt) {
        TPasswordDlg dialog(attempt, owner);
        return dialog.exec() == QDialog::Accepted;
    };
    Datam = this;
    // The recovery object becomes a child of this one, so Qt deletes it and no delete is written.
    // Its constructor also puts the reattach handler on db.
    m_recovery = new ConnectionRecovery(*this);
}

TDatam::~TDatam()
{
    // If another module was created later, the pointer is already that one's and must stay when
    // the older one goes.
    if (Datam == this)
        Datam = nullptr;
}

bool TDatam::DataModuleCreate()
{
    HasScannedDocs = HasREqNeeded = HasRemoteLocationUsed = 0;
    ProgramDir = apppaths::programDir();
    ReadConnectionSettings();
    db.close();
    // The dialog's answer is not looked at: whether the program goes on depends on ConnectDatabase
    // alone.
    if (Settings.DBPath.isEmpty())
        EditConnectionSettings();
    if (!ConnectDatabase()) {
        // exit() ends only an event loop that is already running; at start-up it is the false
        // returned here that tells the caller to stop.
        QApplication::exit(1);
        return false;
    }
    return true;
}

void TDatam::ReadConnectionSettings()
{
    Settings = m_store.read();
}

void TDatam::WriteConnectionSettings()
{
    m_store.write(Settings);
}

bool TDatam::EditConnectionSettings(QWidget *parent)
{
    // The dialog works on a copy, so cancelling leaves Settings as they were. Confirmed values are
    // only in memory until WriteConnectionSettings stores them.
    ConnectionSettings edited = Settings;
    if (!editSettingsDialog(parent, edited))
        return false;
    // Another database or server: its clerk logs in there anew.
    if (edited != Settings && m_clerk.onServer())
        m_clerk = ClerkSession();
    Settings = edited;
    return true;
}

// The login comes from the first source that applies: the clerk who logged in to the server, then
// the account of useServerAccount, then the stored user and password. The account counts only
// while the settings name a server, so it is not used to open a local file. Session values and
// waits are filled in alike for all three.
fb::ConnectionParams TDatam::connectionParams() const
{
    fb::ConnectionParams params;
    params.database = DatabaseNameFor(Settings);
    if (m_clerk.onServer()) {
        params.user = m_clerk.serverUser;
        params.password = m_clerk.password;
        params.role = m_clerk.role;
    } else if (m_serverAccount && IsServerDatabase(Settings)) {
        params.user = m_serverAccount->user;
        params.password = m_serverAccount->password;
        params.role = m_serverAccount->role;
    } else {
        // No user named: a local file is opened by the embedded engine as its owner.
        if (!Settings.dbuname.isEmpty())
            params.user = Settings.dbuname;
        params.password = Settings.dbupassw;
    }
    params.sessionValues = ServerLogin::sessionValues(m_clerk.login);
    params.answerTimeoutSeconds = serverWaitSetting(QStringLiteral("Server/AnswerTimeout"), kAnswerTimeoutSeconds, 3, 600);
    params.connectTimeoutSeconds = serverWaitSetting(QStringLiteral("Server/ConnectTimeout"), kConnectTimeoutSeconds, 3, 120);
    return params;
}

void TDatam::setLocalClerk(const ClerkSession &clerk)
{
    m_clerk = clerk;
    // These three are emptied even if the caller filled them, since a local clerk has no server
    // login to attach with.
    m_clerk.serverUser.clear();
    m_clerk.password.clear();
    m_clerk.role.clear();
    // The connection was opened before the clerk was known, so his login is put into the running
    // session; a later attachment gets it from connectionParams.
    if (db.isOpen() && !m_clerk.login.isEmpty())
        db.setSessionValue(QStringLiteral("KV_USER"), m_clerk.login);
}

bool TDatam::HoldsClerkRole()
{
    if (!m_clerk.onServer())
        return true;
    fb::ReadScope tr(db);
    // Without a role Firebird reports NONE here, so the comparison fails. A query that fails
    // throws to the caller; ConnectionRecovery::attachAgain makes this call inside its own try
    // block.
    fb::Query q(tr, QStringLiteral("select trim(current_role) from rdb$database"));
    return q.execFirst() && q.value(0).toString() == m_clerk.role;
}

void TDatam::setClerkPassword(const QString &password)
{
    // The open connection is not touched. For a local clerk the call does nothing, as his session
    // keeps no password.
    if (m_clerk.onServer())
        m_clerk.password = password;
}

void TDatam::useServerAccount(const QString &user, const QString &password, const QString &role)
{
    // Only these three fields are read later; the database name and the waits are worked out at
    // each connection. Having an account at all also makes ConnectDatabase skip the clerk's login
    // dialog.
    fb::ConnectionParams account;
    account.user = user;
    account.password = password;
    account.role = role;
    m_serverAccount = account;
}

QHash<QString, QString> TDatam::sessionEnvironment() const
{
    QHash<QString, QString> env;
    if (!m_clerk.login.isEmpty())
        env.insert(QStringLiteral("KOVENTA_SESSION_LOGIN"), m_clerk.login);
    const fb::ConnectionParams params = connectionParams();
    // For a local database the started program gets the clerk's login at most, no user or
    // password. On a server the three values may be the clerk's own or those of useServerAccount,
    // whichever connectionParams chose.
    if (IsServerDatabase(Settings)) {
        env.insert(QStringLiteral("KOVENTA_SESSION_USER"), params.user);
        env.insert(QStringLiteral("KOVENTA_SESSION_PASSWORD"), params.password);
        env.insert(QStringLiteral("KOVENTA_SESSION_ROLE"), params.role);
    }
    return env;
}

bool TDatam::openWithSettings()
{
    try {
        db.open(connectionParams());
        return true;
    } catch (const fb::Error &e) {
        ShowPlainMessage(connectionchecks::attachFailureText(e));
        // The corrected settings are not tried in this run: ConnectDatabase stores them after the
        // false below, and the next start uses them.
        EditConnectionSettings();
        ShowPlainMessage(QStringLiteral("Моля стартирайте програмата отново"));
        return false;
    }
}

// On a server every clerk is a server login of his own: the login dialog makes the
// connection. Connecting again (after a restore) uses the login given at the start.
bool TDatam::connectAsClerk()
{
    if (m_clerk.onServer()) {
        try {
            db.open(connectionParams());
            return true;
        } catch (const fb::Error &e) {
            // The login that failed is then forgotten, and the method goes on to the dialog as at
            // a first start.
            ShowPlainMessage(connectionchecks::attachFailureText(e));
            m_clerk = ClerkSession();
        }
    }
    ServerLogin login(db, Settings);
    // No clerk is on the server at this point, so only the two waits are taken from here; name and
    // password come from the dialog.
    const fb::ConnectionParams bounds = connectionParams();
    login.setWaitBounds(bounds.answerTimeoutSeconds, bounds.connectTimeoutSeconds);
    bool connectionProblem = false;
    // The dialog may call this function several times, once for each try. It refers to local
    // variables of connectAsClerk, so a dialog must not keep it after returning.
    const bool loggedIn = serverLoginDialog(nullptr, [&](const QString &name, const QString &password) {
        ClerkSession clerk;
        const ServerLogin::Outcome outcome = login.attempt(name, password, &clerk);
        // Each try overwrites this, so the last one counts: a refused password followed by a
        // vanished server opens the settings dialog, the opposite order does not.
        connectionProblem = !outcome.ok && !outcome.credentialsRefused;
        if (outcome.ok) {
            m_clerk = clerk;
            SetLoggedUser(clerk.name, clerk.login, qint16(clerk.code), clerk.level);
        }
        return outcome.message;
    });
    if (!loggedIn && connectionProblem) {
        // The server or the database was not found: the settings may be wrong.
        EditConnectionSettings();
        ShowPlainMessage(QStringLiteral("Моля стартирайте програмата отново"));
    }
    // The dialog can be replaced, and its "true" does not by itself prove that a try opened the
    // database.
    return loggedIn && db.isOpen();
}

bool TDatam::ConnectDatabase()
{
    db.close();
    // Reset before the attempt, so that a failed connection, or a database without a Props row,
    // does not leave the switches of the earlier one in force.
    HasScannedDocs = HasREqNeeded = HasRemoteLocationUsed = HasWeb = HasInternalN_in = 0;
    bool connected =
        IsServerDatabase(Settings) && !m_serverAccount ? connectAsClerk() : openWithSettings();
    // Checked before ReadProps and ReadCfgDefaults, which rely on the columns of this program's
    // schema. A refused database is closed again and counts as not connected.
    if (connected && !connectionchecks::acceptsSchemaVersion(db)) {
        db.close();
        connected = false;
    }
    if (connected) {
        // The answer is not used: the connection goes on even when forced writes stay off.
        connectionchecks::ensureForcedWrites(db);
        ReadProps();
        ReadCfgDefaults();
    }
    // Done after a failure as well, because this is what saves the settings corrected in the
    // dialog for the next start.
    WriteConnectionSettings();
    QApplication::processEvents();
    // Sent last, when the switches and defaults are already read, so that receivers can rely on
    // them.
    if (connected)
        emit connectionChanged();
    return connected;
}

void TDatam::CloseAttachments()
{
    // The signal must come first: directly connected receivers have closed their own attachments
    // before the shared one goes.
    emit attachmentsClosing();
    db.close();
}

void TDatam::ReadProps()
{
    fb::ReadScope tr(db);
    fb::Query q(tr, kSelectProps);
    // Without a row the switches keep their values: the zeros set by ConnectDatabase or, after a
    // recovery, those read before.
    if (!q.execFirst())
        return;
    HasScannedDocs = qint16(q.toInt(QStringLiteral("HasScannedDocs")));
    HasREqNeeded = qint16(q.toInt(QStringLiteral("HasREqNeeded")));
    HasRemoteLocationUsed = qint16(q.toInt(QStringLiteral("HasRemoteLocationUsed")));
    HasWeb = qint16(q.toInt(QStringLiteral("HasWeb")));
    HasInternalN_in = qint16(q.toInt(QStringLiteral("HasInternalN_in")));
}

void TDatam::ReadCfgDefaults()
{
    // Cleared first, unlike the switches in ReadProps, so an empty Cfg gives empty defaults and
    // not those read earlier.
    DefaultRegionCode.clear();
    DefaultNasmeCode.clear();
    NamesInUpperCase = 0;
    fb::ReadScope tr(db);
    fb::Query q(tr, kSelectCfg);
    if (q.execFirst()) {
        DefaultRegionCode = q.str(QStringLiteral("Regioncode"));
        DefaultNasmeCode = q.str(QStringLiteral("NasmeCode"));
        NamesInUpperCase = qint16(q.toInt(QStringLiteral("namesinuppercase")));
    }
    q.close();
}

int TDatam::NewRequestUniq()
{
    // The number is used up once this returns: a caller whose own transaction is rolled back later
    // does not give it back, which leaves a gap.
    return onCounters(db, [&](fb::Transaction &tr) {
        fb::Query q(tr, kGetRuniq);
        q.execFirst();
        return q.toInt(QStringLiteral("n"));
    });
}

QString TDatam::NewIncomingNumber()
{
    return onCounters(db, [&](fb::Transaction &tr) {
        fb::Query q(tr, kGenNewN_in);
        q.execFirst();
        // The number is not padded: 57 gives "I57".
        return QStringLiteral("I") + QString::number(q.toInt(QStringLiteral("nin")));
    });
}

int TDatam::NextDocNumber(int kind)
{
    return onCounters(db, [&](fb::Transaction &tr) {
        fb::Query q(tr, kGetDocNum);
        q.bind(QStringLiteral("n"), kind);
        // No row for the kind gives 0, so the caller has to take 0 as "no number".
        if (!q.execFirst())
            return 0;
        return q.toInt(QStringLiteral("nNum"), 0);
    });
}

QString TDatam::MunicipalityName()
{
    fb::ReadScope tr(db);
    fb::Query q(tr, kSelectObst);
    q.exec();
    int rows = 0;
    QString owner;
    // Reads on past the first row, because a name is given only when there is exactly one: no row,
    // or two, return an empty text.
    while (q.next()) {
        if (++rows == 1)
            owner = q.str(QStringLiteral("Owner")).trimmed();
    }
    return rows == 1 ? QStringLiteral("Община %1").arg(owner) : QString();
}

std::optional<TFirma> TDatam::LookupFirma(const QString &taxNumber, const QString &bulstat)
{
    fb::ReadScope tr(db);
    fb::Query q(tr, kGetFirma);
    q.bind(QStringLiteral("cDnom"), taxNumber);
    q.bind(QStringLiteral("cBulstat"), bulstat);
    if (!q.execFirst())
        return std::nullopt;
    // The fields hold what the register returned, not what was asked for: Dnom stays empty if the
    // register has none, even when the firm was found by its BULSTAT.
    TFirma f;
    copyIfNotNull(q, "RONAME", f.Name);
    copyIfNotNull(q, "RODNOM", f.Dnom);
    copyIfNotNull(q, "ROBULSTAT", f.Bulstat);
    copyIfNotNull(q, "ROCOURTREG", f.CourtReg);
    copyIfNotNull(q, "ROREGION", f.Region);
    copyIfNotNull(q, "RONASME", f.Nasme);
    copyIfNotNull(q, "ROADDR", f.Addr);
    copyIfNotNull(q, "RPHONE", f.Phone);
    copyIfNotNull(q, "RFAX", f.Fax);
    copyIfNotNull(q, "ROFDELO", f.Fdelo);
    copyIfNotNull(q, "RADDR_JK", f.AddrJk);
    copyIfNotNull(q, "RADDR_NUM", f.AddrNum);
    copyIfNotNull(q, "RADDR_BLOK", f.AddrBlok);
    copyIfNotNull(q, "RADDR_VH", f.AddrVh);
    copyIfNotNull(q, "RADDR_ET", f.AddrEt);
    copyIfNotNull(q, "RADDR_AP", f.AddrAp);
    copyIfNotNull(q, "RORVID", f.Rvid);
    copyIfNotNull(q, "RADDR_PKOD", f.Pkod);
    q.close();
    return f;
}

std::optional<Tperson> TDatam::LookupPerson(const QString &egn)
{
    fb::ReadScope tr(db);
    fb::Query q(tr, kGetPerson);
    q.bind(QStringLiteral("cEgn"), egn);
    if (!q.execFirst())
        return std::nullopt;
    Tperson p;
    copyIfNotNull(q, "RONAME", p.Name);
    // A name of 40 characters loses its last 5, a shorter one stays whole. Addr is cut to 30 in
    // the same way; the other fields are taken at full length.
    p.Name = p.Name.left(35);
    copyIfNotNull(q, "REGN", p.Egn);
    copyIfNotNull(q, "ROREGION", p.Region);
    copyIfNotNull(q, "RONASME", p.Nasme);
    copyIfNotNull(q, "ROADDR", p.Addr);
    p.Addr = p.Addr.left(30);
    copyIfNotNull(q, "RPHONE", p.Phone);
    copyIfNotNull(q, "RFAX", p.Fax);
    copyIfNotNull(q, "RADDR_JK", p.AddrJk);
    copyIfNotNull(q, "RADDR_NUM", p.AddrNum);
    copyIfNotNull(q, "RADDR_BLOK", p.AddrBlok);
    copyIfNotNull(q, "RADDR_VH", p.AddrVh);
    copyIfNotNull(q, "RADDR_ET", p.AddrEt);
    copyIfNotNull(q, "RADDR_AP", p.AddrAp);
    copyIfNotNull(q, "RADDR_PKOD", p.Pkod);
    q.close();
    return p;
}

QList<TRegSetting> TDatam::defaultOwnerOptions()
{
    // The returned list keeps this order. Captions may repeat ("Егн" stands both for the firm's
    // representative and for the owner), so an option is told apart by its key.
    static const std::pair<const char *, const char *> entries[] = {
        {"Firm", "Фирма"},
        {"VidFirm", "Вид"},
        {"NasmeFirma", "Седалище"},
        {"AddrFirm", "Адрес на управление"},
        {"Dnom", "Данъчен номер"},
        {"Bulstat", "Булстат"},
        {"Fdelo", "Фирмено дело"},
        {"Fcourt", "Съд по регистрация"},
        {"FPersonFirm", "Лице представляващо фирмата"},
        {"FPersonFirmEgn", "Егн"},
        {"FPersonFirmKind", "Вид на лицето"},
        {"FPersonFirmNasme", "Населено място за лицето"},
        {"FPersonFirmAddr", "Ул./Бул. N: за лицето"},
        {"PersonName", "Собственик - физическо лице - трите имена"},
        {"PersonEgn", "Егн"},
        {"PersonNasme", "Населено място"},
        {"PersonAddr", "Ул./Бул. N: "},
        {"AlienName", "Собственик - ЧФЛ - трите имена"},
        {"AlienEgn", "ЕНЧ"},
        {"AlienNasme", "Гр./с."},
        {"AlienAddr", "адресни данни"},
    };
    // Each option starts with Value 0, so nothing is chosen for the owners text yet. Keys are
    // plain Latin text and captions UTF-8, hence the two conversions.
    QList<TRegSetting> options;
    for (const auto &[key, caption] : entries)
        options.append({QString::fromUtf8(caption), QString::fromLatin1(key), 0});
    return options;
}

QString TDatam::ownerOptionsFile()
{
    return apppaths::findDataFile(QStringLiteral("Owners.ini"));
}

void TDatam::ReadOwnerOptions()
{
    // The installation's choice; until one is made, the one shipped with the program.
    if (const std::optional<QList<TRegSetting>> stored = OwnerOptionsStore(db).load()) {
        // A stored choice replaces the whole list, even if it is empty, and is not merged with the
        // shipped file, which is read only when nothing is stored.
        OwnerOptions = *stored;
        return;
    }
    OwnerOptions = ReadOwnerOptionsFile(ownerOptionsFile());
}
