/*
 * Builds one HTML table from the model's rows and lays it out with a QTextDocument, onto a
 * printer, into a PDF or in a preview window. html() makes the whole text and print() renders it;
 * printToPdf() and the preview's paint requests both go through print(). No text is kept between
 * calls, so each rendering reads the model and the stored lines as they are at that moment.
 */
#include "grid_printer.h"

#include "grid_model.h"

#include <QDate>
#include <QPageLayout>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextDocument>

namespace grid {

namespace {

// Both values go in with a single arg() call, so a "%1" or "%2" typed in a heading is printed as
// it stands and not taken for a placeholder.
QString lines(const QStringList &texts, const char *align)
{
    QString out;
    for (const QString &t : texts)
        out += QStringLiteral("<p align=\"%1\">%2</p>").arg(QLatin1String(align), GridPrinter::resolved(t).toHtmlEscaped());
    return out;
}

} // namespace

QString GridPrinter::resolved(const QString &line, const QDate &today)
{
    QString out = line;
    return out.replace(QStringLiteral("%[Today]"), today.toString(QStringLiteral("dd.MM.yyyy")), Qt::CaseInsensitive);
}

QString GridPrinter::html() const
{
    // With no rows set the model is first read to its end, so a caller that passes on an empty
    // selection prints the whole list, not an empty table.
    QList<int> rows = m_rows;
    if (rows.isEmpty()) {
        m_model.fetchAll();
        for (int r = 0; r < m_model.rowCount(); ++r)
            rows.append(r);
    }
    const GridColumns &columns = m_model.columns();
    bool groups = false;
    for (const GridColumn &c : columns)
        groups = groups || !c.group.isEmpty();

    QString out = QStringLiteral("<html><body style=\"font-size:9pt\">") + lines(m_heading, "center");
    // QTextDocument repeats the thead rows on each page, so the group row and the titles both have
    // to come before its closing tag.
    out += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\" width=\"100%\"><thead>");
    if (groups) {
        out += QStringLiteral("<tr>");
        // Neighbours with the same non-empty group share a cell: groups A, A, none, none, B give
        // spans 2, 1, 1, 1. The spans add up to the column count, which keeps this row in line
        // with the titles.
        for (int i = 0; i < columns.size();) {
            int span = 1;
            while (i + span < columns.size() && !columns.at(i).group.isEmpty()
                   && columns.at(i + span).group == columns.at(i).group)
                ++span;
            out += QStringLiteral("<th colspan=\"%1\">%2</th>").arg(span).arg(columns.at(i).group.toHtmlEscaped());
            i += span;
        }
        out += QStringLiteral("</tr>");
    }
    out += QStringLiteral("<tr>");
    for (const GridColumn &c : columns)
        out += QStringLiteral("<th>%1</th>").arg(c.title.toHtmlEscaped());
    out += QStringLiteral("</tr></thead>");
    for (int row : std::as_const(rows)) {
        out += QStringLiteral("<tr>");
        for (int col = 0; col < columns.size(); ++col) {
            const QVariant align = m_model.data(m_model.index(row, col), Qt::TextAlignmentRole);
            const bool right = align.isValid() && (align.value<Qt::Alignment>() & Qt::AlignRight);
            out += right ? QStringLiteral("<td align=\"right\">") : QStringLiteral("<td>");
            out += m_model.displayText(row, col).toHtmlEscaped() + QStringLiteral("</td>");
        }
        out += QStringLiteral("</tr>");
    }
    // The totals are an ordinary last row of the table, so they print once, after the data.
    if (m_footer) {
        out += QStringLiteral("<tr>");
        for (int col = 0; col < columns.size(); ++col)
            out += QStringLiteral("<td align=\"right\"><b>%1</b></td>").arg(m_model.footerText(col).toHtmlEscaped());
        out += QStringLiteral("</tr>");
    }
    out += QStringLiteral("</table>") + lines(m_footing, "left") + QStringLiteral("</body></html>");
    return out;
}

bool GridPrinter::prefersLandscape() const
{
    // Adds up the configured widths, not those the user has dragged. Widths 400 and 300 make
    // exactly 700 and stay portrait; 701 turns the page.
    int width = 0;
    for (const GridColumn &c : m_model.columns())
        width += c.width;
    return width > 700;
}

void GridPrinter::print(QPrinter *printer) const
{
    QTextDocument document;
    document.setHtml(html());
    document.print(printer);
}

bool GridPrinter::printToPdf(const QString &path, QString *error) const
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageOrientation(prefersLandscape() ? QPageLayout::Landscape : QPageLayout::Portrait);
    print(&printer);
    // The printer's state can tell of a failed write only after print() has run.
    if (printer.printerState() == QPrinter::Error) {
        if (error)
            *error = QStringLiteral("Cannot write %1").arg(path);
        return false;
    }
    return true;
}

QPrintPreviewDialog *GridPrinter::previewDialog(QWidget *parent, QPrinter *printer) const
{
    printer->setPageOrientation(prefersLandscape() ? QPageLayout::Landscape : QPageLayout::Portrait);
    auto *dialog = new QPrintPreviewDialog(printer, parent);
    dialog->setWindowTitle(QStringLiteral("Преглед преди печат"));
    // The dialog calls back into this object for each repaint, so this GridPrinter, its model and
    // the printer must live as long as the dialog does.
    QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog, [this](QPrinter *p) { print(p); });
    return dialog;
}

} // namespace grid
