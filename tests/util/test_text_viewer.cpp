/*
 * Drives the text viewer both as a modal window and as a bare object. Where a window opens, a
 * handler registered beforehand runs inside the blocking call, inspects or edits the text and
 * presses a control that ends it; results are checked after the call returns. Where no window is
 * needed, the viewer is built directly and its actions are triggered, with file names and answers
 * queued in a ScriptedInteraction. Widgets are found by object name, so those names are part of
 * what is tested.
 */
#include "support/scripted_dialogs.h"
#include "support/scripted_interaction.h"
#include "ui/text_viewer.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// ASSERT_TRUE leaves just this helper, not the calling test, though the test is still marked
// failed. The destructor of QFile flushes and closes, so the bytes are on disk on return.
void writeFile(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readFile(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Looks the editor up by object name; findChild gives null if the widget is renamed.
QTextEdit *editorOf(QWidget *viewer)
{
    return viewer->findChild<QTextEdit *>(QStringLiteral("ReEditor"));
}

// The viewer is the next window: the handler runs on it once its modal loop
// runs; a viewer that never opens fails the test.
class WhenViewerOpens
{
public:
    // The script keeps a copy of the handler, so a temporary lambda may be passed. It also keeps
    // this object's address, so the object has to stay in place until the viewer has opened. The
    // flag is set before the handler runs, so it tells that the window came up even if a check in
    // the handler fails.
    explicit WhenViewerOpens(std::function<void(TfrmTextViewer *)> handler)
    {
        m_script.expect<TfrmTextViewer>([this, handler](TfrmTextViewer *viewer) {
            opened = true;
            handler(viewer);
        });
    }
    bool opened = false;

private:
    ScriptedDialogs m_script;
};

TEST(TextViewer, ShowTextFileLoadsTheFileReadOnly)
{
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("Report.txt"));
    writeFile(fileName, QStringLiteral("Първи ред\nВтори ред\n").toUtf8());

    // State is copied out while the window is up and checked after the call. The flags and the
    // caret start at values opposite to the expected ones, so a handler that never ran can't pass.
    QString text;
    QString title;
    bool readOnly = false;
    bool modified = true;
    int caret = -1;
    bool maximized = false;
    WhenViewerOpens check([&](TfrmTextViewer *viewer) {
        QTextEdit *editor = editorOf(viewer);
        text = editor->toPlainText();
        title = viewer->windowTitle();
        readOnly = editor->isReadOnly();
        modified = editor->document()->isModified();
        caret = editor->textCursor().position();
        maximized = viewer->windowState().testFlag(Qt::WindowMaximized);
        // Ends the modal loop; without it ShowTextFile would not return.
        viewer->findChild<QToolButton *>(QStringLiteral("sbExit"))->click();
    });
    ShowTextFile(fileName, true, true);

    EXPECT_TRUE(check.opened);
    EXPECT_EQ(text, QStringLiteral("Първи ред\nВтори ред\n"));
    EXPECT_EQ(title, fileName);
    EXPECT_TRUE(readOnly);
    EXPECT_FALSE(modified);
    EXPECT_EQ(caret, 0);
    EXPECT_TRUE(maximized);
}

TEST(TextViewer, ShowTextFileOfAMissingFileShowsNothing)
{
    QTemporaryDir dir;
    ScriptedDialogs noWindow; // a viewer, or any other window, fails the test
    ShowTextFile(dir.filePath(QStringLiteral("missing.txt")), true, false);
    // Gives a window queued for later the chance to appear before the check.
    QCoreApplication::processEvents();
    EXPECT_TRUE(noWindow.allAnswered());
}

TEST(TextViewer, EditTextLinesReturnsTheEditedLinesOnlyOnSaveAs)
{
    struct Case
    {
        const char *what;
        const char *control;   // pressed after editing
        bool result;
    };
    const Case cases[] = {
        {"Save As hands the lines back", "sbSaveAs", true},
        {"the exit button drops the edit", "sbExit", false},
        {"Exit of the menu drops the edit", "Exit1", false},
    };
    // Kept apart from the list passed in, which is copied anew for each case, so an edit saved in
    // one case can't leak into the next.
    const QStringList original{QStringLiteral("Собственик: Иван"), QStringLiteral("Адрес: София")};
    for (const Case &c : cases) {
        QStringList lines = original;
        QString shown;
        bool editable = false;
        WhenViewerOpens edit([&](TfrmTextViewer *viewer) {
            QTextEdit *editor = editorOf(viewer);
            shown = editor->toPlainText();
            editable = !editor->isReadOnly();
            // The same button reads "&Запис като" in a plain viewer, so the caption has to change
            // for this use.
            EXPECT_EQ(viewer->findChild<QToolButton *>(QStringLiteral("sbSaveAs"))->text(), QStringLiteral("&Запис"))
                << "the lines go back to be stored";
            // The caret goes to the end first, so the leading newline makes "Тел: 123" a third
            // line instead of splitting the first.
            editor->moveCursor(QTextCursor::End);
            editor->insertPlainText(QStringLiteral("\nТел: 123"));
            // "Exit1" names a menu action, not a tool button, so the first lookup gives null and
            // the action is triggered instead.
            if (auto *button = viewer->findChild<QToolButton *>(QString::fromLatin1(c.control)))
                button->click();
            else
                viewer->findChild<QAction *>(QString::fromLatin1(c.control))->trigger();
        });
        // The handler above runs within this call. On a dropped edit both the result and the
        // untouched list matter: a false result with changed lines would still be wrong.
        const bool result = EditTextLines(lines, QStringLiteral("Собственици"), false, false);
        EXPECT_TRUE(edit.opened) << c.what;
        EXPECT_EQ(shown, original.join(u'\n')) << c.what;
        EXPECT_TRUE(editable) << c.what;
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(lines, c.result ? original + QStringList{QStringLiteral("Тел: 123")} : original) << c.what;
    }
}

// The file on disk, the remembered name and the number of questions are checked together.
// Declining must leave all three as if no save had begun, apart from the one question asked. In
// the first case the answer No is never queued, so it plays no part.
TEST(TextViewer, SaveAsksBeforeOverwriting)
{
    struct Case
    {
        const char *what;
        bool exists;
        int answer;   // to "Файлът ... вече съществува"
        bool saved;
    };
    const Case cases[] = {
        {"a new file is written", false, QMessageBox::No, true},
        {"Yes overwrites", true, QMessageBox::Yes, true},
        {"No keeps the file", true, QMessageBox::No, false},
        {"Cancel keeps the file", true, QMessageBox::Cancel, false},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const QString fileName = dir.filePath(QStringLiteral("out.txt"));
        if (c.exists)
            writeFile(fileName, "old");
        ScriptedInteraction script;
        script.fileNames << fileName;
        if (c.exists)
            script.answers << c.answer; // the question comes only for an existing file

        TfrmTextViewer viewer;
        viewer.setLines({QStringLiteral("ред 1"), QStringLiteral("ред 2")});
        viewer.findChild<QAction *>(QStringLiteral("Save1"))->trigger();

        // The two lines are joined by a single newline with none after the last.
        EXPECT_EQ(readFile(fileName), c.saved ? QStringLiteral("ред 1\nред 2").toUtf8() : QByteArray("old")) << c.what;
        EXPECT_EQ(viewer.savedFileName(), c.saved ? fileName : QString()) << c.what;
        if (c.exists) {
            ASSERT_EQ(script.messages.size(), 1) << c.what;
            EXPECT_EQ(script.messages.first().text, QStringLiteral("Файлът %1 вече съществува. Да бъде ли заменен?").arg(fileName)) << c.what;
        } else {
            EXPECT_TRUE(script.messages.isEmpty()) << c.what;
        }
    }
}

// Goes through the tool button, while the overwrite test uses the menu action, so both ways to
// save are exercised.
TEST(TextViewer, SaveCancelledWritesNothing)
{
    ScriptedInteraction script;
    script.fileNames << QString(); // the dialog was cancelled
    TfrmTextViewer viewer;
    viewer.setLines({QStringLiteral("ред")});
    viewer.findChild<QToolButton *>(QStringLiteral("sbSaveAs"))->click();
    EXPECT_TRUE(viewer.savedFileName().isEmpty());
    EXPECT_TRUE(script.messages.isEmpty());
}

// PDF output needs no real printer, and 200 lines are meant to run past one page. Each block has
// its own ScriptedInteraction, so the message count starts from zero. The second target lies in a
// directory that doesn't exist, which makes the printer fail to start and must give one message.
TEST(TextViewer, PrintsToAPrinterAndReportsFailure)
{
    QTemporaryDir dir;
    TfrmTextViewer viewer;
    QStringList many;
    for (int i = 0; i < 200; ++i)
        many << QStringLiteral("ред %1").arg(i);
    viewer.setLines(many);
    {
        ScriptedInteraction script;
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("out.pdf")));
        EXPECT_TRUE(viewer.printLines(printer));
        EXPECT_TRUE(script.messages.isEmpty());
        EXPECT_GT(readFile(dir.filePath(QStringLiteral("out.pdf"))).size(), 0);
    }
    {
        ScriptedInteraction script;
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("no/such/dir/out.pdf")));
        EXPECT_FALSE(viewer.printLines(printer));
        ASSERT_EQ(script.messages.size(), 1);
        EXPECT_TRUE(script.messages.first().text.contains(QStringLiteral("\nERR_PRINT: ")));
    }
}

