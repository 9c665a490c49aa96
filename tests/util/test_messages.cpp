/*
 * Checks the program's message boxes at two levels. The message functions are run against a
 * ScriptedInteraction, which records each request and returns the next scripted answer, so no
 * window opens and the mapping of answers to results can be read off. MessageForm and the
 * desktop's QMessageBox are then built for real to check buttons, keys and layout. Both must show
 * long names whole and as plain text, and they share one helper and one table of names for that.
 */
#include "support/scripted_dialogs.h"
#include "support/scripted_interaction.h"
#include "ui/interaction.h"
#include "ui/message_form.h"
#include "util/messages.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// One row for each message function. The title is held as UTF-8 bytes and has to be turned into a
// QString with fromUtf8 before it is compared.
struct BoxCase
{
    const char *what;
    std::function<void(const QString &)> show;
    QMessageBox::Icon icon;
    const char *title;
};

TEST(Messages, BoxesCarryTheirCaptionAndIcon)
{
    const BoxCase cases[] = {
        {"info", ShowInfo, QMessageBox::Information, "Информация"},
        {"warning", ShowWarning, QMessageBox::Warning, "Внимание"},
        {"error", ShowError, QMessageBox::Critical, "Грешка"},
    };
    for (const BoxCase &c : cases) {
        // A new script for each case, so exactly one recorded message belongs to the call under
        // test.
        ScriptedInteraction script;
        c.show(QStringLiteral("Текст"));
        ASSERT_EQ(script.messages.size(), 1) << c.what;
        const auto &m = script.messages.first();
        EXPECT_EQ(m.icon, c.icon) << c.what;
        EXPECT_EQ(m.title, QString::fromUtf8(c.title)) << c.what;
        EXPECT_EQ(m.text, QStringLiteral("Текст")) << c.what;
        EXPECT_EQ(m.buttons, QMessageBox::Ok) << c.what;
    }
}

