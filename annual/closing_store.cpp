#include "closing_store.h"

#include "data/audit_events.h"
#include "db/database.h"
#include "db/query.h"
#include "db/field_table.h"
#include "db/statement_texts.h"
#include "util/numbers_dates.h"

namespace {

const char kKindsList[] = "Select * from KindDoc where id>-1 Order by Id";
// Conditional: a number another station advanced after the editor read it is never written over.
const char kMoveNumber[] = "Update KindDoc set Num=:Num where id=:pid and Num=:pNumShown";
const char kCurrentNumber[] = "Select Num from KindDoc where id=:pid";

const char kSelectYear[] = "Select nyear from Cfg";
const char kSelectCounters[] = "Select n_in,n_out from uniq_id";

// One statement for all kinds; the unique key of a kind and year refuses a second row.
const char kEnsureFeeSettings[] =
    "Insert into DefYtax(KindDocId,Ny) Select k.Id, :ny from KindDoc k where k.Id>-1 "
    "and not exists(select 1 from DefYtax d where d.KindDocId=k.Id and d.Ny=:ny)";
const char kFeeList[] =
    "Select d.*,k.name from defytax d,kinddoc k where ny=:ny and k.id=d.kinddocid order by id";
// The setting's columns with the name of its kind.
const char kSelectFeeSetting[] = "Select d.*, d.RDB$RECORD_VERSION, k.name as KINDNAME from defytax d "
                                 "join kinddoc k on k.id=d.kinddocid where d.id=:pId";
// The Id is that of the DefYtax row, not of the kind; close passes it on as pDefId.
const char kMarkedKinds[] =
    "Select d.Id, k.Name from defytax d join kinddoc k on k.id=d.kinddocid "
    "where d.ny=:ny and d.HasyTax in (1,2) order by d.Id";

// The year moves only from the year the closing started from: a second closing of the
// same year finds it moved and changes nothing.
const char kMoveYear[] = "Update Cfg set nyear=:pNewYear where coalesce(nyear,2005)=:pOldYear";
// The new year's sums of one marked kind, over the whole set: the documents in force
// without an end date that have no sum for the year yet; a fixed fee, or last year's sum
// (0 when there was none). The due date is the setting's date, as a date.
const char kCreateDuties[] =
    "Insert into Duties(DocId,Ny,My,SumaToPay,PayableToDate) "
    "Select d.Id, t.Ny, 12, "
    "iif(t.HasYtax=1, coalesce(t.TaxValue,0), "
    "coalesce((select p.SumaToPay from Duties p where p.DocId=d.Id and p.Ny=t.Ny-1),0)), "
    "t.PayableToDate "
    "from DefYtax t join Docs d on d.KindDoc=t.KindDocId "
    "where t.Id=:pDefId and t.HasYtax in (1,2) and d.HasSrok=0 and d.DocStatus=0 "
    "and not exists(select 1 from Duties x where x.DocId=d.Id and x.Ny=t.Ny)";
const char kSetNIn[] = "Update Uniq_id set n_in=:pNIn";
const char kSetNOut[] = "Update Uniq_id set n_out=:pNOut";

const char kClosingRepeated[] =
    "Select first 1 ClosedAt, ClosedBy, FromYear, ToYear, Duties, Backup from KV_Closings "
    "where FromYear=:pYear or ClosedAt>=:pYearStart order by Id desc";

// The numbering of a kind of document: the editor changes its settings; the number moves
// only by kMoveNumber, conditionally.
const fb::FieldTable<KindNumberingRecord> &kindFields()
{
    using namespace fb;
    using R = KindNumberingRecord;
    static const FieldTable<R> table(
        QStringLiteral("KindDoc"), QStringLiteral("ID"),
        {intField("ID", &R::id, 0, Read), textField("NAME", &R::name, true, Read), intField("NUM", &R::num, 0, Read),
         intField("ISCONTINUOUS", &R::isContinuous, 0, Read | Update),
         intField("HASFORMATEDNUM", &R::hasFormatedNum, 0, Read | Update),
         textField("PREFIX", &R::prefix, true, Read | Update), intField("LENOFNUM", &R::lenOfNum, 6, Read | Update),
         textField("FILLCHAR", &R::fillChar, true, Read | Update), versionField(&R::version)},
        {{QStringLiteral("PREFIX"), QStringLiteral("Префикс")},
         {QStringLiteral("FILLCHAR"), QStringLiteral("Запълващ символ")}});
    return table;
}

bool sameSettings(const KindNumberingRecord &a, const KindNumberingRecord &b)
{
    return a.isContinuous == b.isContinuous && a.hasFormatedNum == b.hasFormatedNum && a.prefix == b.prefix
           && a.lenOfNum == b.lenOfNum && a.fillChar == b.fillChar;
}

// A kind's default annual fee for a year; only the editor's three columns are written.
const fb::FieldTable<FeeSettingRecord> &feeFields()
{
    using namespace fb;
    using R = FeeSettingRecord;
    static const FieldTable<R> table(QStringLiteral("DefYtax"), QStringLiteral("ID"),
                                     {intField("ID", &R::id, 0, Read), intField("KINDDOCID", &R::kindId, -1, Read),
                                      intField("NY", &R::ny, 0, Read), intField("HASYTAX", &R::hasYtax, 0, Read | Update),
                                      moneyField("TAXVALUE", &R::taxValueCents, Read | Update),
                                      dateField("PAYABLETODATE", &R::payableToDate, Read | Update),
                                      versionField(&R::version)});
    return table;
}

// A closing as recorded: the time is the server's, the same clock for every station;
// the login and the backup's name as long as their columns hold, no backup NULL.
const fb::FieldTable<ClosingRecord> &closingFields()
{
    using namespace fb;
    using R = ClosingRecord;
    static const FieldTable<R> table(
        QStringLiteral("KV_Closings"), QStringLiteral("ID"),
        {{QStringLiteral("CLOSEDAT"), {}, [](R &r, const QVariant &v) { r.closedAt = v.toDateTime(); }, Read | Insert,
          QStringLiteral("CURRENT_TIMESTAMP")},
         {QStringLiteral("CLOSEDBY"), [](const R &r) { return QVariant(r.closedBy.left(30)); },
          [](R &r, const QVariant &v) { r.closedBy = v.toString().trimmed(); }},
         intField("FROMYEAR", &R::fromYear), intField("TOYEAR", &R::toYear), intField("DUTIES", &R::duties),
         {QStringLiteral("BACKUP"),
          [](const R &r) { return r.backup.isEmpty() ? QVariant() : QVariant(r.backup.left(255)); },
          [](R &r, const QVariant &v) { r.backup = v.toString().trimmed(); }}});
    return table;
}

// The one place a closing is recorded, inside the closing's own transaction: a record of
// who did what (an audit trail) joins here.
void recordClosing(fb::Transaction &tr, const ClosingRequest &req, int duties)
{
    ClosingRecord r;
    r.closedBy = req.closedBy;
    r.fromYear = req.oldYear;
    r.toYear = req.newYear;
    r.duties = duties;
    r.backup = req.backup;
    closingFields().insertRow(tr, r);
    // And in the record of changes, with the closing itself: both are committed or neither.
    auditevents::recordIn(tr, auditevents::kClosing, QString::number(req.newYear),
                          QStringLiteral("Годишно приключване от %1 към %2 година; създадени годишни суми: %3")
                              .arg(req.oldYear)
                              .arg(req.newYear)
                              .arg(duties));
}

} // namespace

