#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace report {
class Variables;
}
struct ManagerRow;
struct ObjectRow;
struct OperatorRow;

// How a value of a row is written on a line of a card and into a printed document.

// A text that may be NULL: empty for NULL.
QString textOf(const std::optional<QString> &value);
// A whole number; empty for NULL.
QString textOf(const std::optional<int> &value);
// A number as the register lists it, in its shortest form with the decimal point; empty for NULL.
QString textOf(const std::optional<double> &value);
// A number in the default number format: as short as it is, with the decimal comma; empty for NULL.
QString defaultNumberText(const std::optional<double> &value);
// "number/date" of a permit, a report or a payment, the date as dd.mm.yyyy; empty without
// a number (the empty text the registers write for a field left empty is no number).
QString numberAndDate(const QString &number, const QString &date);

// The numbered variables c1, c2 ... of the application forms and the issued documents.
QString printVariable(int n);
// Sets c<from> to c<to> empty: a variable never set would leave its marker in the clerk's document.
void clearPrintVariables(report::Variables &variables, int from, int to);
// The foot of every form: c49 the day and the municipality, c50 the municipality
// ("Невъведена" when the administration has entered none); and cOwner, the heading
// "Община <name>" (empty when none is entered).
void setDayAndMunicipality(report::Variables &variables, const QDate &today, const QString &municipality);
// cVerifyCode, the document's verification code in groups, and cVerifyUrl, the public
// register's address that checks it (both empty without a code, the address also
// without the installation's base address).
void setVerification(report::Variables &variables, const QString &code, const QString &baseUrl);
// The address that checks the code in the public register: "<base>/verify/<code>".
QString VerifyUrl(const QString &baseUrl, const QString &code);

// The variables of an issued document that name its parties, the same whether the card
// or the processing of its application prints it (every one set, empty when missing):
// c3 the operator named with its legal form once, c4, c10 ... c14, c15 its address line;
void setIssuedOperator(report::Variables &variables, const std::optional<OperatorRow> &row);
// c5 ... c9 the representative;
void setIssuedRepresentative(report::Variables &variables, const std::optional<ManagerRow> &row);
// c16 ... c32 and c35 ... c37 the object (c36 its name in one pair of quotes, c18 its street
// with its type once), and c44 the object's whole address.
void setIssuedObject(report::Variables &variables, const std::optional<ObjectRow> &row, const QString &owners);
