/*
 * Gathers the service's settings and checks them before anything starts. load() takes a value from
 * the command line, else from the INI file, else keeps the default, and stops at the first bad one
 * with the reason in *error. Two tables describe the numeric settings and serve both to declare
 * the options and to read them. connectionParams() comes after load(), as it opens the password
 * file load() has named. When load() returns false, some fields may already be changed, so the
 * object should not be used.
 */
#include "web_settings.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

namespace web {
namespace {

// One row ties a setting's two names to the member it fills, so a new number needs only a new row.
// Both bounds are included.
struct IntSetting
{
    const char *key;     // in the settings file
    const char *option;  // on the command line
    int WebSettings::*field;
    int min, max;
};

// A minimum of 0 for cache_seconds and switch_seconds turns those caches off, as TtlCache then
// stores nothing. cache_entries starts at 1.
const IntSetting kIntSettings[] = {
    {"limits/requests_per_minute", "requests-per-minute", &WebSettings::requestsPerMinute, 0, 1000000},
    {"limits/cache_seconds", "cache-seconds", &WebSettings::cacheSeconds, 0, 3600},
    {"limits/cache_entries", "cache-entries", &WebSettings::cacheEntries, 1, 1000000},
    {"limits/switch_seconds", "switch-seconds", &WebSettings::switchSeconds, 0, 3600},
    {"limits/refresh_seconds", "refresh-seconds", &WebSettings::refreshSeconds, 1, 86400},
    {"http/header_timeout_seconds", "header-timeout", &WebSettings::headerTimeoutSeconds, 1, 600},
    {"http/idle_timeout_seconds", "idle-timeout", &WebSettings::idleTimeoutSeconds, 1, 3600},
    {"http/max_connections", "max-connections", &WebSettings::maxConnections, 1, 100000},
};

// The same as IntSetting, but for members of SearchLimits; a pointer to member is bound to its
// class, so the two cannot share a table.
struct LimitSetting
{
    const char *key;
    const char *option;
    int SearchLimits::*field;
    int min, max;
};

const LimitSetting kLimitSettings[] = {
    {"limits/page_size", "page-size", &SearchLimits::defaultPageSize, 1, 1000},
    {"limits/max_page_size", "max-page-size", &SearchLimits::maxPageSize, 1, 1000},
    {"limits/max_rows_skipped", "max-rows-skipped", &SearchLimits::maxRowsSkipped, 0, 10000000},
};

bool toInt(const QString &text, int min, int max, int *out)
{
    bool ok = false;
    // ok is also false for a number too large for int, so overflow is refused like any other bad
    // text. *out is written only on success, which keeps the default in place.
    const int n = text.trimmed().toInt(&ok);
    if (!ok || n < min || n > max)
        return false;
    *out = n;
    return true;
}

} // namespace

bool WebSettings::load(const QStringList &arguments, QString *error)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Public read-only register of issued documents on the web."));
    parser.addHelpOption();
    const QList<QCommandLineOption> textOptions = {
        {QStringLiteral("config"), QStringLiteral("Settings file (INI)."), QStringLiteral("file")},
        {QStringLiteral("database"), QStringLiteral("Database on the server, host/port:path."), QStringLiteral("name")},
        {QStringLiteral("user"), QStringLiteral("Database user of the service."), QStringLiteral("name")},
        {QStringLiteral("role"), QStringLiteral("Database role (default KV_WEB_READER)."), QStringLiteral("name")},
        {QStringLiteral("password-file"), QStringLiteral("File holding the database user's password."),
         QStringLiteral("file")},
        {QStringLiteral("address"), QStringLiteral("Address to listen on (default 127.0.0.1)."), QStringLiteral("ip")},
        {QStringLiteral("port"), QStringLiteral("Port to listen on (default 8080, 0 for any free port)."),
         QStringLiteral("port")},
        {QStringLiteral("trusted-proxies"), QStringLiteral("Comma-separated addresses of reverse proxies."),
         QStringLiteral("list")},
        {QStringLiteral("crest"), QStringLiteral("The municipality's crest for the page (PNG, JPEG, GIF, WebP, SVG)."),
         QStringLiteral("file")},
        {QStringLiteral("email"), QStringLiteral("The register's contact e-mail address shown on the page."),
         QStringLiteral("address")},
    };
    parser.addOptions(textOptions);
    for (const IntSetting &s : kIntSettings)
        parser.addOption({QLatin1String(s.option), QStringLiteral("See docs/web.md."), QStringLiteral("n")});
    for (const LimitSetting &s : kLimitSettings)
        parser.addOption({QLatin1String(s.option), QStringLiteral("See docs/web.md."), QStringLiteral("n")});
    // parse() reports a mistake and returns, where process() would end the program itself.
    if (!parser.parse(arguments)) {
        *error = parser.errorText();
        return false;
    }
    // Help travels the same way as an error: false, with the text for the caller to show in
    // *error.
    if (parser.isSet(QStringLiteral("help"))) {
        *error = parser.helpText();
        return false;
    }

