/*
 * Reads the data a letter needs and carries a letter through its life as a row of SentMails:
 * inserted, registered as outgoing, given a received date, stopped from control or deleted. Each
 * method opens its own read or write scope, so no transaction outlives a call. Two field tables
 * tie the columns to the records for inserting and registering, while the short updates are
 * written as plain SQL. A registration should start from loadPrepared, which supplies the row
 * version that registerOutgoing passes back.
 */
#include "letter_store.h"

#include "db/query.h"
#include "db/field_table.h"
#include "db/statement_texts.h"
#include "report/print_text.h"

namespace {

const char kSelectRequest[] = "Select R_in, R_date, Manager, OManagers, Mobj_id, ReqKind from Request where Runiq=:pRuniq";
const char kSelectKindName[] = "Select Name from ReqKind where Id=:pId";
const char kSelectApplicant[] = "Select RONAME, REGN, RONASMENAME, ROADDR from ViewManager(:pId)";
const char kSelectObject[] =
    "Select RID, RVIDNAME, RNAME, RNASMENAME, RADDR_STREATNAME, RADDR_NUM from GetMyObj(:pId)";
const char kSelectPrepared[] = "Select RREQNUM, RREQDATE, RONAME, REGN, RONASMENAME, ROADDR, RNOTES, RACTNUM "
                               "from PreparedMails where Rid=:pId";
// These two updates and the delete go by the id alone and compare no row version, unlike the
// registration.
const char kStopControl[] = "Update SentMails set IsStoped=1 where Id=:pId";
const char kSetSignedDate[] = "Update SentMails set SignedDate=:SignedDate where Id=:pId";
const char kDeleteLetter[] = "Delete from SentMails where Id=:pId";

// A new letter (SENTMAILS) as the letter dialog writes it.
const fb::FieldTable<LetterRecord> &letterFields()
{
    using namespace fb;
    using R = LetterRecord;
    // Built once, at the first call, and shared afterwards. ID is the key but is not among the
    // fields: insertRow hands the new one back. The last list pairs columns with the captions the
    // clerk sees in the dialog.
    static const FieldTable<R> table(
        QStringLiteral("SentMails"), QStringLiteral("ID"),
        {intField("RUNIQ", &R::runiq), textField("ACTNUM", &R::actNum, false), dateField("ACTDATE", &R::actDate),
         intField("NUMDAYS", &R::numDays), textField("NOTES", &R::notes, false), intField("OMANAGERS", &R::operatorId),
         intField("MANAGER", &R::applicantId)},
        {{QStringLiteral("ACTNUM"), QStringLiteral("Док.N:")}, {QStringLiteral("NOTES"), QStringLiteral("Накратко")}});
    return table;
}

// The outgoing registration of a letter.
const fb::FieldTable<LetterRegistration> &registrationFields()
{
    using namespace fb;
    using R = LetterRegistration;
    // ID is marked Read, so it is loaded with the row but not written. The version goes along with
    // the record from readRow to updateRow.
    static const FieldTable<R> table(QStringLiteral("SentMails"), QStringLiteral("ID"),
                                     {intField("ID", &R::id, 0, Read), textField("OUTNUM", &R::outNum, false),
                                      dateField("OUTDATE", &R::outDate), intField("NUMDAYS", &R::numDays),
                                      versionField(&R::version)},
                                     {{QStringLiteral("OUTNUM"), QStringLiteral("Изх.N:")}});
    return table;
}


// A null column comes out as an empty string, which lets loadRequest leave out parts by isEmpty().
QString trimmed(const fb::Query &q, const char *field)
{
    return q.value(QString::fromLatin1(field)).toString().trimmed();
}

} // namespace

LetterStore::LetterStore(fb::Database &db) : m_db(db) {}

// Gathers the SQL texts used here, both those the field tables build and the constants above. A
// new constant has to be added to this list by hand.
QStringList LetterStore::statements()
{
    return registrationFields().statements() << letterFields().insert()
                                             << fb::statementTexts({kSelectRequest, kSelectKindName, kSelectApplicant,
                                                                    kSelectObject, kSelectPrepared, kStopControl,
                                                                    kSetSignedDate, kDeleteLetter});
}

