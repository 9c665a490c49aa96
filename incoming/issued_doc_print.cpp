#include "issued_doc_print.h"

#include "data/datam.h"
#include "db/transaction.h"
#include "objects/owners_text.h"
#include "processing_store.h"
#include "program/app_paths.h"
#include "report/print_text.h"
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
    v.set(var(2), printtext::date(doc.docDate));
    v.set(var(40), doc.workTimeAm.trimmed());
    v.set(var(41), doc.workTimePm.trimmed());
    const bool hasTerm = doc.hasTerm == 1;
    v.set(var(42), hasTerm ? QStringLiteral("Документът е срочен") : QStringLiteral("Документът е безсрочен"));
    if (hasTerm && !doc.validTo.isNull())
        v.set(var(43), printtext::date(doc.validTo));
}

void setParties(report::Variables &v, const IssuedDocPrintData &d)
{
    // A reference whose row is gone prints its variables empty, as one never made.
    setIssuedOperator(v, d.request.omanagers ? d.operatorRow.value_or(OperatorRow()) : std::optional<OperatorRow>());
    setIssuedRepresentative(v, d.request.manager ? d.applicant.value_or(ManagerRow()) : std::optional<ManagerRow>());
    setIssuedObject(v, d.request.mobjId ? d.object.value_or(ObjectRow()) : std::optional<ObjectRow>(), d.ownersText);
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
    // Indexed by the document kind, 0 to 5, not by the request kind, so the order must agree with
    // DocKindOfReqKind(). A kind outside the table gives an empty name.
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
    setParties(v, d);
    setFee(v, d);
    setDayAndMunicipality(v, d.today, d.municipality);
    setVerification(v, d.verifyCode, d.verifyBaseUrl);
    return v;
}

IssuedDocPrintData ReadIssuedDocPrintData(RequestStore &requests, const RequestRecord &request)
{
    IssuedDocPrintData d;
    d.request = request;
    // One transaction for the print's reads: each start and end of one writes the
    // database's header page, a wait for the disk with forced writes on.
    fb::ReadScope tr(requests.database());
    if (request.docId) {
        d.doc = requests.issuedDoc(tr, *request.docId);
        d.verifyCode = requests.verificationCode(tr, *request.docId);
    }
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
    d.verifyBaseUrl = apppaths::installationSetting(QStringLiteral("Web/BaseUrl"));
    return d;
}
