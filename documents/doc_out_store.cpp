#include "doc_out_store.h"

#include "db/query.h"
#include "db/field_table.h"
#include "db/statement_texts.h"
#include "util/numbers_dates.h"
#include "util/verification_code.h"

namespace {

const char kSelectApplication[] =
    "Select ReqKind, ReqStatus, Oowners_id, Oreg_id, Mobj_id, Omanagers, Manager from Request Where Runiq=:nRuniq";
const char kSelectKind[] =
    "Select Id, Name, IsContinuous, HasFormatedNum, LenOfNum, Prefix, FillChar from KindDoc where Id=:pid";
const char kNumberUsedInYear[] = "Select first 1 Id from Docs where KindDoc=:KindDoc and DocNum=:DocNum and ny=:ny";
const char kNumberUsed[] = "Select first 1 Id from Docs where KindDoc=:KindDoc and DocNum=:DocNum";
const char kAdvanceCounter[] = "Execute procedure KV_STEP_DOCNUM(:Id)";
// Only a waiting application is closed: one another station decided meanwhile gets no document.
const char kCloseApplication[] =
    "Update Request Set ReqStatus=1, DocId=:DocId where Runiq=:Runiq and coalesce(ReqStatus,0)=0";
// The document's row with its kind's name.
const char kSelectDoc[] = "Select d.*, d.RDB$RECORD_VERSION, k.Name as KINDNAME from Docs d "
                          "left join KindDoc k on k.Id=d.KindDoc where d.Id=:ID";
const char kSelectStatuses[] = "Select Id, Name from DocStatus order by Id";
const char kMarkApplicationIssued[] = "Update Request Set ReqStatus=1, DocId=:DocId where Runiq=:Runiq";

// A value computed from the record when it is written (the number's digits, the year of its date).
fb::Field<DocOutRecord> derived(const char *column, std::function<QVariant(const DocOutRecord &)> get)
{
    return {QString::fromLatin1(column), std::move(get), {}, fb::Written};
}

// What the application gives the document, written once at the issue: 0 as it is, or NULL.
fb::Field<DocOutRecord> fromApplication(const char *column, int DocOutRecord::*member, bool zeroIsNull = false)
{
    return {QString::fromLatin1(column),
            [member, zeroIsNull](const DocOutRecord &d) {
                return zeroIsNull && d.*member == 0 ? QVariant() : QVariant(d.*member);
            },
            [member](DocOutRecord &d, const QVariant &v) { d.*member = v.isValid() ? v.toInt() : 0; },
            fb::Read | fb::Insert};
}

// The columns of an issued document (DOCS) that its issue and its edit write.
const fb::FieldTable<DocOutRecord> &docFields()
{
    using namespace fb;
    using R = DocOutRecord;
    static const FieldTable<R> table(
        QStringLiteral("Docs"), QStringLiteral("ID"),
        {intField("ID", &R::id, 0, Read),
         intField("KINDDOC", &R::kind, -1, Read | Insert),
         textField("DOCNUM", &R::docNum, false),
         derived("DOCN", [](const R &d) { return QVariant(DocNumDigits(d.docNum)); }),
         dayTextField("DOCDATE", &R::docDate),
         intField("DOCSTATUS", &R::status, -1),
         intField("RUNIQ", &R::runiq, 0, Read | Insert),
         fromApplication("OOWNERS_ID", &R::ownerId),
         fromApplication("OREG_ID", &R::oregId),
         // The object's column is a key: no object is NULL, not 0.
         fromApplication("MOBJ_ID", &R::mobjId, true),
         fromApplication("OMANAGERS", &R::operatorId),
         fromApplication("MANAGER", &R::managerId),
         textField("WORKTIME_AM", &R::workTimeAm, false),
         textField("WORKTIME_PM", &R::workTimePm, false),
         textField("DOCNOTE", &R::note, false),
         {QStringLiteral("HASSROK"), [](const R &d) { return QVariant(d.hasTerm ? 1 : 0); },
          [](R &d, const QVariant &v) { d.hasTerm = v.toInt() == 1; }},
         // No end date is no date at all, never a zero date.
         {QStringLiteral("DOCTODATE"),
          [](const R &d) { return d.hasTerm ? fb::dayOrNull(d.toDate) : QVariant(); },
          [](R &d, const QVariant &v) { d.toDate = v.isValid() ? v.toDateTime().date() : QDate(); }},
         fixedField<R>("ISVALIDDOC", 1, Insert),
         derived("NY", [](const R &d) { return QVariant(d.docDate.day.year()); }),
         derived("NM", [](const R &d) { return QVariant(d.docDate.day.month()); }),
         textField("KV_VERIFYCODE", &R::verifyCode, true, Insert),
         versionField(&R::version)},
        {{QStringLiteral("DOCNUM"), QStringLiteral("Номер на документа")},
         {QStringLiteral("WORKTIME_AM"), QStringLiteral("Работно време преди обяд")},
         {QStringLiteral("WORKTIME_PM"), QStringLiteral("Работно време след обяд")},
         {QStringLiteral("DOCNOTE"), QStringLiteral("Забележка")}});
    return table;
}

// The key of the verification codes refused a code that another document carries.
bool isVerifyCodeTaken(const fb::Error &e)
{
    return e.isUniqueViolation() && e.message().contains(QLatin1String("UX_DOCS_VERIFYCODE"));
}

} // namespace

