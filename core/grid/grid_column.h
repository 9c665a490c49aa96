#pragma once

#include <QIcon>
#include <QList>
#include <QMap>
#include <QString>

namespace grid {

// What the footer row shows under a column.
enum class Footer { None, Sum, Count, Text };

// One column of a register grid, as a list form declares it:
//   {.field = "RDOCNUM", .title = "Док.N:", .width = 90, .footer = Footer::Text, .footerText = "Брой"}
struct GridColumn
{
    QString field{};       // result column
    QString title{};       // lower title line
    QString group{};       // upper title line, one cell over neighbours with the same text
    int width = 80;        // pixels
    QString format{};       // display format, see display_format.h
    Footer footer = Footer::None;
    QString footerText{};    // for Footer::Text
    bool frozen = false;   // stays in place when the grid scrolls sideways (leading columns)
    Qt::Alignment alignment = {}; // default: numbers right, the rest left
    QMap<QString, QString> valueTexts{}; // shown instead of a value, by the value's text ("1" -> "ДА")
    QMap<QString, QIcon> icons{};      // icon by the value's text
    bool iconOnly = false;             // show the icon without the value
    QMap<QString, QString> toolTips{}; // a cell's tooltip by the value's text
};

using GridColumns = QList<GridColumn>;

// What a column is called outside the grid (exports, text lists): its title; a
// title that only numbers the columns ("1", "2", ...) under an upper line gives
// way to that line, which names the column.
inline QString columnCaption(const GridColumn &c)
{
    const QString title = c.title.trimmed();
    bool numbering = !title.isEmpty();
    for (const QChar ch : title)
        numbering = numbering && ch.isDigit();
    return (title.isEmpty() || numbering) && !c.group.trimmed().isEmpty() ? c.group.trimmed() : title;
}

} // namespace grid
