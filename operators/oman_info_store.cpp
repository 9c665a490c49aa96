/*
 * Builds the operator search statement and reads what is shown about one operator: the information
 * lines and the annual fees. BuildOmanFind wraps the register's own search in joins for the
 * settlement and the kind of trader, and omanFoundRow turns each row of that statement into
 * display text. The OmanInfoStore methods take an operator Id, open their own read scope and go
 * from the operator to its documents, then from each document to its object or its yearly duties.
 * statements() gathers the SQL used here, so a statement added to this code belongs there as well.
 */
#include "oman_info_store.h"

#include "db/query.h"
#include "objects/document_lines.h"
#include "operator_search.h"
#include "report/print_text.h"

#include <cmath>

namespace {

const char kOperator[] = "Select * from ShowOmanagers(:pId)";
const char kDocuments[] = "Select * from Docs_to_Omanager(:nOmanId)";
const char kObject[] = "Select * from GetMyObj(:pId)";
// A document whose kind is missing still has annual sums to show.
const char kFeeDocuments[] = "Select d.Id, d.DocNum, d.DocDate, k.Name from Docs d left join KindDoc k on k.Id=d.KindDoc "
                             "where d.Omanagers=:Omanagers order by d.Id";
// One row is enough to answer yes, so the database need not go through all the operator's
// documents.
const char kHasDocuments[] = "Select first 1 d.Id from Docs d where d.Omanagers=:Omanagers";
const char kDuties[] = "Select * from ShowDocDuties(:nDocId)";
const QString kSeparator = QStringLiteral("--------------------------------");

// Halves away from zero, as the sums windows round.
double round2(double v)
{
    // For example 0.125 becomes 12.5, rounds to 13 and gives 0.13; -0.125 gives -0.13.
    return std::round(v * 100.0) / 100.0;
}

// The placeholder stands in for an invalid value only. A field holding nothing but spaces is valid
// and comes back as an empty string, not as question marks.
QString trimmedOr(const fb::Query &q, const char *field, const QString &ifNull)
{
    const QVariant v = q.value(QString::fromLatin1(field));
    return v.isValid() ? v.toString().trimmed() : ifNull;
}

} // namespace

QStringList omanSearchTypeNames()
{
    return {QStringLiteral("Дан.N:[Егн]"), QStringLiteral("Булстат"), QStringLiteral("Име[Част от име]")};
}

// Exactly one criterion is filled, the one the type selects, with the outer spaces cut: Name with
// " иван " searches for the name "иван" and leaves the tax number and BULSTAT unset. The inner
// statement becomes the derived table o, and its parameters are passed on unchanged because their
// names still stand inside the joined text.
OmanFindStatement BuildOmanFind(OmanSearchType type, const QString &text)
{
    OmanSearchCriteria c;
    const QString t = text.trimmed();
    switch (type) {
    case OmanSearchType::Dnom: c.dnom = t; break;
    case OmanSearchType::Bulstat: c.bulstat = t; break;
    case OmanSearchType::Name: c.name = t; break;
    }
    // The register's own search, so that both find the same operators.
    const OmanSearchStatement inner = BuildOmanSearch(c);
    // Whole statements in statements() are prepared by the schema's test.
    return {QStringLiteral("Select o.*, e.NasmeAllName, t.F_ini from (%1) o left join Eknm e on e.NasmeCode=o.ONasme "
                           "left join T_rvid t on t.Id=o.ORvid order by o.ONAME")
                .arg(inner.sql),
            inner.parameters};
}

// Expects the columns of BuildOmanFind's statement, with the row already fetched. The kind of
// trader is an outer join, so F_INI may be null; the name then stays without a legal form.
OmanFoundRow omanFoundRow(const fb::Query &q)
{
    OmanFoundRow r;
    r.id = q.toInt(QStringLiteral("ID"));
    r.name = trimmedOr(q, "ONAME", QStringLiteral("????"));
    if (!q.isNull(QStringLiteral("F_INI")))
        r.name = printtext::nameWithLegalForm(r.name, q.str(QStringLiteral("F_INI")));
    r.dnom = trimmedOr(q, "ODNOM", QStringLiteral("???"));
    r.bulstat = trimmedOr(q, "OBULSTAT", QStringLiteral("????"));
    r.seat = trimmedOr(q, "NASMEALLNAME", QStringLiteral("???"));
    r.address = trimmedOr(q, "OADDR", QStringLiteral("???"));
    const std::pair<const char *, QString> parts[] = {{"ADDR_NUM", QStringLiteral(" ")},
                                                      {"ADDR_JK", QStringLiteral(" ")},
                                                      {"ADDR_BLOK", QStringLiteral(" блок ")},
                                                      {"ADDR_ET", QStringLiteral(" ет. ")},
                                                      {"ADDR_AP", QStringLiteral(" ап. ")}};
    // Each part that has text is added with its own prefix, in this order. OADDR "Роза", number
    // "5", floor "2" and no block give "Роза 5 ет. 2"; without OADDR the same parts follow the
    // question marks.
    for (const auto &[field, prefix] : parts) {
        const QString v = q.str(QString::fromLatin1(field));
        if (!v.isEmpty())
            r.address += prefix + v;
    }
    r.phone = trimmedOr(q, "PHONE", QStringLiteral("???"));
    return r;
}

