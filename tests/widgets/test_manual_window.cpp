// The program's own help window over the built manual: opened at a window's section, its
// contents, links, pictures, back and forward, search in the page, the desktop's browser
// through the seam, and F1 over a modal window.
#include "support/scripted_interaction.h"
#include "ui/manual.h"
#include "ui/manual_window.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Gives each test a fresh window over the real manual, so the page names, headings and section
// order used below must match its text. The ScriptedInteraction member is constructed before SetUp
// makes the window, and so is in place for whatever the window reports.
class ManualWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = manual::folder();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with a
        // null window.
        ASSERT_FALSE(folder.isEmpty()) << "the build lays the manual out beside the templates";
        window = std::make_unique<ManualWindow>(folder);
        // Small on purpose for the tests: a long page has to scroll, and a picture 980 pixels wide
        // cannot fit unscaled.
        window->resize(700, 420);
        window->show();
    }

    // Where a heading stands in the page, in the view's scrolled coordinates.
    int topOf(const QString &heading) const
    {
        // Compares whole blocks of text and returns the first match, so a heading must be given in
        // full. The result is a document position, comparable with the scroll bar's value; -1
        // means not found.
        QTextDocument *doc = window->browser->document();
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
            if (b.text() == heading)
                return int(doc->documentLayout()->blockBoundingRect(b).top());
        }
        return -1;
    }

    QString folder;
    std::unique_ptr<ManualWindow> window;
    ScriptedInteraction ui;
};

TEST_F(ManualWindowTest, OpensAtTheSectionItWasAskedForAndShowsItInTheContents)
{
    window->openAt(QStringLiteral("start#window-places"));
    // Lets pending layout and scrolling events run before positions are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(window->shownTarget(), QStringLiteral("start#window-places"));
    const int top = topOf(QStringLiteral("Размер и място на прозорците"));
    ASSERT_GT(top, 0) << "the section's heading is in the page";
    const QScrollBar *bar = window->browser->verticalScrollBar();
    EXPECT_GT(bar->value(), 0) << "the page is scrolled down to the section, the last one of a long page";
    // If the heading stood at 3000 and the bar ended at 2800, the expected value would be 2800.
    // The 40 pixels allow for margins on either side.
    EXPECT_LE(std::abs(bar->value() - std::min(top, bar->maximum())), 40)
        << "its heading at the top of the view, or as near as the end of the page lets it";
    ASSERT_NE(window->tvContents->currentItem(), nullptr);
    EXPECT_EQ(window->tvContents->currentItem()->text(0), QStringLiteral("Размер и място на прозорците"));
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("Начало на работа")));

    window->openAt(QStringLiteral("no-such-page"));
    EXPECT_EQ(window->shownTarget(), QStringLiteral("index")) << "an unknown page: the contents";
}

TEST_F(ManualWindowTest, TheContentsListEveryPageWithItsSectionsAndOpenThem)
{
    QTreeWidget *contents = window->tvContents;
    // A lower bound, so new pages do not break the test, and the page is then looked up by title,
    // not position. Its section count is exact, so adding a section there does.
    ASSERT_GE(contents->topLevelItemCount(), 18);
    QTreeWidgetItem *attachments = nullptr;
    for (int i = 0; i < contents->topLevelItemCount(); ++i)
        if (contents->topLevelItem(i)->text(0) == QStringLiteral("Приложени документи и такси"))
            attachments = contents->topLevelItem(i);
    ASSERT_NE(attachments, nullptr);
    ASSERT_EQ(attachments->childCount(), 2);
    EXPECT_EQ(attachments->child(1)->text(0), QStringLiteral("Такси"));
    // Stands for Enter or a double click on the entry.
    emit contents->itemActivated(attachments->child(1), 0);
    EXPECT_EQ(window->shownTarget(), QStringLiteral("attachments#fees"));
}

TEST_F(ManualWindowTest, FollowsItsLinksBackAndForward)
{
    window->openAt(QStringLiteral("index"));
    // Links arrive as the manual's relative file names; the window has to turn processing.html
    // into the target "processing" and keep the part after #.
    emit window->browser->anchorClicked(QUrl(QStringLiteral("processing.html")));
    EXPECT_EQ(window->shownTarget(), QStringLiteral("processing"));
    emit window->browser->anchorClicked(QUrl(QStringLiteral("attachments.html#fees")));
    EXPECT_EQ(window->shownTarget(), QStringLiteral("attachments#fees"));
    ASSERT_TRUE(window->actBack->isEnabled());
    window->actBack->trigger();
    EXPECT_EQ(window->shownTarget(), QStringLiteral("processing"));
    window->actBack->trigger();
    EXPECT_EQ(window->shownTarget(), QStringLiteral("index"));
    // Two steps back from the third page reach the first. Back being disabled there also shows
    // that nothing older was recorded before the index was opened.
    EXPECT_FALSE(window->actBack->isEnabled());
    // Forward moves a single step, to processing, not straight to the last page visited.
    window->actForward->trigger();
    EXPECT_EQ(window->shownTarget(), QStringLiteral("processing"));
    window->actContents->trigger();
    EXPECT_EQ(window->shownTarget(), QStringLiteral("index"));
}

