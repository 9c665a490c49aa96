/*
 * Gathers the SQL that the stores and search builders hand out and tries it against a database.
 * storeStatements flattens their lists into Statement records that carry a name and a position;
 * failuresOf takes such records, from here or from the source scanner, prepares them one by one
 * and turns the errors into readable lines. The two share no state, so a caller may join, filter
 * or replace the list between them.
 */
#include "statement_check.h"

#include "administration/admin_place.h"
#include "administration/admin_store.h"
#include "administration/database_restore.h"
#include "annual/annual_store.h"
#include "annual/closing_store.h"
#include "annual/sums_report_store.h"
#include "audit/audit_store.h"
#include "auth/user_store.h"
#include "dashboard/dashboard_store.h"
#include "data/datam.h"
#include "data/owner_options_store.h"
#include "data/sender_store.h"
#include "db/query.h"
#include "documents/doc_card_store.h"
#include "documents/doc_out_store.h"
#include "documents/doc_register_store.h"
#include "documents/sanction_store.h"
#include "incoming/processing_store.h"
#include "incoming/request_gaps.h"
#include "incoming/request_search.h"
#include "letters/letter_store.h"
#include "nomenclatures/address_store.h"
#include "nomenclatures/ekatte_import.h"
#include "nomenclatures/kinds_store.h"
#include "objects/object_search.h"
#include "objects/object_store.h"
#include "objects/owner_store.h"
#include "objects/owners_text.h"
#include "operators/oman_info_store.h"
#include "operators/operator_search.h"
#include "operators/operator_store.h"
#include "reports/number_analysis_store.h"
#include "reports/receipts_report.h"
#include "reports/register_report_store.h"
#include "reports/terms_store.h"
#include "requests/attachment_store.h"
#include "requests/request_store.h"
#include "setup/starter_lists.h"
#include "scanned_image_store.h"

namespace statementcheck {

QList<Statement> storeStatements()
{
    // The name is what a failure message shows as the source, so it has to lead a reader to the
    // class or function that built the statement. A store missing from this table adds nothing to
    // the result.
    const std::pair<const char *, QStringList> stores[] = {
        {"TDatam", TDatam::statements()},
        {"OwnerOptionsStore", OwnerOptionsStore::statements()},
        {"SenderStore", SenderStore::statements()},
        {"UserStore", UserStore::statements()},
        {"AuditStore", AuditStore::statements()},
        {"AddressStore", AddressStore::statements()},
        {"KindsStore", KindsStore::statements()},
        {"EkatteImporter", EkatteImporter::statements()},
        {"ObjectStore", ObjectStore::statements()},
        {"OwnerStore", OwnerStore::statements()},
        {"owners text", ownersTextStatements()},
        {"object searches", objectSearchStatements()},
        {"OperatorStore", OperatorStore::statements()},
        {"OmanInfoStore", OmanInfoStore::statements()},
        {"operator search", omanSearchStatements()},
        {"AdminPlaceStore", AdminPlaceStore::statements()},
        {"LetterStore", LetterStore::statements()},
        {"DocOutStore", DocOutStore::statements()},
        {"DocCardStore", DocCardStore::statements()},
        {"SanctionStore", SanctionStore::statements()},
        {"DocRegisterStore", DocRegisterStore::statements()},
        {"AnnualStore", AnnualStore::statements()},
        {"ClosingStore", ClosingStore::statements()},
        {"SumsReportStore", SumsReportStore::statements()},
        {"NumberAnalysisStore", NumberAnalysisStore::statements()},
        {"RegisterReportStore", RegisterReportStore::statements()},
        {"ReceiptsStore", ReceiptsStore::statements()},
        {"TermsStore", TermsStore::statements()},
        {"DashboardStore", DashboardStore::statements()},
        {"RequestStore", RequestStore::statements()},
        {"AttachmentStore", AttachmentStore::statements()},
        {"RequestSearch", RequestSearch::statements()},
        {"requestgaps", requestgaps::statements()},
        {"AdministrationStore", AdministrationStore::statements()},
        {"DatabaseRestore", DatabaseRestore::statements()},
        {"ProcessingStore", ProcessingStore::statements()},
        {"ScannedImageStore", ScannedImageStore::statements()},
        {"StarterLists", starter::statements()},
    };
    QList<Statement> out;
    for (const auto &[store, statements] : stores) {
        // Positions count from 1, like line numbers: the third text of TDatam is reported as
        // "TDatam:3".
        for (int i = 0; i < statements.size(); ++i)
            out.append({i + 1, statements.at(i), QString::fromLatin1(store)});
    }
    return out;
}

QStringList failuresOf(fb::Database &db, const QList<Statement> &statements)
{
    QStringList failures;
    // One read scope serves the whole list. The catch inside the loop lets a failed statement be
    // noted and the next one tried, so one call reports all failures and not just the first.
    fb::ReadScope tr(db);
    for (const Statement &s : statements) {
        try {
            // The query lives only inside the try block, so its handle is gone before the next
            // statement and before the scope ends. No parameters are bound, since preparing does
            // not execute.
            fb::Query q(tr, s.sql);
            q.prepare();
        } catch (const fb::Error &e) {
            // The SQL and the message go in through one arg() call, which replaces both places in
            // a single pass. With two calls, a "%1" inside the SQL would be taken for a place and
            // filled with the message.
            failures << QStringLiteral("%1:%2: %3\n    %4").arg(s.source).arg(s.line).arg(s.sql, e.message());
        }
    }
    tr.end();
    return failures;
}

} // namespace statementcheck
