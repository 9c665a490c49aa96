/*
 * Turns a request and the rows it refers to into the numbered variables of the application form
 * and names the template they go into. ReadRequestPrintData does the database reading and fills a
 * RequestPrintData; RequestVariables then works from that structure alone, one helper per section
 * of the form. Each helper clears its own range of variables before it checks whether the request
 * has that section, so an absent section prints blank.
 */
#include "request_print.h"

#include "report/print_text.h"
#include "requests/printed_values.h"

namespace {

QString var(int n)
{
    return printVariable(n);
}

// Without an applicant id the cleared c2 to c9 stay as they are. An id whose row was not found
// goes on with a default ManagerRow instead of stopping. c7 is cleared with the rest but gets no
// value here.
void setApplicant(report::Variables &v, const RequestPrintData &d)
{
    clearPrintVariables(v, 2, 9);
    if (!d.request.manager)
        return;
    const ManagerRow a = d.applicant.value_or(ManagerRow());
    v.set(var(2), a.name.simplified());
    v.set(var(3), textOf(a.kindName).trimmed());
    v.set(var(4), a.settlementName.trimmed());
    v.set(var(5), a.regionName.trimmed());
    v.set(var(6), printtext::street(a.address));
    v.set(var(8), a.phone.trimmed());
    v.set(var(9), textOf(a.egn).trimmed());
}

void setOperator(report::Variables &v, const RequestPrintData &d)
{
    clearPrintVariables(v, 10, 11);
    if (!d.request.omanagers)
        return;
    const OperatorRow o = d.operatorRow.value_or(OperatorRow());
    v.set(var(10), printtext::documentTraderName(textOf(o.name), o.traderKindShort));
    QStringList seat;
    // Empty parts are left out before joining, so a seat with a settlement and no street prints
    // without a trailing comma.
    for (const QString &part : {textOf(o.settlementName).simplified(),
                                printtext::addressLine({o.quarter, textOf(o.street), o.streetNumber, o.block, o.entrance,
                                                        o.floor, o.flat})})
        if (!part.isEmpty())
            seat << part;
    v.set(var(11), seat.join(QStringLiteral(", ")));
}

void setObject(report::Variables &v, const RequestPrintData &d)
{
    // Every object variable is set, empty ones too, so that no marker stays in the
    // clerk's document (c16 and c51 included).
    clearPrintVariables(v, 12, 18);
    clearPrintVariables(v, 51, 58);
    if (!d.request.mobjId)
        return;
    const ObjectRow m = d.object.value_or(ObjectRow());
    // The kind of object is printed only together with a name: when the name is null, c12 stays
    // cleared even if the kind is known.
    if (m.name)
        v.set(var(12), printtext::objectKindAndName(m.kindName, *m.name));
    v.set(var(13), m.settlementName.trimmed());
    v.set(var(14), printtext::street(m.streetName));
    v.set(var(15), m.streetNumber.trimmed());
    v.set(var(17), m.phone.trimmed());
    if (m.workTimeAm)
        v.set(var(18), m.workTimeAm->trimmed() + QLatin1Char(' ') + m.workTimePm.trimmed());
    v.set(var(52), m.activityShort);
    v.set(var(54), defaultNumberText(m.rooms));
    v.set(var(55), defaultNumberText(m.areaCommon));
    v.set(var(56), defaultNumberText(m.areaSales));
    v.set(var(57), defaultNumberText(m.areaStore));
    // Only the value 1 prints "ДА", and anything else prints "НЕ". A request without an object
    // never gets here, so its c58 stays blank.
    v.set(var(58), m.hasToilet == 1 ? QStringLiteral("ДА") : QStringLiteral("НЕ"));
    // The name always comes first, while the ЕГН and the address join only when they have text. An
    // owner with a settlement but no ЕГН and no street gives "name, адрес: settlement".
    if (const std::optional<OwnerRow> &w = d.firstOwner) {
        QStringList owner{w->name.simplified()};
        if (!w->egn.trimmed().isEmpty())
            owner << QStringLiteral("ЕГН ") + w->egn.trimmed();
        QStringList address;
        for (const QString &part : {w->settlementName.simplified(), printtext::street(w->address)})
            if (!part.isEmpty())
                address << part;
        if (!address.isEmpty())
            owner << QStringLiteral("адрес: ") + address.join(QStringLiteral(", "));
        v.set(var(51), owner.join(QStringLiteral(", ")));
    }
}

void setDocuments(report::Variables &v, const RequestPrintData &d)
{
    constexpr int first = 19;
    // 19 + 3 * 10 - 1 = 48, so changing kPrintedDocuments moves this limit, and a larger count
    // would run into variables that other sections use.
    constexpr int last = first + 3 * kPrintedDocuments - 1; // c48: c49 to c51 are the form's own
    clearPrintVariables(v, first, last);
    if (!d.request.kind)
        return;
    int n = first;
    // n moves on only for documents that are present, so skipped ones leave no gap: the third
    // present document takes c25, c26 and c27. Each one uses three variables, so testing n once
    // per document is enough; after ten of them n is 49 and the loop ends.
    for (const AttachedDocRow &r : d.attachedDocs) {
        if (n > last)
            break;
        if (!r.isPresent())
            continue;
        v.set(var(n++), textOf(r.name).trimmed());
        const QString number = textOf(r.docNum).trimmed();
        v.set(var(n++), number.isEmpty() ? QString() : QStringLiteral("N:") + number);
        v.set(var(n++), printtext::date(r.docDate));
    }
}

} // namespace

// The kind is the index into the table, so the bounds test has to come before the lookup and its
// upper limit must change together with the number of names.
QString RequestTemplate(std::optional<int> kind)
{
    static const char *const names[] = {"zt.rtf", "za.rtf", "wt.rtf", "zto.rtf", "z4.rtf", "z5.rtf",
                                         "z6.rtf", "z7.rtf", "z8.rtf", "z9.rtf", "zua.rtf"};
    if (!kind || *kind < 0 || *kind > 10)
        return {};
    return QString::fromLatin1(names[*kind]);
}

report::Variables RequestVariables(const RequestPrintData &d)
{
    report::Variables v;
    // A request without a number still gets its c1, with nothing before the slash.
    const QString number = d.request.number.isValid() ? d.request.number.toString() : QString();
    v.set(var(1), QStringLiteral("%1/%2").arg(number, printtext::date(d.request.date)));
    setApplicant(v, d);
    setOperator(v, d);
    setObject(v, d);
    setDocuments(v, d);
    setDayAndMunicipality(v, d.today, d.municipality);
    return v;
}

// A row is looked up only when the request holds its id, and documents only when it has a kind.
// They come from attachedDocsAsStored, which just reads, whereas attachedDocs would first run a
// procedure in a write transaction. The current date is taken here, so RequestVariables gives the
// same result for the same data.
RequestPrintData ReadRequestPrintData(RequestStore &store, const RequestRecord &request)
{
    RequestPrintData d;
    d.request = request;
    if (request.manager)
        d.applicant = store.managerRow(*request.manager);
    if (request.omanagers)
        d.operatorRow = store.operatorRow(*request.omanagers);
    if (request.mobjId) {
        d.object = store.objectRow(*request.mobjId);
        d.firstOwner = store.firstOwnerRow(*request.mobjId);
    }
    if (request.kind)
        d.attachedDocs = store.attachedDocsAsStored(request.runiq);
    d.municipality = store.municipality();
    d.today = QDate::currentDate();
    return d;
}
