#pragma once

#include "data/connection_settings.h"
#include "db/database.h"

#include <QString>

// The clerk working on this program's connection: his program user and, on a server, his
// own server login, held in memory for the program's attachments and never stored.
struct ClerkSession
{
    int code = 0;
    QString name;
    QString login;   // the program's login name (SHORTUNAME)
    int level = 0;

    QString serverUser; // his server login; empty on a local database
    QString password;
    QString role;       // the role of his level, named at every attachment

    bool onServer() const { return !serverUser.isEmpty(); }
    bool loggedIn() const { return code != 0; }
};

// A clerk's login at a server database: the server checks the login and password, the
// database gives the level (the role the login holds) and the program user (the row of
// PASSW that names the login). A refused attempt is kept on the station and recorded in
// the database at the next login that succeeds here.
class ServerLogin
{
public:
    ServerLogin(fb::Database &db, const ConnectionSettings &settings) : m_db(db), m_settings(settings) {}

    struct Outcome
    {
        bool ok = false;
        // Why not, in the clerk's words.
        QString message;
        // The server did not take the login and password (as against a server that did not
        // answer or a database that is not there).
        bool credentialsRefused = false;
    };

    // Leaves the database attached with the clerk's role and fills *session when it succeeds;
    // leaves it closed otherwise.
    Outcome attempt(const QString &login, const QString &password, ClerkSession *session);
    // The installation's bounds of a wait for the server (seconds), which the clerk's
    // attachment keeps after the login as every other of the station's does.
    void setWaitBounds(int answerSeconds, int connectSeconds)
    {
        m_answerSeconds = answerSeconds;
        m_connectSeconds = connectSeconds;
    }

    // The station's name as the record of changes shows it.
    static QString stationName();
    // The USER_SESSION values of a clerk's attachments.
    static QList<QPair<QString, QString>> sessionValues(const QString &programLogin);

private:
    Outcome refused(const QString &login, const QString &reason, bool credentials);
    int grantedLevel();

    fb::Database &m_db;
    const ConnectionSettings &m_settings;
    int m_answerSeconds = 0;
    int m_connectSeconds = fb::ConnectionParams().connectTimeoutSeconds;
};
