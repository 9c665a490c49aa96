#include "application_steps.h"

#include "data/datam.h"
#include "requests/attachment_store.h"
#include "incoming/issued_doc_print.h"
#include "report/rtf_report.h"
#include "util/numbers_dates.h"

#include <stdexcept>

namespace {

const QString kDateFormat = QStringLiteral("dd.MM.yyyy");

} // namespace

ApplicationSteps::ApplicationSteps(TDatam &datam)
    : requests(datam.db), processing(datam.db), docs(datam.db), m_datam(datam)
{
}

int ApplicationSteps::enter(const Entry &entry)
{
    const int runiq = m_datam.NewRequestUniq();
    const QString number = m_datam.NewIncomingNumber();
    if (requests.numberTaken(number, entry.day) || !requests.insertRequest(runiq, number, entry.day, entry.reqKind))
        return 0;
    requests.setOperator(runiq, entry.operatorId);
    requests.setManager(runiq, entry.managerId);
    requests.setObject(runiq, entry.objectId);
    const QString day = entry.day.toString(kDateFormat);
    AttachmentStore attachments(m_datam.db);
    for (const AttachedDocRow &row : requests.attachedDocs(runiq, entry.reqKind))
        attachments.markPresent(row.id, {QStringLiteral("Д-%1").arg(entry.mark), day});
    TaxRecord fee;
    fee.runiq = runiq;
    fee.name = QStringLiteral("Такса за издаване");
    fee.sumaPaid = double(entry.feeCents) / 100.0;
    fee.docNum = QStringLiteral("К-%1").arg(entry.mark);
    fee.docDate = day;
    attachments.insertTax(fee);
    return runiq;
}

bool ApplicationSteps::waits(int runiq)
{
    const std::optional<RequestState> state = processing.state(runiq);
    return state && state->isWaiting();
}

ApplicationSteps::PreparedIssue ApplicationSteps::prepareIssue(int runiq, const QDate &day)
{
    PreparedIssue p;
    const DocOutStore::Opening opening = docs.opening(runiq);
    if (!opening.application)
        throw std::runtime_error(QStringLiteral("заявление %1 не е намерено за издаване").arg(runiq).toStdString());
    p.application = *opening.application;
    const DocKindNumbering &numbering = opening.numbering;
    p.number = m_datam.NextDocNumber(numbering.kind);
    p.doc.kind = numbering.kind;
    p.doc.docNum = numbering.hasFormattedNum ? FormatDocNum(numbering.prefix, p.number, numbering.lenOfNum, numbering.fillChar)
                                             : QString::number(p.number);
    p.doc.docDate = day;
    return p;
}

int ApplicationSteps::issue(const PreparedIssue &prepared)
{
    return docs.issue(prepared.doc, prepared.application, true);
}

QString ApplicationSteps::print(int runiq, int reqKind, int docId, const QString &folder)
{
    const std::optional<RequestRecord> request = requests.load(runiq);
    if (!request)
        return {};
    report::RtfReport print(IssuedDocTemplate(reqKind), QStringLiteral("OutDoc-%1.Doc").arg(docId),
                            report::TemplatePurpose::GenerateDocument);
    print.setOutputDirectory(folder);
    print.variables() = IssuedDocVariables(ReadIssuedDocPrintData(requests, *request));
    return print.generate();
}
