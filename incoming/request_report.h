#pragma once

#include "db/database.h"
#include "objects/object_search.h"
#include "report/rtf_report.h"

#include <QDate>
#include <QString>

// The register's report "ReqSpr.Rtf": its heading variables and one data band of
// the list's rows (every column of ViewRequest, in the list's order).
namespace requestreport {

QString templateName();

// cOwner, cTitle, cFilter and cdate of the report.
report::Variables headingVariables(const QString &municipality, const QString &filterText, const QDate &today);

// Writes the report of the statement's rows to the run's output, reading them in a
// read transaction of its own; the path of the written document.
QString generate(fb::Database &db, report::RtfReport &run, const SearchStatement &statement);

} // namespace requestreport
