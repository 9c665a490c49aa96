#include "printed_values.h"

#include "report/rtf_template.h"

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
    return value ? QVariant(*value).toString() : QString();
}

QString defaultNumberText(const std::optional<double> &value)
{
    if (!value)
        return {};
    return QString::number(*value, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString numberAndDate(const QString &number, const QString &date)
{
    return number.trimmed().isEmpty() ? QString() : number.trimmed() + QLatin1Char('/') + date.trimmed();
}

QString printVariable(int n)
{
    return QStringLiteral("c%1").arg(n);
}

void clearPrintVariables(report::Variables &variables, int from, int to)
{
    for (int n = from; n <= to; ++n)
        variables.set(printVariable(n), QString());
}

void setDayAndMunicipality(report::Variables &variables, const QDate &today, const QString &municipality)
{
    const QString name = municipality.isEmpty() ? QStringLiteral("Невъведена") : municipality;
    variables.set(printVariable(49), today.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char(' ') + name);
    variables.set(printVariable(50), name);
}
