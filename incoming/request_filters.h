#pragma once

#include "objects/object_search.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// A chosen value of a lookup: its key and the name the clerk saw.
struct ChosenName
{
    int id = 0;
    QString name;
};

// What a condition dialog of the incoming register chose; unset parts are no condition.
struct RequestConditions
{
    std::optional<QDate> from;       // with `to`: the incoming dates of the period, both days included
    std::optional<QDate> to;
    std::optional<ChosenName> kind;   // the kind of request
    std::optional<ChosenName> status; // the status of the request
};

// A list's statement with its bound values and the line that tells the clerk what it holds.
struct RequestFilter
{
    SearchStatement statement;
    QString description;
};

// The waiting requests (status 0), oldest incoming date first, narrowed by the
// period and the kind chosen (the status is not a condition of this list).
RequestFilter WaitingRequestsFilter(const RequestConditions &c);
// The register's report: the period is always given; kind and status narrow it.
RequestFilter RequestReportFilter(const RequestConditions &c);

// Every statement the two filters compose, for the schema checks.
QStringList RequestFilterStatements();
