#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class QPrinter;
class QPrintPreviewDialog;
class QWidget;

namespace grid {

class GridModel;

// Prints a grid's rows as a table with heading lines above and footing lines
// below; the column titles repeat on every page. "%[Today]" in a heading or footing
// line (a title the clerk edited, say) prints as today's date.
class GridPrinter
{
public:
    explicit GridPrinter(GridModel &model) : m_model(model) {}

    void setHeadingLines(const QStringList &lines) { m_heading = lines; }
    void setFootingLines(const QStringList &lines) { m_footing = lines; }
    void setFooterVisible(bool visible) { m_footer = visible; }
    // Shown row numbers to print; all rows when empty.
    void setRows(const QList<int> &rows) { m_rows = rows; }

    // The printed document as rich text.
    QString html() const;
    // A heading or footing line as printed: "%[Today]" replaced by the date.
    static QString resolved(const QString &line, const QDate &today = QDate::currentDate());

    void print(QPrinter *printer) const;
    bool printToPdf(const QString &path, QString *error = nullptr) const;
    // A preview window over the default printer; the caller shows it.
    QPrintPreviewDialog *previewDialog(QWidget *parent, QPrinter *printer) const;
    // Whether the columns need the page's long side.
    bool prefersLandscape() const;

private:
    GridModel &m_model;
    QStringList m_heading;
    QStringList m_footing;
    QList<int> m_rows;
    bool m_footer = false;
};

} // namespace grid