TEST_F(ManualWindowTest, ShowsThePicturesNoWiderThanItselfAndNoColumnOfContentsInThePage)
{
    window->openAt(QStringLiteral("application#request-card"));
    const QString text = window->browser->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("Картата на входящия документ")));
    EXPECT_FALSE(text.contains(QStringLiteral("Шаблони и техните променливи")))
        << "the browser's column of contents is left out: the window has its own";
    // Resolved against the page's own address, as the browser does with a relative picture path.
    const QUrl picture = window->browser->source().resolved(QUrl(QStringLiteral("images/application-card.png")));
    const QVariant loaded = window->browser->loadResource(QTextDocument::ImageResource, picture);
    // QTextBrowser by itself would hand back the file's raw bytes. A QImage shows that the window
    // supplies the picture decoded, which lets it be scaled to the page.
    ASSERT_EQ(loaded.typeId(), QMetaType::QImage);
    const QImage image = loaded.value<QImage>();
    EXPECT_FALSE(image.isNull());
    EXPECT_LE(image.width(), window->browser->viewport()->width()) << "980 pixels wide, shown within the page";
    EXPECT_TRUE(window->browser->toHtml().contains(QStringLiteral("images/application-card.png")));
}

TEST_F(ManualWindowTest, FindsAWordInThePageAndSaysWhenItIsNotThere)
{
    window->openAt(QStringLiteral("start#keyboard"));
    window->edFind->setFocus();
    // Typing alone must already select a match; Enter has not been pressed yet.
    QTest::keyClicks(window->edFind, QStringLiteral("Esc"));
    EXPECT_EQ(window->browser->textCursor().selectedText(), QStringLiteral("Esc"));
    // The position is the end of the selection, so two occurrences of the word never share it. The
    // page needs at least two for the next step to prove anything.
    const int first = window->browser->textCursor().position();
    QTest::keyClick(window->edFind, Qt::Key_Return);
    EXPECT_EQ(window->browser->textCursor().selectedText(), QStringLiteral("Esc"));
    EXPECT_NE(window->browser->textCursor().position(), first) << "Enter finds the next one";
    EXPECT_TRUE(window->lblFound->text().isEmpty());
    window->actFindPrevious->trigger();
    EXPECT_EQ(window->browser->textCursor().position(), first);

    // findNext() is called directly to get its result. The label, empty while matches were found,
    // now has to name the missing word.
    window->edFind->setText(QStringLiteral("жираф"));
    EXPECT_FALSE(window->findNext());
    EXPECT_EQ(window->lblFound->text(), QStringLiteral("Няма „жираф“ в страницата."));
}

TEST_F(ManualWindowTest, OpensThePageInTheDesktopsBrowserThroughTheSeam)
{
    window->openAt(QStringLiteral("backup#restore"));
    window->actOpenInBrowser->trigger();
    ASSERT_EQ(ui.openedDocuments.size(), 1);
    // The window stands at a section, but the file's path alone is passed on, without #restore.
    EXPECT_EQ(ui.openedDocuments[0], folder + QStringLiteral("/backup.html"));
    EXPECT_TRUE(ui.messages.isEmpty());

    ui.documentsOpen = false; // a desktop without a program for HTML
    // Called directly because triggering the action returns nothing. The failure must produce one
    // message and leave the window open.
    EXPECT_FALSE(window->openInBrowser());
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].text.startsWith(QStringLiteral("Не мога да отворя страницата в браузър")));
    EXPECT_TRUE(window->isVisible()) << "the manual stays in its window";
}

// F1 in a modal dialog: the help opens over it (a modal window does not block a window of
// its own), at the section of the dialog, with the keyboard; Esc gives the dialog back.
TEST(ManualKey, F1OpensTheHelpWindowOverTheWindowAtItsSection)
{
    ManualKey key;
    // Installed on the application, so it sees F1 whichever widget has the focus.
    qApp->installEventFilter(&key);
    ScriptedInteraction ui;
    QDialog caller;
    // Set on the caller alone. The child dialog has no such property, so the search has to climb
    // from child to caller to find the section.
    caller.setProperty("manualPage", QStringLiteral("attachments#fees"));
    auto *child = new QDialog(&caller);
    auto *field = new QLineEdit(child);
    (new QVBoxLayout(child))->addWidget(field);
    caller.show();
    child->show();
    // Focus takes effect only in an active window, so activation is requested before the field
    // asks for it.
    QApplication::setActiveWindow(child);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_F1);
    ManualWindow *help = ManualWindow::current();
    // On failure the recorded messages are printed, since they may say why no window opened.
    ASSERT_NE(help, nullptr) << ui.texts().join('|').toStdString();
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->parentWidget(), child) << "over the window the clerk is in";
    EXPECT_EQ(help->shownTarget(), QStringLiteral("attachments#fees"))
        << "a window without a page of its own has its caller's";
    EXPECT_TRUE(ui.openedDocuments.isEmpty()) << "no desktop program is needed";

    // F1 again from another window: the same help window moves there.
    QDialog other;
    other.setProperty("manualPage", QStringLiteral("backup#restore"));
    other.show();
    QApplication::setActiveWindow(&other);
    QTest::keyClick(&other, Qt::Key_F1);
    // The same object is moved to a new parent, not built again, which is how its history
    // survives. From here it belongs to the second dialog and is destroyed with it.
    EXPECT_EQ(ManualWindow::current(), help);
    EXPECT_EQ(help->parentWidget(), &other);
    EXPECT_EQ(help->shownTarget(), QStringLiteral("backup#restore"));
    EXPECT_TRUE(help->actBack->isEnabled()) << "the pages it went through are kept";
    // Leaves the application without the filter for the tests that follow.
    qApp->removeEventFilter(&key);
}

} // namespace
