/*
 * Searches and removes issued documents, and keeps the copies of them that are gathered into
 * protocols. A register search is built as text, parameters and a title, while the other
 * operations run fixed statements in a read or write scope. A document enters a protocol in two
 * steps: pickForProtocol copies it to Docs2 as an open row, then makeProtocol stamps the open rows
 * with a number and date. From then on protocols lists them by that date and number, and
 * protocolPrintRows reads them back by date. Removing a document also removes its copies.
 */
#include "doc_register_store.h"

#include "db/query.h"
#include "db/statement_texts.h"
#include "report/printed_columns.h"

namespace {

// The condition on RID gives the statement a WHERE from the start, so every later clause can be
// joined with AND, whichever of them are chosen.
const char kBase[] = "Select * from AllDocs Where RID>0";
// The years bound the rows first, through the index on the year and month: the date
// made from the document's date text cannot use an index.
const char kPeriod[] =
    "(RNY >= :pFromYear and RNY <= :pToYear and RDOCDATE_D >= :pFrom and RDOCDATE_D <= :pTo)";
// Each condition carries its own brackets, so it stays whole when joined to the others.
const char kKind[] = "(RKINDDOC = :pKind)";
const char kStatus[] = "(RDOCSTATUS = :pStatus)";
// The whole register statement as the fullest conditions build it, for the schema check.
const char kFullRegister[] =
    "Select * from AllDocs Where RID>0 AND (RNY >= :pFromYear and RNY <= :pToYear and RDOCDATE_D >= :pFrom and "
    "RDOCDATE_D <= :pTo) AND (RKINDDOC = :pKind) "
    "AND (RDOCSTATUS = :pStatus) Order By RDocn";

const char kHasPayments[] = "Select count(*) from Paiments where DocId=:pId";
const char kDocOfRegister[] = "Select KindDoc, DocNum, DocDate from Docs where Id=:pId";
// The protocol copies of the document: a copy keeps the document's kind, number and date.
const char kDeleteCopies[] = "Delete from Docs2 where KindDoc=:pKind and DocNum=:pNum and DocDate=:pDate";
const char kDeleteDoc[] = "Execute procedure DELETEDOCS(:NID)";
// The application the document was issued on, closed with it: the removal reopens it.
const char kReopenedApplication[] =
    "Select R.R_IN, R.R_DATE from Docs D join Request R on R.Runiq=D.Runiq "
    "where D.Id=:pId and R.DocId=D.Id and R.ReqStatus=1";
// The copy is taken from the document itself, so an end date that is empty stays empty.
const char kPick[] =
    "Insert into Docs2(KINDDOC,DOCNUM,DOCN,DOCDATE,DOCSTATUS,RUNIQ,OOWNERS_ID,OREG_ID,MOBJ_ID,OMANAGERS,MANAGER,"
    "WORKTIME_AM,WORKTIME_PM,HASSROK,DOCTODATE,ISVALIDDOC,NY,NM,PROTNUM,PROTMAKED) "
    "Select KINDDOC,DOCNUM,DOCN,DOCDATE,DOCSTATUS,RUNIQ,OOWNERS_ID,OREG_ID,MOBJ_ID,OMANAGERS,MANAGER,"
    "WORKTIME_AM,WORKTIME_PM,HASSROK,DOCTODATE,ISVALIDDOC,NY,NM,'',0 from Docs where Id=:pId returning Id";
// The test on protmaked keeps a row that already belongs to a protocol from being moved to
// another: for such a row the update changes nothing and counts as 0 rows.
const char kMake[] =
    "Update Docs2 set protnum=:Protnum, Protdate=:protdate, Protmaked=1 where protmaked=0 and id=:pId";
const char kDeleteRow[] = "Delete from docs2 where id=:id";
// A protocol is its date; its number comes with it, so a clerk finds it by either.
const char kProtocols[] = "Select protdate, protnum, count(*) as NDOCS from docs2 where protmaked=1 "
                          "group by protdate, protnum order by protdate, protnum";

// One statement for the whole protocol, so a thousand rows print at once.
const char kProtocolPrint[] =
    "Select P.RID, P.RDOCN, P.RDOCNUM, P.RDOCDATE, P.RDOCTODATE, P.RKINDDOCNAME, P.RDOCSTATUSNAME, P.RPROTNUM, "
    "P.ROMANAGERNAME, P.ROMANAGERBULSTAT, P.ROMANAGERDNOM, O.RNAMEINIORVID, O.RONAME, O.RONASMENAME, O.ROADDR, "
    "O.RADDR_JK, O.RADDR_NUM, O.RADDR_BLOK, O.RADDR_VH, O.RADDR_ET, O.RADDR_AP, O.RADDR_PKOD, O.RPHONE, "
    "M.RONAME as RMANAGERNAME, M.REGN as RMANAGEREGN, B.RNUM as ROBJNUM, B.RVIDNAME, B.RNAME, B.RNASMENAME, "
    "B.RADDR_STREATNAME, B.RADDR_NUM as ROBJADDR_NUM, B.RADDR_COMMON "
    "from MAKED_PROT(:d1) P left join ShowOmanagers(P.ROMANAGERS) O on 1=1 "
    "left join ViewManager(P.RMANAGER) M on 1=1 left join GetMyObj(P.RMOBJ_ID) B on 1=1 Order By P.RDocn";

QString withClause(const QString &sql, const char *clause)
{
    return sql + QStringLiteral(" AND ") + QString::fromUtf8(clause);
}

} // namespace

