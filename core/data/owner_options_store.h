#pragma once

#include "data/datam.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace fb {
class Database;
}

// The owner-data options of the installation, held in the database (KV_OWNEROPTIONS)
// so that every clerk's documents print the same owner details.
class OwnerOptionsStore
{
public:
    explicit OwnerOptionsStore(fb::Database &db);

    static QStringList statements();

    // The installation's choice over the fixed keys; nothing while none was made.
    std::optional<QList<TRegSetting>> load();
    // Every option in one transaction.
    void save(const QList<TRegSetting> &options);
    // Saves the options only while the installation has no choice yet; false when it has one.
    bool saveIfNone(const QList<TRegSetting> &options);

private:
    fb::Database &m_db;
};

// The options of an Owners.ini file (section Owner) over the fixed keys; a missing key
// or file reads as 0.
QList<TRegSetting> ReadOwnerOptionsFile(const QString &file);
