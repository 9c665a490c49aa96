#include "issued_doc_print.h"

#include "data/datam.h"
#include "db/transaction.h"
#include "objects/owners_text.h"
#include "processing_store.h"
#include "requests/printed_values.h"
#include "util/numbers_dates.h"

namespace {

QString var(int n)
{
    return printVariable(n);
}

void setDocument(report::Variables &v, const IssuedDocPrintData &d)
{
    clearPrintVariables(v, 1, 2);
    clearPrintVariables(v, 40, 43);
    if (!d.doc || !d.doc->id)
        return;
    const IssuedDocRow &doc = *d.doc;
    v.set(var(1), doc.docNum.trimmed());
    v.set(var(2), doc.docDate.trimmed());
    v.set(var(40), doc.workTimeAm.trimmed());
    v.set(var(41), doc.workTimePm.trimmed());
    const bool hasTerm = doc.hasTerm == 1;
    v.set(var(42), hasTerm ? QStringLiteral("Документът е срочен") : QStringLiteral("Документът е безсрочен"));
    if (hasTerm && !doc.validTo.isNull())
        v.set(var(43), doc.validTo.toString(QStringLiteral("dd.MM.yyyy")));
}

void setOperator(report::Variables &v, const IssuedDocPrintData &d)
{
    clearPrintVariables(v, 3, 4);
    clearPrintVariables(v, 10, 15);
    if (!d.request.omanagers)
        return;
    const OperatorRow o = d.operatorRow.value_or(OperatorRow());
    v.set(var(12), o.taxNumber);
    v.set(var(13), o.bulstat);
    if (o.name)
        v.set(var(3), QLatin1Char('"') + o.name->trimmed() + QStringLiteral("\" ") + o.traderKindShort.trimmed());
    v.set(var(4), o.regionName.trimmed());
    v.set(var(14), textOf(o.settlementName));
    if (o.street)
        v.set(var(15), o.street->trimmed() + QLatin1Char(' ') + o.quarter.trimmed() + QStringLiteral(" N ")
                           + o.streetNumber.trimmed());
    v.set(var(11), o.companyCase);
    v.set(var(10), o.courtName);
}

void setApplicant(report::Variables &v, const IssuedDocPrintData &d)
{
    clearPrintVariables(v, 5, 9);
    if (!d.request.manager)
        return;
    const ManagerRow a = d.applicant.value_or(ManagerRow());
    v.set(var(5), a.name.trimmed());
    v.set(var(6), textOf(a.egn).trimmed());
    v.set(var(7), textOf(a.kindName).trimmed());
    v.set(var(8), a.settlementName.trimmed());
    v.set(var(9), a.address.trimmed());
}

void setObject(report::Variables &v, const IssuedDocPrintData &d)
{
    clearPrintVariables(v, 16, 32);
    clearPrintVariables(v, 35, 37);
    if (!d.request.mobjId)
        return;
    const ObjectRow m = d.object.value_or(ObjectRow());
    v.set(var(37), d.ownersText);
    v.set(var(16), m.kindName.trimmed());
    if (!textOf(m.name).trimmed().isEmpty())
        v.set(var(36), QLatin1Char('"') + m.name->trimmed() + QLatin1Char('"'));
    int n = 17;
    for (const QString &text : {m.settlementName, m.streetName, m.streetNumber, textOf(m.directorName), m.directorEgn,
                                textOf(m.workTimeAm), m.workTimePm})
        v.set(var(n++), text);
    n = 24;
    for (const std::optional<double> &number : {m.rooms, m.areaCommon, m.areaSales, m.areaStore})
        v.set(var(n++), defaultNumberText(number));
    if (m.hasToilet)
        v.set(var(28), *m.hasToilet == 1 ? QStringLiteral("ДА") : QStringLiteral("НЕ"));
    v.set(var(29), m.activityShort);
    v.set(var(31), numberAndDate(m.sanitaryPermitNum, m.sanitaryPermitDate));
    v.set(var(32), numberAndDate(m.objectReportNum, m.objectReportDate));
    v.set(var(35), textOf(m.number).trimmed());
}

void setFee(report::Variables &v, const IssuedDocPrintData &d)
{
    const FeeRow fee = d.fee.value_or(FeeRow());
    QString sum;
    if (fee.sumPaidCents)
        sum = QString::number(LevaOf(*fee.sumPaidCents), 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','))
              + QStringLiteral(" лв. ");
    v.set(var(34), sum);
    v.set(var(33), numberAndDate(textOf(fee.docNum), fee.docDate));
}

} // namespace

QString IssuedDocTemplate(std::optional<int> requestKind)
{
    static const char *const names[] = {"wlt.rtf", "wla.rtf", "wrn.rtf", "wreg.rtf", "wula.rtf", "wua.rtf"};
    if (!requestKind)
        return {};
    const int docKind = DocKindOfReqKind(*requestKind);
    return docKind >= 0 && docKind <= 5 ? QString::fromLatin1(names[docKind]) : QString();
}

report::Variables IssuedDocVariables(const IssuedDocPrintData &d)
{
    report::Variables v;
    setDocument(v, d);
    setOperator(v, d);
    setApplicant(v, d);
    setObject(v, d);
    setFee(v, d);
    setDayAndMunicipality(v, d.today, d.municipality);
    return v;
}

IssuedDocPrintData ReadIssuedDocPrintData(RequestStore &requests, const RequestRecord &request)
{
    IssuedDocPrintData d;
    d.request = request;
    // One transaction for the print's reads: each start and end of one writes the
    // database's header page, a wait for the disk with forced writes on.
    fb::ReadScope tr(requests.database());
    if (request.docId)
        d.doc = requests.issuedDoc(tr, *request.docId);
    if (request.omanagers)
        d.operatorRow = requests.operatorRow(tr, *request.omanagers);
    if (request.manager)
        d.applicant = requests.managerRow(tr, *request.manager);
    if (request.mobjId) {
        d.object = requests.objectRow(tr, *request.mobjId);
        Datam->ReadOwnerOptions();
        d.ownersText = ObjectOwnersText(tr, Datam->OwnerOptions, *request.mobjId);
    }
    d.fee = requests.firstFee(tr, request.runiq);
    d.municipality = requests.municipality(tr);
    d.today = QDate::currentDate();
    return d;
}
