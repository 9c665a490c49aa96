/*
 * Turns values of database rows into text and fills the numbered variables of printed documents
 * with them. The small formatters come first and decide what NULL looks like; the functions that
 * fill variables build on them. Those for the operator, the representative and the object first
 * empty the variables they own and only then look whether there is a row, so a missing party still
 * leaves its variables set.
 */
#include "printed_values.h"

#include "report/print_text.h"
#include "report/rtf_template.h"
#include "request_store.h"
#include "util/verification_code.h"

#include <QVariant>

QString textOf(const std::optional<QString> &value)
{
    return value.value_or(QString());
}

QString textOf(const std::optional<int> &value)
{
    return value ? QString::number(*value) : QString();
}

QString textOf(const std::optional<double> &value)
{
    // Keeps the decimal point, so 12.5 stays "12.5", where defaultNumberText gives "12,5".
    return value ? QVariant(*value).toString() : QString();
}

QString defaultNumberText(const std::optional<double> &value)
{
    if (!value)
        return {};
    // Fifteen significant digits drop the binary residue of a computed value: 0.30000000000000004
    // comes out as "0,3". QString::number writes a point whatever the locale, so replacing that
    // one character is enough.
    return QString::number(*value, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString numberAndDate(const QString &number, const QString &date)
{
    // The number decides: without it even a good date is dropped. The number " 12 " with a date
    // that reads as 05.03.2024 gives "12/05.03.2024", and just "12" when printtext::date returns
    // nothing.
    if (number.trimmed().isEmpty())
        return {};
    const QString day = printtext::date(date);
    return day.isEmpty() ? number.trimmed() : number.trimmed() + QLatin1Char('/') + day;
}

QString printVariable(int n)
{
    return QStringLiteral("c%1").arg(n);
}

void clearPrintVariables(report::Variables &variables, int from, int to)
{
    // Both ends are included: 3 to 4 empties c3 and c4. A range with from above to sets nothing.
    for (int n = from; n <= to; ++n)
        variables.set(printVariable(n), QString());
}

void setDayAndMunicipality(report::Variables &variables, const QDate &today, const QString &municipality)
{
    // The substitute word serves c49 and c50 only; cOwner is made from the name as passed in, so
    // the heading never carries the substitute.
    const QString name = municipality.isEmpty() ? QStringLiteral("Невъведена") : municipality;
    variables.set(printVariable(49), printtext::date(today) + QLatin1Char(' ') + name);
    variables.set(printVariable(50), name);
    variables.set(QStringLiteral("cOwner"), printtext::municipality(municipality));
}

void setVerification(report::Variables &variables, const QString &code, const QString &baseUrl)
{
    variables.set(QStringLiteral("cVerifyCode"), verificationcode::grouped(code));
    variables.set(QStringLiteral("cVerifyUrl"), VerifyUrl(baseUrl, code));
}

QString VerifyUrl(const QString &baseUrl, const QString &code)
{
    QString base = baseUrl.trimmed();
    // Every closing slash goes, so the address has exactly one before "verify". The test for
    // emptiness follows the loop because a base made of slashes alone is empty only after it.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    if (base.isEmpty() || code.isEmpty())
        return {};
    return base + QStringLiteral("/verify/") + code;
}

void setIssuedOperator(report::Variables &v, const std::optional<OperatorRow> &row)
{
    // Two ranges, since c5 to c9 belong to the representative and must survive this call.
    clearPrintVariables(v, 3, 4);
    clearPrintVariables(v, 10, 15);
    if (!row)
        return;
    const OperatorRow &o = *row;
    v.set(printVariable(3), printtext::documentTraderName(textOf(o.name), o.traderKindShort));
    v.set(printVariable(4), o.regionName.trimmed());
    v.set(printVariable(10), o.courtName.trimmed());
    v.set(printVariable(11), o.companyCase.trimmed());
    v.set(printVariable(12), o.taxNumber.trimmed());
    v.set(printVariable(13), o.bulstat.trimmed());
    v.set(printVariable(14), textOf(o.settlementName).trimmed());
    v.set(printVariable(15), printtext::addressLine({o.quarter, textOf(o.street), o.streetNumber, o.block, o.entrance,
                                                     o.floor, o.flat}));
}

void setIssuedRepresentative(report::Variables &v, const std::optional<ManagerRow> &row)
{
    clearPrintVariables(v, 5, 9);
    if (!row)
        return;
    const ManagerRow &m = *row;
    v.set(printVariable(5), m.name.simplified());
    v.set(printVariable(6), textOf(m.egn).trimmed());
    v.set(printVariable(7), textOf(m.kindName).trimmed());
    v.set(printVariable(8), m.settlementName.trimmed());
    v.set(printVariable(9), printtext::street(m.address));
}

void setIssuedObject(report::Variables &v, const std::optional<ObjectRow> &row, const QString &owners)
{
    // c30 lies in this range but gets no value below, so a caller with a text for it has to set it
    // after this call. c33 and c34 are left untouched.
    clearPrintVariables(v, 16, 32);
    clearPrintVariables(v, 35, 37);
    v.set(printVariable(44), QString());
    if (!row)
        return;
    const ObjectRow &m = *row;
    // The owners come from the caller, yet they are printed only when the object itself was found.
    v.set(printVariable(37), owners.trimmed());
    v.set(printVariable(16), m.kindName.trimmed());
    v.set(printVariable(36), printtext::quoted(textOf(m.name)));
    v.set(printVariable(17), m.settlementName.trimmed());
    v.set(printVariable(18), printtext::street(m.streetName));
    v.set(printVariable(19), m.streetNumber.trimmed());
    v.set(printVariable(20), textOf(m.directorName).simplified());
    v.set(printVariable(21), m.directorEgn.trimmed());
    v.set(printVariable(22), textOf(m.workTimeAm).trimmed());
    v.set(printVariable(23), m.workTimePm.trimmed());
    v.set(printVariable(24), defaultNumberText(m.rooms));
    v.set(printVariable(25), defaultNumberText(m.areaCommon));
    v.set(printVariable(26), defaultNumberText(m.areaSales));
    v.set(printVariable(27), defaultNumberText(m.areaStore));
    // A NULL answer prints nothing rather than a "НЕ" nobody gave.
    if (m.hasToilet)
        v.set(printVariable(28), *m.hasToilet == 1 ? QStringLiteral("ДА") : QStringLiteral("НЕ"));
    v.set(printVariable(29), m.activityShort.trimmed());
    v.set(printVariable(31), numberAndDate(m.sanitaryPermitNum, m.sanitaryPermitDate));
    v.set(printVariable(32), numberAndDate(m.objectReportNum, m.objectReportDate));
    v.set(printVariable(35), textOf(m.number).trimmed());
    // Only the parts that have text are joined, so an object without a street gives "settlement,
    // address" with no doubled comma.
    QStringList place;
    for (const QString &part : {m.settlementName.simplified(), printtext::streetAndNumber(m.streetName, m.streetNumber),
                                m.address.simplified()})
        if (!part.isEmpty())
            place << part;
    v.set(printVariable(44), place.join(QStringLiteral(", ")));
}
