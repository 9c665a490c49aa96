#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// How names, addresses and dates are written on everything the administration prints:
// documents, letters, lists, labels and receipts. The clerks type these values in many
// ways (a firm with its legal form or without, a street with its type or without,
// quotes or none); what leaves the building says each thing once.
namespace printtext {

// Whether the name already carries the legal form as a word of its own at its start or
// end, whatever the letter case, quotes and dots ("Елит ООД", "\"Елит\" оод", "ЕТ Иван
// Петров", "Елит Е.О.О.Д." all carry theirs; "ХООДИ" does not carry ООД).
bool carriesLegalForm(const QString &name, const QString &legalForm);

// The name in quotation marks „…“, or as typed when it holds quotes of its own already.
QString quoted(const QString &name);

// A trader as a list or a label names it: the name and its legal form once
// ("Елит ООД", "ЕТ Иван Петров"); the form is added only when the name lacks it.
QString nameWithLegalForm(const QString &name, const QString &legalForm);

// A trader as a document names it: the name in quotation marks (unless it has its
// own) with its legal form once: „Елит“ ООД, ЕТ „Иван Петров“, "О'ХАРА" ЕООД as typed.
// A person (no legal form) is named as typed, without quotes.
QString documentTraderName(const QString &name, const QString &legalForm);

// An object as a list or a document names it: its kind, then its name in quotation marks
// (unless it has its own), the kind written once: "Магазин" and "Иглика" make
// Магазин „Иглика“, and so do "Магазин" and "магазин Иглика"; a name that already starts
// with its kind ("Магазин \"Иглика\"", "\"Магазин Иглика\"") is printed as typed, and one
// that goes on in lower case ("Магазин за хранителни стоки") is quoted whole.
QString objectKindAndName(const QString &kind, const QString &name);

// A name whose legal form a list wrote twice ("Елит ООД ООД", "ЕТ Иван ЕТ"), each of
// `legalForms` written once.
QString withoutRepeatedLegalForm(const QString &name, const QStringList &legalForms);

// A street with its type once: "ул. Радецки" stays, "ул. ул. Радецки" and
// "ул. бул. Приморски" lose the type typed in front of the real one ("бул. Приморски").
// A street typed without a type is written as typed.
QString street(const QString &street);
// A residential quarter with its type once: "Младост" becomes "ж.к. Младост";
// "ж.к. Младост", "жк Младост" and "кв. Аспарухово" stay.
QString quarter(const QString &quarter);

// The parts of an address, as the registers keep them.
struct Address
{
    QString quarter;
    QString street;
    QString number;
    QString block;
    QString entrance;
    QString floor;
    QString flat;
};
// The street and number, the quarter and the building in one line, each part once:
// "ж.к. Младост, ул. Радецки № 5, бл. 3, вх. А, ет. 2, ап. 7". Empty parts are left out.
QString addressLine(const Address &address);
// A street and its number: "ул. Радецки № 5"; a number the street text already ends
// with is not written again.
QString streetAndNumber(const QString &street, const QString &number);
// The postcode and the settlement: "9000 гр. Варна".
QString placeLine(const QString &postcode, const QString &settlement);

// A date as every printed text writes it: dd.mm.yyyy, empty for a null date.
QString date(const QDate &date);
// A date kept as text ("3.1.2027", "03.01.27", "2027-01-03") as dd.mm.yyyy; a text that
// is no date is written as it stands.
QString date(const QString &text);

// The municipality as a sender and a heading name it: "Община Варна" (never
// "Община Община Варна"); empty when the administration entered no name.
QString municipality(const QString &owner);

} // namespace printtext
