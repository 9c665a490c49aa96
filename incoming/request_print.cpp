#include "request_print.h"

namespace {

QString text(const std::optional<ResultRow> &row, const char *column)
{
    if (!row)
        return {};
    const QVariant v = row->value(QString::fromLatin1(column));
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

QString trimmed(const std::optional<ResultRow> &row, const char *column)
{
    return text(row, column).trimmed();
}

bool isNull(const std::optional<ResultRow> &row, const char *column)
{
    if (!row)
        return true;
    const QVariant v = row->value(QString::fromLatin1(column));
    return !v.isValid() || v.isNull();
}

// A number as the form prints it: whole numbers without decimals, others with the decimal comma.
QString number(const std::optional<ResultRow> &row, const char *column)
{
    if (isNull(row, column))
        return {};
    const double d = row->value(QString::fromLatin1(column)).toDouble();
    return QString::number(d, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString var(int n)
{
    return QStringLiteral("c%1").arg(n);
}

void setApplicant(report::Variables &v, const RequestPrintData &d)
{
    for (int n = 2; n <= 9; ++n)
        v.set(var(n), QString());
    if (!d.request.manager)
        return;
    const auto &a = d.applicant;
    v.set(var(2), trimmed(a, "RONAME"));
    v.set(var(3), trimmed(a, "RKINDPERSONNAME"));
    v.set(var(4), trimmed(a, "RONASMENAME"));
    v.set(var(5), trimmed(a, "ROREGIONNAME"));
    v.set(var(6), trimmed(a, "ROADDR"));
    v.set(var(8), trimmed(a, "RPHONE"));
    v.set(var(9), trimmed(a, "REGN"));
}

void setOperator(report::Variables &v, const RequestPrintData &d)
{
    v.set(var(10), QString());
    v.set(var(11), QString());
    if (!d.request.omanagers)
        return;
    const auto &o = d.operatorRow;
    if (!isNull(o, "RONAME"))
        v.set(var(10), QLatin1Char('"') + trimmed(o, "RONAME") + QStringLiteral("\" ") + trimmed(o, "RNAMEINIORVID"));
    if (!isNull(o, "RONASMENAME"))
        v.set(var(11), text(o, "RONASMENAME") + QStringLiteral(" Ул. ") + trimmed(o, "ROADDR") + QStringLiteral(" N: ")
                           + trimmed(o, "RADDR_NUM"));
}

void setObject(report::Variables &v, const RequestPrintData &d)
{
    // Every object variable is set, empty ones too, so that no marker stays in the
    // clerk's document (c16 and c51 included).
    for (int n = 12; n <= 18; ++n)
        v.set(var(n), QString());
    for (int n = 51; n <= 58; ++n)
        v.set(var(n), QString());
    if (!d.request.mobjId)
        return;
    const auto &m = d.object;
    if (!isNull(m, "RNAME"))
        v.set(var(12), trimmed(m, "RVIDNAME") + QLatin1Char(' ') + trimmed(m, "RNAME"));
    v.set(var(13), text(m, "RNASMENAME"));
    v.set(var(14), text(m, "RADDR_STREATNAME"));
    v.set(var(15), text(m, "RADDR_NUM"));
    v.set(var(17), text(m, "RPHONE"));
    if (!isNull(m, "RWORKTIME_AM"))
        v.set(var(18), trimmed(m, "RWORKTIME_AM") + QLatin1Char(' ') + trimmed(m, "RWORKTIME_PM"));
    v.set(var(52), text(m, "RACTIVITY_SHORT"));
    v.set(var(54), number(m, "RNUM_ROOMS"));
    v.set(var(55), number(m, "RAREA_COMMON"));
    v.set(var(56), number(m, "RAREA_SALES"));
    v.set(var(57), number(m, "RAREA_STORE"));
    const bool toilet = !isNull(m, "RHASTOILET") && m->value(QStringLiteral("RHASTOILET")).toInt() == 1;
    v.set(var(58), toilet ? QStringLiteral("ДА") : QStringLiteral("НЕ"));
    const auto &w = d.firstOwner;
    if (w)
        v.set(var(51), QStringLiteral("%1 %2 Адрес: %3")
                           .arg(trimmed(w, "RONAME"), trimmed(w, "REGN"),
                                trimmed(w, "RONASMENAME") + QLatin1Char(' ') + trimmed(w, "ROADDR")));
}

void setDocuments(report::Variables &v, const RequestPrintData &d)
{
    constexpr int first = 19;
    constexpr int last = first + 3 * kPrintedDocuments - 1; // c48: c49 to c51 are the form's own
    for (int n = first; n <= last; ++n)
        v.set(var(n), QString());
    if (!d.request.kind)
        return;
    int n = first;
    for (const ResultRow &row : d.attachedDocs) {
        if (n > last)
            break;
        const std::optional<ResultRow> r = row;
        if (isNull(r, "RDOCEXIST") || row.value(QStringLiteral("RDOCEXIST")).toInt() != 1)
            continue;
        v.set(var(n++), trimmed(r, "RNAME"));
        v.set(var(n++), QStringLiteral("N:") + trimmed(r, "RDOCNUM"));
        v.set(var(n++), trimmed(r, "RDOCDATE"));
    }
}

} // namespace

QString RequestTemplate(std::optional<int> kind)
{
    static const char *const names[] = {"zt.rtf", "za.rtf", "wt.rtf", "zto.rtf", "z4.rtf", "z5.rtf",
                                         "z6.rtf", "z7.rtf", "z8.rtf", "z9.rtf", "zua.rtf"};
    if (!kind || *kind < 0 || *kind > 10)
        return {};
    return QString::fromLatin1(names[*kind]);
}

report::Variables RequestVariables(const RequestPrintData &d)
{
    report::Variables v;
    const QString number = d.request.number.isValid() ? d.request.number.toString() : QString();
    v.set(var(1), QStringLiteral("%1/%2").arg(number, d.request.date.toString(QStringLiteral("dd.MM.yyyy"))));
    setApplicant(v, d);
    setOperator(v, d);
    setObject(v, d);
    setDocuments(v, d);
    const QString municipality = d.municipality.isEmpty() ? QStringLiteral("Невъведена") : d.municipality;
    v.set(var(49), d.today.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char(' ') + municipality);
    v.set(var(50), municipality);
    return v;
}

RequestPrintData ReadRequestPrintData(RequestStore &store, const RequestRecord &request)
{
    RequestPrintData d;
    d.request = request;
    if (request.manager)
        d.applicant = store.managerRow(*request.manager);
    if (request.omanagers)
        d.operatorRow = store.operatorRow(*request.omanagers);
    if (request.mobjId) {
        d.object = store.objectRow(*request.mobjId);
        d.firstOwner = store.firstOwnerRow(*request.mobjId);
    }
    if (request.kind)
        d.attachedDocs = store.attachedDocsAsStored(request.runiq);
    d.municipality = store.municipality();
    d.today = QDate::currentDate();
    return d;
}
