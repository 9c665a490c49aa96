/*
 * Supplies the template name and heading of the register's report and runs a search statement as
 * its single band of rows.
 */
#include "request_report.h"

#include "db/query.h"
#include "report/band_source.h"

namespace requestreport {

QString templateName()
{
    return QStringLiteral("ReqSpr.Rtf");
}

report::Variables headingVariables(const QString &municipality, const QString &filterText, const QDate &today)
{
    report::Variables v;
    // An empty municipality prints as "ОБЩИНА Невъведена".
    v.set(QStringLiteral("cOwner"),
          QStringLiteral("ОБЩИНА ") + (municipality.isEmpty() ? QStringLiteral("Невъведена") : municipality));
    v.set(QStringLiteral("cTitle"), QStringLiteral("СПРАВКА ЗА ЗАЯВЛЕНИЯ ОТ ВХОДЯЩ РЕГИСТЪР"));
    v.set(QStringLiteral("cFilter"), filterText);
    v.set(QStringLiteral("cdate"), today.toString(QStringLiteral("dd.MM.yyyy")));
    return v;
}

QString generate(fb::Database &db, report::RtfReport &run, const SearchStatement &statement)
{
    fb::ReadScope tr(db);
    fb::Query q(tr, statement.sql);
    for (auto it = statement.parameters.cbegin(); it != statement.parameters.cend(); ++it)
        q.bind(it.key(), it.value());
    report::QueryBand rows(q);
    // The run is given a pointer to a local band that reads from the local query, so the report
    // has to be generated before this function returns.
    run.setBands({&rows});
    return run.generate();
}

} // namespace requestreport
