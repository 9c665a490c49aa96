#pragma once

#include <QString>
#include <QVariant>

// Display formats of the grid's columns, written as the forms write them:
//   "##0.00", "#,##0.00", "##0.00 лв.", "0 бр."  numbers: digits after the point are
//       the decimals ('0' always shown, '#' only when needed), a comma in the whole part
//       groups thousands, text before or after the digits is kept;
//   "dd.MM.yyyy" (any date pattern of QDate)        dates.
// Separators are the program's locale's.
namespace grid {

QString formatValue(const QVariant &value, const QString &format);

// Whether a value is a number (shown right-aligned, summed, compared as a number).
bool isNumericValue(const QVariant &value);

// Whether a format describes numbers (and not dates or nothing).
bool isNumberFormat(const QString &format);

// The same number format in a spreadsheet's syntax (text parts quoted).
QString spreadsheetNumberFormat(const QString &format);

} // namespace grid