TEST(TextViewer, FontGoesToTheSelectionOnly)
{
    TfrmTextViewer viewer;
    viewer.setLines({QStringLiteral("първи"), QStringLiteral("втори")});
    QTextEdit *editor = editorOf(&viewer);
    // A new cursor stands at position 0, so moving to the block's end with the anchor kept selects
    // "първи". The editor works on its own cursor, so the selection counts once it is set back.
    QTextCursor cursor(editor->document());
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
    QFont bold = editor->font();
    bold.setBold(true);
    viewer.applyFont(bold);

    // charFormat describes the character before the cursor. Position 2 therefore reads the second
    // letter of "първи"; the next block starts at 6, and one step right to 7 reads the first
    // letter of "втори".
    QTextCursor probe(editor->document());
    probe.setPosition(2);
    EXPECT_TRUE(probe.charFormat().font().bold());
    probe.movePosition(QTextCursor::NextBlock);
    probe.movePosition(QTextCursor::Right);
    EXPECT_FALSE(probe.charFormat().font().bold());
    EXPECT_EQ(viewer.lines(), (QStringList{QStringLiteral("първи"), QStringLiteral("втори")}));
}

TEST(TextViewer, WindowsCodePageFileIsDecoded)
{
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("Helpmac.txt"));
    // C3 opens a two-byte UTF-8 sequence but F0 can't continue it, so the bytes are not valid
    // UTF-8 and must be read in the other encoding. The ShowTextFile test covers a UTF-8 file.
    writeFile(fileName, QByteArray("\xC3\xF0\xE5\xF8\xEA\xE0"));   // "Грешка" in Windows-1251
    TfrmTextViewer viewer;
    ASSERT_TRUE(viewer.loadFile(fileName));
    EXPECT_EQ(viewer.lines(), QStringList{QStringLiteral("Грешка")});
}

