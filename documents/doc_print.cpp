#include "doc_print.h"

#include "data/datam.h"
#include "db/query.h"
#include "objects/owners_text.h"
#include "program/app_paths.h"
#include "requests/printed_values.h"
#include "requests/request_store.h"
#include "util/numbers_dates.h"
#include "util/verification_code.h"

namespace {

QString var(int n)
{
    return printVariable(n);
}

void setDocument(report::Variables &v, const std::optional<IssuedDocRow> &found)
{
    clearPrintVariables(v, 1, 2);
    clearPrintVariables(v, 40, 42);
    // A variable never set would leave its marker in the clerk's document: c43 is
    // empty whenever there is no end date to print.
    v.set(var(43), QString());
    if (!found || !found->id)
        return;
    const IssuedDocRow &doc = *found;
    v.set(var(1), doc.docNum.trimmed());
    v.set(var(2), doc.docDate.trimmed());
    v.set(var(40), doc.workTimeAm.trimmed());
    v.set(var(41), doc.workTimePm.trimmed());
    const bool hasTerm = doc.hasTerm == 1;
    v.set(var(42), hasTerm ? QStringLiteral("Документът е срочен") : QStringLiteral("Документът е безсрочен"));
    if (hasTerm && !doc.validTo.isNull())
        v.set(var(43), doc.validTo.toString(QStringLiteral("dd.MM.yyyy")));
}

void setOperator(report::Variables &v, const std::optional<OperatorRow> &found)
{
    clearPrintVariables(v, 3, 4);
    clearPrintVariables(v, 10, 15);
    if (!found)
        return;
    const OperatorRow &o = *found;
    v.set(var(3), QLatin1Char('"') + textOf(o.name).trimmed() + QStringLiteral("\" ") + o.traderKindShort.trimmed());
    v.set(var(4), o.regionName.trimmed());
    v.set(var(10), o.courtName);
    v.set(var(11), o.companyCase);
    v.set(var(12), o.taxNumber);
    v.set(var(13), o.bulstat);
    v.set(var(14), textOf(o.settlementName));
    v.set(var(15), textOf(o.street).trimmed() + QLatin1Char(' ') + o.quarter.trimmed() + QStringLiteral(" N ")
                       + o.streetNumber.trimmed());
}

void setManager(report::Variables &v, const std::optional<ManagerRow> &found)
{
    clearPrintVariables(v, 5, 9);
    if (!found)
        return;
    const ManagerRow &m = *found;
    v.set(var(5), m.name.trimmed());
    v.set(var(6), textOf(m.egn).trimmed());
    v.set(var(7), textOf(m.kindName).trimmed());
    v.set(var(8), m.settlementName.trimmed());
    v.set(var(9), m.address.trimmed());
}

void setObject(report::Variables &v, const std::optional<ObjectRow> &found, const QString &owners)
{
    clearPrintVariables(v, 16, 32);
    clearPrintVariables(v, 35, 37);
    if (!found)
        return;
    const ObjectRow &m = *found;
    v.set(var(37), owners.trimmed());
    v.set(var(16), m.kindName.trimmed());
    const QString name = textOf(m.name).trimmed();
    if (!name.isEmpty())
        v.set(var(36), QLatin1Char('"') + name + QLatin1Char('"'));
    v.set(var(17), m.settlementName);
    v.set(var(18), m.streetName);
    v.set(var(19), m.streetNumber);
    v.set(var(20), textOf(m.directorName));
    v.set(var(21), m.directorEgn);
    v.set(var(22), textOf(m.workTimeAm));
    v.set(var(23), m.workTimePm);
    v.set(var(24), defaultNumberText(m.rooms));
    v.set(var(25), defaultNumberText(m.areaCommon));
    v.set(var(26), defaultNumberText(m.areaSales));
    v.set(var(27), defaultNumberText(m.areaStore));
    // A NULL answer prints nothing rather than a "НЕ" nobody gave.
    if (m.hasToilet)
        v.set(var(28), *m.hasToilet == 1 ? QStringLiteral("ДА") : QStringLiteral("НЕ"));
    v.set(var(29), m.activityShort);
    v.set(var(31), m.sanitaryPermitNum.trimmed() + QLatin1Char('/') + m.sanitaryPermitDate.trimmed());
    v.set(var(32), m.objectReportNum.trimmed() + QLatin1Char('/') + m.objectReportDate.trimmed());
    v.set(var(35), textOf(m.number).trimmed());
}

void setFee(report::Variables &v, const std::optional<FeeRow> &fee)
{
    clearPrintVariables(v, 33, 34);
    if (!fee)
        return;
    if (fee->sumPaidCents)
        v.set(var(34), FormatLeva(LevaOf(*fee->sumPaidCents)) + QLatin1Char(' '));
    if (fee->docNum)
        v.set(var(33), fee->docNum->trimmed() + QLatin1Char('/') + fee->docDate.trimmed());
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
    setDayAndMunicipality(v, d.today, d.administration);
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

report::Variables AnnexVariables(const std::optional<IssuedDocRow> &doc)
{
    report::Variables v;
    clearPrintVariables(v, 1, 2);
    if (doc && doc->id) {
        v.set(var(1), doc->docNum.trimmed());
        v.set(var(2), doc->docDate.trimmed());
    }
    return v;
}

DocPrintData ReadDocPrintData(fb::Database &db, const QList<TRegSetting> &ownerOptions,
                              const std::optional<IssuedDocRow> &doc)
{
    RequestStore requests(db);
    DocPrintData d;
    d.doc = doc;
    const IssuedDocRow refs = doc.value_or(IssuedDocRow()); // no document: no reference
    if (refs.operatorId)
        d.operatorRow = requests.operatorRow(*refs.operatorId);
    if (refs.managerId)
        d.manager = requests.managerRow(*refs.managerId);
    if (refs.mobjId) {
        d.object = requests.objectRow(*refs.mobjId);
        if (d.object)
            d.owners = ObjectOwnersText(db, ownerOptions, *refs.mobjId);
    }
    if (refs.runiq)
        d.firstFee = requests.firstFee(*refs.runiq); // by Id: the first fee is the first entered
    d.administration = requests.municipality();
    d.today = QDate::currentDate();
    if (const std::optional<int> id = refs.id) {
        fb::ReadScope read(db);
        fb::Query q(read, "Select Kv_VerifyCode from Docs where Id=:pid");
        q.bind(QStringLiteral("pid"), *id);
        if (q.execFirst())
            d.verifyCode = q.str(QStringLiteral("KV_VERIFYCODE")).trimmed();
    }
    d.verifyBaseUrl = apppaths::installationSetting(QStringLiteral("Web/BaseUrl"));
    return d;
}
