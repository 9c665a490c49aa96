/*
 * Writes a list as a fixed-width text table in UTF-8. The view overloads pass their model and
 * header on, the model overload collects the visible columns and the cell texts, and the list
 * overload writes the lines that ListViewToLines lays out. A view without a model takes the same
 * path with empty lists and so leaves an empty file.
 */
#include "util/list_export.h"

#include "util/clerk_error.h"

#include <QFile>
#include <QHeaderView>
#include <QTableView>
#include <QTreeView>

namespace {

constexpr int kPixelsPerCharacter = 10;
const QString kGap = QStringLiteral("    ");

} // namespace

// A column 85 pixels wide with a caption of 3 characters and a longest value of 12 gets a field of
// max(8, 3, 12) = 12, padded to 13, and takes 17 with the gap.
QStringList ListViewToLines(const QList<ListColumn> &columns, const QList<QStringList> &rows)
{
    QStringList lines;
    if (rows.isEmpty())
        return lines;

    QList<int> fieldWidths;
    QList<int> padded;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        // As wide as the column on screen, and wider where a value or the caption needs it:
        // a value is never cut ("Адрес на управление" stays whole).
        int width = qMax(columns.at(i).pixelWidth / kPixelsPerCharacter, int(columns.at(i).caption.size()));
        // value(i) gives an empty text where a row has fewer cells than there are columns, so a
        // short row still lines up.
        for (const QStringList &row : rows)
            width = qMax(width, int(row.value(i).size()));
        fieldWidths << width;
        // The storage width is one more than the field; a column is never narrower than its field's name.
        padded << qMax(width + 1, int(QString::number(i).size()));
    }

    QString header;
    QString underline;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        header += columns.at(i).caption.leftJustified(padded.at(i)) + kGap;
        underline += QString(padded.at(i), u'=') + kGap;
    }
    lines << header << underline;

    for (const QStringList &row : rows) {
        QString line;
        for (qsizetype i = 0; i < columns.size(); ++i)
            line += row.value(i).leftJustified(padded.at(i)) + kGap;
        lines << line;
    }

    int closing = 0;
    // The closing rule takes three characters more than each field: widths 12 and 8 give 15 + 11 =
    // 26.
    for (int width : fieldWidths)
        closing += width + 1 + 2;
    lines << QString(closing, u'=') << QString();
    return lines;
}

void ListViewToText(const QList<ListColumn> &columns, const QList<QStringList> &rows, const QString &fileName)
{
    QFile file(fileName);
    // Truncate empties an existing file as it is opened, so a failure after this point does not
    // bring the old contents back.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        throw ClerkError(QStringLiteral("Не мога да създам файла %1. %2").arg(fileName, file.errorString()));
    for (const QString &line : ListViewToLines(columns, rows)) {
        file.write(line.toUtf8());
        file.write("\n");
    }
    // QFile buffers what is written, so a full disk may show only here; the destructor would close
    // the file without reporting it.
    if (!file.flush())
        throw ClerkError(QStringLiteral("Не мога да запиша файла %1. %2").arg(fileName, file.errorString()));
}

void ListViewToText(const QAbstractItemModel &model, const QHeaderView &header, const QString &fileName)
{
    QList<ListColumn> columns;
    QList<int> sections;
    for (int section = 0; section < model.columnCount(); ++section) {
        if (header.isSectionHidden(section))
            continue;
        sections << section;
        // A model that shows its columns in parts (a numbering line under the titles) names them whole here.
        QVariant caption = model.headerData(section, Qt::Horizontal, Qt::AccessibleTextRole);
        if (!caption.isValid())
            caption = model.headerData(section, Qt::Horizontal);
        columns << ListColumn{caption.toString(), header.sectionSize(section)};
    }
    QList<QStringList> rows;
    // rowCount() without a parent counts top-level rows only, so the children in a tree are left
    // out.
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList cells;
        // `sections` holds the model's own column numbers: with column 1 hidden, the cells come
        // from 0 and 2 and stay under their captions.
        for (int section : sections)
            cells << model.index(row, section).data().toString();
        rows << cells;
    }
    ListViewToText(columns, rows, fileName);
}

void ListViewToText(const QTreeView &view, const QString &fileName)
{
    if (view.model())
        ListViewToText(*view.model(), *view.header(), fileName);
    else
        ListViewToText({}, {}, fileName);
}

void ListViewToText(const QTableView &view, const QString &fileName)
{
    if (view.model())
        ListViewToText(*view.model(), *view.horizontalHeader(), fileName);
    else
        ListViewToText({}, {}, fileName);
}
