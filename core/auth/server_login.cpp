/*
 * Turns the program's login names, which may be Cyrillic, into names the server accepts, and maps
 * access levels to database roles and back. A server login is an optional prefix followed by the
 * transliterated name. problemOf holds the rules for it, and loginOf builds a name only when
 * problemOf has no objection, so its empty result means the name cannot be used.
 */
#include "server_login.h"

#include <QHash>
#include <QRegularExpression>

namespace serverlogin {

QString latinOf(const QString &login)
{
    // The official transliteration of the Bulgarian alphabet.
    static const QHash<QChar, QString> cyrillic = [] {
        // The two tables run in parallel, so a letter added to one needs its Latin form at the
        // same position in the other. The loop stops at the zero that ends the string.
        const char16_t letters[] = u"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЬЮЯ";
        const char *latin[] = {"A", "B", "V", "G", "D", "E", "ZH", "Z", "I", "Y", "K", "L", "M", "N", "O", "P",
                               "R", "S", "T", "U", "F", "H", "TS", "CH", "SH", "SHT", "A", "Y", "YU", "YA"};
        QHash<QChar, QString> table;
        for (int i = 0; letters[i] != 0; ++i)
            table.insert(QChar(letters[i]), QString::fromLatin1(latin[i]));
        return table;
    }();
    QString out;
    // Щерю 1 becomes SHTERYU_1: Щ gives three letters, Ю two, and the space an underscore.
    for (const QChar c : login.trimmed().toUpper()) {
        if ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_')
            out += c;
        else if (const auto it = cyrillic.constFind(c); it != cyrillic.constEnd())
            out += *it;
        else
            out += u'_';
    }
    return out;
}

bool isValidPrefix(const QString &prefix)
{
    static const QRegularExpression shape(QStringLiteral("^[A-Z][A-Z0-9_]*$"));
    // Strictly shorter than the limit, which leaves room for at least one character of the name.
    return prefix.size() < kMaxLength && shape.match(prefix).hasMatch();
}

QString problemOf(const QString &prefix, const QString &programLogin)
{
    if (!prefix.isEmpty() && !isValidPrefix(prefix))
        return QStringLiteral("Префиксът на имената в сървъра „%1“ трябва да започва с латинска буква и да съдържа "
                              "само латински букви, цифри и „_“.")
            .arg(prefix);
    const QString latin = latinOf(programLogin);
    if (latin.isEmpty())
        return QStringLiteral("Въведете име за системата.");
    const QString name = prefix + latin;
    // Matters when there is no prefix: 1IVAN alone is refused, while a valid prefix already
    // supplies the leading letter.
    if (!(name.at(0) >= u'A' && name.at(0) <= u'Z'))
        return QStringLiteral("Името за системата трябва да започва с буква.");
    if (name.size() > kMaxLength)
        return QStringLiteral("Името за системата „%1“ е твърде дълго за сървъра: в сървъра то е „%2“, а може да има "
                              "най-много %3 знака. Изберете по-кратко име.")
            .arg(programLogin.trimmed(), name)
            .arg(kMaxLength);
    if (name == QLatin1String("SYSDBA") || name.startsWith(QLatin1String("RDB$")))
        return QStringLiteral("Името „%1“ е запазено за сървъра. Изберете друго име.").arg(name);
    return {};
}

QString loginOf(const QString &prefix, const QString &programLogin)
{
    return problemOf(prefix, programLogin).isEmpty() ? prefix + latinOf(programLogin) : QString();
}

QString levelRole(int level)
{
    return QStringLiteral("KV_LEVEL%1").arg(level);
}

int levelOfRole(const QString &role)
{
    // Compares with the names levelRole builds, ignoring case and outer spaces: kv_level2 gives 2,
    // and a role of another kind gives 0.
    for (int level = 1; level <= kLevels; ++level) {
        if (role.trimmed().compare(levelRole(level), Qt::CaseInsensitive) == 0)
            return level;
    }
    return 0;
}

} // namespace serverlogin
