// A form whose reading failed while it was made stays closed, whatever form it is; a form
// made after a failure, or in a later action, opens as ever.

#include "support/scripted_dialogs.h"
#include "support/scripted_interaction.h"
#include "ui/form_pieces.h"
#include "util/clerk_error.h"

#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A form that reads what it shows in its constructor, as the editors and registers do.
class ReadingForm : public QDialog
{
    Q_OBJECT
public:
    explicit ReadingForm(bool readingFails)
    {
        setWindowTitle(QStringLiteral("Редакция"));
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(QStringLiteral("Име"), this));
        read = guarded([readingFails] {
            if (readingFails)
                throw ClerkError(QStringLiteral("Нямате права да четете обектите"));
        });
    }
    bool read = false;
};

// The event loop waits for the clerk again: the action that ran has ended.
void clerkWaits()
{
    QEventLoop loop;
    QTimer::singleShot(10, &loop, &QEventLoop::quit);
    loop.exec();
}

TEST(FormOpening, AFormWhoseReadingFailedSaysWhyAndStaysClosed)
{
    ScriptedInteraction ui;
    // No script of windows: a form that reached the screen would fail the test.
    ReadingForm form(true);
    EXPECT_FALSE(form.read);
    EXPECT_EQ(form.exec(), QDialog::Rejected);
    EXPECT_FALSE(form.isVisible());
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Нямате права да четете обектите"));
}

TEST(FormOpening, FormsMadeAfterAFailureOrInALaterActionOpen)
{
    ScriptedInteraction ui;
    ScriptedDialogs dialogs;
    int opened = 0;
    const auto open = [&opened](ReadingForm *) { ++opened; };

    // Made before a failure, shown in a later action (a window kept for later).
    ReadingForm madeEarlier(false);
    EXPECT_FALSE(guarded([] { throw ClerkError(QStringLiteral("Записът не е намерен")); }));
    clerkWaits();
    dialogs.expect<ReadingForm>(open);
    madeEarlier.exec();
    EXPECT_EQ(opened, 1);

    // Made after a failure of the same action.
    EXPECT_FALSE(guarded([] { throw ClerkError(QStringLiteral("Записът не е намерен")); }));
    dialogs.expect<ReadingForm>(open);
    ReadingForm madeAfter(false);
    madeAfter.exec();
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(ui.messages.size(), 2);
    EXPECT_TRUE(dialogs.allAnswered());
}

} // namespace

#include "test_form_opening.moc"
