// What every window does alike: its Alt letters, also from a Latin keyboard layout, F1,
// its size and place kept per user, and the keyboard back in the caller after a dialog.
#include "support/scripted_interaction.h"
#include "ui/bulgarian_layouts.h"
#include "ui/latin_mnemonics.h"
#include "ui/mnemonic_assigner.h"
#include "ui/window_places.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using keyboard::BulgarianLayout;

// The same Latin key carries different letters in different layouts: D is д in Phonetic but а in
// Bds. The table also covers capitals, which give the same small letter (N gives н), and
// punctuation keys that carry letters, such as [ for ш.
TEST(BulgarianLayouts, TellTheLetterOnEachKey)
{
    struct Case
    {
        BulgarianLayout layout;
        char latin;
        const char *cyrillic; // empty: no letter on that key
    } cases[] = {
        {BulgarianLayout::Phonetic, 'd', "д"},    {BulgarianLayout::Phonetic, 'N', "н"},
        {BulgarianLayout::Phonetic, '`', "ч"},    {BulgarianLayout::Phonetic, '[', "ш"},
        {BulgarianLayout::Phonetic, ';', ""},     {BulgarianLayout::Bds, 'o', "д"},
        {BulgarianLayout::Bds, 'k', "н"},         {BulgarianLayout::Bds, 'd', "а"},
        {BulgarianLayout::Bds, 'q', ""},          {BulgarianLayout::Bds, '/', "б"},
        {BulgarianLayout::Bds, 'v', "э"},         {BulgarianLayout::NewPhonetic, 'q', "ч"},
        {BulgarianLayout::NewPhonetic, 'x', "ж"}, {BulgarianLayout::NewPhonetic, 'v', "в"},
        {BulgarianLayout::NewPhonetic, 'd', "д"}, {BulgarianLayout::Phonetic, '1', ""},
    };
    for (const Case &c : cases) {
        const QChar got = keyboard::cyrillicOnKey(c.layout, QLatin1Char(c.latin));
        // A null QChar made into a QString would be a string of length one, not an empty one, so
        // "no letter" is turned into an empty string before the comparison.
        EXPECT_EQ(got.isNull() ? QString() : QString(got), QString::fromUtf8(c.cyrillic)) << c.latin;
    }
    // The order matters as much as the letters. D is д in Phonetic, а in Bds and д again in
    // NewPhonetic; the list keeps the Phonetic letter first and names д once. The key tests
    // further down rely on that order when two buttons could match.
    EXPECT_EQ(keyboard::cyrillicCandidates(QLatin1Char('d')), (QList<QChar>{QChar(u'д'), QChar(u'а')}));
    EXPECT_EQ(keyboard::cyrillicCandidates(QLatin1Char('a')), (QList<QChar>{QChar(u'а'), QChar(u'ь')}));
}

TEST(Mnemonics, TakeTheFirstFreeInitialThenAnyFreeLetter)
{
    struct Case
    {
        const char *text;
        // Capitals already used in the window. They also block the small letters: И keeps the и of
        // "Изход" from being marked.
        const char *taken;
        const char *marked;
    } cases[] = {
        {"Добре", "", "&Добре"},
        {"Изход", "И", "И&зход"},
        {"Нов обект", "Н", "Нов &обект"},
        {"A && B", "", "&A && B"},
        {"Печат\tCtrl+P", "П", "П&ечат\tCtrl+P"},
        {"Печат II", "ПЕЧАТ", "Печат &II"},
        {"2024 г.", "Г", "&2024 г."},
        {"Да", "ДА", "Да"},
        {"...", "", "..."},
    };
    for (const Case &c : cases) {
        // A fresh string for each case, so the letters of one case cannot count as taken in the
        // next.
        QString taken = QString::fromUtf8(c.taken);
        EXPECT_EQ(mnemonics::withFreeLetter(QString::fromUtf8(c.text), taken), QString::fromUtf8(c.marked)) << c.text;
    }
    // The letter is given as a capital whatever its case in the caption, so letters can be
    // compared directly. A doubled && is a printed ampersand and marks nothing.
    EXPECT_EQ(mnemonics::letterOf(QStringLiteral("С&пис")), QChar(u'П'));
    EXPECT_TRUE(mnemonics::letterOf(QStringLiteral("Тел. && факс")).isNull());
}

