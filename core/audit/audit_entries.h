#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

// The entries of the database's record of changes (KV_AUDIT) as the administrator reads
// them: who, when, from where, what was done to which record, and the values of every
// column that changed.
namespace audit {

// One changed column of an entry.
struct Change
{
    QString column;
    QVariant before; // an invalid QVariant for NULL
    QVariant after;
    bool hiddenValues = false; // changed, its values not kept (the password hash, an image)
};

// Reads the CHANGES text of a row's entry (NAME=<old><new>, each value <length>:<text> or
// "-" for NULL, NAME=** for a hidden one); empty for an event's description.
QList<Change> parseChanges(const QString &changes);

struct Entry
{
    qint64 id = 0;
    QDateTime at;
    QString programUser;
    QString dbUser;
    QString station;
    QString address;
    QString application;
    QString action;
    QString table;
    QString key;
    QString parentTable; // the record whose history the entry belongs to: the row itself,
    QString parentKey;   // or the record it belongs to (a fee's application)
    QString changesText;

    bool isRowChange() const;
    QList<Change> changes() const { return parseChanges(changesText); }
};

// In the administrator's words: "Промяна", "Вход", ...; the action itself when unknown.
QString actionName(const QString &action);
// "Обекти", "Плащания", ...; the table's name when unknown.
QString tableName(const QString &table);
// The tables whose rows the record follows, for the window's list of them.
QStringList recordedTables();

// One line: what changed ("NAME: „старо“ → „ново“; ..."), or the event's description.
QString summary(const Entry &entry);
// Every detail of the entry, a line each.
QString details(const Entry &entry);

} // namespace audit
