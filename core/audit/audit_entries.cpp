/*
 * Turns the compact text of an audit entry into a list of column changes and into Bulgarian text
 * for display. parseChanges() reads the columns one after another with readToken(), and both
 * summary() and details() use its result for row changes, while other actions show their text as
 * it stands. Codes of actions and tables are translated through two fixed lists, and an unknown
 * code is shown unchanged.
 */
#include "audit_entries.h"

#include <QHash>

namespace audit {
namespace {

// One value token at `pos`: "-" for NULL, else "<length>:<text>".
bool readToken(const QString &text, qsizetype &pos, QVariant &value)
{
    if (pos >= text.size())
        return false;
    if (text.at(pos) == u'-') {
        value = QVariant();
        ++pos;
        return true;
    }
    // The length decides where the value ends, so the value itself may contain ':', '=' or '-'.
    // From "3:abc" at position 0 the colon is at 1, the value is "abc" and pos becomes 5. "0:"
    // gives an empty string, which stays distinct from NULL. On failure pos is left unchanged.
    const qsizetype colon = text.indexOf(u':', pos);
    if (colon < 0)
        return false;
    bool ok = false;
    const qsizetype length = text.mid(pos, colon - pos).toLongLong(&ok);
    if (!ok || length < 0 || colon + 1 + length > text.size())
        return false;
    value = text.mid(colon + 1, length);
    pos = colon + 1 + length;
    return true;
}

struct Named
{
    const char *code;
    const char *name;
};

const Named kActions[] = {
    {"INSERT", "Добавяне"},
    {"UPDATE", "Промяна"},
    {"DELETE", "Изтриване"},
    {"CONNECT", "Свързване с базата"},
    {"LOGIN", "Вход"},
    {"LOGIN_REFUSED", "Отказан вход"},
    {"CLOSING", "Годишно приключване"},
    {"BACKUP", "Архивиране"},
    {"BACKUP_CHECK", "Проверка на архив"},
    {"RESTORE", "Възстановяване от архив"},
    {"PURGE", "Изчистване на журнала"},
};

// Names for display by table code. recordedTables() returns the codes in this order, so a new line
// here also extends that list.
const Named kTables[] = {
    {"REQUEST", "Входящи документи"},
    {"ATTACHEDDOCS", "Приложени документи"},
    {"ATTACHEDTAXES", "Такси"},
    {"SENTMAILS", "Уведомителни писма"},
    {"DOCS", "Издадени документи"},
    {"DOCS2", "Документи за протоколи"},
    {"DOCOBJ", "Обекти на документ"},
    {"DUTIES", "Годишни суми"},
    {"PAIMENTS", "Плащания"},
    {"SANCTION", "Санкции"},
    {"SCANNEDIMG", "Сканирани страници"},
    {"MOBJ", "Обекти"},
    {"OOWNERS", "Собственици"},
    {"OBJOWNERS", "Собственици на обект"},
    {"OREG", "Представители на собственици"},
    {"OMANAGERS", "Лица извършващи дейност"},
    {"MANAGER", "Представители на лица"},
    {"REGIONS", "Области"},
    {"EKNM", "Населени места"},
    {"STREETS", "Улици"},
    {"REQKIND", "Видове входящи документи"},
    {"REQSTATUS", "Състояния на входящи документи"},
    {"KINDDOC", "Видове издавани документи"},
    {"DOCSTATUS", "Състояния на документи"},
    {"OBJVID", "Видове обекти"},
    {"T_RVID", "Видове стопански субекти"},
    {"T_PVID", "Видове лица към стопански субект"},
    {"KINDOWNER", "Видове собственици"},
    {"KINDATTACHDOCS", "Изисквани документи"},
    {"KINDSANCTION", "Видове санкции"},
    {"KINDSANCTIONBY", "Наложили санкции"},
    {"KINDMAYORACTS", "Видове актове"},
    {"DEFYTAX", "Годишни такси по вид документ"},
    {"PASSW", "Потребители"},
    {"ACCESSLV", "Нива на достъп"},
    {"CFG", "Данни за общината"},
    {"PROPS", "Параметри"},
    {"KV_OWNEROPTIONS", "Данни за собственици в документите"},
};

QString nameIn(const Named *table, std::size_t size, const QString &code)
{
    for (std::size_t i = 0; i < size; ++i) {
        if (code == QLatin1String(table[i].code))
            return QString::fromUtf8(table[i].name);
    }
    // An unknown code is returned as it is, so new actions or tables remain readable. The
    // comparison is case-sensitive.
    return code;
}

// NULL becomes "(няма)", while an empty string appears as a pair of empty quotes, so the two can
// be told apart.
QString shown(const QVariant &value)
{
    return value.isValid() ? QStringLiteral("„%1“").arg(value.toString()) : QStringLiteral("(няма)");
}

} // namespace

// Nothing separates one column from the next. "NAME=3:old3:newPIC=**" gives NAME with "old" and
// "new", then PIC with hidden values. The result is all or nothing: one malformed part returns an
// empty list, even after columns that were read correctly.
QList<Change> parseChanges(const QString &changes)
{
    QList<Change> out;
    qsizetype pos = 0;
    while (pos < changes.size()) {
        const qsizetype equals = changes.indexOf(u'=', pos);
        // Covers both a missing '=' and an empty column name.
        if (equals <= pos)
            return {};
        Change change;
        change.column = changes.mid(pos, equals - pos);
        // A column name is a plain identifier: anything else is an event's description.
        for (const QChar c : change.column) {
            // isLetterOrNumber() also accepts Cyrillic letters, so the limit of 127 is what keeps
            // the name to ASCII.
            if (!(c.isLetterOrNumber() || c == u'_' || c == u'$') || c.unicode() > 127)
                return {};
        }
        pos = equals + 1;
        // A value begins with '-' or a digit, so "**" cannot be mistaken for one.
        if (changes.mid(pos, 2) == QLatin1String("**")) {
            change.hiddenValues = true;
            pos += 2;
        } else if (!readToken(changes, pos, change.before) || !readToken(changes, pos, change.after)) {
            return {};
        }
        out << change;
    }
    return out;
}

bool Entry::isRowChange() const
{
    return action == QLatin1String("INSERT") || action == QLatin1String("UPDATE") || action == QLatin1String("DELETE");
}

QString actionName(const QString &action)
{
    return nameIn(kActions, std::size(kActions), action);
}

QString tableName(const QString &table)
{
    return table.isEmpty() ? QString() : nameIn(kTables, std::size(kTables), table);
}

QStringList recordedTables()
{
    QStringList tables;
    for (const Named &t : kTables)
        tables << QString::fromLatin1(t.code);
    return tables;
}

// An insert shows only the new values and a delete only the old ones, as the other side adds
// nothing. A row change whose text cannot be parsed gives an empty string.
QString summary(const Entry &entry)
{
    if (!entry.isRowChange())
        return entry.changesText;
    QStringList parts;
    // Both texts go into a single arg() call, so a "%1" inside a stored value is not replaced.
    for (const Change &c : entry.changes()) {
        if (c.hiddenValues)
            parts << QStringLiteral("%1 (променено)").arg(c.column);
        else if (entry.action == QLatin1String("INSERT"))
            parts << QStringLiteral("%1: %2").arg(c.column, shown(c.after));
        else if (entry.action == QLatin1String("DELETE"))
            parts << QStringLiteral("%1: %2").arg(c.column, shown(c.before));
        else
            parts << QStringLiteral("%1: %2 → %3").arg(c.column, shown(c.before), shown(c.after));
    }
    return parts.join(QStringLiteral("; "));
}

QString details(const Entry &entry)
{
    QStringList lines;
    lines << QStringLiteral("%1, %2").arg(actionName(entry.action), entry.at.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
    lines << QStringLiteral("Потребител: %1 (в базата данни: %2)").arg(entry.programUser, entry.dbUser);
    if (!entry.station.isEmpty() || !entry.address.isEmpty())
        lines << QStringLiteral("Работна станция: %1 %2").arg(entry.station, entry.address).trimmed();
    if (!entry.application.isEmpty())
        lines << QStringLiteral("Програма: %1").arg(entry.application);
    if (!entry.table.isEmpty())
        lines << QStringLiteral("Запис: %1 %2").arg(tableName(entry.table), entry.key);
    else if (!entry.key.isEmpty())
        lines << QStringLiteral("За: %1").arg(entry.key);
    // An entry that is its own parent, with the same table and key, gets no line for it; a row
    // that belongs to another record names that record.
    if (!entry.parentTable.isEmpty() && (entry.parentTable != entry.table || entry.parentKey != entry.key))
        lines << QStringLiteral("Към: %1 %2").arg(tableName(entry.parentTable), entry.parentKey);
    if (!entry.isRowChange()) {
        if (!entry.changesText.isEmpty())
            lines << entry.changesText;
        return lines.join(u'\n');
    }
    lines << QString();
    // Unlike summary(), both sides are written for inserts and deletes too, so an inserted value
    // reads "(няма) → „value“".
    for (const Change &c : entry.changes()) {
        if (c.hiddenValues)
            lines << QStringLiteral("%1: променено (стойността не се пази)").arg(c.column);
        else
            lines << QStringLiteral("%1: %2 → %3").arg(c.column, shown(c.before), shown(c.after));
    }
    return lines.join(u'\n');
}

} // namespace audit
