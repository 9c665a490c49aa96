/*
 * Turns the bytes of a street file into new street records and a list of reasons for the lines
 * left out. Each row passes the shape check, the length and quote checks, the full name check and
 * then the duplicate check; the first that fails decides its message. The result is only returned,
 * and storing it is left to the caller.
 */
#include "street_import.h"

#include "util/csv_text.h"

#include <QSet>

namespace {

// As the street form takes them: a kind of five characters, a name of thirty without quotes.
constexpr int kPrefixLength = 5;
constexpr int kNameLength = 30;
constexpr int kFullNameLength = 35;

// Makes case and extra spaces irrelevant: "ул." with "Иван  Вазов" gives УЛ.|ИВАН ВАЗОВ.
QString keyOf(const QString &prefix, const QString &name)
{
    return prefix.simplified().toUpper() + QLatin1Char('|') + name.simplified().toUpper();
}

bool isHeader(const QStringList &fields)
{
    static const QStringList names{QStringLiteral("вид"), QStringLiteral("тип"), QStringLiteral("type"),
                                   QStringLiteral("prefix"), QStringLiteral("префикс")};
    return names.contains(fields.value(0).toLower());
}

} // namespace

StreetImport ReadStreetImport(const QByteArray &bytes, const QList<StreetRecord> &existing)
{
    StreetImport result;
    QSet<QString> known;
    for (const StreetRecord &s : existing)
        known.insert(keyOf(s.prefix, s.name));
    const QList<csvtext::Row> rows = csvtext::parse(csvtext::decode(bytes));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const csvtext::Row &row = rows.at(i);
        // Only the first row may be a header; the same word further down is judged as a street.
        if (i == 0 && isHeader(row.fields))
            continue;
        const auto leftOut = [&](const QString &why) {
            result.problems << QStringLiteral("ред %1: %2").arg(row.line).arg(why);
        };
        const QString prefix = row.fields.value(0);
        const QString name = row.fields.value(1);
        if (row.fields.size() != 2 || prefix.isEmpty() || name.isEmpty()) {
            leftOut(QStringLiteral("очаквам вид и име на улицата, разделени с ; или ,"));
            continue;
        }
        if (prefix.size() > kPrefixLength) {
            leftOut(QStringLiteral("видът \"%1\" е по-дълъг от %2 знака").arg(prefix).arg(kPrefixLength));
            continue;
        }
        if (name.size() > kNameLength || name.contains(QLatin1Char('"')) || name.contains(QLatin1Char('\''))) {
            leftOut(QStringLiteral("името \"%1\" трябва да е до %2 знака, без кавички").arg(name).arg(kNameLength));
            continue;
        }
        StreetRecord s;
        s.prefix = prefix;
        s.name = name;
        s.allName = StreetFullName(prefix, name, false);
        // A kind of 5 and a name of 30 already fill the 35, so whatever StreetFullName puts
        // between them can make the whole too long though both parts passed.
        if (s.allName.trimmed().size() > kFullNameLength) {
            leftOut(QStringLiteral("пълното име \"%1\" е по-дълго от %2 знака").arg(s.allName).arg(kFullNameLength));
            continue;
        }
        const QString key = keyOf(prefix, name);
        if (known.contains(key)) {
            leftOut(QStringLiteral("%1 вече е в регистъра (не е добавена втори път)").arg(s.allName.trimmed()));
            continue;
        }
        // Accepted lines join the register's keys, so a second copy later in the file is refused
        // too.
        known.insert(key);
        result.streets << s;
    }
    return result;
}
