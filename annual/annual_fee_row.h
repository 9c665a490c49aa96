#pragma once

#include <QDate>
#include <QString>

// One document's row of the annual fees of a person, as the operator search lists them.
struct AnnualFeeRow
{
    QString kindName;
    QString docNum;
    QDate docDate;
    int year = 0;
    double due = 0;
    double paid = 0;
    double remaining = 0;
};