// Runs the assigner once over a window with each kind of caption. О belongs to "&Отказ" from the
// start, so "Обект" gets б; "Добре" takes Д, so "Данни" moves on to а, and the check box, whose
// first initial is Д too, gets the one-letter word е.
TEST(Mnemonics, EveryCaptionOfAWindowGetsALetterOfItsOwn)
{
    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    auto *cancel = new QPushButton(QStringLiteral("&Отказ"), &dialog);
    auto *object = new QPushButton(QStringLiteral("Обект"), &dialog);
    auto *ok = new QPushButton(QStringLiteral("Добре"), &dialog);
    auto *group = new QGroupBox(QStringLiteral("Данни"), &dialog);
    // A child of the group box and not of the dialog, so the assigner has to go down into nested
    // widgets and still keep letters unique across the window.
    auto *check = new QCheckBox(QStringLiteral("Документът е срочен"), group);
    auto *name = new QLineEdit(&dialog);
    auto *label = new QLabel(QStringLiteral("Име"), &dialog);
    // Only a label with a buddy can pass the focus on by its letter, which is what sets this one
    // apart from the plain label below.
    label->setBuddy(name);
    auto *plain = new QLabel(QStringLiteral("Бележка"), &dialog);
    auto *tool = new QToolButton(&dialog);
    auto *action = new QAction(QStringLiteral("Търси"), &dialog);
    // The button takes its caption from the action. The letter is then set on the button alone, so
    // the two texts differ after the assignment.
    tool->setDefaultAction(action);
    for (QWidget *w : std::initializer_list<QWidget *>{cancel, object, ok, group, label, name, plain, tool})
        layout->addWidget(w);
    MnemonicAssigner::assign(&dialog);
    EXPECT_EQ(cancel->text(), QStringLiteral("&Отказ")) << "a letter the form chose stays";
    EXPECT_EQ(object->text(), QStringLiteral("О&бект")) << "О is taken by Отказ";
    EXPECT_EQ(ok->text(), QStringLiteral("&Добре"));
    EXPECT_EQ(tool->text(), QStringLiteral("&Търси"));
    EXPECT_EQ(action->text(), QStringLiteral("Търси")) << "the action's own text stays as the form gave it";
    EXPECT_EQ(group->title(), QStringLiteral("Д&анни"));
    EXPECT_EQ(check->text(), QStringLiteral("Документът &е срочен"));
    EXPECT_EQ(label->text(), QStringLiteral("&Име"));
    EXPECT_EQ(plain->text(), QStringLiteral("Бележка")) << "a label of no field has nothing to focus";
    // A second run finds its own marks and has to keep them; otherwise letters would move each
    // time a window is looked at again.
    MnemonicAssigner::assign(&dialog);
    EXPECT_EQ(object->text(), QStringLiteral("О&бект")) << "assigning again changes nothing";
}