// Collects pairs of caption and value in display order, all within one read scope. The add lambda
// appends to the list and is also handed to AppendDocumentLines, so lines written there land in
// their right place. The result is never empty: a missing operator and a missing document each get
// a line saying so.
QList<QStringList> OmanInfoStore::infoLines(int omanId)
{
    QList<QStringList> lines;
    auto add = [&lines](const QString &p, const QString &v) { lines.append({p, v}); };
    fb::ReadScope tr(m_db);
    {
        fb::Query q(tr, kOperator);
        q.bind(QStringLiteral("pId"), omanId);
        // A row whose RID is null counts as no operator, just like no row at all.
        if (!q.execFirst() || q.isNull(QStringLiteral("RID"))) {
            add(QStringLiteral("Лице извършващо дейността"), QStringLiteral("<Невъведено>"));
        } else {
            auto s = [&q](const char *f) { return q.str(QString::fromLatin1(f)); };
            add(QStringLiteral("Лице извършващо дейността"), s("RONAME"));
            add(QStringLiteral("Вид търговец"), s("RNAMEORVID") + QLatin1Char(' ') + s("RNAMEINIORVID"));
            add(QStringLiteral("Рег. при окр.съд"), s("RONAMECOURTREG"));
            add(QStringLiteral("Фирмено дело/год."), s("ROFDELO"));
            add(QStringLiteral("Булстат"), s("ROBULSTAT"));
            // A person's tax number is his EGN, a foreigner's his ENCh: the row says which it holds.
            const int kind = q.toInt(QStringLiteral("RKINDCUST"), 1);
            // Kind 0 is labelled as EGN and 2 as ENCh; any other value, the fallback 1 included,
            // is labelled as a tax number.
            add(kind == 0 ? QStringLiteral("ЕГН") : kind == 2 ? QStringLiteral("ЕНЧ") : QStringLiteral("Данъчен номер"),
                s("RODNOM"));
            add(QStringLiteral("Адрес на управление-Област"), s("ROREGIONNAME"));
            add(QStringLiteral("Община"), s("ROOBSTNAME"));
            add(QStringLiteral("Населено място"), s("RONASMENAME"));
            add(QStringLiteral("Пощенски код"), s("RADDR_PKOD"));
            add(QStringLiteral("Жк./кв."), s("RADDR_JK"));
            add(QStringLiteral("Ул./Бул."), s("ROADDR"));
            add(QStringLiteral("Номер"), s("RADDR_NUM"));
            // The block decides for the whole line: when it is null the value stays empty. The
            // four texts go into one arg call, which replaces all markers in a single pass, so a
            // "%2" inside the data is not taken for a marker.
            add(QStringLiteral("Блок,Вх,Ет,Ап.."),
                q.isNull(QStringLiteral("RADDR_BLOK"))
                    ? QString()
                    : QStringLiteral("Бл. %1 Вх. %2 Ет. %3 Ап. %4 ")
                          .arg(s("RADDR_BLOK"), s("RADDR_VH"), s("RADDR_ET"), s("RADDR_AP")));
            add(QStringLiteral("Телефон, факс, ел. поща"),
                q.isNull(QStringLiteral("RPHONE"))
                    ? QString()
                    : QStringLiteral("Тел. %1 Факс %2 Ел. поща %3").arg(s("RPHONE"), s("RFAX"), s("REMAIL")));
        }
        q.close();
    }
    add(kSeparator, kSeparator);
    add(QStringLiteral("ДОКУМЕНТИ ИЗДАДЕНИ НА ЛИЦЕТО"), kSeparator);

    fb::Query docs(tr, kDocuments);
    docs.bind(QStringLiteral("nOmanId"), omanId);
    docs.exec();
    bool any = false;
    while (docs.next()) {
        any = true;
        AppendDocumentLines(docs, add);
        // A document without an object says so rather than repeating the previous document's.
        bool found = false;
        if (!docs.isNull(QStringLiteral("RMOBJ_ID"))) {
            fb::Query obj(tr, kObject);
            obj.bind(QStringLiteral("pId"), docs.toInt(QStringLiteral("RMOBJ_ID")));
            if (obj.execFirst() && !obj.isNull(QStringLiteral("RID"))) {
                found = true;
                auto o = [&obj](const char *f) { return obj.str(QString::fromLatin1(f)); };
                add(QStringLiteral("Вид на обект"), o("RVIDNAME"));
                add(QStringLiteral("Наименование на обекта"), o("RNAME"));
                // Number and date are trimmed separately and joined by a slash, as in
                // "12/01.02.2020"; when both are empty the slash alone remains.
                add(QStringLiteral("Санитарно разрешително N:/дата"),
                    o("RSNUM").trimmed() + QLatin1Char('/') + o("RSDATE").trimmed());
                add(QStringLiteral("Справка за обекта N:/дата"),
                    o("RSPROBJNUM").trimmed() + QLatin1Char('/') + o("RSPROBJDATE").trimmed());
            }
            obj.close();
        }
        if (!found)
            add(QStringLiteral("Обект за извършване на дейността"), QStringLiteral("Не мога да определя обекта"));
        add(kSeparator, kSeparator);
    }
    if (!any)
        add(QStringLiteral("Документ"), QStringLiteral("<Невъведен>"));
    return lines;
}

