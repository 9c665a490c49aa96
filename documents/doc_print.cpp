#include "doc_print.h"

#include "app/app_paths.h"
#include "data/datam.h"
#include "db/database.h"
#include "incoming/request_store.h"
#include "objects/owners_text.h"
#include "util/numbers_dates.h"
#include "util/verification_code.h"

namespace {

using Row = std::optional<CardRow>;

bool isNull(const Row &row, const char *column)
{
    if (!row)
        return true;
    const QVariant v = row->value(QString::fromLatin1(column));
    return !v.isValid() || v.isNull();
}

QString raw(const Row &row, const char *column)
{
    return isNull(row, column) ? QString() : row->value(QString::fromLatin1(column)).toString();
}

QString trimmed(const Row &row, const char *column)
{
    return raw(row, column).trimmed();
}

// A number as the application form prints it: whole numbers without decimals,
// others with the decimal comma.
QString plainNumber(const Row &row, const char *column)
{
    if (isNull(row, column))
        return {};
    return QString::number(row->value(QString::fromLatin1(column)).toDouble(), 'g', 15)
        .replace(QLatin1Char('.'), QLatin1Char(','));
}

std::optional<int> optionalInt(const Row &row, const char *column)
{
    if (isNull(row, column))
        return std::nullopt;
    return row->value(QString::fromLatin1(column)).toInt();
}

QString var(int n)
{
    return QStringLiteral("c%1").arg(n);
}

void setEmpty(report::Variables &v, std::initializer_list<int> numbers)
{
    for (int n : numbers)
        v.set(var(n), QString());
}

void setDocument(report::Variables &v, const Row &doc)
{
    setEmpty(v, {1, 2, 40, 41, 42});
    // A variable never set would leave its marker in the clerk's document: c43 is
    // empty whenever there is no end date to print.
    v.set(var(43), QString());
    if (isNull(doc, "RID"))
        return;
    v.set(var(1), trimmed(doc, "RDOCNUM"));
    v.set(var(2), trimmed(doc, "RDOCDATE"));
    v.set(var(40), trimmed(doc, "RWORKTIME_AM"));
    v.set(var(41), trimmed(doc, "RWORKTIME_PM"));
    const bool hasTerm = optionalInt(doc, "RHASSROK").value_or(0) == 1;
    v.set(var(42), hasTerm ? QStringLiteral("Документът е срочен") : QStringLiteral("Документът е безсрочен"));
    if (hasTerm && !isNull(doc, "RDOCTODATE"))
        v.set(var(43), doc->value(QStringLiteral("RDOCTODATE")).toDate().toString(QStringLiteral("dd.MM.yyyy")));
}

void setOperator(report::Variables &v, const Row &o)
{
    setEmpty(v, {3, 4, 10, 11, 12, 13, 14, 15});
    if (!o)
        return;
    v.set(var(3), QLatin1Char('"') + trimmed(o, "RONAME") + QStringLiteral("\" ") + trimmed(o, "RNAMEINIORVID"));
    v.set(var(4), trimmed(o, "ROREGIONNAME"));
    v.set(var(10), raw(o, "RONAMECOURTREG"));
    v.set(var(11), raw(o, "ROFDELO"));
    v.set(var(12), raw(o, "RODNOM"));
    v.set(var(13), raw(o, "ROBULSTAT"));
    v.set(var(14), raw(o, "RONASMENAME"));
    v.set(var(15), trimmed(o, "ROADDR") + QLatin1Char(' ') + trimmed(o, "RADDR_JK") + QStringLiteral(" N ")
                       + trimmed(o, "RADDR_NUM"));
}

void setManager(report::Variables &v, const Row &m)
{
    setEmpty(v, {5, 6, 7, 8, 9});
    if (!m)
        return;
    v.set(var(5), trimmed(m, "RONAME"));
    v.set(var(6), trimmed(m, "REGN"));
    v.set(var(7), trimmed(m, "RKINDPERSONNAME"));
    v.set(var(8), trimmed(m, "RONASMENAME"));
    v.set(var(9), trimmed(m, "ROADDR"));
}

void setObject(report::Variables &v, const Row &m, const QString &owners)
{
    for (int n = 16; n <= 32; ++n)
        v.set(var(n), QString());
    setEmpty(v, {35, 36, 37});
    if (!m)
        return;
    v.set(var(37), owners.trimmed());
    v.set(var(16), trimmed(m, "RVIDNAME"));
    const QString name = trimmed(m, "RNAME");
    if (!name.isEmpty())
        v.set(var(36), QLatin1Char('"') + name + QLatin1Char('"'));
    v.set(var(17), raw(m, "RNASMENAME"));
    v.set(var(18), raw(m, "RADDR_STREATNAME"));
    v.set(var(19), raw(m, "RADDR_NUM"));
    v.set(var(20), raw(m, "RDIRECTOR_NAME"));
    v.set(var(21), raw(m, "RDIRECTOR_EGN"));
    v.set(var(22), raw(m, "RWORKTIME_AM"));
    v.set(var(23), raw(m, "RWORKTIME_PM"));
    v.set(var(24), plainNumber(m, "RNUM_ROOMS"));
    v.set(var(25), plainNumber(m, "RAREA_COMMON"));
    v.set(var(26), plainNumber(m, "RAREA_SALES"));
    v.set(var(27), plainNumber(m, "RAREA_STORE"));
    // A NULL answer prints nothing rather than a "НЕ" nobody gave.
    if (const std::optional<int> toilet = optionalInt(m, "RHASTOILET"))
        v.set(var(28), *toilet == 1 ? QStringLiteral("ДА") : QStringLiteral("НЕ"));
    v.set(var(29), raw(m, "RACTIVITY_SHORT"));
    v.set(var(31), trimmed(m, "RSNUM") + QLatin1Char('/') + trimmed(m, "RSDATE"));
    v.set(var(32), trimmed(m, "RSPROBJNUM") + QLatin1Char('/') + trimmed(m, "RSPROBJDATE"));
    v.set(var(35), trimmed(m, "RNUM"));
}

void setFee(report::Variables &v, const Row &fee)
{
    setEmpty(v, {33, 34});
    if (!isNull(fee, "SUMAPAID"))
        v.set(var(34), FormatLeva(fee->value(QStringLiteral("SUMAPAID")).toDouble()) + QLatin1Char(' '));
    if (!isNull(fee, "DOCNUM"))
        v.set(var(33), trimmed(fee, "DOCNUM") + QLatin1Char('/') + trimmed(fee, "DOCDATE"));
}

} // namespace

