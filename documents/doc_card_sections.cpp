/*
 * Builds the text lines of a document card's sections from rows that were read beforehand; nothing
 * here touches the database. The lines of objects, applications and fees come from reqsection and
 * are extended here, while the document, its sanctions and its duties are laid out in place. Where
 * a section built here has no rows, a single placeholder line stands for it. The section icon goes
 * on a section's first line, so blocks appended below it have theirs cleared.
 */
#include "doc_card_sections.h"

#include "requests/printed_values.h"
#include "util/numbers_dates.h"
#include "util/verification_code.h"

#include <QDate>

namespace docsection {

namespace {

// A null date gives an empty text, which documentLines tests for to show its own placeholder; 4
// March 2024 reads 04.03.2024.
QString day(const QDate &date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

// A NULL sum reads as a plain 0 and never reaches FormatLeva, which needs a value.
QString leva(const std::optional<double> &sum)
{
    return sum ? FormatLeva(*sum) : QStringLiteral("0");
}

// The dashes fill both the label and the value, so the rule runs across the whole line.
Line separator()
{
    return {reqsection::separator(), reqsection::separator()};
}

// The first rows of an added block stand out with a few more dashes.
Line blockSeparator()
{
    const QString dashes = reqsection::separator() + QStringLiteral("-----");
    return {dashes, dashes};
}

// Works on its own copy of the list. The check for an empty list is needed because first() must
// not be called on one.
QList<Line> withSectionIcon(QList<Line> lines)
{
    if (!lines.isEmpty())
        lines.first().icon = Icon::Section;
    return lines;
}

// The sanitary permit and the report of an object, which the document shows after its activity.
QList<Line> permitLines(const ObjectRow &r)
{
    // The slash is put in unconditionally, so a permit with neither number nor date shows as a
    // lone "/".
    return {{QStringLiteral("Санитарно разрешително N:/дата"), r.sanitaryPermitNum + QLatin1Char('/') + r.sanitaryPermitDate},
            {QStringLiteral("Справка за обекта N:/дата"), r.objectReportNum + QLatin1Char('/') + r.objectReportDate}};
}

} // namespace

QList<Line> documentLines(const std::optional<IssuedDocRow> &doc, const QString &verifyCode)
{
    // A row that came back without an id counts as no document, the same as no row at all.
    if (!doc || !doc->id)
        return withSectionIcon({{QStringLiteral("Документ"), QStringLiteral("<Невъведен>")}});
    const IssuedDocRow &r = *doc;
    QList<Line> lines{
        {QStringLiteral("Номер на документа"), r.docNum},
        {QStringLiteral("Дата на издаване"), r.docDate},
        {QStringLiteral("Вид документ"), r.kindName},
        {QStringLiteral("Статус на документа"), r.statusName},
        {QStringLiteral("Работно време преди обяд"), r.workTimeAm},
        {QStringLiteral("Работно време след обяд"), r.workTimePm},
    };
    // Only the value 1 means a term; whatever else the column holds reads as a document without
    // one, and its end date is then not shown.
    if (r.hasTerm == 1) {
        lines << Line{QStringLiteral("Срочност на документа"), QStringLiteral("Документът е срочен")};
        const QString to = day(r.validTo);
        lines << Line{QStringLiteral("Документът е в сила до"), to.isEmpty() ? QStringLiteral("Невъведена дата") : to};
    } else {
        lines << Line{QStringLiteral("Срочност на документа"), QStringLiteral("Документът е безсрочен")};
    }
    // The grouping is for the eye only; without a code the line is left out instead of shown
    // empty.
    if (!verifyCode.isEmpty())
        lines << Line{QStringLiteral("Код за проверка"), verificationcode::grouped(verifyCode)};
    return withSectionIcon(lines);
}

QList<Line> objectLines(const std::optional<ObjectRow> &object, const QList<DocObjectRow> &moreObjects, bool withPermits)
{
    QList<Line> lines = reqsection::objectLines(object);
    // The object is dereferenced below, so it must be present as well as have an id.
    if (withPermits && object && object->id)
        lines << permitLines(*object);
    // Leaving here keeps the heading of the additional objects off a card that has none.
    if (moreObjects.isEmpty())
        return lines;
    lines << blockSeparator();
    lines << Line{QStringLiteral("ДОПЪЛНИТЕЛНИ ОБЕКТИ КЪМ ДОКУМЕНТА"), QString()};
    for (const DocObjectRow &r : moreObjects) {
        QList<Line> more = reqsection::objectLines(r);
        // These lines continue the section of the main object, so they must not look like the
        // start of another. first() relies on reqsection giving at least one line.
        more.first().icon = Icon::None;
        lines << more;
        lines << Line{QStringLiteral("Обектът е включен към документа от"), day(r.includedFrom)};
        if (withPermits)
            lines << permitLines(r);
        // The rule closes each object, the last one too.
        lines << separator();
    }
    return lines;
}

QList<Line> requestLines(const RequestRecord &request, const QList<RequestRecord> &others)
{
    // Built like objectLines: the document's own application opens the section, and the others
    // follow under a heading with their icons cleared.
    QList<Line> lines = reqsection::requestDataLines(request);
    if (others.isEmpty())
        return lines;
    lines << blockSeparator();
    lines << Line{QStringLiteral("Други входящи документи"), QString()};
    for (const RequestRecord &r : others) {
        QList<Line> number = reqsection::requestDataLines(r);
        number.first().icon = Icon::None;
        lines << number;
        lines << separator();
    }
    return lines;
}

QList<Line> sanctionLines(const QList<SanctionRow> &sanctions)
{
    if (sanctions.isEmpty())
        return withSectionIcon({{QStringLiteral("Санкции и административни мерки"), QStringLiteral("Невъведени")}});
    QList<Line> lines;
    for (const SanctionRow &r : sanctions) {
        lines << Line{QStringLiteral("Вид акт"), r.actKindName}
              << Line{QStringLiteral("Мярката наложена от"), r.agencyName}
              << Line{QStringLiteral("Номер на акта"), r.actNum}
              << Line{QStringLiteral("Дата на акта"), day(r.actDate)}
              << Line{QStringLiteral("Кратко описание"), r.comment};
        // 0 prints a permanent measure with its start, 1 a temporary one with start and end. With
        // NULL or another value neither the term nor the dates appear, so an unknown term is not
        // passed off as permanent.
        if (r.isLimited == 0) {
            lines << Line{QStringLiteral("Срок на мярката/наказанието"), QStringLiteral("ПОСТОЯННА")}
                  << Line{QStringLiteral("В сила от дата"), r.fromDate};
        } else if (r.isLimited == 1) {
            lines << Line{QStringLiteral("Срок на мярката/наказанието"), QStringLiteral("ВРЕМЕННА")}
                  << Line{QStringLiteral("В сила от дата"), r.fromDate}
                  << Line{QStringLiteral("В сила до дата"), r.toDate};
        }
        lines << separator();
    }
    // The icon is set once the list is complete, so it marks the first sanction's first line and
    // not each sanction.
    return withSectionIcon(lines);
}

QList<Line> feeLines(const QList<FeeRow> &fees)
{
    if (fees.isEmpty())
        return withSectionIcon({{QStringLiteral("Платени такси по вх.документ"), QStringLiteral("Невъведени")}});
    // Only the empty case differs from the entry card; rows that exist are shown exactly as there.
    return reqsection::feeLines(fees);
}

QList<Line> dutyLines(const QList<DutyRow> &duties)
{
    if (duties.isEmpty())
        return withSectionIcon(
            {{QStringLiteral("Задължения и платени суми по документа"), QStringLiteral("Невъведени")}});
    QList<Line> lines;
    for (const DutyRow &r : duties) {
        lines << Line{QStringLiteral("За година"), textOf(r.year) + QStringLiteral(" г.")}
              << Line{QStringLiteral("Дължима сума"), leva(r.toPay)}
              << Line{QStringLiteral("Платена сума"), leva(r.paid)}
              << Line{QStringLiteral("Остатък за плащане"), leva(r.remaining)}
              << Line{QStringLiteral("Забележки"), r.notes};
        lines << separator();
    }
    return withSectionIcon(lines);
}

} // namespace docsection