// Adds a clause, its parameters and a piece of the title together for each chosen condition, so
// the three always agree. The result carries no Order By, though the full text kept for the schema
// check has one.
RegisterQuery BuildRegisterQuery(const RegisterCondition &c)
{
    RegisterQuery q;
    q.sql = QString::fromUtf8(kBase);
    if (c.period) {
        // For March 2023 to February 2024 the year bounds are 2023 and 2024, which alone would let
        // January 2023 through; the date bounds then cut it off. Both pairs are inclusive and must
        // come from the same dates.
        q.sql = withClause(q.sql, kPeriod);
        q.parameters.insert(QStringLiteral("pFrom"), c.fromDate());
        q.parameters.insert(QStringLiteral("pTo"), c.toDate());
        q.parameters.insert(QStringLiteral("pFromYear"), c.fromDate().year());
        q.parameters.insert(QStringLiteral("pToYear"), c.toDate().year());
        q.title = QStringLiteral("Издадени документи от м.%1, %2 г. до м.%3, %4 г.")
                      .arg(c.fromMonth)
                      .arg(c.fromYear)
                      .arg(c.toMonth)
                      .arg(c.toYear);
    } else {
        q.title = QStringLiteral("Издадени документи");
    }
    // Tested for presence and not for value, so kind 0 filters like any other kind.
    if (c.kind) {
        q.sql = withClause(q.sql, kKind);
        q.parameters.insert(QStringLiteral("pKind"), *c.kind);
        // The title so far goes in as an argument and not as the pattern, so a percent sign in a
        // kind's name is not taken for a place marker.
        q.title = QStringLiteral("%1 , за Вид документи: %2").arg(q.title, c.kindName);
    }
    if (c.status) {
        q.sql = withClause(q.sql, kStatus);
        q.parameters.insert(QStringLiteral("pStatus"), *c.status);
        q.title = QStringLiteral("%1 , със статус: %2").arg(q.title, c.statusName);
    }
    return q;
}

DocRegisterStore::DocRegisterStore(fb::Database &db) : m_db(db) {}

QStringList DocRegisterStore::statements()
{
    // The register statement is built at run time, so its fullest form stands in for it here. A
    // new condition in BuildRegisterQuery has to be added to that text as well, or the check will
    // not cover it.
    return fb::statementTexts({kFullRegister, kHasPayments, kDocOfRegister, kDeleteCopies, kDeleteDoc, kPick, kMake,
                               kDeleteRow, kProtocols, kProtocolPrint, kReopenedApplication});
}

