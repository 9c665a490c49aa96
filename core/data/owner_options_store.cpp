/*
 * Keeps a fixed set of 0-or-1 options in a database table and can also read them from an ini file.
 * Both readers start from TDatam::defaultOwnerOptions(), which decides the keys and their order,
 * and only replace values. The two saving methods share saveAll() and differ in whether a stored
 * choice may be overwritten.
 */
#include "owner_options_store.h"

#include "db/query.h"

#include <QFileInfo>
#include <QSettings>

namespace {

const char kSelect[] = "Select OptionKey, OptionValue from KV_OwnerOptions";
const char kAny[] = "Select first 1 OptionKey from KV_OwnerOptions";
const char kSave[] = "Update or insert into KV_OwnerOptions(OptionKey, OptionValue) values(:pKey, :pValue) matching (OptionKey)";

void saveAll(fb::Transaction &tr, const QList<TRegSetting> &options)
{
    fb::Query q(tr, kSave);
    for (const TRegSetting &option : options) {
        q.bind(QStringLiteral("pKey"), option.Key);
        // Whatever is not 1 is stored as 0, so a 2 read from an ini file ends up as 0.
        q.bind(QStringLiteral("pValue"), option.Value == 1 ? 1 : 0);
        q.exec();
    }
}

} // namespace

OwnerOptionsStore::OwnerOptionsStore(fb::Database &db) : m_db(db) {}

QStringList OwnerOptionsStore::statements()
{
    return {QString::fromUtf8(kSelect), QString::fromUtf8(kAny), QString::fromUtf8(kSave)};
}

std::optional<QList<TRegSetting>> OwnerOptionsStore::load()
{
    fb::ReadScope tr(m_db);
    fb::Query q(tr, kSelect);
    q.exec();
    QHash<QString, int> stored;
    while (q.next())
        stored.insert(q.str(QStringLiteral("OPTIONKEY")).trimmed(), q.toInt(QStringLiteral("OPTIONVALUE")));
    if (stored.isEmpty())
        return std::nullopt;
    // Stored keys outside the fixed list are ignored, and a fixed key with no row reads as 0.
    QList<TRegSetting> options = TDatam::defaultOwnerOptions();
    for (TRegSetting &option : options)
        option.Value = stored.value(option.Key, 0) == 1 ? 1 : 0;
    return options;
}

void OwnerOptionsStore::save(const QList<TRegSetting> &options)
{
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) { saveAll(tr, options); });
}

bool OwnerOptionsStore::saveIfNone(const QList<TRegSetting> &options)
{
    try {
        return fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
            // The check and the save share one transaction; a single row under whichever key
            // counts as a choice made.
            fb::Query any(tr, kAny);
            if (any.execFirst())
                return false;
            any.close();
            saveAll(tr, options);
            return true;
        });
    } catch (const fb::Error &e) {
        // Another station saved its choice at the same moment: that one stands.
        if (e.isUniqueViolation())
            return false;
        throw;
    }
}

QList<TRegSetting> ReadOwnerOptionsFile(const QString &file)
{
    // A missing file returns these defaults as they are; in an existing file a missing or
    // non-numeric value becomes 0.
    QList<TRegSetting> options = TDatam::defaultOwnerOptions();
    if (!QFileInfo::exists(file))
        return options;
    QSettings ini(file, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Owner"));
    for (TRegSetting &option : options)
        option.Value = ini.value(option.Key, 0).toInt();
    return options;
}
