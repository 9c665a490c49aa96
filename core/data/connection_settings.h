#pragma once

#include <QString>

// The six stored connection values, shared by both programs.
struct ConnectionSettings
{
    QString DBPath;
    QString SrvName;
    QString dbuname; // on a server the station's own user; a local file needs none
    QString dbupassw;
    qint16 KindServer = 0;    // 0 local server, 1 remote server
    qint16 KindProtocol = -1; // -1 local, 0 TCP/IP, 1 NetBEUI, 2 SPX

    bool operator==(const ConnectionSettings &) const = default;
};

// Reads and writes the settings in the user's configuration folder: the five
// plain values in "Koventa.ini", group "Database"; the password alone in a file
// that only its owner can read, so that it never sits in a shared settings file.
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