DocRemoval DocRegisterStore::removeDoc(int docId)
{
    // The payment check, the copies and the document share one write scope. The order matters: the
    // copies are matched by values read from the document, so they have to go before it does.
    return fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        fb::Query paid(tr, kHasPayments);
        paid.bind(QStringLiteral("pId"), docId);
        // A document with even one payment is refused here, before anything has been deleted.
        if (paid.execFirst() && paid.value(0).toInt() > 0)
            return DocRemoval::HasPayments;
        paid.close();
        fb::Query doc(tr, kDocOfRegister);
        doc.bind(QStringLiteral("pId"), docId);
        // If the document's row is gone there is nothing to match copies by, so that step is
        // skipped; the procedure still runs and the result is still Removed.
        if (doc.execFirst()) {
            // The three values are taken out before the query is closed, and bound again just as
            // they were read.
            const QVariant kind = doc.value(QStringLiteral("KINDDOC"));
            const QVariant number = doc.value(QStringLiteral("DOCNUM"));
            const QVariant date = doc.value(QStringLiteral("DOCDATE"));
            doc.close();
            // The match does not look at protmaked, so copies in finished protocols go as well as
            // open ones. A null among the three values matches no copy, since SQL equality is
            // never true for null.
            fb::Query copies(tr, kDeleteCopies);
            copies.bind(QStringLiteral("pKind"), kind);
            copies.bind(QStringLiteral("pNum"), number);
            copies.bind(QStringLiteral("pDate"), date);
            copies.exec();
        }
        fb::Query remove(tr, kDeleteDoc);
        remove.bind(QStringLiteral("NID"), docId);
        remove.exec();
        return DocRemoval::Removed;
    });
}

// Tells which application a removal would reopen, as text such as "Вх.N:15/03.02.2024". It joins
// through the document's own row, so it must be asked before removeDoc. It is empty when the
// application is not in status 1 or names another document as its own.
std::optional<QString> DocRegisterStore::applicationReopened(int docId)
{
    fb::ReadScope tr(m_db);
    fb::Query q(tr, kReopenedApplication);
    q.bind(QStringLiteral("pId"), docId);
    if (!q.execFirst())
        return std::nullopt;
    return QStringLiteral("Вх.N:%1/%2")
        .arg(q.str(QStringLiteral("R_IN")).trimmed(),
             q.dateTime(QStringLiteral("R_DATE")).date().toString(QStringLiteral("dd.MM.yyyy")));
}

// Copies the document within the database and returns the new row's id. The copy starts with
// protmaked 0 and an empty protocol number, which is the state makeProtocol looks for.
int DocRegisterStore::pickForProtocol(int docId)
{
    return fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        fb::Query q(tr, kPick);
        q.bind(QStringLiteral("pId"), docId);
        // The insert selects from Docs, so a document removed in the meantime inserts nothing and
        // returns no row; that is reported as an error instead of an id of 0.
        if (!q.execFirst())
            throw fb::Error(QStringLiteral("Документът вече не е в регистъра"), 0, fb::Error::Kind::Usage);
        const int id = q.value(QStringLiteral("ID")).toInt();
        q.close();
        return id;
    });
}

// Returns how many rows really joined the protocol, which may be fewer than were asked for: of
// five ids with two already in a protocol, the result is 3. An empty list gives 0.
int DocRegisterStore::makeProtocol(const QList<int> &rowIds, const QString &number, const QDate &date)
{
    return fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        fb::Query q(tr, kMake);
        q.setParameterCaption(QStringLiteral("Protnum"), QStringLiteral("Номер на протокол"));
        int made = 0;
        // One query serves the whole list, with all three parameters bound again for each row.
        for (int id : rowIds) {
            q.bind(QStringLiteral("Protnum"), number.trimmed());
            q.bind(QStringLiteral("protdate"), date);
            q.bind(QStringLiteral("pId"), id);
            q.exec();
            made += q.rowsAffected();
        }
        return made;
    });
}

// Deletes the Docs2 copy by its own id, not the document's, whether or not its protocol is made.
// The document in Docs stays.
void DocRegisterStore::removeProtocolRow(int rowId)
{
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        fb::Query q(tr, kDeleteRow);
        q.bind(QStringLiteral("id"), rowId);
        q.exec();
    });
}