// Captions a form changes while its window is open get their letters again: a button
// turning from "Старт" to "Стоп", a label naming another number, a tool button's action,
// a group's title; and the new letter presses what it names.
TEST(Mnemonics, ACaptionChangedInAnOpenWindowGetsItsLetterAgain)
{
    // Installed on the application, the assigner sees the events of each window, so nothing here
    // calls assign(): showing the dialog is enough to give it its letters.
    MnemonicAssigner assigner;
    qApp->installEventFilter(&assigner);
    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    auto *start = new QPushButton(QStringLiteral("Старт"), &dialog);
    start->setAutoDefault(false);
    auto *exit = new QPushButton(QStringLiteral("Изход"), &dialog);
    auto *number = new QLineEdit(&dialog);
    auto *label = new QLabel(QStringLiteral("Егн:"), &dialog);
    label->setBuddy(number);
    auto *tool = new QToolButton(&dialog);
    auto *action = new QAction(QStringLiteral("Запис"), &dialog);
    tool->setDefaultAction(action);
    auto *group = new QGroupBox(QStringLiteral("Данни"), &dialog);
    (new QVBoxLayout(group))->addWidget(new QLineEdit(group));
    for (QWidget *w : std::initializer_list<QWidget *>{start, exit, label, number, tool, group})
        layout->addWidget(w);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    number->setFocus();
    ASSERT_EQ(start->text(), QStringLiteral("&Старт"));

    // The new captions come without a mark, which removes the letters assigned at the start. They
    // return only while events are handled, so each check below waits instead of comparing at
    // once.
    start->setText(QStringLiteral("Стоп"));
    label->setText(QStringLiteral("Дан.N:"));
    action->setText(QStringLiteral("Отказ"));
    group->setTitle(QStringLiteral("Бележки"));
    // (QTest's own QTRY_ macros would report to QTest, not to this test.)
    EXPECT_TRUE(QTest::qWaitFor([&] { return !mnemonics::letterOf(start->text()).isNull(); }, 2000)) << "the button";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !mnemonics::letterOf(label->text()).isNull(); }, 500)) << "the label";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !mnemonics::letterOf(tool->text()).isNull(); }, 500)) << "the tool";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !mnemonics::letterOf(group->title()).isNull(); }, 500)) << "the group";
    // Takes the caption by value, because remove() changes the string it is called on.
    const auto plain = [](QString caption) { return caption.remove(QLatin1Char('&')); };
    EXPECT_EQ(plain(start->text()), QStringLiteral("Стоп"));
    EXPECT_EQ(plain(label->text()), QStringLiteral("Дан.N:"));
    EXPECT_EQ(plain(tool->text()), QStringLiteral("Отказ")) << "the tool button follows its action's new text";
    EXPECT_EQ(plain(group->title()), QStringLiteral("Бележки"));
    // Which letter each caption gets is left open here; only their being different is checked.
    // "Изход" did not change, yet the new letters must not collide with its own either, so it is
    // counted with the other four.
    QStringList letters;
    for (const QString &caption : {start->text(), exit->text(), label->text(), tool->text(), group->title()})
        letters << mnemonics::letterOf(caption);
    letters.removeDuplicates();
    EXPECT_EQ(letters.size(), 5) << "each its own: " << letters.join(',').toStdString();

    QSignalSpy pressed(start, &QPushButton::clicked);
    // Read back from the caption, since the test does not fix which letter of "Стоп" was chosen.
    const QChar letter = mnemonics::letterOf(start->text());
    // Alt and the letter, as a Bulgarian layout sends it (Qt's key code of a letter is its capital).
    QTest::sendKeyEvent(QTest::Click, number, Qt::Key(letter.unicode()), QString(letter.toLower()), Qt::AltModifier);
    // A button pressed by its shortcut is clicked a moment later, when it is let go, so the click
    // has to be waited for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pressed.count() == 1; }, 2000)) << "pressed by its new letter";
    // The filter works for the whole application, so it is taken out before the dialog is
    // destroyed and before other tests open windows of their own.
    qApp->removeEventFilter(&assigner);
}

// A dialog with buttons, shown and active, as the clerk has it.
struct ButtonsDialog
{
    // Records each click under the caption as given, with its & sign, so a test can compare with
    // the same text it passed in. The focus is put in the line edit, so that a key starts from a
    // text field as it would in a form.
    ButtonsDialog(const QStringList &captions)
    {
        auto *layout = new QVBoxLayout(&dialog);
        for (const QString &c : captions) {
            auto *b = new QPushButton(c, &dialog);
            b->setAutoDefault(false);
            QObject::connect(b, &QPushButton::clicked, [this, c] { pressed << c; });
            layout->addWidget(b);
        }
        edit = new QLineEdit(&dialog);
        layout->addWidget(edit);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        edit->setFocus();
    }
    QDialog dialog;
    QLineEdit *edit = nullptr;
    QStringList pressed;
};

