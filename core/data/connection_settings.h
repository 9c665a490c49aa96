#pragma once

#include <QString>

// The stored connection values, shared by both programs.
struct ConnectionSettings
{
    QString DBPath;
    QString SrvName;
    QString dbuname; // on a server the station's own user; a local file needs none
    QString dbupassw;
    qint16 KindServer = 0;    // 0 local server, 1 remote server
    qint16 KindProtocol = -1; // -1 local, 0 TCP/IP, 1 NetBEUI, 2 SPX
    // On a server: the beginning of the clerks' server logins (serverlogin::loginOf).
    QString LoginPrefix;

    bool operator==(const ConnectionSettings &) const = default;
};

// Whether the settings name a database on a server (each clerk then logs in to the
// server with his own login) rather than a local file.
bool IsServerDatabase(const ConnectionSettings &settings);

// Reads and writes the settings in the user's configuration folder: the plain values
// in "Koventa.ini", group "Database"; for a local database the password alone in a
// file that only its owner can read. A station keeps no password for a server: each
// clerk gives his own at login, and a password file left from an older set-up (the
// shared user of the stations) is removed.
class ConnectionSettingsStore
{
public:
    // configDir empty: the user's configuration folder of the program.
    explicit ConnectionSettingsStore(const QString &configDir = {});

    ConnectionSettings read() const;
    void write(const ConnectionSettings &settings) const;

    QString settingsFile() const;
    QString passwordFile() const;

    // Whether a database has been chosen on this account yet (the first start's question).
    bool hasDatabase() const;

private:
    QString m_dir;
};

// The database name Firebird is given for the settings' protocol kind.
QString DatabaseNameFor(const ConnectionSettings &settings);