    // A value: the command line's, else the settings file's, else empty.
    std::unique_ptr<QSettings> file;
    if (parser.isSet(QStringLiteral("config"))) {
        const QString path = parser.value(QStringLiteral("config"));
        // QSettings would treat a missing file as an empty one, so a mistyped path has to be
        // caught here.
        if (!QFileInfo(path).isReadable()) {
            *error = QStringLiteral("Cannot read the settings file %1").arg(path);
            return false;
        }
        file = std::make_unique<QSettings>(path, QSettings::IniFormat);
    }
    // An option that is given wins even when it is empty: an empty --crest switches off the crest
    // named in the file. Without --config, file is null and only the command line counts.
    const auto value = [&](const char *option, const char *key) -> QString {
        if (parser.isSet(QLatin1String(option)))
            return parser.value(QLatin1String(option));
        return file ? file->value(QLatin1String(key)).toString() : QString();
    };

    database = value("database", "database/name");
    user = value("user", "database/user");
    // Unlike the database and the user, an empty role keeps its default.
    if (const QString r = value("role", "database/role"); !r.isEmpty())
        role = r;
    passwordFile = value("password-file", "database/password_file");
    crestFile = value("crest", "page/crest");
    email = value("email", "page/email").trimmed();
    // Asks for one @ with a dot somewhere after it, and refuses spaces, quotes and angle brackets,
    // which have a meaning in the page that shows the address. An empty value is allowed and skips
    // the check.
    static const QRegularExpression emailPattern(QStringLiteral("^[^@\\s<>\"]+@[^@\\s<>\"]+\\.[^@\\s<>\"]+$"));
    if (!email.isEmpty() && !emailPattern.match(email).hasMatch()) {
        *error = QStringLiteral("Not an e-mail address: %1").arg(email);
        return false;
    }
    if (const QString a = value("address", "http/address"); !a.isEmpty() && !address.setAddress(a)) {
        *error = QStringLiteral("Not an IP address: %1").arg(a);
        return false;
    }
    if (const QString p = value("port", "http/port"); !p.isEmpty()) {
        int n = 0;
        // The range 0 to 65535 is what makes the cast to quint16 below lossless.
        if (!toInt(p, 0, 65535, &n)) {
            *error = QStringLiteral("Not a port: %1").arg(p);
            return false;
        }
        port = quint16(n);
    }
    // Splitting an empty value would give one empty part; SkipEmptyParts drops it, so no proxies
    // is not taken for a bad address.
    for (const QString &p : value("trusted-proxies", "http/trusted_proxies").split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        QHostAddress proxy;
        if (!proxy.setAddress(p.trimmed())) {
            *error = QStringLiteral("Not an IP address among the trusted proxies: %1").arg(p);
            return false;
        }
        trustedProxies << proxy;
    }
    for (const IntSetting &s : kIntSettings) {
        // toInt() runs only when a value is given and writes straight into the member. For
        // example, cache-seconds 4000 is above 3600, so load() fails and the member keeps its
        // default.
        if (const QString v = value(s.option, s.key); !v.isEmpty() && !toInt(v, s.min, s.max, &(this->*s.field))) {
            *error = QStringLiteral("%1 must be a whole number from %2 to %3").arg(QLatin1String(s.option)).arg(s.min).arg(s.max);
            return false;
        }
    }
    for (const LimitSetting &s : kLimitSettings) {
        if (const QString v = value(s.option, s.key); !v.isEmpty() && !toInt(v, s.min, s.max, &(limits.*s.field))) {
            *error = QStringLiteral("%1 must be a whole number from %2 to %3").arg(QLatin1String(s.option)).arg(s.min).arg(s.max);
            return false;
        }
    }
    // Must follow the loop, when both sizes are final: a page size of 200 with a maximum of 100
    // becomes 100.
    limits.defaultPageSize = qMin(limits.defaultPageSize, limits.maxPageSize);
    if (database.isEmpty() || user.isEmpty() || passwordFile.isEmpty()) {
        *error = QStringLiteral("The database, the user and the password file must be given (see --help).");
        return false;
    }
    return true;
}

bool WebSettings::connectionParams(fb::ConnectionParams *params, QString *error) const
{
    QFile file(passwordFile);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Cannot read the password file %1").arg(passwordFile);
        return false;
    }
    // Anyone on the machine could read a password that others may read.
    if (file.permissions() & QFileDevice::ReadOther) {
        *error = QStringLiteral("The password file %1 is readable by every user; allow only the service (chmod 640)")
                     .arg(passwordFile);
        return false;
    }
    // Only the first line counts. trimmed() removes its line end, and also any spaces around the
    // password, so a password cannot begin or end with one.
    const QString password = QString::fromUtf8(file.readLine()).trimmed();
    if (password.isEmpty()) {
        *error = QStringLiteral("The password file %1 is empty").arg(passwordFile);
        return false;
    }
    // Filled only after all the checks, so on failure *params is left as it was.
    params->database = database;
    params->user = user;
    params->password = password;
    params->role = role;
    return true;
}

} // namespace web