// "(Yes/No)": the two answers only, and No is what Enter gives.
TEST(Messages, ConfirmIsTrueOnlyForYes)
{
    // Anything but Yes counts as a refusal, so a caller that deletes on true does nothing when the
    // box is merely closed.
    const std::pair<int, bool> cases[] = {
        {QMessageBox::Yes, true},
        {QMessageBox::No, false},
        {QMessageBox::Cancel, false},
        {QMessageBox::NoButton, false},   // the box closed without a button
    };
    for (const auto &[answer, expected] : cases) {
        ScriptedInteraction script;
        script.answers << answer;
        EXPECT_EQ(Confirm(QStringLiteral("Да изтрия ли?")), expected) << answer;
        ASSERT_EQ(script.messages.size(), 1);
        EXPECT_EQ(script.messages.first().icon, QMessageBox::Question);
        EXPECT_EQ(script.messages.first().buttons, QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(script.messages.first().defaultButton, QMessageBox::No);
    }
}

TEST(Messages, MessageFormReturnsTheButtonNumber)
{
    const QStringList buttons{QStringLiteral("Да"), QStringLiteral("Не"), QStringLiteral("Отказ")};
    // The scripted answer is a button index from 0, while the returned number counts from 1: index
    // 1 gives 2. With three buttons, -1 gives 3.
    const std::pair<int, int> cases[] = {
        {0, 1}, {1, 2}, {2, 3},
        {-1, 3},   // Escape or closing: the last button
    };
    for (const auto &[answer, expected] : cases) {
        ScriptedInteraction script;
        script.answers << answer;
        EXPECT_EQ(ShowMessageForm(QStringLiteral("Въпрос"), QStringLiteral("Заглавие"), MessageType::Confirmation, buttons),
                  expected)
            << answer;
        ASSERT_EQ(script.messages.size(), 1);
        EXPECT_EQ(script.messages.first().customButtons, buttons);
        EXPECT_EQ(script.messages.first().title, QStringLiteral("Заглавие"));
    }
}

TEST(Messages, MessageFormIconByTypeAndDefaultCaption)
{
    const std::pair<MessageType, QMessageBox::Icon> cases[] = {
        {MessageType::Warning, QMessageBox::Warning},
        {MessageType::Error, QMessageBox::Critical},
        {MessageType::Information, QMessageBox::Information},
        {MessageType::Confirmation, QMessageBox::Question},
        {MessageType::Custom, QMessageBox::NoIcon},
    };
    // The empty caption passed below is replaced by this name. It is set for the whole application
    // and stays set after the test.
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Koventa"));
    for (const auto &[type, icon] : cases) {
        ScriptedInteraction script;
        script.answers << 0;
        ShowMessageForm(QStringLiteral("Текст"), QString(), type, {QStringLiteral("OK")});
        ASSERT_EQ(script.messages.size(), 1);
        EXPECT_EQ(script.messages.first().icon, icon);
        EXPECT_EQ(script.messages.first().title, QStringLiteral("Koventa"));
    }
}

TEST(MessageForm, ButtonsAreNamedAndPressable)
{
    const QStringList captions{QStringLiteral("Първи"), QStringLiteral("Втори"), QStringLiteral("Трети")};
    MessageForm form(QStringLiteral("Съобщение"), QStringLiteral("Заглавие"), QMessageBox::Warning, captions);
    form.show();
    // The names Button0 to Button2 follow the order of the captions, which lets other code find a
    // button by its name.
    ASSERT_EQ(form.buttonCount(), 3);
    for (int i = 0; i < 3; ++i) {
        auto *button = form.findChild<QPushButton *>(QStringLiteral("Button%1").arg(i));
        ASSERT_NE(button, nullptr) << i;
        EXPECT_EQ(button->text(), captions.at(i));
    }
    // The form reports the index from 0, so the second button gives 1. ShowMessageForm is the one
    // that counts from 1.
    QTest::mouseClick(form.button(1), Qt::LeftButton);
    EXPECT_EQ(form.result(), 1);
    EXPECT_FALSE(form.isVisible());
}

TEST(MessageForm, EscapeAndClosingPressTheLastButton)
{
    const QStringList captions{QStringLiteral("Да"), QStringLiteral("Не")};
    {
        MessageForm form(QStringLiteral("Съобщение"), QString(), QMessageBox::Question, captions);
        form.show();
        QTest::keyClick(&form, Qt::Key_Escape);
        // With two buttons the last has index 1. A result of 0 would mean the first button, here a
        // Yes that nobody pressed.
        EXPECT_EQ(form.result(), 1);
    }
    {
        MessageForm form(QStringLiteral("Съобщение"), QString(), QMessageBox::Question, captions);
        form.show();
        // Closing the window takes another path than the Escape key and must end with the same
        // result.
        form.close();
        EXPECT_EQ(form.result(), 1);
    }
}

TEST(MessageForm, LayoutLikeTheDesktopMessageDialog)
{
    // Two thousand characters, far too long for one line, so the text has to wrap within the
    // permitted width.
    const QString longText = QStringLiteral("дума ").repeated(400);
    MessageForm form(longText, QStringLiteral("Заглавие"), QMessageBox::Information,
                     {QStringLiteral("Да"), QStringLiteral("Не")});
    // The form is not shown here, so the positions read below must already be settled when it has
    // been constructed.
    auto *image = form.findChild<QLabel *>(QStringLiteral("Image"));
    auto *message = form.findChild<QLabel *>(QStringLiteral("Message"));
    ASSERT_NE(image, nullptr);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(image->size(), QSize(32, 32));
    EXPECT_LT(image->x(), message->x());
    // The text may take up to half the width of the screen.
    EXPECT_LE(message->width(), QGuiApplication::primaryScreen()->geometry().width() / 2);
    // The buttons share one width and sit centred below the text.
    const QRect first = form.button(0)->geometry();
    const QRect last = form.button(1)->geometry();
    EXPECT_EQ(first.width(), last.width());
    EXPECT_EQ(first.y(), last.y());
    EXPECT_GT(first.y(), message->geometry().bottom());
    // The space to the left of the first button equals that to the right of the last.
    // QRect::right() is the last pixel inside, hence the - 1, and one pixel of difference is
    // allowed for an odd remainder.
    EXPECT_NEAR(first.left(), form.width() - 1 - last.right(), 1);

    MessageForm plain(QStringLiteral("Кратко"), QString(), QMessageBox::NoIcon, {QStringLiteral("OK")});
    // Without an icon the label is not created at all, so code that looks for it must expect null.
    EXPECT_EQ(plain.findChild<QLabel *>(QStringLiteral("Image")), nullptr);
}

// A label shows its whole text: every wrapped line inside its height, its longest
// unbreakable run inside its width, and the window on the screen.
void expectWholeText(const QWidget *window, const QLabel *label, const char *what)
{
    // A failed assertion leaves only this helper, not the test that called it, so the callers
    // check the label for null again.
    ASSERT_NE(label, nullptr) << what;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // For a wrapped label the minimum width is that of its longest piece that cannot be broken, so
    // this catches a name cut off at the side.
    EXPECT_LE(label->minimumSizeHint().width(), label->contentsRect().width()) << what;
    // The height needed at the width the label really has; a smaller label would hide its last
    // lines.
    EXPECT_LE(label->heightForWidth(label->width()), label->height()) << what;
    EXPECT_TRUE(window->rect().contains(label->geometry())) << what;
    EXPECT_LE(window->width(), screen.width()) << what;
    EXPECT_LE(window->height(), screen.height()) << what;
}

struct LongNameCase
{
    const char *what;
    QString text;
};

// The three ways a name can spoil the box: many words need many lines, a run of 300 letters offers
// no place to break, and text that looks like tags would lose its brackets if it were read as rich
// text.
const LongNameCase kLongNames[] = {
    {"many words", QStringLiteral("Потвърдете изтриването на: ") + QStringLiteral("Сдружение Съюз ").repeated(40)},
    {"one unbroken name", QStringLiteral("Потвърдете изтриването на: ") + QStringLiteral("Ж").repeated(300)},
    {"a name like a tag", QStringLiteral("<b>Потвърдете изтриването на: \"<Звезда>\" ООД</b>")},
};

// The delete confirmations go through the desktop's own box; the box is looked at
// while it is open, then answered.
TEST(Messages, TheDesktopConfirmationShowsALongNameWhole)
{
    for (const LongNameCase &c : kLongNames) {
        DesktopInteraction desktop;
        Interaction::Message message;
        message.icon = QMessageBox::Question;
        message.title = QStringLiteral("Потвърждение");
        message.text = c.text;
        message.buttons = QMessageBox::Yes | QMessageBox::No;
        message.defaultButton = QMessageBox::No;
        ScriptedDialogs script;
        // Registered before the box is opened, because showMessage does not return until the box
        // is answered. The checks therefore run inside this function, which closes the box with No
        // at the end.
        script.expect<QMessageBox>([&](QMessageBox *box) {
            // The name Qt itself gives to the text label of a QMessageBox.
            const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
            expectWholeText(box, label, c.what);
            // Plain text must be set explicitly, since a label left to detect the format may take
            // a name with tags for markup.
            EXPECT_EQ(label ? label->textFormat() : Qt::AutoText, Qt::PlainText) << c.what;
            box->done(QMessageBox::No);
        });
        EXPECT_EQ(desktop.showMessage(nullptr, message), QMessageBox::No) << c.what;
        // Shows that the function above did run; otherwise its checks would be skipped without
        // notice.
        EXPECT_TRUE(script.allAnswered()) << c.what;
    }
}

TEST(MessageForm, ALongNameIsShownWhole)
{
    for (const LongNameCase &c : kLongNames) {
        MessageForm form(c.text, QStringLiteral("Потвърждение"), QMessageBox::Question,
                         {QStringLiteral("Да"), QStringLiteral("Не")});
        const auto *label = form.findChild<QLabel *>(QStringLiteral("Message"));
        // Measured without showing the form, so wrapping and size must be worked out during
        // construction.
        expectWholeText(&form, label, c.what);
        EXPECT_EQ(label ? label->textFormat() : Qt::AutoText, Qt::PlainText) << c.what;
    }
}

} // namespace
