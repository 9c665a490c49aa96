/*
 * Carries an application from entry to the printed document by calling the stores directly, with
 * no windows. enter() draws the numbers, registers the application and fills it in; prepareIssue()
 * opens it for issue and gives the document its number, issue() stores the document and print()
 * generates its file. The steps share the data module's database and are tied together by the
 * application's runiq, which enter() returns.
 */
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

// Returns 0 when the application could not be registered; by then both numbers have been drawn,
// and nothing is filled in.
int ApplicationSteps::enter(const Entry &entry)
{
    const Numbers numbers = takeNumbers();
    if (!registerApplication(numbers, entry))
        return 0;
    fillIn(numbers.runiq, entry);
    return numbers.runiq;
}

ApplicationSteps::Numbers ApplicationSteps::takeNumbers()
{
    Numbers n;
    n.runiq = m_datam.NewRequestUniq();
    n.incoming = m_datam.NewIncomingNumber();
    return n;
}

bool ApplicationSteps::registerApplication(const Numbers &numbers, const Entry &entry)
{
    // The insert is not tried when the incoming number is already taken for that day's entry.
    return !requests.numberTaken(numbers.incoming, entry.day)
        && requests.insertRequest(numbers.runiq, numbers.incoming, entry.day, entry.reqKind);
}

void ApplicationSteps::fillIn(int runiq, const Entry &entry)
{
    requests.setOperator(runiq, entry.operatorId);
    requests.setManager(runiq, entry.managerId);
    requests.setObject(runiq, entry.objectId);
    const QString day = entry.day.toString(kDateFormat);
    AttachmentStore attachments(m_datam.db);
    for (const AttachedDocRow &row : requests.attachedDocs(runiq, entry.reqKind)) {
        // As the editor does: the document read, then marked over what was read.
        PresentedDoc doc;
        // Only the id, number and date are set afterwards; the other fields go back as they were
        // loaded. A mark of 17 gives the number Д-17 here and К-17 on the fee below.
        attachments.loadPresented(row.id, doc);
        doc.id = row.id;
        doc.number = QStringLiteral("Д-%1").arg(entry.mark);
        doc.date = day;
        attachments.markPresent(doc);
    }
    FeeRow fee;
    fee.runiq = runiq;
    fee.name = QStringLiteral("Такса за издаване");
    // The sum is in hundredths: 1250 means 12.50.
    fee.sumPaidCents = entry.feeCents;
    fee.docNum = QStringLiteral("К-%1").arg(entry.mark);
    fee.docDate = day;
    attachments.insertTax(fee);
}

// An application that is not found counts as not waiting.
bool ApplicationSteps::waits(int runiq)
{
    const std::optional<RequestState> state = processing.state(runiq);
    return state && state->isWaiting();
}

// The number is drawn last: openIssue() throws when the application is missing, and then no number
// is used up.
ApplicationSteps::PreparedIssue ApplicationSteps::prepareIssue(int runiq, const QDate &day)
{
    PreparedIssue p = openIssue(runiq, day);
    takeNumber(p);
    return p;
}

ApplicationSteps::PreparedIssue ApplicationSteps::openIssue(int runiq, const QDate &day)
{
    PreparedIssue p;
    const DocOutStore::Opening opening = docs.opening(runiq);
    if (!opening.application)
        throw std::runtime_error(QStringLiteral("заявление %1 не е намерено за издаване").arg(runiq).toStdString());
    p.application = *opening.application;
    p.numbering = opening.numbering;
    p.doc.kind = opening.numbering.kind;
    p.doc.docDate = day;
    return p;
}

void ApplicationSteps::takeNumber(PreparedIssue &p)
{
    const DocKindNumbering &n = p.numbering;
    p.number = m_datam.NextDocNumber(n.kind);
    // A kind without formatted numbers gets the plain digits, so 12 becomes "12"; p.number keeps
    // the bare number in both cases.
    p.doc.docNum = n.hasFormattedNum ? FormatDocNum(n.prefix, p.number, n.lenOfNum, n.fillChar) : QString::number(p.number);
}

// Expects the result of prepareIssue(); after openIssue() alone the document has no number yet.
int ApplicationSteps::issue(const PreparedIssue &prepared)
{
    return docs.issue(prepared.doc, prepared.application, true);
}

// Returns an empty string, and generates nothing, when the application is not found. The template
// follows the reqKind argument and not the loaded record, so the caller must pass the
// application's own kind. Document 42 is named OutDoc-42.
QString ApplicationSteps::print(int runiq, int reqKind, int docId, const QString &folder)
{
    const std::optional<RequestRecord> request = requests.load(runiq);
    if (!request)
        return {};
    report::RtfReport print(IssuedDocTemplate(reqKind), QStringLiteral("OutDoc-%1").arg(docId),
                            report::TemplatePurpose::GenerateDocument);
    print.setOutputDirectory(folder);
    print.variables() = IssuedDocVariables(ReadIssuedDocPrintData(requests, *request));
    return print.generate();
}
