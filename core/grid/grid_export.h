#pragma once

#include <QList>
#include <QString>

namespace grid {

class GridModel;

enum class ExportFormat { Text, Csv, Html, Rtf, Xlsx };

// Writes rows of a grid to a file in one of the formats a clerk takes elsewhere.
// Text and CSV carry the shown texts; the spreadsheet keeps numbers and dates as
// such, with the column's display format.
class GridExporter
{
public:
    explicit GridExporter(GridModel &model) : m_model(model) {}

    // Where a save dialog for an export starts: the documents folder, the name "file1".
    static QString initialPath();
    // The file name with the format's extension added unless it already ends with it.
    static QString withExtension(const QString &path, ExportFormat format);
    static QString extension(ExportFormat format);
    // The format a file name's extension stands for; Text when unknown.
    static ExportFormat formatOf(const QString &path);

    // Writes the given rows (shown row numbers; all rows when empty) and returns the
    // written path; false with the reason in *error when the file cannot be written.
    bool write(const QString &path, ExportFormat format, const QList<int> &rows, QString *writtenPath = nullptr,
               QString *error = nullptr);

    // A title written above the rows where the format has room for it.
    void setTitle(const QString &title) { m_title = title; }

private:
    QByteArray text(const QList<int> &rows) const;
    QByteArray csv(const QList<int> &rows) const;
    QByteArray html(const QList<int> &rows) const;
    QByteArray rtf(const QList<int> &rows) const;
    bool xlsx(const QString &path, const QList<int> &rows, QString *error) const;

    GridModel &m_model;
    QString m_title;
};

} // namespace grid
