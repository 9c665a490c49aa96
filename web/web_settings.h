#pragma once

#include "search_request.h"

#include "db/database.h"

#include <QHostAddress>
#include <QList>
#include <QString>
#include <QStringList>

namespace web {

// The service's configuration: a settings file (--config) with command-line options
// over it. The database password is read from a file of its own, never given inline.
struct WebSettings
{
    QString database;     // "host/port:path" of the municipality's database on its server
    QString user;
    QString role = QStringLiteral("KV_WEB_READER");
    QString passwordFile;
    QHostAddress address = QHostAddress::LocalHost;
    quint16 port = 8080;  // 0: any free port (tests)
    int requestsPerMinute = 60;
    int cacheSeconds = 30;
    int cacheEntries = 2000;
    int switchSeconds = 5; // how long the answer of Props.HasWeb is trusted
    int refreshSeconds = 60; // how often the published register is read again into memory
    QList<QHostAddress> trustedProxies; // peers whose X-Forwarded-For names the client
    int headerTimeoutSeconds = 10; // a request's head must come whole within this time
    int idleTimeoutSeconds = 15;   // a kept-alive connection waits this long for the next request
    int maxConnections = 512;      // open connections at once; more are answered 503
    QString crestFile;             // the municipality's crest for the page, empty for none
    QString email;                 // the register's contact address on the page, empty for none
    SearchLimits limits;

    // Reads the command line (and the settings file it names); on failure returns false
    // with the message in *error.
    bool load(const QStringList &arguments, QString *error);
    // The attachment's parameters with the password read from its file.
    bool connectionParams(fb::ConnectionParams *params, QString *error) const;
};

} // namespace web
