#pragma once

#include <QString>

// Number, date and document-number helpers shared by the forms.

// x rounded to two decimals, halves away from zero.
double Round2(double x);

bool IsLeapYear(int year);
// Days of month 1..12 of the year; 0 for a month outside 1..12.
int DaysInMonth(int year, int month);

// A number as a clerk types it: digits with at most one decimal separator, the
// comma as Bulgarian writes it or the point, an optional leading minus, blanks
// around it. Nothing else is a number: no group separators, no second separator,
// no letters, never a guess.
struct TypedNumber
{
    enum class Status { Number, Empty, NotANumber, TooManyDecimals };
    Status status = Status::Empty;
    double value = 0;
    bool isNumber() const { return status == Status::Number; }
};
// `decimals`: the most places after the separator the field keeps; more are
// refused (TooManyDecimals), never rounded away.
TypedNumber ParseTypedNumber(const QString &text, int decimals);
// The number as the forms show it: `decimals` places after a decimal comma.
QString FormatTypedNumber(double value, int decimals);
// A sum of money in leva as it is kept: rounded to whole cents (12.5 -> 12.50).
double MoneyCents(double sum);
// The whole cents of a sum in leva, rounded as MoneyCents rounds: for keeping and
// comparing sums exactly.
qint64 Cents(double sum);
// The sum in leva of a number of cents, as the forms show it and the database keeps it.
double LevaOf(qint64 cents);
// A sum of money in leva as the forms and printed documents show it: whole
// cents after a decimal comma and the unit, "12,50 лв.", never a float's tail.
QString FormatLeva(double sum);

// Whether a typed date has the shape dd.mm.yyyy; the caller checks the values.
bool IsDateText(const QString &s);

// The prefix followed by the number, padded on the left with the fill text
// while shorter than width; a blank fill disappears in the trimming.
QString FormatDocNum(const QString &prefix, int number, int width, const QString &fill);

// The number a document's outgoing number holds: all its digits in their order
// ("AB12C3" gives 123, "P5-017" gives 5017); 0 when it has none or they do not fit an int.
int DocNumDigits(const QString &number);

// The kind of document issued on an incoming document of the given kind; -1
// when none is issued for that kind (and for a kind outside 0..10).
int DocKindOfReqKind(int reqKind);