ClosingStore::ClosingStore(fb::Database &db) : m_db(db) {}

QStringList ClosingStore::statements()
{
    return QStringList{kindFields().selectByKey(), kindFields().update(), kindFields().rowExists(),
                       feeFields().update(),  feeFields().rowExists(), closingFields().insert()}
           << fb::statementTexts({kKindsList, kMoveNumber, kCurrentNumber, kSelectYear, kSelectCounters,
                                  kEnsureFeeSettings, kFeeList, kSelectFeeSetting, kMarkedKinds, kMoveYear,
                                  kCreateDuties, kSetNIn, kSetNOut, kClosingRepeated,
                                  auditevents::kRecordEvent});
}

QString ClosingStore::kindsListStatement() { return QString::fromUtf8(kKindsList); }
QString ClosingStore::feeListStatement() { return QString::fromUtf8(kFeeList); }

bool ClosingStore::loadKind(int id, KindNumberingRecord &out)
{
    fb::ReadScope tr(m_db);
    return kindFields().readRow(tr, id, out);
}

void ClosingStore::saveNumbering(const KindNumberingRecord &edited, const KindNumberingRecord &asRead)
{
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        KindNumberingRecord r = edited;
        r.version = asRead.version;
        try {
            kindFields().updateRow(tr, r, r.id);
        } catch (const fb::RecordChangedMeanwhile &) {
            // Issuing a document moves the number, and with it the row's version: only a
            // change of the settings themselves refuses the save.
            KindNumberingRecord now;
            if (!kindFields().readRow(tr, r.id, now) || !sameSettings(now, asRead))
                throw;
            r.version = now.version;
            kindFields().updateRow(tr, r, r.id);
        }
        const int numShown = asRead.num;
        if (r.num == numShown)
            return;
        fb::Query move(tr, kMoveNumber);
        move.bind(QStringLiteral("Num"), r.num);
        move.bind(QStringLiteral("pid"), r.id);
        move.bind(QStringLiteral("pNumShown"), numShown);
        move.exec();
        if (move.rowsAffected() == 0) {
            fb::Query cur(tr, kCurrentNumber);
            cur.bind(QStringLiteral("pid"), r.id);
            throw NumberMovedMeanwhile(cur.execFirst() ? cur.toInt(QStringLiteral("NUM")) : 0);
        }
    });
}