DocOutStore::DocOutStore(fb::Database &db, CodeSource newCode)
    : m_db(db), m_newCode(newCode ? std::move(newCode) : CodeSource(verificationcode::generate))
{
}

QStringList DocOutStore::statements()
{
    return QStringList{docFields().insert(), docFields().update(), docFields().rowExists()}
           << fb::statementTexts({kSelectApplication, kSelectKind, kNumberUsedInYear, kNumberUsed, kAdvanceCounter,
                                  kCloseApplication, kSelectDoc, kSelectStatuses, kMarkApplicationIssued});
}

std::optional<IssueApplication> DocOutStore::loadApplication(int runiq)
{
    fb::ReadScope tr(m_db);
    return loadApplication(tr, runiq);
}

DocOutStore::Opening DocOutStore::opening(int runiq)
{
    fb::ReadScope tr(m_db);
    Opening o;
    o.application = loadApplication(tr, runiq);
    o.numbering = numbering(tr, o.application ? DocKindOfReqKind(o.application->reqKind) : -1);
    return o;
}

std::optional<IssueApplication> DocOutStore::loadApplication(fb::Transaction &tr, int runiq)
{
    fb::Query q(tr, kSelectApplication);
    q.bind(QStringLiteral("nRuniq"), runiq);
    if (!q.execFirst())
        return std::nullopt;
    IssueApplication a;
    a.runiq = runiq;
    a.reqKind = q.toInt(QStringLiteral("REQKIND"), -1);
    a.status = q.toInt(QStringLiteral("REQSTATUS"), 0);
    a.ownerId = q.toInt(QStringLiteral("OOWNERS_ID"), 0);
    a.oregId = q.toInt(QStringLiteral("OREG_ID"), 0);
    a.mobjId = q.toInt(QStringLiteral("MOBJ_ID"), 0);
    a.operatorId = q.toInt(QStringLiteral("OMANAGERS"), 0);
    a.managerId = q.toInt(QStringLiteral("MANAGER"), 0);
    return a;
}

DocKindNumbering DocOutStore::numbering(int kind)
{
    fb::ReadScope tr(m_db);
    return numbering(tr, kind);
}

DocKindNumbering DocOutStore::numbering(fb::Transaction &tr, int kind)
{
    DocKindNumbering n;
    n.kind = kind;
    fb::Query q(tr, kSelectKind);
    q.bind(QStringLiteral("pid"), kind);
    if (!q.execFirst())
        return n;
    n.name = q.value(QStringLiteral("NAME")).toString();
    n.continuous = q.toInt(QStringLiteral("ISCONTINUOUS"), 0) == 1;
    n.hasFormattedNum = q.toInt(QStringLiteral("HASFORMATEDNUM"), 0);
    n.lenOfNum = q.toInt(QStringLiteral("LENOFNUM"), 1);
    n.prefix = q.value(QStringLiteral("PREFIX")).toString();
    n.fillChar = q.value(QStringLiteral("FILLCHAR")).toString();
    return n;
}

// Works in the caller's transaction, so that issue can check and insert on the same view of the
// data.
bool DocOutStore::numberUsedIn(fb::Transaction &tr, int kind, const QString &docNum, int year)
{
    fb::Query kindRow(tr, kSelectKind);
    kindRow.bind(QStringLiteral("pid"), kind);
    // If the kind has no row, the second half is not evaluated and the number is checked by year.
    const bool continuous = kindRow.execFirst() && kindRow.toInt(QStringLiteral("ISCONTINUOUS"), 0) == 1;
    kindRow.close();
    fb::Query q(tr, continuous ? kNumberUsed : kNumberUsedInYear);
    q.bind(QStringLiteral("KindDoc"), kind);
    q.bind(QStringLiteral("DocNum"), docNum);
    // The continuous statement has no :ny parameter, so the year is bound only for the other one.
    // With yearly numbering, number 15 from 2023 leaves 15 free in 2024; with continuous numbering
    // it does not.
    if (!continuous)
        q.bind(QStringLiteral("ny"), year);
    return q.execFirst();
}

