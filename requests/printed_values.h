#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace report {
class Variables;
}

// How a value of a row is written on a line of a card and into a printed document.

// A text that may be NULL: empty for NULL.
QString textOf(const std::optional<QString> &value);
// A whole number; empty for NULL.
QString textOf(const std::optional<int> &value);
// A number as the register lists it, in its shortest form with the decimal point; empty for NULL.
QString textOf(const std::optional<double> &value);
// A number in the default number format: as short as it is, with the decimal comma; empty for NULL.
QString defaultNumberText(const std::optional<double> &value);
// "number/date" of a permit, a report or a payment; empty without a number (the empty
// text the registers write for a field left empty is no number).
QString numberAndDate(const QString &number, const QString &date);

// The numbered variables c1, c2 ... of the application forms and the issued documents.
QString printVariable(int n);
// Sets c<from> to c<to> empty: a variable never set would leave its marker in the clerk's document.
void clearPrintVariables(report::Variables &variables, int from, int to);
// The foot of every form: c49 the day and the municipality, c50 the municipality
// ("Невъведена" when the administration has entered none).
void setDayAndMunicipality(report::Variables &variables, const QDate &today, const QString &municipality);