// The row's existence is the answer; its Id is not read.
bool OmanInfoStore::hasDocuments(int omanId)
{
    fb::ReadScope tr(m_db);
    fb::Query q(tr, kHasDocuments);
    q.bind(QStringLiteral("Omanagers"), omanId);
    return q.execFirst();
}

// Walks the documents and, for each, the years its duties cover: a document with duties for two
// years gives two rows with the same kind, number and date, and one without duties gives none.
QList<AnnualFeeRow> OmanInfoStore::annualFees(int omanId)
{
    QList<AnnualFeeRow> rows;
    fb::ReadScope tr(m_db);
    fb::Query docs(tr, kFeeDocuments);
    docs.bind(QStringLiteral("Omanagers"), omanId);
    docs.exec();
    // One query serves every document: it is bound anew for each and closed after its last row,
    // before the next execution.
    fb::Query duties(tr, kDuties);
    while (docs.next()) {
        duties.bind(QStringLiteral("nDocId"), docs.toInt(QStringLiteral("ID")));
        duties.exec();
        while (duties.next()) {
            AnnualFeeRow r;
            r.kindName = docs.str(QStringLiteral("NAME")).left(80);
            r.docNum = docs.str(QStringLiteral("DOCNUM")).trimmed();
            // The date arrives as text: "05.03.2021" is read as 5 March 2021, while text in
            // another form gives an invalid QDate and the row is still kept.
            r.docDate = QDate::fromString(docs.str(QStringLiteral("DOCDATE")).trimmed(), QStringLiteral("dd.MM.yyyy"));
            r.year = duties.toInt(QStringLiteral("RNY"));
            r.due = round2(duties.toDouble(QStringLiteral("RSUMATOPAY")));
            r.paid = round2(duties.toDouble(QStringLiteral("RSUMAPAID")));
            // The remainder is taken from the procedure and rounded by itself, not worked out from
            // the rounded due and paid sums.
            r.remaining = round2(duties.toDouble(QStringLiteral("RSUMAREMAINING")));
            rows.append(r);
        }
        duties.close();
    }
    return rows;
}

QStringList OmanInfoStore::statements()
{
    QStringList s{QString::fromUtf8(kOperator), QString::fromUtf8(kDocuments), QString::fromUtf8(kObject),
                  QString::fromUtf8(kFeeDocuments), QString::fromUtf8(kHasDocuments), QString::fromUtf8(kDuties)};
    // The search has no constant of its own, so it is built once for each type. The "x" merely
    // fills the criterion; the value is a bound parameter and only the SQL is kept.
    for (OmanSearchType t : {OmanSearchType::Dnom, OmanSearchType::Bulstat, OmanSearchType::Name})
        s.append(BuildOmanFind(t, QStringLiteral("x")).sql);
    return s;
}
