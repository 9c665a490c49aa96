/*
 * Turns the rows of a request into the parameter and value lines a card shows, one function for
 * each section. Nothing here reads the database: the caller passes what the store found, and an
 * absent row or an empty list becomes a single line saying that nothing was entered. The functions
 * share the formatters of the printed documents, and most mark their first line with the section
 * icon. The variant changes which lines an object has and how its numbers are written.
 */
#include "request_sections.h"

#include "printed_values.h"
#include "util/numbers_dates.h"

namespace reqsection {

namespace {

// The first line carries the section's icon.
QList<Line> withSectionIcon(QList<Line> lines)
{
    // The guard is needed because first() must not be called on an empty list.
    if (!lines.isEmpty())
        lines.first().icon = Icon::Section;
    return lines;
}

// Telephone, fax and e-mail, when a telephone is entered (not NULL, nor the empty text
// the registers write for a field left empty).
QString contacts(const QString &phone, const QString &fax, const QString &email)
{
    if (phone.trimmed().isEmpty())
        return {};
    // One arg call with three texts replaces all the markers in a single pass, so a "%2" typed
    // inside the telephone stays as typed; chained calls would fill it with the fax.
    return QStringLiteral("Тел. %1 Факс %2 Ел. поща %3").arg(phone, fax, email);
}

} // namespace

QString separator()
{
    return QStringLiteral("------------------------------");
}

QList<Line> operatorLines(const std::optional<OperatorRow> &found, Variant variant)
{
    // A row whose id is NULL counts as no operator, just like no row at all. An id of 0 would
    // still count as one, since only the presence of a value is tested.
    if (!found || !found->id) {
        // The processing and information cards name it as their clerks know it.
        const QString caption = variant == Variant::Entry ? QStringLiteral("Лице извършващо дейността")
                                                          : QStringLiteral("Лице извършващо дейността");
        return withSectionIcon({{caption, QStringLiteral("<Невъведено>")}});
    }
    const OperatorRow &r = *found;
    // The block decides for the whole group: without it entrance, floor and flat are not shown,
    // even when they are filled in.
    const QString block = r.block.trimmed().isEmpty()
                              ? QString()
                              : QStringLiteral("Бл. %1 Вх. %2 Ет. %3 Ап. %4 ").arg(r.block, r.entrance, r.floor, r.flat);
    // Fields without a value keep their line with an empty text, so a found operator always takes
    // fifteen lines in the same order.
    return withSectionIcon({
        {QStringLiteral("Лице извършващо дейността"), textOf(r.name)},
        {QStringLiteral("Вид търговец"), r.traderKind + QLatin1Char(' ') + r.traderKindShort},
        {QStringLiteral("Рег. при окр.съд"), r.courtName},
        {QStringLiteral("Фирмено дело/год."), r.companyCase},
        {QStringLiteral("Булстат"), r.bulstat},
        {QStringLiteral("Данъчен номер"), r.taxNumber},
        {QStringLiteral("Адрес на управление-Област"), r.regionName},
        {QStringLiteral("Община"), r.municipalityName},
        {QStringLiteral("Населено място"), textOf(r.settlementName)},
        {QStringLiteral("Пощенски код"), textOf(r.postalCode)},
        {QStringLiteral("Жк./кв."), r.quarter},
        {QStringLiteral("Ул./Бул."), textOf(r.street)},
        {QStringLiteral("Номер"), r.streetNumber},
        {QStringLiteral("Блок,Вх,Ет,Ап.."), block},
        {QStringLiteral("Телефон, факс, ел. поща"), contacts(r.phone, r.fax, r.email)},
    });
}

QList<Line> applicantLines(const std::optional<ManagerRow> &found)
{
    if (!found || !found->id)
        return withSectionIcon({{QStringLiteral("Лице"), QStringLiteral("<Невъведено>")}});
    const ManagerRow &r = *found;
    // value_or replaces NULL only: an EGN stored as empty text is shown empty and not as
    // "Невъведено".
    return withSectionIcon({
        {QStringLiteral("Лице"), r.name},
        {QStringLiteral("Егн"), r.egn.value_or(QStringLiteral("Невъведено"))},
        {QStringLiteral("Вид,Представителност"), r.kindName.value_or(QStringLiteral("Невъведен"))},
        {QStringLiteral("Адрес-Област"), r.regionName},
        {QStringLiteral("Община"), r.municipalityName},
        {QStringLiteral("Населено място"), r.settlementName},
        {QStringLiteral("Пощенски код"), r.postalCode},
        {QStringLiteral("Ул./Бул./N:"), r.address},
        {QStringLiteral("Телефон, факс, ел. поща"), contacts(r.phone, r.fax, r.email)},
    });
}

QList<Line> objectLines(const std::optional<ObjectRow> &found, Variant variant)
{
    if (!found || !found->id)
        return withSectionIcon({{QStringLiteral("Обект за извършване на дейността"), QStringLiteral("Невъведен")}});
    const ObjectRow &r = *found;
    // Three answers are possible: NULL leaves the text empty, 1 is "ДА" and any other number is
    // "НЕ".
    QString toilet;
    if (r.hasToilet)
        toilet = *r.hasToilet == 1 ? QStringLiteral("ДА") : QStringLiteral("НЕ");
    const bool processing = variant == Variant::Processing;
    // An area of 12.5 reads "12,5" on the processing card and "12.5" on the other two.
    const auto number = [processing](const std::optional<double> &value) {
        return processing ? defaultNumberText(value) : textOf(value);
    };
    // The list is built in pieces because two places depend on the variant. The entry card gets
    // twenty lines, the processing card twenty-two with the two permits at the end, and the
    // information nineteen, without the register number.
    QList<Line> lines{
        {QStringLiteral("Вид на обект"), r.kindName},
        {QStringLiteral("Наименование на обекта"), textOf(r.name)},
    };
    if (variant != Variant::Information)
        lines << Line{QStringLiteral("Номер на обекта от регистъра"), textOf(r.number)};
    lines << QList<Line>{
        {QStringLiteral("Адрес на обекта-Област"), r.regionName},
        {QStringLiteral("Община"), r.municipalityName},
        {QStringLiteral("Населено място"), r.settlementName},
        {QStringLiteral("Адрес."), r.address},
        {QStringLiteral("Ул./Бул."), r.streetName},
        {QStringLiteral("Номер"), r.streetNumber},
        {QStringLiteral("Телефон"), r.phone.trimmed()},
        {QStringLiteral("Управител,Отговорник на обекта"), r.directorName.value_or(QStringLiteral("Невъведен"))},
        {QStringLiteral("ЕГН на Управител,отговорник на обекта"), r.directorEgn},
        {QStringLiteral("Раб.време - преди обяд"), textOf(r.workTimeAm)},
        {QStringLiteral("Раб.време - след обяд"), r.workTimePm},
        {QStringLiteral("Брой помещения в обекта"), number(r.rooms)},
        {QStringLiteral("Обща площ [кв.м]"), number(r.areaCommon)},
        {QStringLiteral("Търговска площ [кв.м]"), number(r.areaSales)},
        {QStringLiteral("Складова площ [кв.м]"), number(r.areaStore)},
        {QStringLiteral("Притежава санитарен възел"), toilet},
        {QStringLiteral("Предмет на дейност [накратко]"), r.activityShort},
    };
    if (processing) {
        lines << Line{QStringLiteral("Санитарно разрешително N:/дата"),
                      numberAndDate(r.sanitaryPermitNum, r.sanitaryPermitDate)};
        lines << Line{QStringLiteral("Справка за обекта N:/дата"), numberAndDate(r.objectReportNum, r.objectReportDate)};
    }
    // Applied after all the pieces are joined; the icon lands on the kind of the object, which
    // stands first in each variant.
    return withSectionIcon(lines);
}

QList<Line> attachedDocLines(const QList<AttachedDocRow> &rows)
{
    if (rows.isEmpty())
        return withSectionIcon({{QStringLiteral("Наименование"), QStringLiteral("<Невъведени за вх.документ>")}});
    QList<Line> lines;
    for (const AttachedDocRow &r : rows) {
        // The answer is written before the name, so a document whose own name begins with "ДА" but
        // is not present still reads "НЕ ДА..." and is not taken for a present one by the test
        // below. A NULL name hides the answer altogether.
        const QString name = !r.name ? QStringLiteral("Неупоменат")
                                     : (r.isPresent() ? QStringLiteral("ДА ") : QStringLiteral("НЕ ")) + r.name->trimmed();
        // Only a NULL number gives the words; number 12 of 05.03.2024 gives "N:12/05.03.2024".
        const QString number = !r.docNum ? QStringLiteral("Не са въведени")
                                         : QStringLiteral("N:%1/%2").arg(r.docNum->trimmed(), r.docDate.trimmed());
        // The icon is chosen from the text just built, so rewording the "ДА " prefix above means
        // changing this test as well.
        lines << Line{QStringLiteral("Документ за прилагане"), name,
                      name.startsWith(QStringLiteral("ДА")) ? Icon::DocPresent : Icon::DocMissing};
        lines << Line{QStringLiteral("Номер и дата на документа"), number};
        lines << Line{separator(), separator()};
    }
    // Returned without the section icon, because the first line already carries the icon of its
    // document.
    return lines;
}

QList<Line> requestDataLines(const RequestRecord &request)
{
    // A missing number or date is spelled out as an error in the value itself, so the card still
    // opens and shows what is lacking.
    const QString number = request.number.isValid() && !request.number.isNull()
                               ? request.number.toString()
                               : QStringLiteral("Грешка - невъведен вх.номер");
    const QString date = request.date.isValid() ? request.date.toString(QStringLiteral("dd.MM.yyyy"))
                                                : QStringLiteral("Грешка - невъведена вх.дата");
    return withSectionIcon({{QStringLiteral("Входящ номер"), number}, {QStringLiteral("Входяща дата"), date}});
}

QList<Line> feeLines(const QList<FeeRow> &rows)
{
    if (rows.isEmpty())
        return withSectionIcon({{QStringLiteral("Платени такси по вх.документ"), QStringLiteral("Невъведен")}});
    QList<Line> lines;
    for (const FeeRow &r : rows) {
        // Without a sum the payment document is not shown either, whatever its number. A sum of 0
        // is a value, not NULL, and is shown.
        const QString sum = !r.sumPaidCents ? QString()
                                            : QStringLiteral("Сума: %1  Док.N:%2/%3")
                                                  .arg(FormatLeva(LevaOf(*r.sumPaidCents)), textOf(r.docNum).trimmed(),
                                                       r.docDate);
        lines << Line{QStringLiteral("Предмет на таксата"), r.name.value_or(QStringLiteral("Не въведен"))};
        lines << Line{QStringLiteral("Сума и док. удостоверяващ плащането"), sum};
        // Each fee ends with a separator, the last one too, so two fees make six lines.
        lines << Line{separator(), separator()};
    }
    // Unlike the attached documents, the fees have no icons of their own, so only the first line
    // of the first fee is marked.
    return withSectionIcon(lines);
}

} // namespace reqsection