// One Latin key may stand for several Cyrillic letters, and the first candidate that is a letter
// of the window wins. O is о in Phonetic and д in Bds: both buttons are there, so "Отказ" is
// pressed. C is ц in the first and ъ in the second: no button has Ц, so the next candidate presses
// "Ъгъл".
TEST(LatinMnemonics, AltAndTheKeyOfALatinLayoutPressTheCyrillicMnemonic)
{
    LatinMnemonics filter;
    qApp->installEventFilter(&filter);
    struct Case
    {
        const char *why;
        Qt::Key key;
        const char *pressed;
    } cases[] = {
        {"Д on D in the phonetic layout", Qt::Key_D, "&Добре"},
        {"О on O in the phonetic layout comes before Д on O in BDS", Qt::Key_O, "&Отказ"},
        {"Ъ is on Y only in the phonetic layouts", Qt::Key_Y, "&Ъгъл"},
        {"Ъ on C in BDS, where the phonetic Ц has no button", Qt::Key_C, "&Ъгъл"},
        {"a key without a letter of the window presses nothing", Qt::Key_Z, ""},
    };
    for (const Case &c : cases) {
        // A new dialog for each case starts with an empty list of clicks and the focus back in the
        // field.
        ButtonsDialog d({QStringLiteral("&Добре"), QStringLiteral("&Отказ"), QStringLiteral("&Ъгъл")});
        QTest::keyClick(d.edit, c.key, Qt::AltModifier);
        // A button pressed by its letter lets go a moment later, and is clicked then.
        QTest::qWait(200);
        // The wait above has a fixed length because one case expects no click: waiting for a
        // condition would end too early to notice a wrong one.
        EXPECT_EQ(d.pressed.join(','), QString::fromUtf8(c.pressed)) << c.why;
    }
    {
        ButtonsDialog d({QStringLiteral("&Добре")});
        // D and O both lead to Д, which this window has, so only the missing Alt keeps the filter
        // from pressing the button.
        QTest::keyClicks(d.edit, QStringLiteral("dom"));
        EXPECT_EQ(d.edit->text(), QStringLiteral("dom")) << "letters without Alt are typed as they are";
        EXPECT_TRUE(d.pressed.isEmpty());
    }
    qApp->removeEventFilter(&filter);
}

// A message box and an open menu take their letters without Alt, unlike a form, so the filter has
// to translate the bare key there. The keys below are sent without a modifier for that reason.
TEST(LatinMnemonics, AMessageBoxAndAMenuTakeTheLetterOfTheLatinKey)
{
    LatinMnemonics filter;
    qApp->installEventFilter(&filter);
    QMessageBox box(QMessageBox::Question, QStringLiteral("Потвърждение"), QStringLiteral("Да бъде ли записан?"));
    QAbstractButton *yes = box.addButton(QStringLiteral("&Да"), QMessageBox::YesRole);
    box.addButton(QStringLiteral("&Не"), QMessageBox::NoRole);
    box.setWindowModality(Qt::NonModal); // shown without a modal loop of its own
    box.show();
    QApplication::setActiveWindow(&box);
    QTest::keyClick(&box, Qt::Key_D);
    EXPECT_TRUE(QTest::qWaitFor([&] { return box.clickedButton() == yes; }, 2000)) << "Д on D";

    QMenu menu;
    QAction *save = menu.addAction(QStringLiteral("&Запис"));
    menu.addAction(QStringLiteral("&Изход"));
    QSignalSpy triggered(save, &QAction::triggered);
    // popup() returns at once, where exec() would hold the test in a loop of its own until the
    // menu closes.
    menu.popup(QPoint(10, 10));
    QTest::keyClick(&menu, Qt::Key_Z);
    EXPECT_EQ(triggered.count(), 1) << "З on Z in the phonetic layout";
    qApp->removeEventFilter(&filter);
}

