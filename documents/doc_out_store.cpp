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
const char kInsertDoc[] =
    "Insert Into Docs (KindDoc,DocNum,DocN,DocDate,DocStatus,Runiq,Oowners_id,Oreg_id,Mobj_Id,Omanagers,Manager,"
    "WorkTime_am,WorkTime_pm,DocNote,HasSrok,docToDate,IsValidDoc,ny,nm,Kv_VerifyCode) values(:KindDoc,:DocNum,:DocN,"
    ":DocDate,:DocStatus,:Runiq,:Oowners_id,:Oreg_id,:Mobj_Id,:Omanagers,:Manager,:WorkTime_am,:WorkTime_pm,:DocNote,"
    ":HasSrok,:docToDate,1,:ny,:nm,:VerifyCode) Returning Id";
const char kAdvanceCounter[] = "Execute procedure KV_STEP_DOCNUM(:Id)";
// Only a waiting application is closed: one another station decided meanwhile gets no document.
const char kCloseApplication[] =
    "Update Request Set ReqStatus=1, DocId=:DocId where Runiq=:Runiq and coalesce(ReqStatus,0)=0";
const char kSelectDoc[] = "Select RID, RKINDDOC, RKINDDOCNAME, RDOCNUM, RDOCDATE, RDOCTODATE, RHASSROK, RDOCSTATUS, "
                          "RDOCNOTE, RWORKTIME_AM, RWORKTIME_PM, RRUNIQ from ShowMyDoc(:nDocId)";
const char kSelectStatuses[] = "Select Id, Name from DocStatus order by Id";
const char kUpdateDoc[] =
    "Update Docs set DocNum=:DocNum, DocN=:DocN, DocDate=:DocDate, DocStatus=:DocStatus, WorkTime_am=:WorkTime_am, "
    "WorkTime_pm=:WorkTime_pm, DocNote=:DocNote, HasSrok=:HasSrok, docToDate=:docToDate, ny=:ny, nm=:nm Where Id=:pid";
const char kMarkApplicationIssued[] = "Update Request Set ReqStatus=1, DocId=:DocId where Runiq=:Runiq";

const QString kDateFormat = QStringLiteral("dd.MM.yyyy");

QVariant dayOrNull(const QDate &date)
{
    return date.isValid() ? QVariant(QDateTime(date, QTime(0, 0))) : QVariant();
}

QVariant zeroIsNull(int id)
{
    return id != 0 ? QVariant(id) : QVariant();
}

