/*
 * Reads the sender's details with one query and hands them to a report as variables. read() only
 * trims the columns; setSenderVariables() shapes them for print, so the struct between them holds
 * plain data.
 */
#include "sender_store.h"

#include "db/query.h"
#include "report/print_text.h"
#include "report/rtf_template.h"

namespace {

// The administration is the sender even when its settlement is missing from the classifier.
const char kSender[] = "Select c.*, e.nasmeallname nasmename from cfg c left join eknm e on e.nasmecode=c.nasmecode";

} // namespace

SenderStore::SenderStore(fb::Database &db) : m_db(db) {}

QStringList SenderStore::statements()
{
    return {QString::fromUtf8(kSender)};
}

Sender SenderStore::read()
{
    fb::ReadScope tr(m_db);
    fb::Query q(tr, kSender);
    Sender s;
    // Only the first row is used; without a row the fields stay empty strings.
    if (q.execFirst()) {
        s.owner = q.str(QStringLiteral("OWNER")).trimmed();
        s.department = q.str(QStringLiteral("DEPARTMENT")).trimmed();
        s.address = q.str(QStringLiteral("ADDR")).trimmed();
        s.postcode = q.str(QStringLiteral("PKOD")).trimmed();
        s.settlement = q.str(QStringLiteral("NASMENAME")).trimmed();
    }
    return s;
}

void setSenderVariables(report::Variables &variables, const Sender &sender)
{
    variables.set(QStringLiteral("cOwner"), printtext::municipality(sender.owner));
    // simplified() also reduces inner runs of whitespace to one blank, which the trimming in
    // read() leaves alone.
    variables.set(QStringLiteral("cDepartment"), sender.department.simplified());
    variables.set(QStringLiteral("cOwnerAddress"), printtext::street(sender.address));
    variables.set(QStringLiteral("cOwnerPlace"), printtext::placeLine(sender.postcode, sender.settlement));
}