TEST(TextViewer, CommandsAndMonospaceFont)
{
    TfrmTextViewer viewer;
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Преглед на текст"));
    // QFontInfo reports the font actually found, not the one asked for, so this needs a
    // fixed-pitch font on the machine.
    EXPECT_TRUE(QFontInfo(editorOf(&viewer)->font()).fixedPitch());
    EXPECT_EQ(viewer.findChild<QToolButton *>(QStringLiteral("sbSaveAs"))->text(), QStringLiteral("&Запис като"));
    EXPECT_EQ(viewer.findChild<QToolButton *>(QStringLiteral("sbPrn"))->text(), QStringLiteral("&Печат"));

    // Flattens the menu bar in order, each title followed by its items, so a moved, renamed or
    // added command shows up as a difference. Separators are left out and may change freely.
    QStringList menus;
    for (QAction *action : viewer.findChild<QMenuBar *>()->actions()) {
        menus << action->text();
        for (QAction *item : action->menu()->actions()) {
            if (!item->isSeparator())
                menus << item->text();
        }
    }
    EXPECT_EQ(menus, (QStringList{"&Файл", "&Запис...", "&Печат", "&Изход", "&Редакция", "&Шрифт..."}));
    EXPECT_EQ(viewer.findChild<QAction *>(QStringLiteral("Exit1"))->shortcut(), QKeySequence(Qt::ALT | Qt::Key_X));

    QStringList popup;
    for (QAction *item : viewer.findChild<QMenu *>(QStringLiteral("contextMenu"))->actions()) {
        if (!item->isSeparator())
            popup << item->text();
    }
    EXPECT_EQ(popup, (QStringList{"&Изрежи", "&Копирай", "&Постави", "Избери &всичко", "&Запис като..."}));
}

} // namespace
