/*
 * Builds CHECK constraints from one list of declarations and adds them to a database where the
 * stored rows allow it. valueChecks turns each kChecks entry into a name, an SQL condition and a
 * Bulgarian description. addValueChecks takes the checks one at a time: it skips those already
 * present or without their column, queries for rows that break the condition, and runs ALTER TABLE
 * when there are none. Checks that could not be added come back as text, so the caller has to pass
 * the list on for anyone to learn of them.
 */
#include "value_checks.h"

#include "catalog.h"

namespace schema {
namespace {

// A real day as "dd.mm.yyyy" (what widgets::DateLineEdit keeps), or nothing.
QString textDate(const QString &c)
{
    // SIMILAR TO fixes the positions the SUBSTRINGs rely on: day at 1, month at 4, year at 7. It
    // still lets through days that a month lacks, which the AND NOT lines refuse. For 29.02.1900
    // the year divides by 4 and by 100 but leaves 300 by 400, so it fails; 29.02.2000 passes. The
    // OR stands at the top level, so whoever embeds the condition must put it in brackets.
    return QStringLiteral(
               "%1 = '' OR (%1 SIMILAR TO '(0[1-9]|[12][0-9]|3[01]).(0[1-9]|1[0-2]).[0-9]{4}' "
               "AND SUBSTRING(%1 FROM 7 FOR 4) <> '0000' "
               "AND NOT (SUBSTRING(%1 FROM 1 FOR 2) = '31' AND SUBSTRING(%1 FROM 4 FOR 2) IN ('02', '04', '06', '09', '11')) "
               "AND NOT (SUBSTRING(%1 FROM 4 FOR 2) = '02' AND SUBSTRING(%1 FROM 1 FOR 2) = '30') "
               "AND NOT (SUBSTRING(%1 FROM 1 FOR 5) = '29.02' AND NOT ("
               "MOD(CAST(SUBSTRING(%1 FROM 7 FOR 4) AS INTEGER), 4) = 0 AND (MOD(CAST(SUBSTRING(%1 FROM 7 FOR 4) AS INTEGER), 100) <> 0 "
               "OR MOD(CAST(SUBSTRING(%1 FROM 7 FOR 4) AS INTEGER), 400) = 0))))")
        .arg(c);
}

QString between(const QString &c, const char *low, const char *high)
{
    // BETWEEN takes in both ends, so a fee of exactly 0 passes.
    return QStringLiteral("%1 BETWEEN %2 AND %3").arg(c, QLatin1String(low), QLatin1String(high));
}

QString oneOf(const QString &c, const char *values)
{
    return QStringLiteral("%1 IN (%2)").arg(c, QLatin1String(values));
}

enum class Kind { TextDate, Fee, Money, Flag, Set };

struct Declared
{
    const char *table;
    const char *column;
    Kind kind;
    // Must be given for Kind::Set; conditionOf and meaningOf read it for no other kind.
    const char *values = nullptr; // Set: the allowed values
};

// The fee's editor takes 0 to 10^12, the editors of annual sums and payments -10^9 to 10^9.
const Declared kChecks[] = {
    {"REQUEST", "ACTDATE", Kind::TextDate},
    {"ATTACHEDDOCS", "DOCDATE", Kind::TextDate},
    {"ATTACHEDTAXES", "DOCDATE", Kind::TextDate},
    {"MOBJ", "SDATE", Kind::TextDate},
    {"MOBJ", "SPROBJDATE", Kind::TextDate},
    {"DOCS", "DOCDATE", Kind::TextDate},
    {"DOCS2", "DOCDATE", Kind::TextDate},
    {"SANCTION", "SANCTIONFROMDATE", Kind::TextDate},
    {"SANCTION", "SANCTIONTODATE", Kind::TextDate},
    {"DUTIES", "LASTOLIXDATE", Kind::TextDate},
    {"ATTACHEDTAXES", "SUMAPAID", Kind::Fee},
    {"DUTIES", "SUMATOPAY", Kind::Money},
    {"DUTIES", "SUMALIX", Kind::Money},
    {"PAIMENTS", "PAIDSUMA", Kind::Money},
    {"PAIMENTS", "SUMATOPAY", Kind::Money},
    {"DEFYTAX", "TAXVALUE", Kind::Money},
    {"REQUEST", "REQSTATUS", Kind::Set, "0, 1, 2, 3"},
    {"DOCS", "DOCSTATUS", Kind::Set, "0, 1, 2"},
    {"DOCS2", "DOCSTATUS", Kind::Set, "0, 1, 2"},
    {"DOCS", "HASSROK", Kind::Flag},
    {"DOCS2", "PROTMAKED", Kind::Flag},
    {"ATTACHEDDOCS", "DOCEXIST", Kind::Flag},
    {"SENTMAILS", "ISSTOPED", Kind::Flag},
    {"DEFYTAX", "HASYTAX", Kind::Set, "0, 1, 2"},
    {"KINDDOC", "ISCONTINUOUS", Kind::Flag},
    {"KINDDOC", "HASFORMATEDNUM", Kind::Flag},
    {"PASSW", "ACCESSLEVEL", Kind::Set, "1, 2, 3"},
    {"PASSW", "KV_LOCKED", Kind::Flag},
    {"PROPS", "HASSCANNEDDOCS", Kind::Flag},
    {"PROPS", "HASREQNEEDED", Kind::Flag},
    {"PROPS", "HASREMOTELOCATIONUSED", Kind::Flag},
    {"PROPS", "HASWEB", Kind::Flag},
    {"PROPS", "HASINTERNALN_IN", Kind::Flag},
    {"CFG", "NAMESINUPPERCASE", Kind::Flag},
};

// What a value must be, in the administrator's words.
QString meaningOf(const Declared &d)
{
    // The limits repeat in words those in conditionOf (1000000000000 is its 1e12), so the two
    // change together. A new kind needs its own case in both, or it is treated as a Set.
    switch (d.kind) {
    case Kind::TextDate: return QStringLiteral("съществуваща дата дд.мм.гггг или празно");
    case Kind::Fee: return QStringLiteral("сума от 0 до 1000000000000");
    case Kind::Money: return QStringLiteral("сума от -1000000000 до 1000000000");
    case Kind::Flag: return QStringLiteral("0 или 1");
    case Kind::Set: break;
    }
    return QStringLiteral("една от стойностите %1").arg(QLatin1String(d.values));
}

QString conditionOf(const Declared &d)
{
    const QString c = QString::fromLatin1(d.column);
    switch (d.kind) {
    case Kind::TextDate: return textDate(c);
    case Kind::Fee: return between(c, "0", "1e12");
    case Kind::Money: return between(c, "-1e9", "1e9");
    case Kind::Flag: return oneOf(c, "0, 1");
    case Kind::Set: break;
    }
    return oneOf(c, d.values);
}

// The limit for one check: of 50 wrong rows 20 are listed, and the others show up on later runs.
constexpr int kRowsListed = 20;

} // namespace

QList<ValueCheck> valueChecks()
{
    QList<ValueCheck> out;
    for (const Declared &d : kChecks) {
        const QString table = QString::fromLatin1(d.table);
        const QString column = QString::fromLatin1(d.column);
        // The name, such as CHK_DOCS_HASSROK, is how addValueChecks recognises a check that is
        // already there. A condition changed under the same name therefore does not reach a
        // database that holds the old one.
        out << ValueCheck{QStringLiteral("CHK_%1_%2").arg(table, column), table, column, conditionOf(d), meaningOf(d)};
    }
    return out;
}

QStringList addValueChecks(fb::Database &db)
{
    Catalog catalog(db);
    QStringList leftOut;
    for (const ValueCheck &check : valueChecks()) {
        if (catalog.hasConstraint(check.name) || !catalog.columns(check.table).contains(check.column))
            continue;
        // Names come from the declaration, never from input.
        const QStringList key = catalog.primaryKeyColumns(check.table);
        const QString shown = (key.isEmpty() ? QStringList() : key).join(QStringLiteral(", "));
        // NOT of unknown is unknown, so rows with NULL are not listed, just as a CHECK accepts
        // them. A row with the key 12 and 3 and the value 5 reads "12/3: 5"; without a primary key
        // nothing stands before the colon.
        const QStringList rows = catalog.strings(
            QStringLiteral("SELECT FIRST %1 %2 || ': ' || COALESCE(CAST(%3 AS VARCHAR(40)), '') FROM %4 WHERE NOT (%5)")
                .arg(kRowsListed)
                .arg(shown.isEmpty() ? QStringLiteral("''") : key.join(QStringLiteral(" || '/' || ")), check.column,
                     check.table, check.condition));
        if (!rows.isEmpty()) {
            // The six texts go into one arg call because stored values may contain something like
            // %2, which chained calls would replace.
            leftOut << QStringLiteral("%1 (%2.%3: %4) не е добавена; редове с друга стойност (%5: %3):\n  %6")
                           .arg(check.name, check.table, check.column, check.meaning, shown,
                                rows.join(QStringLiteral("\n  ")));
            continue;
        }
        // A refused ALTER is noted and the loop goes on, so it does not hold back the later
        // checks.
        try {
            db.executeImmediate(
                QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 CHECK (%3)").arg(check.table, check.name, check.condition));
        } catch (const fb::Error &e) {
            leftOut << QStringLiteral("%1 не е добавена: %2").arg(check.name, e.message());
        }
    }
    return leftOut;
}

} // namespace schema
