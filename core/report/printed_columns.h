#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace report {

// Where the rows of a band keep the parts that its printed columns are composed of;
// empty names a part the rows do not have. The defaults are the procedures' own
// names (ShowOmanagers for the operator, GetMyObj for the object).
struct PrintedColumnSources
{
    QString name = QStringLiteral("RONAME");
    QString legalForm = QStringLiteral("RNAMEINIORVID");
    QString quarter = QStringLiteral("RADDR_JK");
    QString street = QStringLiteral("ROADDR");
    QString number = QStringLiteral("RADDR_NUM");
    QString block = QStringLiteral("RADDR_BLOK");
    QString entrance = QStringLiteral("RADDR_VH");
    QString floor = QStringLiteral("RADDR_ET");
    QString flat = QStringLiteral("RADDR_AP");
    QString postcode = QStringLiteral("RADDR_PKOD");
    QString settlement = QStringLiteral("RONASMENAME");
    QString objectKind = QStringLiteral("RVIDNAME");
    QString objectName = QStringLiteral("RNAME");
    QString objectSettlement = QStringLiteral("RNASMENAME");
    QString objectStreet = QStringLiteral("RADDR_STREATNAME");
    QString objectNumber = QStringLiteral("RADDR_NUM");
    QString objectAddress = QStringLiteral("RADDR_COMMON");
};

// Adds to a band's rows the columns its template prints the parties by, each written
// once through the print composer (print_text.h):
//   CONAME      the operator with its legal form once ("Елит ООД")
//   COADDRESS   the operator's address line ("ж.к. Младост, ул. Радецки № 5, бл. 3")
//   COPLACE     the postcode and the settlement ("9000 гр. Варна")
//   COBJNAME    the object's name in one pair of quotes
//   COBJKINDNAME the object's kind and name, the kind once ("Магазин „Иглика“")
//   COBJADDRESS the object's settlement, street and number, and its address note
// The columns of dates kept as text (dateColumns) are rewritten as dd.mm.yyyy.
void addPrintedColumns(QStringList &fields, QList<QVariantList> &rows, const PrintedColumnSources &sources = {},
                       const QStringList &dateColumns = {});

// The columns to read for a template that prints these names: the names, and the parts
// of the printed columns among them (upper case).
QStringList columnsToRead(const QStringList &printedNames, const PrintedColumnSources &sources = {});

} // namespace report
