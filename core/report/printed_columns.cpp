/*
 * Composes the party columns a template prints from the raw columns of its rows, and lists the raw
 * columns needed for that. columnsToRead() works from printed names to parts; addPrintedColumns()
 * then goes the other way, extending the field list and the rows by six columns in one fixed
 * order. Neither keeps state, so both calls must get the same source names to agree.
 */
#include "printed_columns.h"

#include "print_text.h"

namespace report {

void addPrintedColumns(QStringList &fields, QList<QVariantList> &rows, const PrintedColumnSources &s,
                       const QStringList &dateColumns)
{
    // Built before the six names are added, so a source name cannot reach a composed column. Where
    // two fields differ only in case, the later position wins.
    QHash<QString, int> at;
    for (int i = 0; i < fields.size(); ++i)
        at.insert(fields.at(i).toUpper(), i);
    QList<int> dates;
    for (const QString &c : dateColumns)
        if (at.contains(c.toUpper()))
            dates << at.value(c.toUpper());
    fields << QStringLiteral("CONAME") << QStringLiteral("COADDRESS") << QStringLiteral("COPLACE")
           << QStringLiteral("COBJNAME") << QStringLiteral("COBJADDRESS") << QStringLiteral("COBJKINDNAME");
    for (QVariantList &row : rows) {
        auto text = [&](const QString &column) {
            // A part that is unnamed, not among the fields, past the end of a short row or null
            // reads as empty text.
            const int i = column.isEmpty() ? -1 : at.value(column.toUpper(), -1);
            return i >= 0 && i < row.size() && !row.at(i).isNull() ? row.at(i).toString().trimmed() : QString();
        };
        QStringList objectPlace;
        for (const QString &part : {text(s.objectSettlement), printtext::streetAndNumber(text(s.objectStreet), text(s.objectNumber)),
                                    text(s.objectAddress)})
            if (!part.isEmpty())
                objectPlace << part;
        const QVariantList added{
            printtext::nameWithLegalForm(text(s.name), text(s.legalForm)),
            printtext::addressLine({text(s.quarter), text(s.street), text(s.number), text(s.block), text(s.entrance),
                                    text(s.floor), text(s.flat)}),
            printtext::placeLine(text(s.postcode), text(s.settlement)),
            printtext::quoted(text(s.objectName)),
            objectPlace.join(QStringLiteral(", ")),
            printtext::objectKindAndName(text(s.objectKind), text(s.objectName)),
        };
        // Runs after the parts are composed, so those were taken from the text as stored. Values
        // that are not strings are left alone.
        for (int i : std::as_const(dates))
            if (i < row.size() && row.at(i).typeId() == QMetaType::QString)
                row[i] = printtext::date(row.at(i).toString());
        row.append(added);
    }
}

QStringList columnsToRead(const QStringList &printedNames, const PrintedColumnSources &s)
{
    QStringList wanted = printedNames;
    // COBJNAME and COBJKINDNAME both need the object's name; the check against the list reads it
    // once.
    auto add = [&](std::initializer_list<QString> columns) {
        for (const QString &c : columns)
            if (!c.isEmpty() && !wanted.contains(c.toUpper()))
                wanted << c.toUpper();
    };
    if (printedNames.contains(QStringLiteral("CONAME")))
        add({s.name, s.legalForm});
    if (printedNames.contains(QStringLiteral("COADDRESS")))
        add({s.quarter, s.street, s.number, s.block, s.entrance, s.floor, s.flat});
    if (printedNames.contains(QStringLiteral("COPLACE")))
        add({s.postcode, s.settlement});
    if (printedNames.contains(QStringLiteral("COBJNAME")))
        add({s.objectName});
    if (printedNames.contains(QStringLiteral("COBJKINDNAME")))
        add({s.objectKind, s.objectName});
    if (printedNames.contains(QStringLiteral("COBJADDRESS")))
        add({s.objectSettlement, s.objectStreet, s.objectNumber, s.objectAddress});
    return wanted;
}

} // namespace report