// Gives nothing only when the application itself is not found. A missing kind, applicant or object
// merely leaves its fields empty, so callers must expect blanks.
std::optional<LetterRequest> LetterStore::loadRequest(int runiq)
{
    fb::ReadScope tr(m_db);
    fb::Query q(tr, kSelectRequest);
    q.bind(QStringLiteral("pRuniq"), runiq);
    if (!q.execFirst())
        return std::nullopt;
    LetterRequest r;
    r.runiq = runiq;
    r.number = q.value(QStringLiteral("R_IN")).toString();
    r.date = q.value(QStringLiteral("R_DATE")).toDate();
    // A null reference becomes 0 here, the value that stands for no applicant or no operator.
    r.applicantId = q.value(QStringLiteral("MANAGER")).toInt();
    r.operatorId = q.value(QStringLiteral("OMANAGERS")).toInt();
    // Copied out before q is closed, as the queries below need them. They stay variants so that an
    // unset reference is told apart by isValid().
    const QVariant object = q.value(QStringLiteral("MOBJ_ID"));
    const QVariant kind = q.value(QStringLiteral("REQKIND"));
    q.close();

    if (kind.isValid()) {
        fb::Query k(tr, kSelectKindName);
        k.bind(QStringLiteral("pId"), kind.toInt());
        if (k.execFirst())
            r.kindName = k.value(0).toString();
    }
    // The id is kept even if this query finds no row; then the name, number and address stay
    // empty.
    if (r.applicantId != 0) {
        fb::Query m(tr, kSelectApplicant);
        m.bind(QStringLiteral("pId"), r.applicantId);
        if (m.execFirst()) {
            r.applicantName = m.value(QStringLiteral("RONAME")).toString();
            r.applicantEgn = m.value(QStringLiteral("REGN")).toString();
            r.applicantPlace = m.value(QStringLiteral("RONASMENAME")).toString();
            r.applicantAddress = m.value(QStringLiteral("ROADDR")).toString();
        }
    }
    if (object.isValid()) {
        fb::Query o(tr, kSelectObject);
        o.bind(QStringLiteral("pId"), object.toInt());
        // A row whose RID is unset counts as no object, so the row alone is not enough.
        if (o.execFirst() && o.value(QStringLiteral("RID")).isValid()) {
            // simplified() removes the spare blanks left when the kind or the name is empty. The
            // settlement and the street are added only when they hold text, so no comma stands
            // beside an empty part.
            QStringList parts{(QStringLiteral("на обект ")
                               + printtext::objectKindAndName(trimmed(o, "RVIDNAME"), trimmed(o, "RNAME")))
                                  .simplified()};
            for (const QString &part : {trimmed(o, "RNASMENAME"),
                                        printtext::streetAndNumber(trimmed(o, "RADDR_STREATNAME"), trimmed(o, "RADDR_NUM"))})
                if (!part.isEmpty())
                    parts << part;
            r.objectLine = parts.join(QStringLiteral(", "));
        }
    }
    return r;
}

// Returns the key the database gave the row, as an int.
int LetterStore::insert(const LetterRecord &letter)
{
    return fb::inWriteScope(m_db, [&](fb::Transaction &tr) { return letterFields().insertRow(tr, letter).toInt(); });
}

// Two reads of the same letter: the shown data first, then its registration with the row version.
// If either finds no row the letter counts as gone and nothing is returned.
std::optional<OutgoingLetter> LetterStore::loadPrepared(int id)
{
    fb::ReadScope tr(m_db);
    fb::Query q(tr, kSelectPrepared);
    q.bind(QStringLiteral("pId"), id);
    if (!q.execFirst())
        return std::nullopt;
    OutgoingLetter l;
    l.requestNumber = q.value(QStringLiteral("RREQNUM")).toString();
    l.requestDate = q.value(QStringLiteral("RREQDATE")).toDate();
    l.applicant = q.value(QStringLiteral("RONAME")).toString();
    l.egn = q.value(QStringLiteral("REGN")).toString();
    l.place = q.value(QStringLiteral("RONASMENAME")).toString();
    l.address = q.value(QStringLiteral("ROADDR")).toString();
    l.notes = q.value(QStringLiteral("RNOTES")).toString();
    l.actNum = q.value(QStringLiteral("RACTNUM")).toString();
    q.close();
    if (!registrationFields().readRow(tr, id, l.registration))
        return std::nullopt;
    return l;
}

// r.id picks the row and r.version is the one read with it, so r should be the registration from
// loadPrepared with its fields changed, not a new one.
void LetterStore::registerOutgoing(const LetterRegistration &r)
{
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) { registrationFields().updateRow(tr, r, r.id); });
}

namespace {

// Runs one update by id, with at most one more parameter; an empty param means there is none, as
// for stopControl. pId is bound here, so the SQL must use that name.
void updateById(fb::Database &db, const char *sql, int id, const QString &param = {}, const QVariant &value = {})
{
    fb::inWriteScope(db, [&](fb::Transaction &tr) {
        fb::Query q(tr, sql);
        if (!param.isEmpty())
            q.bind(param, value);
        q.bind(QStringLiteral("pId"), id);
        q.exec();
        // Checked inside the scope, so an id that matches no row is not passed over as a success.
        fb::requireUpdated(q);
    });
}

} // namespace

void LetterStore::stopControl(int id)
{
    updateById(m_db, kStopControl, id);
}

// fb::dayOrNull turns the date into the value that is bound for the SignedDate column.
void LetterStore::setSignedDate(int id, const QDate &date)
{
    updateById(m_db, kSetSignedDate, id, QStringLiteral("SignedDate"), fb::dayOrNull(date));
}

// Does not ask whether a row was deleted, so a letter already gone is no error here.
void LetterStore::remove(int id)
{
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        fb::Query q(tr, kDeleteLetter);
        q.bind(QStringLiteral("pId"), id);
        q.exec();
    });
}
