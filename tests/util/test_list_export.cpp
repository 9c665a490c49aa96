/*
 * Checks the plain-text table written from a list: captions, underlines, items, a closing line and
 * a blank one. The expected widths follow from pixels: 85 gives 8 characters, plus one storage
 * byte, then four blanks between columns. The same expected text serves explicit columns and a
 * tree view, so both ways in must agree to the character. Line layout is compared in memory; the
 * other tests go through a file in a temporary directory.
 */
#include "util/list_export.h"

#include <QFile>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

// A file that can't be opened reads as a marker, so it can't pass for an empty one.
QString readAll(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<missing>");
    return QString::fromUtf8(file.readAll());
}

const QList<ListColumn> kThreeColumns = {
    {QStringLiteral("Име"), 100},   // 10 characters, 11 with the storage byte
    {QStringLiteral("Адрес"), 85},  // 8, 9
    {QStringLiteral("Тел"), 40},    // 4, 5
};

// Caption and one sub-item; the third cell stays empty. Closing line: 11+2 + 9+2 + 5+2 = 31.
const QString kOneItemFile = QStringLiteral(
    "Име            Адрес        Тел      \n"
    "===========    =========    =====    \n"
    "Петров         София                 \n"
    "===============================\n"
    "\n");

TEST(ListViewToText, ItemWithOneSubItem)
{
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("Report.txt"));
    ListViewToText(kThreeColumns, {{QStringLiteral("Петров"), QStringLiteral("София")}}, fileName);
    EXPECT_EQ(readAll(fileName), kOneItemFile);
}

// The old text is there so that an empty list must truncate the file, not merely leave it alone.
// It is closed first, which flushes it to disk before the export opens the same name.
TEST(ListViewToText, EmptyListGivesAnEmptyFile)
{
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("Report.txt"));
    QFile old(fileName);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("previous report\n");
    old.close();
    ListViewToText(kThreeColumns, {}, fileName);
    EXPECT_TRUE(QFile::exists(fileName));
    EXPECT_EQ(readAll(fileName), QString());
}

TEST(ListViewToText, LinesOfTheTable)
{
    struct Case
    {
        const char *what;
        QList<ListColumn> columns;
        QList<QStringList> rows;
        QStringList lines;
    };
    // Eleven columns of 5 pixels: 5 / 10 gives a field width of 0, so the names "0" to "10" set
    // the least width. The closing line is 33 = 11 × (1 + 2): the second character of the last
    // column shows in its underline but is not counted there.
    QList<ListColumn> elevenNarrow;
    QString elevenBlank;
    QString elevenUnderline;
    for (int i = 0; i < 11; ++i) {
        elevenNarrow << ListColumn{QString(), 5};
        // Field width 0, storage 1; field "10" is two characters long.
        const int w = i < 10 ? 1 : 2;
        elevenBlank += QString(w, u' ') + QStringLiteral("    ");
        elevenUnderline += QString(w, u'=') + QStringLiteral("    ");
    }
    const Case cases[] = {
        {"a long value widens its column, never cut",
         {{QStringLiteral("Код"), 39}, {QStringLiteral("Вид"), 40}},
         {{QStringLiteral("ABCDEFG"), QStringLiteral("Дружество с ограничена отговорност")}, {QStringLiteral("A"), QStringLiteral("ЕТ")}},
         {QStringLiteral("Код         Вид                                    "),
          QStringLiteral("========    ===================================    "),
          QStringLiteral("ABCDEFG     Дружество с ограничена отговорност     "),
          QStringLiteral("A           ЕТ                                     "), QString(47, u'='), QString()}},
        {"a long caption widens its column",
         {{QStringLiteral("Дълго заглавие"), 20}},
         {{QStringLiteral("x")}},
         {QStringLiteral("Дълго заглавие     "), QStringLiteral("===============    "), QStringLiteral("x                  "),
          QString(17, u'='), QString()}},
        {"cells beyond the columns are dropped, rows in order",
         {{QStringLiteral("A"), 20}},
         {{QStringLiteral("1"), QStringLiteral("extra")}, {QStringLiteral("2")}},
         {QStringLiteral("A      "), QStringLiteral("===    "), QStringLiteral("1      "), QStringLiteral("2      "),
          QStringLiteral("====="), QString()}},
        {"a column is never narrower than its field's name",
         elevenNarrow,
         {QStringList()},
         {elevenBlank, elevenUnderline, elevenBlank, QString(33, u'='), QString()}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ListViewToLines(c.columns, c.rows), c.lines) << c.what;
}

TEST(ListViewToText, FromAViewTakesVisibleColumnsAndHeaderWidths)
{
    QStandardItemModel model(0, 4);
    model.setHorizontalHeaderLabels({QStringLiteral("Име"), QStringLiteral("Скрита"), QStringLiteral("Адрес"),
                                     QStringLiteral("Тел")});
    // The empty last item stands for the missing third cell of the other test, and the text under
    // the hidden column must not turn up in the file.
    model.appendRow({new QStandardItem(QStringLiteral("Петров")), new QStandardItem(QStringLiteral("нищо")),
                     new QStandardItem(QStringLiteral("София")), new QStandardItem()});
    QTreeView view;
    view.setModel(&model);
    // A tree view stretches its last section by default, which would replace the 40 pixels set
    // below; the low minimum keeps small sections from being raised. The sizes repeat those of
    // kThreeColumns.
    view.header()->setStretchLastSection(false);
    view.header()->setMinimumSectionSize(10);
    view.header()->resizeSection(0, 100);
    view.header()->resizeSection(2, 85);
    view.header()->resizeSection(3, 40);
    view.header()->hideSection(1);

    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("Report.txt"));
    ListViewToText(view, fileName);
    EXPECT_EQ(readAll(fileName), kOneItemFile);
}

TEST(ListViewToText, UnwritableFileRaises)
{
    // The parent directories don't exist, so opening fails; there are no rows, so the failure must
    // be raised even with nothing to list.
    QTemporaryDir dir;
    EXPECT_THROW(ListViewToText(kThreeColumns, {}, dir.filePath(QStringLiteral("no/such/dir/Report.txt"))),
                 std::runtime_error);
}

} // namespace
