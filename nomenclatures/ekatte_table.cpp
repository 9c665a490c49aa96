/*
 * Reads a table either from an Excel file through freexl or from delimited text, and brings both
 * to one form: lower-case header, trimmed cells, no blank data rows. ReadEkatteTable chooses the
 * reader by the suffix alone. Text passes through decodeText, separatorOf and splitRows inside
 * ParseEkatteText, which works on bytes and needs no file. Failures to open or read throw
 * EkatteReadError, while text without any content gives a table with no header and no rows.
 */
#include "ekatte_table.h"

#include "db/win1251.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <freexl.h>

// The names are alternatives in order of preference. The comparison is exact, so they must be
// given in lower case, as toHeader stores them.
int EkatteTable::column(const QStringList &names) const
{
    for (const QString &name : names) {
        const int i = int(header.indexOf(name));
        if (i >= 0)
            return i;
    }
    return -1;
}

namespace {

QString cellText(const FreeXL_CellValue &v)
{
    switch (v.type) {
    case FREEXL_CELL_INT:
        return QString::number(v.value.int_value);
    case FREEXL_CELL_DOUBLE:
        // With 15 significant digits a whole number comes out without a decimal part, so a code
        // stored as 10135.0 reads "10135" and still passes as digits.
        return QString::number(v.value.double_value, 'g', 15);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return QString::fromUtf8(v.value.text_value).trimmed();
    default:
        return {};
    }
}

// freexl's handle, closed on every way out.
class XlsFile
{
public:
    explicit XlsFile(const QString &path)
    {
        const QByteArray name = QFile::encodeName(path);
        if (freexl_open(name.constData(), &m_handle) != FREEXL_OK) {
            m_handle = nullptr;
            throw EkatteReadError(QStringLiteral("Файлът %1 не може да бъде прочетен като таблица на Excel").arg(path));
        }
    }
    ~XlsFile()
    {
        if (m_handle)
            freexl_close(m_handle);
    }
    // A copy would close the same handle a second time.
    XlsFile(const XlsFile &) = delete;
    XlsFile &operator=(const XlsFile &) = delete;
    const void *handle() const { return m_handle; }

private:
    const void *m_handle = nullptr;
};

QStringList toHeader(const QStringList &cells)
{
    QStringList header;
    for (const QString &c : cells)
        header << c.trimmed().toLower();
    return header;
}

EkatteTable readXls(const QString &path)
{
    XlsFile file(path);
    EkatteTable table;
    table.fileName = path;
    unsigned int rows = 0;
    unsigned short columns = 0;
    // Only the first sheet is read. It has to be selected before its size and cells can be asked
    // for.
    if (freexl_select_active_worksheet(file.handle(), 0) != FREEXL_OK
        || freexl_worksheet_dimensions(file.handle(), &rows, &columns) != FREEXL_OK)
        throw EkatteReadError(QStringLiteral("Файлът %1 не съдържа таблица").arg(path));
    for (unsigned int r = 0; r < rows; ++r) {
        QStringList cells;
        bool any = false;
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue v;
            if (freexl_get_cell_value(file.handle(), r, c, &v) != FREEXL_OK)
                throw EkatteReadError(QStringLiteral("Файлът %1 е повреден (ред %2)").arg(path).arg(r + 1));
            cells << cellText(v);
            any = any || !cells.last().isEmpty();
        }
        // The first row is the header even if it is blank; later rows are kept only when some cell
        // has text.
        if (r == 0)
            table.header = toHeader(cells);
        else if (any)
            table.rows << cells;
    }
    return table;
}

QString decodeText(const QByteArray &bytes)
{
    QByteArray data = bytes;
    // The byte order mark goes before either decoder runs, so it cannot become part of the first
    // column's name.
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    // Text that is valid UTF-8 is taken as such; anything else is the Cyrillic code page.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The stateless decoder also reports a sequence cut off at the end of the data as an error,
    // instead of waiting for more bytes.
    const QString text = utf8.decode(data);
    if (!utf8.hasError())
        return text;
    return fb::win1251::decode(data);
}

// The most frequent candidate in the first line wins: five semicolons and one comma give the
// semicolon. On a tie the earlier candidate stays, and a line with none of them gives the comma.
QChar separatorOf(const QString &firstLine)
{
    const QChar candidates[] = {QLatin1Char(','), QLatin1Char(';'), QLatin1Char('\t')};
    QChar best = QLatin1Char(',');
    qsizetype most = 0;
    for (QChar c : candidates) {
        const qsizetype n = firstLine.count(c);
        if (n > most) {
            most = n;
            best = c;
        }
    }
    return best;
}

// Splits the text into rows of cells: quoted cells may hold separators, doubled
// quotes and line breaks.
QList<QStringList> splitRows(const QString &text, QChar sep)
{
    QList<QStringList> rows;
    QStringList row;
    QString cell;
    bool quoted = false;
    bool wasQuoted = false;
    auto endCell = [&] {
        // Blanks inside quotes are kept at this stage; ParseEkatteText trims them later.
        row << (wasQuoted ? cell : cell.trimmed());
        cell.clear();
        wasQuoted = false;
    };
    auto endRow = [&] {
        endCell();
        bool any = false;
        for (const QString &c : std::as_const(row))
            any = any || !c.trimmed().isEmpty();
        // A line of nothing but separators or blanks is dropped here.
        if (any)
            rows << row;
        row.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // A doubled quote stands for one quote, and the second is stepped over: "a ""b"""
                // in a cell gives a "b".
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    cell += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                cell += c;
            }
        } else if (c == QLatin1Char('"') && cell.trimmed().isEmpty()) {
            // A quote opens a quoted cell only when nothing but blanks came before it, and those
            // are discarded. Further on in a cell it is an ordinary character.
            cell.clear();
            quoted = true;
            wasQuoted = true;
        } else if (c == sep) {
            endCell();
        } else if (c == QLatin1Char('\n')) {
            endRow();
        } else if (c != QLatin1Char('\r')) {
            // Carriage returns outside quotes never get here, so Windows line ends behave like
            // plain ones.
            cell += c;
        }
    }
    // Stores a last line that has no line break; after a closing line break both are empty and no
    // row is added.
    if (!cell.isEmpty() || !row.isEmpty())
        endRow();
    return rows;
}

} // namespace

EkatteTable ParseEkatteText(const QByteArray &bytes, const QString &fileName)
{
    const QString text = decodeText(bytes);
    const QChar sep = separatorOf(text.section(QLatin1Char('\n'), 0, 0));
    QList<QStringList> rows = splitRows(text, sep);
    EkatteTable table;
    table.fileName = fileName;
    if (rows.isEmpty())
        return table;
    // The first row that is not blank serves as the header and leaves the list, so the rest are
    // data.
    table.header = toHeader(rows.takeFirst());
    for (QStringList &row : rows) {
        for (QString &cell : row)
            cell = cell.trimmed();
    }
    table.rows = rows;
    return table;
}

EkatteTable ReadEkatteTable(const QString &path)
{
    if (QFileInfo(path).suffix().compare(QStringLiteral("xls"), Qt::CaseInsensitive) == 0)
        return readXls(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EkatteReadError(QStringLiteral("Файлът %1 не може да бъде отворен: %2").arg(path, file.errorString()));
    return ParseEkatteText(file.readAll(), path);
}