// The values an issue and an edit write alike, with the captions of the dialogs' fields.
void bindEdited(fb::Query &q, const DocOutRecord &doc)
{
    q.bind(QStringLiteral("DocNum"), doc.docNum);
    q.setParameterCaption(QStringLiteral("DocNum"), QStringLiteral("Номер на документа"));
    q.bind(QStringLiteral("DocN"), DocNumDigits(doc.docNum));
    q.bind(QStringLiteral("DocDate"), doc.docDate.toString(kDateFormat));
    q.bind(QStringLiteral("DocStatus"), doc.status);
    q.bind(QStringLiteral("WorkTime_am"), doc.workTimeAm);
    q.setParameterCaption(QStringLiteral("WorkTime_am"), QStringLiteral("Работно време преди обяд"));
    q.bind(QStringLiteral("WorkTime_pm"), doc.workTimePm);
    q.setParameterCaption(QStringLiteral("WorkTime_pm"), QStringLiteral("Работно време след обяд"));
    q.bind(QStringLiteral("DocNote"), doc.note);
    q.setParameterCaption(QStringLiteral("DocNote"), QStringLiteral("Забележка"));
    q.bind(QStringLiteral("HasSrok"), doc.hasTerm ? 1 : 0);
    // No end date is no date at all, never a zero date.
    q.bind(QStringLiteral("docToDate"), doc.hasTerm ? dayOrNull(doc.toDate) : QVariant());
    q.bind(QStringLiteral("ny"), doc.docDate.year());
    q.bind(QStringLiteral("nm"), doc.docDate.month());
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
    return fb::statementTexts({kSelectApplication, kSelectKind, kNumberUsedInYear, kNumberUsed, kInsertDoc,
                               kAdvanceCounter, kCloseApplication, kSelectDoc, kSelectStatuses, kUpdateDoc,
                               kMarkApplicationIssued});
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

bool DocOutStore::numberUsedIn(fb::Transaction &tr, int kind, const QString &docNum, int year)
{
    fb::Query kindRow(tr, kSelectKind);
    kindRow.bind(QStringLiteral("pid"), kind);
    const bool continuous = kindRow.execFirst() && kindRow.toInt(QStringLiteral("ISCONTINUOUS"), 0) == 1;
    kindRow.close();
    fb::Query q(tr, continuous ? kNumberUsed : kNumberUsedInYear);
    q.bind(QStringLiteral("KindDoc"), kind);
    q.bind(QStringLiteral("DocNum"), docNum);
    if (!continuous)
        q.bind(QStringLiteral("ny"), year);
    return q.execFirst();
}

bool DocOutStore::numberUsed(int kind, const QString &docNum, int year)
{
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
            if (numberUsedIn(tr, doc.kind, doc.docNum, doc.docDate.year()))
                throw NumberInUse();
            fb::Query insert(tr, kInsertDoc);
            insert.bind(QStringLiteral("KindDoc"), doc.kind);
            bindEdited(insert, doc);
            insert.bind(QStringLiteral("Runiq"), application.runiq);
            insert.bind(QStringLiteral("Oowners_id"), application.ownerId);
            insert.bind(QStringLiteral("Oreg_id"), application.oregId);
            // The object's column is a key: no object is NULL, not 0.
            insert.bind(QStringLiteral("Mobj_Id"), zeroIsNull(application.mobjId));
            insert.bind(QStringLiteral("Omanagers"), application.operatorId);
            insert.bind(QStringLiteral("Manager"), application.managerId);
            // A code drawn twice (once in 10^12 issues) is refused by its key: another is drawn.
            for (int attempt = 1;; ++attempt) {
                insert.bind(QStringLiteral("VerifyCode"), m_newCode());
                try {
                    if (!insert.execFirst())
                        throw fb::Error(QStringLiteral("Базата данни не върна ключа на новия документ"), 0,
                                        fb::Error::Kind::Usage);
                    break;
                } catch (const fb::Error &e) {
                    if (!isVerifyCodeTaken(e) || attempt == 3)
                        throw;
                }
            }
            const int id = insert.value(0).toInt();
            insert.close();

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
    q.bind(QStringLiteral("nDocId"), docId);
    if (!q.execFirst() || !q.value(QStringLiteral("RID")).isValid())
        return std::nullopt;
    DocOutRecord d;
    d.id = docId;
    d.kind = q.toInt(QStringLiteral("RKINDDOC"), -1);
    d.kindName = q.value(QStringLiteral("RKINDDOCNAME")).toString();
    d.docNum = q.value(QStringLiteral("RDOCNUM")).toString();
    d.docDate = IsDateText(q.value(QStringLiteral("RDOCDATE")).toString().trimmed())
        ? QDate::fromString(q.value(QStringLiteral("RDOCDATE")).toString().trimmed(), kDateFormat)
        : QDate();
    d.toDate = q.value(QStringLiteral("RDOCTODATE")).toDate();
    d.hasTerm = q.toInt(QStringLiteral("RHASSROK"), 0) == 1;
    d.status = q.toInt(QStringLiteral("RDOCSTATUS"), -1);
    d.note = q.value(QStringLiteral("RDOCNOTE")).toString();
    d.workTimeAm = q.value(QStringLiteral("RWORKTIME_AM")).toString();
    d.workTimePm = q.value(QStringLiteral("RWORKTIME_PM")).toString();
    d.runiq = q.toInt(QStringLiteral("RRUNIQ"), 0);
    return d;
}

QList<QPair<QVariant, QStringList>> DocOutStore::statuses()
{
    QList<QPair<QVariant, QStringList>> rows;
    fb::ReadScope tr(m_db);
    fb::Query q(tr, kSelectStatuses);
    q.exec();
    while (q.next())
        rows.append({q.value(QStringLiteral("ID")), {q.value(QStringLiteral("NAME")).toString()}});
    return rows;
}

void DocOutStore::save(const DocOutRecord &doc)
{
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        fb::Query q(tr, kUpdateDoc);
        bindEdited(q, doc);
        q.bind(QStringLiteral("pid"), doc.id);
        q.exec();
        fb::requireUpdated(q);
        q.close();
        if (doc.runiq > 0) {
            fb::Query request(tr, kMarkApplicationIssued);
            request.bind(QStringLiteral("DocId"), doc.id);
            request.bind(QStringLiteral("Runiq"), doc.runiq);
            request.exec();
        }
    });
}