// Checks the arithmetic alone, on a made-up screen, so it does not depend on the machine. A window
// 800 wide at x 1000 would end at 1800; on a screen 1280 wide it moves to 1280 - 800 = 480 and
// keeps its size. One that is too large shrinks to the screen.
TEST(WindowPlaces, AWindowIsFittedInsideTheScreen)
{
    const QRect screen(0, 0, 1280, 1024);
    struct Case
    {
        const char *why;
        QRect wanted;
        // The size is never cut below this. With a minimum of 1400 on a screen 1280 wide the
        // window cannot fit, so it starts at the left edge and runs over on the right, while y
        // stays 50.
        QSize minimum;
        QRect fitted;
    } cases[] = {
        {"inside stays", {100, 100, 800, 600}, {200, 200}, {100, 100, 800, 600}},
        {"too big shrinks", {0, 0, 2000, 1200}, {200, 200}, {0, 0, 1280, 1024}},
        {"off the right moves in", {1000, 50, 800, 600}, {200, 200}, {480, 50, 800, 600}},
        {"above the top moves down", {10, -40, 300, 200}, {100, 100}, {10, 0, 300, 200}},
        {"a minimum larger than the screen wins", {50, 50, 300, 300}, {1400, 300}, {0, 50, 1400, 300}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WindowPlaces::fitted(c.wanted, c.minimum, screen), c.fitted) << c.why;
}

class OneKindOfDialog : public QDialog
{
public:
    using QDialog::QDialog;
};

// Goes through three openings: too large at first, then again for the same user, then for another
// one. Each uses a new dialog object, so a geometry that comes back can only come from the stored
// places.
TEST(WindowPlaces, AWindowOpensWhereItsUserLeftItAndWholeOnTheScreen)
{
    QTemporaryDir dir;
    QString user = QStringLiteral("ИВАНОВА");
    // The user is asked for through a function that holds a reference, so changing the variable
    // halfway through is seen without a new WindowPlaces. The file lies in a temporary folder,
    // away from real settings, and the folder is declared first so that it outlives the object
    // using it.
    WindowPlaces places(dir.filePath(QStringLiteral("windows.ini")), [&user] { return user; });
    qApp->installEventFilter(&places);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    {
        OneKindOfDialog d;
        // Twice the screen in both directions, so the size at opening can only be right if showing
        // the dialog shrank it.
        d.resize(available.width() * 2, available.height() * 2);
        d.show();
        EXPECT_LE(d.width(), available.width()) << "opens whole";
        EXPECT_LE(d.height(), available.height());
        // The place is moved after opening and then left by hiding; the next dialog has to open
        // with exactly this geometry.
        d.setGeometry(available.left() + 20, available.top() + 30, 300, 200);
        d.hide();
    }
    {
        OneKindOfDialog again;
        again.show();
        EXPECT_EQ(again.geometry(), QRect(available.left() + 20, available.top() + 30, 300, 200)) << "kept for the user";
        again.hide();
    }
    user = QStringLiteral("ПЕТРОВ");
    {
        OneKindOfDialog other;
        other.resize(250, 150);
        other.show();
        // Nothing is kept for this user yet, so the size the form set itself stays, and not the
        // 300 by 200 of the first user.
        EXPECT_EQ(other.size(), QSize(250, 150)) << "another user's places are his own";
        other.hide();
    }
    qApp->removeEventFilter(&places);
}

// A form longer and wider than its screen (a long form at a large scale factor): its long
// labels go above their fields, its fields scroll, its buttons stay in sight below them.
TEST(WindowPlaces, AFormLargerThanItsScreenScrollsWithItsButtonsInSight)
{
    QTemporaryDir dir;
    WindowPlaces places(dir.filePath(QStringLiteral("windows.ini")), [] { return QString(); });
    qApp->installEventFilter(&places);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    OneKindOfDialog d;
    auto *layout = new QVBoxLayout(&d);
    auto *form = new QFormLayout;
    layout->addLayout(form);
    QList<QLineEdit *> fields;
    const QString longLabel = QStringLiteral("Наименование на документ за прилагане ").repeated(2);
    for (int i = 0; i < 40; ++i) {
        fields << new QLineEdit(&d);
        // Half the screen for the field alone, and the long label beside it takes the row over the
        // full width. Sizes follow the real screen, so the case holds on a small or a large one.
        fields.last()->setMinimumWidth(available.width() / 2);
        form->addRow(i == 0 ? longLabel : QStringLiteral("Поле %1").arg(i), fields.last());
    }
    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("Запис"), &d);
    auto *exit = new QPushButton(QStringLiteral("Изход"), &d);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(exit);
    layout->addLayout(buttons);
    // If the form happened to fit, the checks below would prove nothing, so the test stops here.
    ASSERT_GT(d.minimumSizeHint().width(), available.width()) << "the case needs a form wider than the screen";
    ASSERT_GT(d.minimumSizeHint().height(), available.height());

    d.show();
    QApplication::setActiveWindow(&d);
    QCoreApplication::processEvents();
    EXPECT_TRUE(available.contains(d.frameGeometry())) << "whole on the screen";
    // The form has no scroll area of its own; one found now was put in when the dialog was shown,
    // with the fields moved into it.
    auto *scroll = d.findChild<QScrollArea *>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_TRUE(scroll->isAncestorOf(fields.last()));
    EXPECT_FALSE(scroll->isAncestorOf(ok)) << "the buttons stay below the fields";
    // Both corners are compared in the dialog's own coordinates, because isVisible() is also true
    // for a button that lies outside the visible part of its window.
    EXPECT_TRUE(d.rect().contains(QRect(ok->mapTo(&d, QPoint()), ok->size())));
    EXPECT_TRUE(d.rect().contains(QRect(exit->mapTo(&d, QPoint()), exit->size())));
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible()) << "the long label went above its field";
    EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());

    // Tab through the fields: the one with the keyboard is scrolled into sight.
    fields.first()->setFocus();
    // The order of the fields has to survive the move into the scroll area, with nothing else
    // taking the focus between them. The test stops at the first wrong step, since each Tab starts
    // from the field reached before it.
    for (int i = 1; i < fields.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), fields[i]) << i;
    }
    // Measured against the viewport, the part of the scroll area that is seen. The last of the
    // forty fields has to lie wholly inside it, having been scrolled there by the focus alone.
    const QRect last(fields.last()->mapTo(scroll->viewport(), QPoint()), fields.last()->size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(last));
    qApp->removeEventFilter(&places);
}

// The dialog is a child of its caller, which had the focus in its field when the dialog opened.
// Both have to come back: the active window and, inside it, the same field.
TEST(WindowPlaces, TheCallerHasTheKeyboardBackAfterADialog)
{
    QTemporaryDir dir;
    WindowPlaces places(dir.filePath(QStringLiteral("windows.ini")), [] { return QString(); });
    qApp->installEventFilter(&places);
    QDialog caller;
    auto *field = new QLineEdit(&caller);
    (new QVBoxLayout(&caller))->addWidget(field);
    caller.show();
    QApplication::setActiveWindow(&caller);
    field->setFocus();
    // The return can only be shown if the caller was active to begin with.
    ASSERT_EQ(QApplication::activeWindow(), &caller);
    {
        QDialog dialog(&caller);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        dialog.hide();
        // As without a window manager: nobody else gives the keyboard back.
        QApplication::setActiveWindow(nullptr);
    }
    // The caller becomes active again only while events are handled, after the dialog is hidden,
    // hence the wait. The focus is checked after that, as it goes with the active window.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &caller; }, 2000));
    EXPECT_EQ(QApplication::focusWidget(), field) << "the field the clerk left";
    qApp->removeEventFilter(&places);
}

} // namespace
