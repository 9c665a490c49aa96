#include "schema_installer.h"

#include "auth/password_hash.h"
#include "schema_upgrade.h"

#include <QDir>
#include <QFile>

namespace schema {
namespace {

constexpr int kLatestVersion = 1;

const char kInsertAdmin[] =
    "insert into PASSW (CODE, NAME, PASSW, ACCESSLEVEL, NR, SHORTUNAME) "
    "values (1, :name, :passw, 3, 0, :login)";

void insertAdmin(fb::Database &db, const AdminAccount &admin)
{
    if (admin.password.isEmpty())
        throw fb::Error(QStringLiteral("Паролата на администратора не може да бъде празна"), 0, fb::Error::Kind::Usage);
    fb::Transaction tr(db);
    fb::inTransaction(tr, [&] {
        fb::Query q(tr, QString::fromLatin1(kInsertAdmin));
        q.bind(QStringLiteral("name"), admin.name);
        q.bind(QStringLiteral("passw"), passwordhash::hash(admin.password));
        q.bind(QStringLiteral("login"), admin.login.trimmed().toUpper());
        q.exec();
    });
}

} // namespace

int latestVersion()
{
    return kLatestVersion;
}

QStringList scriptNames()
{
    QStringList names = QDir(QStringLiteral(":/schema")).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    return names;
}

QString scriptText(const QString &name)
{
    QFile file(QStringLiteral(":/schema/") + name);
    if (!file.open(QIODevice::ReadOnly))
        throw fb::Error(QStringLiteral("Missing schema script %1").arg(name), 0, fb::Error::Kind::Usage);
    return QString::fromUtf8(file.readAll());
}

void createDatabase(fb::Database &db, const fb::ConnectionParams &params, const AdminAccount &admin)
{
    db.create(params);
    try {
        for (const QString &name : scriptNames())
            fb::ScriptRunner::run(db, scriptText(name));
        insertAdmin(db, admin);
    } catch (...) {
        // A half-made database would later look like a real one; take it away.
        try {
            db.drop();
        } catch (const fb::Error &) {
        }
        throw;
    }
}

int installedVersion(fb::Database &db)
{
    fb::Transaction tr(db, fb::TransactionOptions::readOnlyCommitted());
    fb::Query exists(tr, QStringLiteral("select count(*) N from RDB$RELATIONS where RDB$RELATION_NAME = 'KV_SCHEMA_VERSION'"));
    exists.execFirst();
    if (exists.toInt(QStringLiteral("N")) == 0)
        return 0;
    fb::Query version(tr, QStringLiteral("select max(VERSION) V from KV_SCHEMA_VERSION"));
    version.execFirst();
    return version.toInt(QStringLiteral("V"));
}

int upgrade(fb::Database &db)
{
    QList<ScriptStatement> scripts;
    for (const QString &name : scriptNames())
        scripts += parseScript(scriptText(name));
    return SchemaUpgrade(db, kLatestVersion).run(scripts);
}

} // namespace schema