ClosingStart ClosingStore::start()
{
    ClosingStart s;
    fb::ReadScope tr(m_db);
    fb::Query y(tr, kSelectYear);
    // 2005 stands for a missing row and for an empty year alike. It must stay equal to the 2005 in
    // kMoveYear's coalesce, or a closing started from an empty year would never match.
    if (y.execFirst())
        s.year = y.toInt(QStringLiteral("NYEAR"), 2005);
    fb::Query c(tr, kSelectCounters);
    if (c.execFirst()) {
        s.nIn = c.toInt(QStringLiteral("N_IN"));
        s.nOut = c.toInt(QStringLiteral("N_OUT"));
    }
    return s;
}

void ClosingStore::ensureFeeSettings(int ny)
{
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        // Can be repeated for the same year: kinds that have a row are skipped, so fees already
        // entered are not overwritten. New rows get only the kind and the year.
        fb::Query q(tr, kEnsureFeeSettings);
        q.bind(QStringLiteral("ny"), ny);
        q.exec();
    });
}

bool ClosingStore::loadFeeSetting(int id, FeeSettingRecord &out)
{
    fb::ReadScope tr(m_db);
    fb::Query q(tr, kSelectFeeSetting);
    q.bind(QStringLiteral("pId"), id);
    if (!q.execFirst())
        return false;
    feeFields().read(q, out);
    out.kindName = q.str(QStringLiteral("KINDNAME")).trimmed();
    return true;
}

void ClosingStore::saveFeeSetting(const FeeSettingRecord &r)
{
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) { feeFields().updateRow(tr, r, r.id); });
}

int ClosingStore::markedKinds(int ny)
{
    // Uses the same statement as close, so the count is the number of kinds a closing would go
    // through if the settings stay as they are.
    fb::ReadScope tr(m_db);
    fb::Query q(tr, kMarkedKinds);
    q.bind(QStringLiteral("ny"), ny);
    q.exec();
    int n = 0;
    while (q.next())
        ++n;
    return n;
}

std::optional<ClosingRecord> ClosingStore::closingRepeated(int productYear, const QDate &today)
{
    fb::ReadScope tr(m_db);
    fb::Query q(tr, kClosingRepeated);
    q.bind(QStringLiteral("pYear"), productYear);
    q.bind(QStringLiteral("pYearStart"), QDateTime(QDate(today.year(), 1, 1), QTime(0, 0)));
    if (!q.execFirst())
        return std::nullopt;
    return closingFields().recordOf(q);
}

int ClosingStore::close(const ClosingRequest &req, const Progress &progress)
{
    return fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        fb::Query year(tr, kMoveYear);
        year.bind(QStringLiteral("pNewYear"), req.newYear);
        year.bind(QStringLiteral("pOldYear"), req.oldYear);
        year.exec();
        if (year.rowsAffected() == 0) {
            fb::Query cur(tr, kSelectYear);
            throw YearClosedMeanwhile(cur.execFirst() ? cur.toInt(QStringLiteral("NYEAR"), 2005) : 0);
        }
        int created = 0;
        if (req.createDuties) {
            QList<QPair<int, QString>> kinds;
            fb::Query marked(tr, kMarkedKinds);
            marked.bind(QStringLiteral("ny"), req.newYear);
            marked.exec();
            while (marked.next())
                kinds.append({marked.toInt(QStringLiteral("ID")), marked.str(QStringLiteral("NAME")).trimmed()});
            fb::Query duties(tr, kCreateDuties);
            for (int i = 0; i < kinds.size(); ++i) {
                if (progress)
                    progress(kinds.at(i).second, i, int(kinds.size()));
                duties.bind(QStringLiteral("pDefId"), kinds.at(i).first);
                duties.exec();
                created += duties.rowsAffected();
            }
        }
        recordClosing(tr, req, created);
        // Last: the counters live in generators, which a rollback does not undo.
        if (req.nInTyped != req.nInShown) {
            fb::Query q(tr, kSetNIn);
            q.bind(QStringLiteral("pNIn"), req.nInTyped);
            q.exec();
        }
        if (req.nOutTyped != req.nOutShown) {
            fb::Query q(tr, kSetNOut);
            q.bind(QStringLiteral("pNOut"), req.nOutTyped);
            q.exec();
        }
        return created;
    });
}
