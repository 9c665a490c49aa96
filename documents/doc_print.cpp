/*
 * Turns an issued document into the values its RTF template is filled with. ReadDocPrintData
 * gathers the rows from the database first, and DocVariables then works on that data alone,
 * handing one variable set from setter to setter. DocTemplate picks the file separately, from the
 * kind and the print command. The annex has a shorter path of its own, which needs just the
 * document row and the municipality's name.
 */
#include "doc_print.h"

#include "data/datam.h"
#include "db/transaction.h"
#include "objects/owners_text.h"
#include "program/app_paths.h"
#include "report/print_text.h"
#include "requests/printed_values.h"
#include "requests/request_store.h"
#include "util/numbers_dates.h"

namespace {

QString var(int n)
{
    return printVariable(n);
}

void setDocument(report::Variables &v, const std::optional<IssuedDocRow> &found)
{
    // Both ranges are cleared before the early return below, so a missing document still prints
    // blanks instead of markers.
    clearPrintVariables(v, 1, 2);
    clearPrintVariables(v, 40, 42);
    // A variable never set would leave its marker in the clerk's document: c43 is
    // empty whenever there is no end date to print.
    v.set(var(43), QString());
    // An id of 0 counts as no document, the same as an absent row.
    if (!found || !found->id)
        return;
    const IssuedDocRow &doc = *found;
    v.set(var(1), doc.docNum.trimmed());
    v.set(var(2), printtext::date(doc.docDate));
    v.set(var(40), doc.workTimeAm.trimmed());
    v.set(var(41), doc.workTimePm.trimmed());
    // Just the value 1 means a fixed term; anything else, an empty field included, prints as
    // unlimited and leaves c43 blank.
    const bool hasTerm = doc.hasTerm == 1;
    v.set(var(42), hasTerm ? QStringLiteral("Документът е срочен") : QStringLiteral("Документът е безсрочен"));
    if (hasTerm && !doc.validTo.isNull())
        v.set(var(43), printtext::date(doc.validTo));
}

void setFee(report::Variables &v, const std::optional<FeeRow> &fee)
{
    clearPrintVariables(v, 33, 34);
    if (!fee)
        return;
    // The sum and the receipt number are tested separately, so a fee with one of them still prints
    // that one. A recorded sum of 0 is printed too.
    if (fee->sumPaidCents)
        v.set(var(34), FormatLeva(LevaOf(*fee->sumPaidCents)) + QLatin1Char(' '));
    if (fee->docNum)
        v.set(var(33), numberAndDate(*fee->docNum, fee->docDate));
}

} // namespace

QString DocTemplate(std::optional<int> kind, DocPrintCommand command)
{
    if (!kind)
        return {};
    switch (*kind) {
    case 0:
        return QStringLiteral("wlt.rtf");
    case 1:
        return QStringLiteral("wla.rtf");
    case 2:
        return QStringLiteral("wrn.rtf");
    case 3:
        return QStringLiteral("wreg.rtf");
    case 4:
        return QStringLiteral("wula.rtf");
    // The one kind where the command matters: the temporary certificate has its own template,
    // while an ordinary print shares the file of kind 4.
    case 5:
        return command == DocPrintCommand::TemporaryCertificate ? QStringLiteral("wulat.rtf")
                                                                 : QStringLiteral("wula.rtf");
    default:
        return {};
    }
}

report::Variables DocVariables(const DocPrintData &d)
{
    report::Variables v;
    setDocument(v, d.doc);
    setIssuedOperator(v, d.operatorRow);
    setIssuedRepresentative(v, d.manager);
    setIssuedObject(v, d.object, d.owners);
    setFee(v, d.firstFee);
    setDayAndMunicipality(v, d.today, d.administration);
    setVerification(v, d.verifyCode, d.verifyBaseUrl);
    return v;
}

report::Variables AnnexVariables(const std::optional<IssuedDocRow> &doc, const QString &municipality)
{
    report::Variables v;
    v.set(QStringLiteral("cOwner"), printtext::municipality(municipality));
    clearPrintVariables(v, 1, 2);
    if (doc && doc->id) {
        v.set(var(1), doc->docNum.trimmed());
        v.set(var(2), printtext::date(doc->docDate));
    }
    return v;
}

DocPrintData ReadDocPrintData(fb::Database &db, const QList<TRegSetting> &ownerOptions,
                              const std::optional<IssuedDocRow> &doc)
{
    RequestStore requests(db);
    DocPrintData d;
    d.doc = doc;
    // An empty row stands in for a missing document, so the reference checks below need no
    // separate test for it.
    const IssuedDocRow refs = doc.value_or(IssuedDocRow()); // no document: no reference
    if (refs.operatorId)
        d.operatorRow = requests.operatorRow(*refs.operatorId);
    if (refs.managerId)
        d.manager = requests.managerRow(*refs.managerId);
    if (refs.mobjId) {
        d.object = requests.objectRow(*refs.mobjId);
        // Owners are looked up only once the object's row is found, so a reference to a vanished
        // object leaves both empty.
        if (d.object)
            d.owners = ObjectOwnersText(db, ownerOptions, *refs.mobjId);
    }
    if (refs.runiq)
        d.firstFee = requests.firstFee(*refs.runiq); // by Id: the first fee is the first entered
    d.administration = requests.municipality();
    d.today = QDate::currentDate();
    // The code is looked up by the document's id, so an unsaved or missing document keeps it
    // empty.
    if (const std::optional<int> id = refs.id) {
        fb::ReadScope read(db);
        d.verifyCode = requests.verificationCode(read, *id);
    }
    d.verifyBaseUrl = apppaths::installationSetting(QStringLiteral("Web/BaseUrl"));
    return d;
}