QList<ProtocolEntry> DocRegisterStore::protocols()
{
    QList<ProtocolEntry> out;
    fb::ReadScope tr(m_db);
    fb::Query q(tr, kProtocols);
    q.exec();
    while (q.next()) {
        // A protocol is printed by its date, so a group without one could not be opened and is
        // left out.
        if (q.isNull(QStringLiteral("PROTDATE")))
            continue;
        out.append({q.dateTime(QStringLiteral("PROTDATE")).date(), q.str(QStringLiteral("PROTNUM")).trimmed(),
                    q.toInt(QStringLiteral("NDOCS"))});
    }
    return out;
}

namespace {

// The columns of the protocol's statement that its band prints.
QStringList protocolStatementFields()
{
    // The order here is the order of the values in each printed row. The names must match the
    // aliases in kProtocolPrint, where the object's street number is ROBJADDR_NUM because
    // RADDR_NUM is already the operator's.
    return {QStringLiteral("RID"),          QStringLiteral("RDOCN"),          QStringLiteral("RDOCNUM"),
            QStringLiteral("RDOCDATE"),     QStringLiteral("RDOCTODATE"),     QStringLiteral("RKINDDOCNAME"),
            QStringLiteral("RDOCSTATUSNAME"), QStringLiteral("RPROTNUM"),     QStringLiteral("ROMANAGERNAME"),
            QStringLiteral("ROMANAGERBULSTAT"), QStringLiteral("ROMANAGERDNOM"), QStringLiteral("RNAMEINIORVID"),
            QStringLiteral("RONAME"),       QStringLiteral("RONASMENAME"),    QStringLiteral("ROADDR"),
            QStringLiteral("RADDR_JK"),     QStringLiteral("RADDR_NUM"),      QStringLiteral("RADDR_BLOK"),
            QStringLiteral("RADDR_VH"),     QStringLiteral("RADDR_ET"),       QStringLiteral("RADDR_AP"),
            QStringLiteral("RADDR_PKOD"),   QStringLiteral("RPHONE"),         QStringLiteral("RMANAGERNAME"),
            QStringLiteral("RMANAGEREGN"),  QStringLiteral("ROBJNUM"),        QStringLiteral("RVIDNAME"),
            QStringLiteral("RNAME"),        QStringLiteral("RNASMENAME"),     QStringLiteral("RADDR_STREATNAME"),
            QStringLiteral("ROBJADDR_NUM"), QStringLiteral("RADDR_COMMON")};
}

// Names the column that holds the object's number under its alias. Both the field list and the
// rows use this one setting, so they are extended alike.
report::PrintedColumnSources protocolSources()
{
    report::PrintedColumnSources sources;
    sources.objectNumber = QStringLiteral("ROBJADDR_NUM");
    return sources;
}

} // namespace

QStringList DocRegisterStore::ProtocolPrintFields()
{
    // The statement's columns, then the printed ones (CONAME ...).
    QStringList fields = protocolStatementFields();
    // No rows are needed to learn the names: the empty list is there because the call extends
    // names and rows together.
    QList<QVariantList> none;
    report::addPrintedColumns(fields, none, protocolSources());
    return fields;
}

// Gives the protocol's rows in the order of ProtocolPrintFields: the statement's own columns
// first, then the printed ones added at the end. A date with no protocol rows gives an empty list.
QList<QVariantList> DocRegisterStore::protocolPrintRows(const QDate &date)
{
    const QStringList fields = protocolStatementFields();
    QList<QVariantList> rows;
    fb::ReadScope tr(m_db);
    fb::Query q(tr, kProtocolPrint);
    q.bind(QStringLiteral("d1"), date);
    q.exec();
    while (q.next()) {
        QVariantList row;
        row.reserve(fields.size());
        for (const QString &f : fields) {
            // Values are fetched by name, so the statement may list its columns in another order
            // than the fields.
            QVariant v = q.value(f);
            // A date prints as the clerks write it.
            if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)
                v = v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
            row << v;
        }
        rows << row;
    }
    // The call extends the names as well as the rows, so it gets a copy; just the rows are
    // returned, and callers take the matching names from ProtocolPrintFields. It runs after the
    // loop, when dates are already dd.MM.yyyy text.
    QStringList printed = fields;
    report::addPrintedColumns(printed, rows, protocolSources(), {QStringLiteral("RDOCDATE")});
    return rows;
}
