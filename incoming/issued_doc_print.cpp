#include "issued_doc_print.h"

#include "data/datam.h"
#include "objects/owners_text.h"
#include "processing_store.h"
#include "requests/request_sections.h"
#include "util/numbers_dates.h"

namespace {

using Row = std::optional<ResultRow>;

bool isNull(const Row &row, const char *column)
{
    if (!row)
        return true;
    const QVariant v = row->value(QString::fromLatin1(column));
    return !v.isValid() || v.isNull();
}

QString text(const Row &row, const char *column)
{
    return isNull(row, column) ? QString() : row->value(QString::fromLatin1(column)).toString();
}

QString trimmed(const Row &row, const char *column)
{
    return text(row, column).trimmed();
}

QString var(int n)
{
    return QStringLiteral("c%1").arg(n);
}

void clear(report::Variables &v, int from, int to)
{
    for (int n = from; n <= to; ++n)
        v.set(var(n), QString());
}

// "number/date" of a permit or a payment; empty without a number (NULL, or the
// empty text the registers write for a field left empty).
QString numberAndDate(const Row &row, const char *number, const char *date)
{
    return trimmed(row, number).isEmpty() ? QString() : trimmed(row, number) + QLatin1Char('/') + trimmed(row, date);
}

void setDocument(report::Variables &v, const IssuedDocPrintData &d)
{
    clear(v, 1, 2);
    clear(v, 40, 43);
    const Row &doc = d.doc;
    if (isNull(doc, "RID"))
        return;
    v.set(var(1), trimmed(doc, "RDOCNUM"));
    v.set(var(2), trimmed(doc, "RDOCDATE"));
    v.set(var(40), trimmed(doc, "RWORKTIME_AM"));
    v.set(var(41), trimmed(doc, "RWORKTIME_PM"));
    const bool hasTerm = !isNull(doc, "RHASSROK") && doc->value(QStringLiteral("RHASSROK")).toInt() == 1;
    v.set(var(42), hasTerm ? QStringLiteral("Документът е срочен") : QStringLiteral("Документът е безсрочен"));
    if (hasTerm && !isNull(doc, "RDOCTODATE"))
        v.set(var(43), doc->value(QStringLiteral("RDOCTODATE")).toDate().toString(QStringLiteral("dd.MM.yyyy")));
}

void setOperator(report::Variables &v, const IssuedDocPrintData &d)
{
    v.set(var(3), QString());
    v.set(var(4), QString());
    clear(v, 10, 15);
    if (!d.request.omanagers)
        return;
    const Row &o = d.operatorRow;
    v.set(var(12), text(o, "RODNOM"));
    v.set(var(13), text(o, "ROBULSTAT"));
    if (!isNull(o, "RONAME"))
        v.set(var(3), QLatin1Char('"') + trimmed(o, "RONAME") + QStringLiteral("\" ") + trimmed(o, "RNAMEINIORVID"));
    v.set(var(4), trimmed(o, "ROREGIONNAME"));
    v.set(var(14), text(o, "RONASMENAME"));
    if (!isNull(o, "ROADDR"))
        v.set(var(15), trimmed(o, "ROADDR") + QLatin1Char(' ') + trimmed(o, "RADDR_JK") + QStringLiteral(" N ")
                           + trimmed(o, "RADDR_NUM"));
    v.set(var(11), text(o, "ROFDELO"));
    v.set(var(10), text(o, "RONAMECOURTREG"));
}

void setApplicant(report::Variables &v, const IssuedDocPrintData &d)
{
    clear(v, 5, 9);
    if (!d.request.manager)
        return;
    const Row &a = d.applicant;
    v.set(var(5), trimmed(a, "RONAME"));
    v.set(var(6), trimmed(a, "REGN"));
    v.set(var(7), trimmed(a, "RKINDPERSONNAME"));
    v.set(var(8), trimmed(a, "RONASMENAME"));
    v.set(var(9), trimmed(a, "ROADDR"));
}

void setObject(report::Variables &v, const IssuedDocPrintData &d)
{
    clear(v, 16, 32);
    clear(v, 35, 37);
    if (!d.request.mobjId)
        return;
    const Row &m = d.object;
    v.set(var(37), d.ownersText);
    v.set(var(16), trimmed(m, "RVIDNAME"));
    if (!trimmed(m, "RNAME").isEmpty())
        v.set(var(36), QLatin1Char('"') + trimmed(m, "RNAME") + QLatin1Char('"'));
    int n = 17;
    for (const char *column : {"RNASMENAME", "RADDR_STREATNAME", "RADDR_NUM", "RDIRECTOR_NAME", "RDIRECTOR_EGN",
                               "RWORKTIME_AM", "RWORKTIME_PM"})
        v.set(var(n++), text(m, column));
    n = 24;
    for (const char *column : {"RNUM_ROOMS", "RAREA_COMMON", "RAREA_SALES", "RAREA_STORE"})
        v.set(var(n++), isNull(m, column) ? QString() : reqsection::defaultNumberText(m->value(QString::fromLatin1(column))));
    if (!isNull(m, "RHASTOILET"))
        v.set(var(28), m->value(QStringLiteral("RHASTOILET")).toInt() == 1 ? QStringLiteral("ДА") : QStringLiteral("НЕ"));
    v.set(var(29), text(m, "RACTIVITY_SHORT"));
    v.set(var(31), numberAndDate(m, "RSNUM", "RSDATE"));
    v.set(var(32), numberAndDate(m, "RSPROBJNUM", "RSPROBJDATE"));
    v.set(var(35), trimmed(m, "RNUM"));
}

void setFee(report::Variables &v, const IssuedDocPrintData &d)
{
    const Row &f = d.fee;
    QString sum;
    if (!isNull(f, "SUMAPAID"))
        sum = QString::number(MoneyCents(f->value(QStringLiteral("SUMAPAID")).toDouble()), 'f', 2)
                  .replace(QLatin1Char('.'), QLatin1Char(','))
              + QStringLiteral(" лв. ");
    v.set(var(34), sum);
    v.set(var(33), numberAndDate(f, "DOCNUM", "DOCDATE"));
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
    const QString municipality = d.municipality.isEmpty() ? QStringLiteral("Невъведена") : d.municipality;
    v.set(var(49), d.today.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char(' ') + municipality);
    v.set(var(50), municipality);
    return v;
}

IssuedDocPrintData ReadIssuedDocPrintData(RequestStore &requests, ProcessingStore &processing,
                                          const RequestRecord &request)
{
    IssuedDocPrintData d;
    d.request = request;
    if (request.docId)
        d.doc = processing.issuedDoc(*request.docId);
    if (request.omanagers)
        d.operatorRow = requests.operatorRow(*request.omanagers);
    if (request.manager)
        d.applicant = requests.managerRow(*request.manager);
    if (request.mobjId) {
        d.object = requests.objectRow(*request.mobjId);
        Datam->ReadOwnerOptions();
        d.ownersText = ObjectOwnersText(Datam->db, Datam->OwnerOptions, *request.mobjId);
    }
    d.fee = processing.firstFee(request.runiq);
    d.municipality = requests.municipality();
    d.today = QDate::currentDate();
    return d;
}
