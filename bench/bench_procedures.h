#pragma once

#include <QString>
#include <QStringList>

// Registers the selectable procedures the forms call, each on the full data set and,
// when `demoDataSet` names one, on the demonstration data set too: the page fetches of a
// call per row it returns should not grow with the tables.
void registerProcedureBenchmarks(const QString &demoDataSet);
// The procedures measured, in the report's order.
QStringList procedureNames();
