/*
 * Runs a clerk's reports one after another and closes the year, turning database errors into text
 * for the station's tally. runAll builds a table of named lambdas, runs those the clerk's level
 * allows and adds up the rows they return. One report that fails is noted by name and the next
 * still runs. closeYear takes the closing's starting values and hands them back unchanged. Both
 * work on the connection already open in the TDatam they are given.
 */
#include "clerk_reports.h"

#include "annual/annual_store.h"
#include "annual/closing_store.h"
#include "annual/sums_report_store.h"
#include "data/datam.h"
#include "db/query.h"
#include "documents/doc_register_store.h"
#include "incoming/request_report.h"
#include "incoming/request_search.h"
#include "operators/operator_search.h"
#include "report/rtf_report.h"
#include "reports/number_analysis_store.h"
#include "reports/register_report_store.h"
#include "reports/terms_store.h"

#include <QDate>

#include <functional>

namespace clerkreports {
namespace {

// Every row of a statement, as a register's grid reads it.
int rowsOf(fb::Database &db, const QString &sql, const QVariantHash &parameters)
{
    fb::ReadScope tr(db);
    fb::Query q(tr, sql);
    for (auto it = parameters.constBegin(); it != parameters.constEnd(); ++it)
        q.bind(it.key(), it.value());
    q.exec();
    // The count comes from fetching to the end, so a statement that fails on a late row throws out
    // of here and gives no partial count.
    int rows = 0;
    while (q.next())
        ++rows;
    return rows;
}

// One line of the table: level is the lowest access level that runs the report, name is what a
// failure is listed under. The run function reports trouble by throwing fb::Error.
struct Report
{
    int level;
    const char *name;
    // Lambdas that return a comparison are converted to 1 or 0, so the analysis of last numbers
    // adds at most one to the rows.
    std::function<int()> run; // the rows read
};

} // namespace

Outcome runAll(TDatam &datam, int level, const QString &outputDir)
{
    fb::Database &db = datam.db;
    const QDate today = QDate::currentDate();
    const int year = today.year();
    const QList<Report> reports = {
        {1, "Справки от Входящ регистър", [&] {
             RequestCriteria criteria;
             criteria.date = today;
             const SearchStatement s = criteria.statement(true);
             report::RtfReport print(requestreport::templateName(), QStringLiteral("ReqSpr.Doc"),
                                     report::TemplatePurpose::GenerateDocument);
             print.setOutputDirectory(outputDir + QStringLiteral("/reports"));
             print.variables() = requestreport::headingVariables(datam.MunicipalityName(), {}, today);
             // An empty result from generate raises no error by itself. Throwing fb::Error here
             // sends it down the same path as a failed query, so it ends up among the failures.
             if (requestreport::generate(db, print, s).isEmpty())
                 throw fb::Error(QStringLiteral("справката не е записана"), 0, fb::Error::Kind::Usage);
             // The same statement is run a second time, now only to count its rows, after the RTF
             // has been written.
             return rowsOf(db, s.sql, s.parameters);
         }},
        {1, "Справка за платени суми за период",
         [&] { return int(AnnualStore(db).paidInPeriod(QDate(year, 1, 1), today).size()); }},
        {1, "Анализ на пропуснати номера",
         [&] { return int(NumberAnalysisStore(db).sequence(year, 1).unused.size()); }},
        {1, "Анализ на последно дадени номера", [&] { return NumberAnalysisStore(db).lastNumber(year, 1).maxNumber > 0; }},
        {1, "Изтичащи срокове", [&] {
             QStringList fields;
             return int(TermsStore(db).printRows(BuildTermsQuery(365, today), &fields).size());
         }},
        {1, "Търсене на лица", [&] {
             OmanSearchCriteria c;
             c.name = QStringLiteral("а");
             const OmanSearchStatement s = BuildOmanSearch(c);
             return rowsOf(db, s.sql, s.parameters);
         }},
        {1, "Подготвени уведомителни писма", [&] { return rowsOf(db, QStringLiteral("Select * from PreparedMails"), {}); }},
        {1, "Писма с текущ контрол", [&] { return rowsOf(db, QStringLiteral("Select * from GetSentMails"), {}); }},
        {1, "Писма с прекратен контрол", [&] { return rowsOf(db, QStringLiteral("Select * from GetStopedMails"), {}); }},
        {2, "Документи с невъведени годишни суми", [&] {
             const ReportStatement s = SumsReportStore::docsWithoutSums(year - 1, 1);
             return rowsOf(db, s.sql, s.parameters);
         }},
        {2, "Документи с дължими годишни суми", [&] {
             const ReportStatement s = SumsReportStore::dutiesOfYears(year - 1, year, -1, DutyStatus::Due);
             return rowsOf(db, s.sql, s.parameters);
         }},
        {2, "Справки от регистри на издадени документи", [&] {
             RegisterReportCondition c;
             c.fromMonth = 1;
             c.fromYear = year;
             c.toMonth = 12;
             c.toYear = year;
             return int(RegisterReportStore(db).read(BuildRegisterReport(c)).docs.size());
         }},
        {2, "Регистър на издадените документи", [&] {
             RegisterCondition c;
             c.period = true;
             c.fromMonth = 1;
             c.fromYear = year;
             c.toMonth = 12;
             c.toYear = year;
             const RegisterQuery q = BuildRegisterQuery(c);
             return rowsOf(db, q.sql, q.parameters);
         }},
    };
    Outcome outcome;
    for (const Report &r : reports) {
        // Levels are cumulative: level 1 runs the nine reports marked 1, level 2 those and the
        // four marked 2, and level 3 the same thirteen.
        if (r.level > level)
            continue;
        try {
            // When run throws, neither rows nor reports changes, so a failed report leaves no
            // trace in the sums.
            outcome.rows += r.run();
            ++outcome.reports;
        } catch (const fb::Error &e) {
            outcome.failures << QStringLiteral("%1: %2").arg(QString::fromUtf8(r.name), e.message());
        }
    }
    return outcome;
}

QString closeYear(TDatam &datam)
{
    try {
        ClosingStore closing(datam.db);
        const ClosingStart start = closing.start();
        ClosingRequest req;
        req.oldYear = start.year;
        req.newYear = start.year + 1;
        // Shown and typed numbers are set equal, as if the administrator had accepted what the
        // window offered. A start year of 2030 gives a new year of 2031.
        req.nInShown = req.nInTyped = start.nIn;
        req.nOutShown = req.nOutTyped = start.nOut;
        closing.ensureFeeSettings(req.newYear);
        // Duties are asked for only if at least one kind is marked for the new year, counted after
        // that year's fee settings have been ensured.
        req.createDuties = closing.markedKinds(req.newYear) > 0;
        closing.close(req);
        return {};
    } catch (const fb::Error &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
}

} // namespace clerkreports
