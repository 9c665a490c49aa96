#include "request_sections.h"

#include "util/numbers_dates.h"

namespace reqsection {

namespace {

QString text(const ResultRow &row, const char *column)
{
    const QVariant v = row.value(QString::fromLatin1(column));
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

bool isNull(const ResultRow &row, const char *column)
{
    const QVariant v = row.value(QString::fromLatin1(column));
    return !v.isValid() || v.isNull();
}

// Not entered: NULL, or the empty text the registers write for a field left empty.
bool isBlank(const ResultRow &row, const char *column)
{
    return text(row, column).trimmed().isEmpty();
}

QString orIfNull(const ResultRow &row, const char *column, const QString &ifNull)
{
    return isNull(row, column) ? ifNull : text(row, column);
}

// The first line carries the section's icon.
QList<Line> withSectionIcon(QList<Line> lines)
{
    if (!lines.isEmpty())
        lines.first().icon = Icon::Section;
    return lines;
}

QString contacts(const ResultRow &row)
{
    if (isBlank(row, "RPHONE"))
        return {};
    return QStringLiteral("Тел. %1 Факс %2 Е-mail %3").arg(text(row, "RPHONE"), text(row, "RFAX"), text(row, "REMAIL"));
}

// A permit of the object: "number/date", empty when it has no number (NULL, or
// the empty text the register writes for a field left empty).
QString permit(const ResultRow &row, const char *number, const char *date)
{
    if (text(row, number).trimmed().isEmpty())
        return {};
    return text(row, number).trimmed() + QLatin1Char('/') + text(row, date).trimmed();
}

} // namespace

QString defaultNumberText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    return QString::number(value.toDouble(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString separator()
{
    return QStringLiteral("------------------------------");
}

QList<Line> operatorLines(const std::optional<ResultRow> &found, Variant variant)
{
    if (!found || isNull(*found, "RID")) {
        // The processing and information cards name it as their clerks know it.
        const QString caption = variant == Variant::Entry ? QStringLiteral("Лице извършващо дейността")
                                                          : QStringLiteral("Лице извършващо дайността");
        return withSectionIcon({{caption, QStringLiteral("<Невъведено>")}});
    }
    const ResultRow &r = *found;
    const QString block = isBlank(r, "RADDR_BLOK")
                              ? QString()
                              : QStringLiteral("Бл. %1 Вх. %2 Ет. %3 Ап. %4 ")
                                    .arg(text(r, "RADDR_BLOK"), text(r, "RADDR_VH"), text(r, "RADDR_ET"),
                                         text(r, "RADDR_AP"));
    return withSectionIcon({
        {QStringLiteral("Лице извършващо дейността"), text(r, "RONAME")},
        {QStringLiteral("Вид търговец"), text(r, "RNAMEORVID") + QLatin1Char(' ') + text(r, "RNAMEINIORVID")},
        {QStringLiteral("Рег. при окр.съд"), text(r, "RONAMECOURTREG")},
        {QStringLiteral("Фирмено дело/год."), text(r, "ROFDELO")},
        {QStringLiteral("Булстат"), text(r, "ROBULSTAT")},
        {QStringLiteral("Данъчен номер"), text(r, "RODNOM")},
        {QStringLiteral("Адрес на управление-Област"), text(r, "ROREGIONNAME")},
        {QStringLiteral("Община"), text(r, "ROOBSTNAME")},
        {QStringLiteral("Населено място"), text(r, "RONASMENAME")},
        {QStringLiteral("Пощенски код"), text(r, "RADDR_PKOD")},
        {QStringLiteral("Жк./кв."), text(r, "RADDR_JK")},
        {QStringLiteral("Ул./Бул."), text(r, "ROADDR")},
        {QStringLiteral("Номер"), text(r, "RADDR_NUM")},
        {QStringLiteral("Блок,Вх,Ет,Ап.."), block},
        {QStringLiteral("Телефон,Факс,Е-mail.."), contacts(r)},
    });
}

QList<Line> applicantLines(const std::optional<ResultRow> &found)
{
    if (!found || isNull(*found, "RID"))
        return withSectionIcon({{QStringLiteral("Лице"), QStringLiteral("<Невъведено>")}});
    const ResultRow &r = *found;
    return withSectionIcon({
        {QStringLiteral("Лице"), text(r, "RONAME")},
        {QStringLiteral("Егн"), orIfNull(r, "REGN", QStringLiteral("Невъведено"))},
        {QStringLiteral("Вид,Представителност"), orIfNull(r, "RKINDPERSONNAME", QStringLiteral("Невъведен"))},
        {QStringLiteral("Адрес-Област"), text(r, "ROREGIONNAME")},
        {QStringLiteral("Община"), text(r, "ROOBSTNAME")},
        {QStringLiteral("Населено място"), text(r, "RONASMENAME")},
        {QStringLiteral("Пощенски код"), text(r, "RPOSTALCODE")},
        {QStringLiteral("Ул./Бул./N:"), text(r, "ROADDR")},
        {QStringLiteral("Телефон,Факс,Е-mail.."), contacts(r)},
    });
}

QList<Line> objectLines(const std::optional<ResultRow> &found, Variant variant)
{
    if (!found || isNull(*found, "RID"))
        return withSectionIcon({{QStringLiteral("Обект за извършване на дейността"), QStringLiteral("Невъведен")}});
    const ResultRow &r = *found;
    QString toilet;
    if (!isNull(r, "RHASTOILET"))
        toilet = r.value(QStringLiteral("RHASTOILET")).toInt() == 1 ? QStringLiteral("ДА") : QStringLiteral("НЕ");
    const bool processing = variant == Variant::Processing;
    const auto number = [&](const char *column) {
        return processing ? defaultNumberText(r.value(QString::fromLatin1(column))) : text(r, column);
    };
    QList<Line> lines{
        {QStringLiteral("Вид на обект"), text(r, "RVIDNAME")},
        {QStringLiteral("Наименование на обекта"), text(r, "RNAME")},
    };
    if (variant != Variant::Information)
        lines << Line{QStringLiteral("Номер на обекта от регистъра"), text(r, "RNUM")};
    lines << QList<Line>{
        {QStringLiteral("Адрес на обекта-Област"), text(r, "RREGIONNAME")},
        {QStringLiteral("Община"), text(r, "ROBSTNAME")},
        {QStringLiteral("Населено място"), text(r, "RNASMENAME")},
        {QStringLiteral("Адрес."), text(r, "RADDR_COMMON")},
        {QStringLiteral("Ул./Бул."), text(r, "RADDR_STREATNAME")},
        {QStringLiteral("Номер"), text(r, "RADDR_NUM")},
        {QStringLiteral("Телефон"), QStringLiteral("Тел. %1 ").arg(text(r, "RPHONE"))},
        {QStringLiteral("Управител,Отговорник на обекта"), orIfNull(r, "RDIRECTOR_NAME", QStringLiteral("Невъведен"))},
        {QStringLiteral("ЕГН на Управител,отговорник на обекта"), text(r, "RDIRECTOR_EGN")},
        {QStringLiteral("Раб.време - преди обяд"), text(r, "RWORKTIME_AM")},
        {QStringLiteral("Раб.време - след обяд"), text(r, "RWORKTIME_PM")},
        {QStringLiteral("Брой помещения в обекта"), number("RNUM_ROOMS")},
        {QStringLiteral("Обща площ [кв.м]"), number("RAREA_COMMON")},
        {QStringLiteral("Търговска площ [кв.м]"), number("RAREA_SALES")},
        {QStringLiteral("Складова площ [кв.м]"), number("RAREA_STORE")},
        {QStringLiteral("Притежава санитарен възел"), toilet},
        {QStringLiteral("Предмет на дейност [накратко]"), text(r, "RACTIVITY_SHORT")},
    };
    if (processing) {
        lines << Line{QStringLiteral("Санитарно разрешително N:/дата"), permit(r, "RSNUM", "RSDATE")};
        lines << Line{QStringLiteral("Справка за обекта N:/дата"), permit(r, "RSPROBJNUM", "RSPROBJDATE")};
    }
    return withSectionIcon(lines);
}

QList<Line> attachedDocLines(const QList<ResultRow> &rows)
{
    if (rows.isEmpty())
        return withSectionIcon({{QStringLiteral("Наименование"), QStringLiteral("<Невъведени за вх.документ>")}});
    QList<Line> lines;
    for (const ResultRow &r : rows) {
        const bool present = !isNull(r, "RDOCEXIST") && r.value(QStringLiteral("RDOCEXIST")).toInt() == 1;
        const QString name = isNull(r, "RNAME")
                                 ? QStringLiteral("Неупоменат")
                                 : (present ? QStringLiteral("ДА ") : QStringLiteral("НЕ ")) + text(r, "RNAME").trimmed();
        const QString number = isNull(r, "RDOCNUM") ? QStringLiteral("Не са въведени")
                                                    : QStringLiteral("N:%1/%2").arg(text(r, "RDOCNUM").trimmed(),
                                                                                   text(r, "RDOCDATE").trimmed());
        lines << Line{QStringLiteral("Документ за прилагане"), name,
                      name.startsWith(QStringLiteral("ДА")) ? Icon::DocPresent : Icon::DocMissing};
        lines << Line{QStringLiteral("Номер и дата на документа"), number};
        lines << Line{separator(), separator()};
    }
    return lines;
}

QList<Line> requestDataLines(const RequestRecord &request)
{
    const QString number = request.number.isValid() && !request.number.isNull()
                               ? request.number.toString()
                               : QStringLiteral("Грешка - невъведен вх.номер");
    const QString date = request.date.isValid() ? request.date.toString(QStringLiteral("dd.MM.yyyy"))
                                                : QStringLiteral("Грешка - невъведена вх.дата");
    return withSectionIcon({{QStringLiteral("Входящ номер"), number}, {QStringLiteral("Входяща дата"), date}});
}

QList<Line> feeLines(const QList<ResultRow> &rows)
{
    if (rows.isEmpty() || isNull(rows.first(), "ID"))
        return withSectionIcon({{QStringLiteral("Платени такси по вх.документ"), QStringLiteral("Невъведен")}});
    QList<Line> lines;
    for (const ResultRow &r : rows) {
        const QString sum = isNull(r, "SUMAPAID")
                                ? QString()
                                : QStringLiteral("Сума: %1  Док.N:%2/%3")
                                      .arg(FormatLeva(r.value(QStringLiteral("SUMAPAID")).toDouble()),
                                           text(r, "DOCNUM").trimmed(), text(r, "DOCDATE"));
        lines << Line{QStringLiteral("Предмет на таксата"), orIfNull(r, "NAME", QStringLiteral("Не въведен"))};
        lines << Line{QStringLiteral("Сума и док. удостоверяващ плащането"), sum};
        lines << Line{separator(), separator()};
    }
    return withSectionIcon(lines);
}

} // namespace reqsection
