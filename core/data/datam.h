#pragma once

#include "auth/clerk_session.h"
#include "data/connection_settings.h"
#include "db/database.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class ConnectionRecovery;

class QWidget;

// A firm found by its tax number or BULSTAT.
struct TFirma
{
    QString Name, Dnom, Bulstat, CourtReg, Region, Nasme, Addr, Phone, Fax, Fdelo;
    QString AddrJk, AddrNum, AddrBlok, AddrVh, AddrEt, AddrAp;
    qint16 Rvid = 0;
    qint16 Pkod = 0;
};

// A person found by EGN.
struct Tperson
{
    QString Name, Egn, Region, Nasme, Addr, Phone, Fax;
    QString AddrJk, AddrNum, AddrBlok, AddrVh, AddrEt, AddrAp;
    qint16 Pkod = 0;
};

// One owner-data option: whether an item goes into the owners text.
struct TRegSetting
{
    QString Caption;
    QString Key;
    int Value = 0;
};

// The data module: the program's one connection, the stored connection
// settings, the switches and defaults read at connection time, the number
// counters and the firm and person lookups. It holds no transaction: each user
// action reads and writes in scopes of its own (fb::ReadScope, fb::WriteScope).
class TDatam : public QObject
{
    Q_OBJECT
public:
    explicit TDatam(const ConnectionSettingsStore &store = ConnectionSettingsStore(), QObject *parent = nullptr);
    ~TDatam() override;

    // Every statement the data module runs, for checking them against the schema.
    static QStringList statements();

    // The start-up sequence; false when the program must end.
    bool DataModuleCreate();

    fb::Database db;

    QString ProgramDir;
    ConnectionSettings Settings;

    qint16 HasScannedDocs = 0;
    qint16 HasREqNeeded = 0;
    qint16 HasRemoteLocationUsed = 0;
    qint16 HasWeb = 0;
    qint16 HasInternalN_in = 0;

    QString DefaultRegionCode;
    QString DefaultNasmeCode;
    qint16 NamesInUpperCase = 0;

    QList<TRegSetting> OwnerOptions;

    void ReadConnectionSettings();
    void WriteConnectionSettings();
    // Opens the settings dialog on the stored values; true when confirmed.
    bool EditConnectionSettings(QWidget *parent = nullptr);
    bool ConnectDatabase();
    void ReadProps();
    void ReadCfgDefaults();

    int NewRequestUniq();
    QString NewIncomingNumber();
    int NextDocNumber(int kind);
    QString MunicipalityName();
    // The firm or person the register already knows by these numbers; empty when none.
    std::optional<TFirma> LookupFirma(const QString &taxNumber, const QString &bulstat);
    std::optional<Tperson> LookupPerson(const QString &egn);

    // The owner-data options in force: the installation's (database), else the shipped ones.
    void ReadOwnerOptions();

    // Closes every attachment of the program: the others first (attachmentsClosing),
    // then the shared connection. ConnectDatabase opens them all again.
    void CloseAttachments();

    fb::ConnectionParams connectionParams() const;
    // What keeps the connection going when the server goes away or stops answering.
    ConnectionRecovery &recovery() { return *m_recovery; }
    const ConnectionSettingsStore &settingsStore() const { return m_store; }

    // The clerk of this connection. On a server he logged in with his own server login
    // when the connection was made (the login dialog opened it); on a local database the
    // login dialog names him after the connection (setLocalClerk).
    const ClerkSession &clerk() const { return m_clerk; }
    // On a server: whether the attachment has the role of the clerk's level. Firebird
    // attaches without a role the login no longer holds (his level was changed meanwhile)
    // and says nothing; true on a local database.
    bool HoldsClerkRole();
    void setLocalClerk(const ClerkSession &clerk);
    // The clerk gave himself a new password: the program's next attachments use it.
    void setClerkPassword(const QString &password);
    // A server login given instead of a clerk's own (the maintenance tools and tests): the
    // next connection to a server uses it, and the login dialog checks the program's users.
    void useServerAccount(const QString &user, const QString &password, const QString &role = {});
    // The environment that hands this session's server login to a program the clerk
    // starts from here (the scanning program), never its command line.
    QHash<QString, QString> sessionEnvironment() const;

    // Replaceable in tests: asks the clerk for his login and password at a server until
    // attempt(login, password) opens the database (it returns an empty text, else what
    // to show) or he gives up (false).
    std::function<bool(QWidget *parent, const std::function<QString(const QString &, const QString &)> &attempt)>
        serverLoginDialog;

    // The owner options shipped with the program, which apply until the installation's
    // own choice is saved in the database.
    static QString ownerOptionsFile();
    static QList<TRegSetting> defaultOwnerOptions();

    // Replaceable in tests: the connection settings dialog.
    std::function<bool(QWidget *parent, ConnectionSettings &settings)> editSettingsDialog;

signals:
    void connectionChanged();
    // Every other attachment of the program is to be closed now (the database
    // file is about to be replaced); connectionChanged opens them again.
    void attachmentsClosing();

private:
    bool connectAsClerk();
    bool openWithSettings();

    ConnectionSettingsStore m_store;
    ClerkSession m_clerk;
    // A server account given by useServerAccount, instead of a clerk's own.
    std::optional<fb::ConnectionParams> m_serverAccount;
    ConnectionRecovery *m_recovery = nullptr;
};

// The one data module of the program (set while it exists).
extern TDatam *Datam;
