/*
 * Writes a grid's rows to a file as tabbed text, CSV, HTML, RTF or an Excel workbook. write()
 * settles the row list and the final path, then a builder per format walks the model's columns for
 * the titles and the rows for the cells. The text formats take the cells as displayed and are
 * built whole in memory before being saved through QSaveFile. The workbook instead takes raw
 * values where it can, so numbers and dates stay usable in a spreadsheet. The builders take row
 * numbers as given and load nothing themselves; fetching happens in write().
 */
#include "grid_export.h"

#include "display_format.h"
#include "grid_model.h"

#include "program/app_paths.h"
#include "report/rtf_text.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <xlsxwriter.h>

namespace grid {

namespace {

QString csvField(const QString &text)
{
    if (!text.contains(QLatin1Char(';')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    // Inner quotes are doubled and the whole field quoted, so a;"b" becomes "a;""b""". The copy is
    // needed because replace() changes its string in place.
    return QLatin1Char('"') + QString(text).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// Tabs and line breaks inside a cell would break the text file's rows.
QString plainField(const QString &text)
{
    QString s = text;
    s.replace(QLatin1Char('\t'), QLatin1Char(' '));
    // The pair is replaced before the single characters, otherwise one Windows line break would
    // leave two spaces.
    s.replace(QLatin1String("\r\n"), QLatin1String(" "));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return s;
}

} // namespace

QString GridExporter::initialPath()
{
    // The name has no extension; withExtension() adds the one of the chosen format, giving
    // file1.csv for CSV.
    return QDir(apppaths::outputDir()).filePath(QStringLiteral("file1"));
}

QString GridExporter::extension(ExportFormat format)
{
    switch (format) {
    case ExportFormat::Text:
        return QStringLiteral("txt");
    case ExportFormat::Csv:
        return QStringLiteral("csv");
    case ExportFormat::Html:
        return QStringLiteral("htm");
    case ExportFormat::Rtf:
        return QStringLiteral("rtf");
    case ExportFormat::Xlsx:
        return QStringLiteral("xlsx");
    }
    return {};
}

QString GridExporter::withExtension(const QString &path, ExportFormat format)
{
    // A different extension is kept and the right one added after it: list.txt exported as CSV
    // becomes list.txt.csv. For HTML the longer .html is accepted as well.
    const QString suffix = QLatin1Char('.') + extension(format);
    if (path.endsWith(suffix, Qt::CaseInsensitive))
        return path;
    if (format == ExportFormat::Html && path.endsWith(QLatin1String(".html"), Qt::CaseInsensitive))
        return path;
    return path + suffix;
}

ExportFormat GridExporter::formatOf(const QString &path)
{
    const QString lower = path.toLower();
    if (lower.endsWith(QLatin1String(".csv")))
        return ExportFormat::Csv;
    if (lower.endsWith(QLatin1String(".htm")) || lower.endsWith(QLatin1String(".html")))
        return ExportFormat::Html;
    if (lower.endsWith(QLatin1String(".rtf")))
        return ExportFormat::Rtf;
    if (lower.endsWith(QLatin1String(".xlsx")))
        return ExportFormat::Xlsx;
    // Also the answer for a path with no extension or an unfamiliar one.
    return ExportFormat::Text;
}

bool GridExporter::write(const QString &path, ExportFormat format, const QList<int> &selected,
                         QString *writtenPath, QString *error)
{
    // An empty selection means the whole grid. The row count is read after fetchAll(), so the rows
    // it brings in are included; a given selection is written in its own order.
    QList<int> rows = selected;
    if (rows.isEmpty()) {
        m_model.fetchAll();
        for (int r = 0; r < m_model.rowCount(); ++r)
            rows.append(r);
    }
    // The caller gets the final path before anything is written, so it is filled in on failure too
    // and only the return value tells success.
    const QString target = withExtension(path, format);
    if (writtenPath)
        *writtenPath = target;
    // The workbook library creates its file itself from the path, so this format leaves here and
    // does not pass through the QSaveFile below.
    if (format == ExportFormat::Xlsx)
        return xlsx(target, rows, error);

    QByteArray bytes;
    switch (format) {
    case ExportFormat::Text:
        bytes = text(rows);
        break;
    case ExportFormat::Csv:
        bytes = csv(rows);
        break;
    case ExportFormat::Html:
        bytes = html(rows);
        break;
    case ExportFormat::Rtf:
        bytes = rtf(rows);
        break;
    case ExportFormat::Xlsx:
        break;
    }
    // QSaveFile writes to a temporary file and replaces the target only in commit(). After a
    // failed open, a short write or a failed commit, an existing file of that name keeps its old
    // content.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

QByteArray GridExporter::text(const QList<int> &rows) const
{
    QStringList lines;
    QStringList titles;
    for (const GridColumn &c : m_model.columns())
        titles << plainField(columnCaption(c));
    lines << titles.join(QLatin1Char('\t'));
    for (int row : rows) {
        QStringList cells;
        for (int col = 0; col < m_model.columnCount(); ++col)
            cells << plainField(m_model.displayText(row, col));
        lines << cells.join(QLatin1Char('\t'));
    }
    // The last line gets its line break too, as join() puts breaks only between lines.
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

QByteArray GridExporter::csv(const QList<int> &rows) const
{
    // A semicolon, because the comma is the decimal separator where this program is used;
    // the byte order mark makes spreadsheets read the text as UTF-8.
    QString out = QStringLiteral("\uFEFF");
    QStringList titles;
    for (const GridColumn &c : m_model.columns())
        titles << csvField(columnCaption(c));
    out += titles.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    for (int row : rows) {
        QStringList cells;
        for (int col = 0; col < m_model.columnCount(); ++col)
            cells << csvField(m_model.displayText(row, col));
        out += cells.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    }
    return out.toUtf8();
}

QByteArray GridExporter::html(const QList<int> &rows) const
{
    // The title is escaped before it is inserted, and a single arg() does not scan the inserted
    // text again, so a title containing %1 comes out unchanged.
    QString out = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title></head>\n<body>\n")
                      .arg(m_title.toHtmlEscaped());
    if (!m_title.isEmpty())
        out += QStringLiteral("<h3>%1</h3>\n").arg(m_title.toHtmlEscaped());
    out += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n<tr>");
    for (const GridColumn &c : m_model.columns())
        out += QStringLiteral("<th>%1</th>").arg(columnCaption(c).toHtmlEscaped());
    out += QStringLiteral("</tr>\n");
    for (int row : rows) {
        out += QStringLiteral("<tr>");
        for (int col = 0; col < m_model.columnCount(); ++col) {
            // Alignment follows the raw value, since the display text may carry units or
            // separators. A column with valueTexts shows words in place of its numbers and stays
            // left-aligned.
            const bool right = isNumericValue(m_model.rawValue(row, col)) && m_model.columns().at(col).valueTexts.isEmpty();
            out += right ? QStringLiteral("<td align=\"right\">") : QStringLiteral("<td>");
            out += m_model.displayText(row, col).toHtmlEscaped() + QStringLiteral("</td>");
        }
        out += QStringLiteral("</tr>\n");
    }
    out += QStringLiteral("</table>\n</body></html>\n");
    return out.toUtf8();
}

QByteArray GridExporter::rtf(const QList<int> &rows) const
{
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}}\n"
                     "\\paperw16838\\paperh11906\\landscape\\margl720\\margr720\\margt720\\margb720\\f0\\fs18\n";
    if (!m_title.isEmpty())
        out += "\\pard\\qc\\b " + rtftext::escape(m_title) + "\\b0\\par\n";
    // RTF keeps no table-wide layout: every row states its own borders and cell edges, so this
    // definition is built once and repeated before the title row and each data row.
    QByteArray rowDef = "\\trowd\\trgaph60\\trbrdrt\\brdrs\\brdrw10\\trbrdrl\\brdrs\\brdrw10\\trbrdrb\\brdrs\\brdrw10"
                        "\\trbrdrr\\brdrs\\brdrw10\\trbrdrh\\brdrs\\brdrw10\\trbrdrv\\brdrs\\brdrw10";
    int right = 0;
    for (const GridColumn &c : m_model.columns()) {
        // \cellx takes the cell's right edge measured from the table's start, not its width, hence
        // the running sum. Widths of 80 and 20 pixels give edges 1200 and 1650, the second being
        // raised to 30 pixels first.
        right += std::max(30, c.width) * 15; // pixels to twips
        rowDef += "\\cellx" + QByteArray::number(right);
    }
    rowDef += '\n';
    // The space after a control word such as \b or \cell ends that word and is not printed;
    // without it, following letters would be read as part of the word.
    out += rowDef + "\\pard\\intbl\\b ";
    for (const GridColumn &c : m_model.columns())
        out += rtftext::escape(columnCaption(c)) + "\\cell ";
    out += "\\b0\\row\n";
    for (int row : rows) {
        out += rowDef + "\\pard\\intbl ";
        for (int col = 0; col < m_model.columnCount(); ++col)
            out += rtftext::escape(m_model.displayText(row, col)) + "\\cell ";
        out += "\\row\n";
    }
    // \pard drops the in-table property, so the closing paragraph stands outside the table.
    out += "\\pard\\par\n}\n";
    return out;
}

bool GridExporter::xlsx(const QString &path, const QList<int> &rows, QString *error) const
{
    lxw_workbook *workbook = workbook_new(QFile::encodeName(path).constData());
    if (!workbook) {
        if (error)
            *error = QStringLiteral("Cannot create %1").arg(path);
        return false;
    }
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, nullptr);
    lxw_format *bold = workbook_add_format(workbook);
    format_set_bold(bold);
    lxw_format *dateFormat = workbook_add_format(workbook);
    format_set_num_format(dateFormat, "dd.mm.yyyy");

    const GridColumns &columns = m_model.columns();
    QList<lxw_format *> numberFormats;
    for (int col = 0; col < columns.size(); ++col) {
        const GridColumn &c = columns.at(col);
        lxw_format *f = nullptr;
        if (isNumberFormat(c.format)) {
            f = workbook_add_format(workbook);
            format_set_num_format(f, spreadsheetNumberFormat(c.format).toUtf8().constData());
        }
        // A column without a number format adds a null pointer, which keeps the list's indexes
        // equal to the column numbers; the library then writes the number with its default format.
        numberFormats.append(f);
        // Spreadsheet widths are in characters, taken here as 7 pixels each: 80 pixels give about
        // 11.4, while 20 pixels would give 2.9 and are raised to 4.
        worksheet_set_column(sheet, static_cast<lxw_col_t>(col), static_cast<lxw_col_t>(col),
                             std::max(4.0, c.width / 7.0), nullptr);
        worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(col), columnCaption(c).toUtf8().constData(), bold);
    }
    // Sheet row 0 holds the titles. Lines are counted apart from the grid's row numbers, so a
    // selection of rows 5 and 9 fills sheet rows 1 and 2 without gaps.
    lxw_row_t line = 1;
    for (int row : rows) {
        for (int col = 0; col < columns.size(); ++col) {
            const GridColumn &c = columns.at(col);
            const QVariant value = m_model.rawValue(row, col);
            const auto x = static_cast<lxw_col_t>(col);
            // A NULL leaves its cell truly empty, so that it is neither a zero nor an empty text
            // in the sheet's formulas.
            if (!value.isValid() || value.isNull())
                continue;
            // Columns with valueTexts skip this branch and the date branch, so the sheet shows the
            // replacement text and not the code behind it.
            if (c.valueTexts.isEmpty() && isNumericValue(value)) {
                worksheet_write_number(sheet, line, x, value.toDouble(), numberFormats.at(col));
            } else if (c.valueTexts.isEmpty() && (value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate)) {
                // A plain date converts to midnight. A time of day is stored in the cell as well,
                // though the date format displays only the day.
                const QDateTime dt = value.toDateTime();
                lxw_datetime when{dt.date().year(), dt.date().month(), dt.date().day(),
                                  dt.time().hour(), dt.time().minute(), static_cast<double>(dt.time().second())};
                worksheet_write_datetime(sheet, line, x, &when, dateFormat);
            } else {
                worksheet_write_string(sheet, line, x, m_model.displayText(row, col).toUtf8().constData(), nullptr);
            }
        }
        ++line;
    }
    // The library assembles and writes the file here, so errors such as an unwritable path appear
    // only now. The call also frees the workbook with its sheet and formats, none of which may be
    // used afterwards.
    const lxw_error result = workbook_close(workbook);
    if (result != LXW_NO_ERROR) {
        if (error)
            *error = QString::fromUtf8(lxw_strerror(result));
        return false;
    }
    return true;
}

} // namespace grid