bool DocOutStore::numberUsed(int kind, const QString &docNum, int year)
{
    // The answer holds only for this moment: the scope ends on return and another station may take
    // the number afterwards, which is why issue asks again.
    fb::ReadScope tr(m_db);
    return numberUsedIn(tr, kind, docNum, year);
}

int DocOutStore::issue(const DocOutRecord &doc, const IssueApplication &application, bool numberGenerated)
{
    // A station that changed the kind's counter row or the application a moment ago
    // makes this transaction's update conflict when it commits: the issue is then made
    // again from the start on what that station left (a number taken meanwhile is
    // refused, an application decided meanwhile gets no document), never shown to the
    // clerk as a database error.
    constexpr int attempts = 3;
    try {
        return fb::inWriteScopeRetrying(m_db, fb::TransactionOptions::snapshot(), [&](fb::Transaction &tr) {
            if (numberUsedIn(tr, doc.kind, doc.docNum, doc.docDate.day.year()))
                throw NumberInUse();
            DocOutRecord issued = doc;
            issued.runiq = application.runiq;
            issued.ownerId = application.ownerId;
            issued.oregId = application.oregId;
            issued.mobjId = application.mobjId;
            issued.operatorId = application.operatorId;
            issued.managerId = application.managerId;
            // A code drawn twice (once in 10^12 issues) is refused by its key: another is drawn.
            int id = 0;
            for (int attempt = 1;; ++attempt) {
                issued.verifyCode = m_newCode();
                try {
                    id = docFields().insertRow(tr, issued).toInt();
                    break;
                } catch (const fb::Error &e) {
                    if (!isVerifyCodeTaken(e) || attempt == 3)
                        throw;
                }
            }

            // A generated number already moved the counter; a typed one moves it by one.
            if (!numberGenerated) {
                fb::Query counter(tr, kAdvanceCounter);
                counter.bind(QStringLiteral("Id"), doc.kind);
                counter.exec();
            }
            fb::Query close(tr, kCloseApplication);
            close.bind(QStringLiteral("DocId"), id);
            close.bind(QStringLiteral("Runiq"), application.runiq);
            close.exec();
            if (close.rowsAffected() == 0)
                throw fb::Error(QStringLiteral("Заявлението вече не чака обработка: друга работна станция го е "
                                               "обработила или премахнала. Документът не е издаден."),
                                0, fb::Error::Kind::Usage);
            return id;
        }, attempts);
    } catch (const fb::Error &e) {
        // Another station stored the same number between the check and the insert.
        if (e.isUniqueViolation() && !isVerifyCodeTaken(e))
            throw NumberInUse();
        throw;
    }
}

std::optional<DocOutRecord> DocOutStore::load(int docId)
{
    fb::ReadScope tr(m_db);
    fb::Query q(tr, kSelectDoc);
    q.bind(QStringLiteral("ID"), docId);
    if (!q.execFirst())
        return std::nullopt;
    DocOutRecord d = docFields().recordOf(q);
    d.kindName = q.value(QStringLiteral("KINDNAME")).toString();
    return d;
}

QList<QPair<QVariant, QStringList>> DocOutStore::statuses()
{
    QList<QPair<QVariant, QStringList>> rows;
    fb::ReadScope tr(m_db);
    fb::Query q(tr, kSelectStatuses);
    q.exec();
    // The id stays a QVariant as read, and the name is wrapped in a list of one text.
    while (q.next())
        rows.append({q.value(QStringLiteral("ID")), {q.value(QStringLiteral("NAME")).toString()}});
    return rows;
}

void DocOutStore::save(const DocOutRecord &doc)
{
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        docFields().updateRow(tr, doc, doc.id);
        if (doc.runiq > 0) {
            fb::Query request(tr, kMarkApplicationIssued);
            request.bind(QStringLiteral("DocId"), doc.id);
            request.bind(QStringLiteral("Runiq"), doc.runiq);
            request.exec();
        }
    });
}