QString DocTemplate(std::optional<int> kind, DocPrintCommand command)
{
    if (!kind)
        return {};
    switch (*kind) {
    case 0:
        return QStringLiteral("wlt.rtf");
    case 1:
        return QStringLiteral("wla.rtf");
    case 2:
        return QStringLiteral("wrn.rtf");
    case 3:
        return QStringLiteral("wreg.rtf");
    case 4:
        return QStringLiteral("wula.rtf");
    case 5:
        return command == DocPrintCommand::TemporaryCertificate ? QStringLiteral("wulat.rtf")
                                                                 : QStringLiteral("wula.rtf");
    default:
        return {};
    }
}

report::Variables DocVariables(const DocPrintData &d)
{
    report::Variables v;
    setDocument(v, d.doc);
    setOperator(v, d.operatorRow);
    setManager(v, d.manager);
    setObject(v, d.object, d.owners);
    setFee(v, d.firstFee);
    const QString owner = d.administration.isEmpty() ? QStringLiteral("Невъведена") : d.administration;
    v.set(var(49), d.today.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char(' ') + owner);
    v.set(var(50), owner);
    v.set(QStringLiteral("cVerifyCode"), verificationcode::grouped(d.verifyCode));
    v.set(QStringLiteral("cVerifyUrl"), VerifyUrl(d.verifyBaseUrl, d.verifyCode));
    return v;
}

QString VerifyUrl(const QString &baseUrl, const QString &code)
{
    QString base = baseUrl.trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    if (base.isEmpty() || code.isEmpty())
        return {};
    return base + QStringLiteral("/verify/") + code;
}

report::Variables AnnexVariables(const std::optional<CardRow> &doc)
{
    report::Variables v;
    setEmpty(v, {1, 2});
    if (!isNull(doc, "RID")) {
        v.set(var(1), trimmed(doc, "RDOCNUM"));
        v.set(var(2), trimmed(doc, "RDOCDATE"));
    }
    return v;
}

DocPrintData ReadDocPrintData(fb::Database &db, const QList<TRegSetting> &ownerOptions,
                              const std::optional<CardRow> &doc)
{
    RequestStore requests(db);
    DocPrintData d;
    d.doc = doc;
    if (const std::optional<int> oman = optionalInt(doc, "ROMANAGERS"))
        d.operatorRow = requests.operatorRow(*oman);
    if (const std::optional<int> manager = optionalInt(doc, "RMANAGER"))
        d.manager = requests.managerRow(*manager);
    if (const std::optional<int> mobj = optionalInt(doc, "RMOBJ_ID")) {
        d.object = requests.objectRow(*mobj);
        if (d.object)
            d.owners = ObjectOwnersText(db, ownerOptions, *mobj);
    }
    if (const std::optional<int> runiq = optionalInt(doc, "RRUNIQ")) {
        const QList<ResultRow> fees = requests.fees(*runiq); // by Id: the first fee is the first entered
        if (!fees.isEmpty())
            d.firstFee = fees.first();
    }
    d.administration = requests.municipality();
    d.today = QDate::currentDate();
    if (const std::optional<int> id = optionalInt(doc, "RID")) {
        fb::ReadScope read(db);
        fb::Query q(read, "Select Kv_VerifyCode from Docs where Id=:pid");
        q.bind(QStringLiteral("pid"), *id);
        if (q.execFirst())
            d.verifyCode = q.str(QStringLiteral("KV_VERIFYCODE")).trimmed();
    }
    d.verifyBaseUrl = apppaths::installationSetting(QStringLiteral("Web/BaseUrl"));
    return d;
}
