/*
 * Turns the rows read for an issued document into caption and value lines for its card, one
 * function for each section. Columns are fetched by upper-case name from a hash, and small helpers
 * decide what a NULL becomes: an empty text, a replacement text or a zero amount. Object, request
 * and fee lines come from reqsection and are extended here with what the document adds. The
 * functions keep no state and read nothing from the database, so each can be called alone and in
 * any order.
 */
#include "doc_card_sections.h"

#include "util/numbers_dates.h"

#include <QDate>
#include <QDateTime>

namespace docsection {

namespace {

// QVariantHash::value() returns an invalid QVariant for a key it does not hold, so a column absent
// from the row reads the same as a NULL one. The text, date and amount helpers all start with this
// test.
bool isNull(const CardRow &row, const char *column)
{
    const QVariant v = row.value(QString::fromLatin1(column));
    return !v.isValid() || v.isNull();
}

QString text(const CardRow &row, const char *column)
{
    return isNull(row, column) ? QString() : row.value(QString::fromLatin1(column)).toString();
}

// The replacement stands in for NULL only; a stored empty string is returned as it is.
QString orIfNull(const CardRow &row, const char *column, const QString &ifNull)
{
    return isNull(row, column) ? ifNull : text(row, column);
}

QString day(const CardRow &row, const char *column)
{
    if (isNull(row, column))
        return {};
    const QVariant v = row.value(QString::fromLatin1(column));
    // A timestamp is cut to its date first. Text converts only when it is in ISO form:
    // "2024-03-05" prints as 05.03.2024, while "05.03.2024" gives an invalid date and is printed
    // unchanged by the next line.
    const QDate d = v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : v.toString();
}

QString leva(const CardRow &row, const char *column)
{
    // NULL becomes a bare "0" without passing through FormatLeva; only a stored amount gets the
    // money format.
    return isNull(row, column) ? QStringLiteral("0") : FormatLeva(row.value(QString::fromLatin1(column)).toDouble());
}

Line separator()
{
    // The same dashes go into the caption and the value, so the rule runs through both halves of
    // the line.
    return {reqsection::separator(), reqsection::separator()};
}

// The first rows of an added block stand out with a few more dashes.
Line blockSeparator()
{
    const QString dashes = reqsection::separator() + QStringLiteral("-----");
    return {dashes, dashes};
}

QList<Line> withSectionIcon(QList<Line> lines)
{
    // first() may not be called on an empty list, hence the test.
    if (!lines.isEmpty())
        lines.first().icon = Icon::Section;
    return lines;
}

// The sanitary permit and the report of an object, which the document shows after its activity.
QList<Line> permitLines(const CardRow &r)
{
    // The slash is fixed text: a number 12 without a date prints "12/", and with both columns NULL
    // the value is just "/".
    return {{QStringLiteral("Санитарно разрешително N:/дата"), text(r, "RSNUM") + QLatin1Char('/') + text(r, "RSDATE")},
            {QStringLiteral("Справка за обекта N:/дата"),
             text(r, "RSPROBJNUM") + QLatin1Char('/') + text(r, "RSPROBJDATE")}};
}

QList<Line> requestNumberLines(const CardRow &r)
{
    // The date is tested for NULL before day() is called, because day() answers NULL with an empty
    // text and the missing entry would show as a blank instead of the error message.
    return {{QStringLiteral("Входящ номер"), orIfNull(r, "R_IN", QStringLiteral("Грешка - невъведен вх.номер"))},
            {QStringLiteral("Входяща дата"),
             isNull(r, "R_DATE") ? QStringLiteral("Грешка - невъведена вх.дата") : day(r, "R_DATE")}};
}

} // namespace

QList<Line> documentLines(const std::optional<CardRow> &doc)
{
    // A row whose RID is NULL counts as no document, the same as no row at all, so the card shows
    // one placeholder line instead of a list of blank values.
    if (!doc || isNull(*doc, "RID"))
        return withSectionIcon({{QStringLiteral("Документ"), QStringLiteral("<Невъведен>")}});
    const CardRow &r = *doc;
    QList<Line> lines{
        {QStringLiteral("Номер на документа"), text(r, "RDOCNUM")},
        {QStringLiteral("Дата на издаване"), text(r, "RDOCDATE")},
        {QStringLiteral("Вид документ"), text(r, "RKINDDOCNAME")},
        {QStringLiteral("Статус на документа"), text(r, "RDOCSTATUSNAME")},
        {QStringLiteral("Работно време преди обяд"), text(r, "RWORKTIME_AM")},
        {QStringLiteral("Работно време след обяд"), text(r, "RWORKTIME_PM")},
    };
    // Only the value 1 means a limited term. NULL and other values take the unlimited branch,
    // where RDOCTODATE is not shown even if it is filled.
    if (!isNull(r, "RHASSROK") && r.value(QStringLiteral("RHASSROK")).toInt() == 1) {
        lines << Line{QStringLiteral("Срочност на документа"), QStringLiteral("Документът е срочен")};
        const QString to = day(r, "RDOCTODATE");
        lines << Line{QStringLiteral("Документът е в сила до"), to.isEmpty() ? QStringLiteral("Невъведена дата") : to};
    } else {
        lines << Line{QStringLiteral("Срочност на документа"), QStringLiteral("Документът е безсрочен")};
    }
    return withSectionIcon(lines);
}

QList<Line> objectLines(const std::optional<CardRow> &object, const QList<CardRow> &moreObjects, bool withPermits)
{
    QList<Line> lines = reqsection::objectLines(object);
    // Without an object there is no row to read, and with a NULL RID permitLines would print two
    // lonely slashes.
    if (withPermits && object && !isNull(*object, "RID"))
        lines << permitLines(*object);
    if (moreObjects.isEmpty())
        return lines;
    lines << blockSeparator();
    lines << Line{QStringLiteral("ДОПЪЛНИТЕЛНИ ОБЕКТИ КЪМ ДОКУМЕНТА"), QString()};
    for (const CardRow &r : moreObjects) {
        QList<Line> more = reqsection::objectLines(r);
        // The icon is cleared so that an additional object does not look like the start of a new
        // section. first() needs at least one line, so reqsection::objectLines must not return an
        // empty list for a row.
        more.first().icon = Icon::None;
        lines << more;
        lines << Line{QStringLiteral("Обектът е включен към документа от"), day(r, "VFROMDATE")};
        if (withPermits)
            lines << permitLines(r);
        lines << separator();
    }
    return lines;
}

QList<Line> requestLines(const RequestRecord &request, const QList<CardRow> &others)
{
    QList<Line> lines = reqsection::requestDataLines(request);
    // With no other applications the separator and heading are left out as well, and the section
    // ends with the application's own data.
    if (others.isEmpty())
        return lines;
    lines << blockSeparator();
    lines << Line{QStringLiteral("Други входящи документи"), QString()};
    for (const CardRow &r : others) {
        lines << requestNumberLines(r);
        lines << separator();
    }
    return lines;
}

QList<Line> sanctionLines(const QList<CardRow> &sanctions)
{
    if (sanctions.isEmpty())
        return withSectionIcon({{QStringLiteral("Санкции и административни мерки"), QStringLiteral("Невъведени")}});
    QList<Line> lines;
    for (const CardRow &r : sanctions) {
        lines << Line{QStringLiteral("Вид акт"), text(r, "RKINDMAYORACTSNAME")}
              << Line{QStringLiteral("Мярката наложена от"), text(r, "RKINDAGENCYNAME")}
              << Line{QStringLiteral("Номер на акта"), text(r, "RDOC_NUM")}
              << Line{QStringLiteral("Дата на акта"), day(r, "RDOC_DATE")}
              << Line{QStringLiteral("Кратко описание"), text(r, "RDOC_COMMENT")};
        // 0 is a permanent measure with a start date, 1 a temporary one with a start and an end,
        // and NULL or another number adds no term lines. NULL has to be ruled out first, because
        // toInt() turns it into 0 and the measure would be shown as permanent.
        const QVariant limited = r.value(QStringLiteral("RISLIMITED"));
        if (limited.isValid() && !limited.isNull() && limited.toInt() == 0) {
            lines << Line{QStringLiteral("Срок на мярката/наказанието"), QStringLiteral("ПОСТОЯННА")}
                  << Line{QStringLiteral("В сила от дата"), text(r, "RSANCTIONFROMDATE")};
        } else if (limited.isValid() && !limited.isNull() && limited.toInt() == 1) {
            lines << Line{QStringLiteral("Срок на мярката/наказанието"), QStringLiteral("ВРЕМЕННА")}
                  << Line{QStringLiteral("В сила от дата"), text(r, "RSANCTIONFROMDATE")}
                  << Line{QStringLiteral("В сила до дата"), text(r, "RSANCTIONTODATE")};
        }
        lines << separator();
    }
    return withSectionIcon(lines);
}

QList<Line> feeLines(const QList<CardRow> &fees)
{
    // Only the empty case is answered here, with a placeholder under the document's own caption.
    if (fees.isEmpty())
        return withSectionIcon({{QStringLiteral("Платени такси по вх.документ"), QStringLiteral("Невъведени")}});
    return reqsection::feeLines(fees);
}

QList<Line> dutyLines(const QList<CardRow> &duties)
{
    if (duties.isEmpty())
        return withSectionIcon(
            {{QStringLiteral("Задължения и платени суми по документа"), QStringLiteral("Невъведени")}});
    QList<Line> lines;
    for (const CardRow &r : duties) {
        // A year 2024 reads "2024 г.". The three amounts go through leva(), so a NULL shows as 0,
        // and the remainder is the row's own column, not the difference of the other two.
        lines << Line{QStringLiteral("За година"), text(r, "RNY") + QStringLiteral(" г.")}
              << Line{QStringLiteral("Дължима сума"), leva(r, "RSUMATOPAY")}
              << Line{QStringLiteral("Платена сума"), leva(r, "RSUMAPAID")}
              << Line{QStringLiteral("Остатък за плащане"), leva(r, "RSUMAREMAINING")}
              << Line{QStringLiteral("Забележки"), text(r, "RNOTES")};
        lines << separator();
    }
    // The icon is set after the loop, so only the first line of the first year gets it and the
    // following years stay in the same section.
    return withSectionIcon(lines);
}

} // namespace docsection
