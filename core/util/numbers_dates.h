#pragma once

#include <QString>

// Number, date and document-number helpers shared by the forms.

// x rounded to two decimals, halves away from zero.
double Round2(double x);

bool IsLeapYear(int year);
// Days of month 1..12 of the year; 0 for a month outside 1..12.
int DaysInMonth(int year, int month);

// Whether a typed date has the shape dd.mm.yyyy; the caller checks the values.
bool IsDateText(const QString &s);

// The prefix followed by the number, padded on the left with the fill text
// while shorter than width; a blank fill disappears in the trimming.
QString FormatDocNum(const QString &prefix, int number, int width, const QString &fill);

// The kind of document issued on an incoming document of the given kind; -1
// when none is issued for that kind (and for a kind outside 0..10).
int DocKindOfReqKind(int reqKind);
