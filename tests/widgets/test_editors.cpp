/*
 * Drives the form's entry fields through key events, clipboard pastes and direct setter calls,
 * then compares the visible text, the parsed value and the complaint shown to the clerk. Most of
 * the tests build a widget on the stack without showing it, so they cover text handling alone; the
 * calendar test at the end needs a visible field. The form-wide check reports through
 * ScriptedInteraction, and the combo is filled both from literal rows and from a test database.
 * Bulgarian messages are compared literally, so rewording one means changing it here too.
 */
#include "db/query.h"
#include "db/transaction.h"
#include "support/scripted_interaction.h"
#include "support/test_database.h"
#include "widgets/date_line_edit.h"
#include "widgets/field_checks.h"
#include "widgets/lookup_combo.h"
#include "widgets/number_edit.h"
#include "widgets/text_edits.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QDialog>
#include <QFormLayout>
#include <QKeyEvent>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Types text as a keyboard would, Cyrillic included.
void type(QWidget *w, const QString &text)
{
    // Key code 0 leaves the widget nothing but the event's text to go by, which is how letters
    // without a Latin key get in. One press is sent per UTF-16 unit, without a release.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(w, &press);
    }
}

void paste(QLineEdit *edit, const QString &text)
{
    // The clipboard is shared by the whole application and keeps this text afterwards. paste()
    // inserts at the cursor, so a caller that wants the pasted text alone clears the field first.
    QApplication::clipboard()->setText(text);
    edit->paste();
}

TEST(DigitsLineEdit, TakesDigitsOnlyTypedOrPasted)
{
    widgets::DigitsLineEdit edit;
    type(&edit, QStringLiteral("12a-3 б4"));
    EXPECT_EQ(edit.text(), QStringLiteral("1234"));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), QStringLiteral("123"));
    // Home puts the 9 in front and leaves the cursor just behind it, so the Delete that follows
    // removes the 1: 9123 becomes 923.
    QTest::keyClick(&edit, Qt::Key_Home);
    type(&edit, QStringLiteral("9"));
    EXPECT_EQ(edit.text(), QStringLiteral("9123"));
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ(edit.text(), QStringLiteral("923"));

    edit.clear();
    // A paste is filtered, not refused, when it holds other characters; the cursor must end up
    // behind the nine digits that remain.
    paste(&edit, QStringLiteral("BG 123-456 789"));
    EXPECT_EQ(edit.text(), QStringLiteral("123456789"));
    EXPECT_EQ(edit.cursorPosition(), 9);
}

TEST(DigitsLineEdit, RefusesMoreDigitsThanAllowed)
{
    widgets::DigitsLineEdit edit;
    edit.setMaxDigits(4);
    type(&edit, QStringLiteral("12345"));
    EXPECT_EQ(edit.text(), QStringLiteral("1234"));
    edit.clear();
    // The limit counts digits after filtering: this text is ten characters long against a limit of
    // four, yet its three digits all arrive.
    paste(&edit, QStringLiteral("ЕГН: 1-2-3"));
    EXPECT_EQ(edit.text(), QStringLiteral("123"));
    // Three digits plus four would make seven, so the paste is refused whole. It is not cut to
    // fill the one free place, which would give 1234.
    paste(&edit, QStringLiteral("4567"));
    EXPECT_EQ(edit.text(), QStringLiteral("123"));
}

TEST(UpperCaseLineEdit, WritesCapitalsTypedOrPasted)
{
    widgets::UpperCaseLineEdit edit;
    type(&edit, QStringLiteral("иван ivan ёж"));
    EXPECT_EQ(edit.text(), QStringLiteral("ИВАН IVAN ЁЖ"));
    // The cursor now stands between Ё and Ж. Rewriting the text in capitals must not throw it to
    // the end, or the next letter would land after Ж.
    QTest::keyClick(&edit, Qt::Key_Left);
    type(&edit, QStringLiteral("ъ"));
    EXPECT_EQ(edit.text(), QStringLiteral("ИВАН IVAN ЁЪЖ"));
    edit.clear();
    paste(&edit, QStringLiteral("ул. „Родопи“ 5"));
    EXPECT_EQ(edit.text(), QStringLiteral("УЛ. „РОДОПИ“ 5"));
}

struct DateCase
{
    const char *what;
    QString typed;
    QString shown;    // after leaving the field
    QDate date;       // invalid: none
    bool acceptable;  // empty or a whole date
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in DateCase's namespace.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const DateCase &c, std::ostream *os) { *os << c.what; }

class DateLineEditCases : public ::testing::TestWithParam<DateCase> {};

TEST_P(DateLineEditCases, KeepsDateOrNothing)
{
    widgets::DateLineEdit edit;
    type(&edit, GetParam().typed);
    QTest::keyClick(&edit, Qt::Key_Return); // applies the fix-up as leaving the field does
    EXPECT_EQ(edit.text(), GetParam().shown);
    EXPECT_EQ(edit.date(), GetParam().date);
    // An invalid date() cannot tell an empty field from a wrong one; this does. Both "" and
    // 29.02.2023 give QDate(), but the first is acceptable and the second is not.
    EXPECT_EQ(edit.isValidOrEmpty(), GetParam().acceptable);
}

// Test names may not contain spaces, so the cases are named by index, 0 to 9, and the description
// reaches the output through PrintTo. Inserting a row renumbers those after it. In the row with
// letters, 1a2.0b3 loses a and b and leaves 12.03, a day and month without a year, which stays as
// it is and is not acceptable.
INSTANTIATE_TEST_SUITE_P(
    Editors, DateLineEditCases,
    ::testing::Values(
        DateCase{"nothing typed stays empty", "", "", QDate(), true},
        DateCase{"a whole date", "05.03.2024", "05.03.2024", QDate(2024, 3, 5), true},
        DateCase{"eight digits get their dots", "05032024", "05.03.2024", QDate(2024, 3, 5), true},
        DateCase{"leading zeros are added", "5.3.2024", "05.03.2024", QDate(2024, 3, 5), true},
        DateCase{"29 February of a leap year", "29.02.2024", "29.02.2024", QDate(2024, 2, 29), true},
        DateCase{"no 29 February otherwise", "29.02.2023", "29.02.2023", QDate(), false},
        DateCase{"eight digits of no date stay as typed", "31022024", "31022024", QDate(), false},
        DateCase{"no 31 February in full form", "31.02.2024", "31.02.2024", QDate(), false},
        DateCase{"letters are not taken", "1a2.0b3", "12.03", QDate(), false},
        DateCase{"a half-typed date is no date", "12.03.20", "12.03.20", QDate(), false}),
    [](const auto &caseInfo) { return std::to_string(caseInfo.index); });

TEST(DateLineEdit, SetDateAndClear)
{
    widgets::DateLineEdit edit;
    edit.setDate(QDate(2023, 12, 31));
    EXPECT_EQ(edit.text(), QStringLiteral("31.12.2023"));
    // An invalid QDate is the way to empty the field through the setter.
    edit.setDate(QDate());
    EXPECT_TRUE(edit.isEmpty());
    EXPECT_FALSE(edit.date().isValid());
}

TEST(DateLineEdit, SaysWhyATextIsNoDate)
{
    widgets::DateLineEdit edit;
    // No fix-up has run yet, so the message quotes the text exactly as it stands, without dots.
    edit.setText(QStringLiteral("31022024"));
    EXPECT_EQ(edit.problem(), QStringLiteral("„31022024“ не е вярна дата. Въведете съществуваща дата във вида "
                                             "дд.мм.гггг, например 05.03.2024."));
    edit.setText(QStringLiteral("5.3.2024"));
    edit.normalize();
    EXPECT_EQ(edit.text(), QStringLiteral("05.03.2024"));
    EXPECT_TRUE(edit.problem().isEmpty());
    edit.clear();
    EXPECT_TRUE(edit.problem().isEmpty()) << "an empty date is no fault";
}

TEST(NumberEdit, ShowsTheCommaAndKeepsTheTypedSeparator)
{
    widgets::NumberEdit edit(2);
    EXPECT_EQ(edit.text(), QStringLiteral("0,00"));
    edit.clear();
    type(&edit, QStringLiteral("120,5"));
    EXPECT_DOUBLE_EQ(edit.value(), 120.5);
    // The field never had the focus, so the signal is sent by hand to stand for leaving it. That
    // is the moment 120,5 is rewritten with both decimals.
    emit edit.editingFinished();
    EXPECT_EQ(edit.text(), QStringLiteral("120,50")) << "shown as it is stored";
    edit.clear();
    type(&edit, QStringLiteral("120.5"));
    EXPECT_DOUBLE_EQ(edit.value(), 120.5);
    edit.clear();
    // The last character is a Cyrillic letter. This field lets it in, unlike DigitsLineEdit, and
    // value() then reads 0, so problem() is what tells bad text from a real zero.
    type(&edit, QStringLiteral("12а"));
    emit edit.editingFinished();
    EXPECT_EQ(edit.text(), QStringLiteral("12а")) << "a text that is no number stays for the clerk to mend";
    EXPECT_EQ(edit.value(), 0);
    EXPECT_FALSE(edit.problem().isEmpty());
}

TEST(NumberEdit, WholeNumbersWithAUnit)
{
    widgets::IntegerEdit edit;
    edit.setSuffix(QStringLiteral(" бр."));
    edit.setRange(0, 99);
    edit.setValue(3);
    EXPECT_EQ(edit.text(), QStringLiteral("3 бр."));
    EXPECT_EQ(edit.value(), 3);
    edit.setText(QStringLiteral("12"));
    EXPECT_EQ(edit.value(), 12) << "the unit need not be typed";
    // One above the upper bound: the text is neither clamped to 99 nor cleared, and the message
    // names both bounds.
    edit.setText(QStringLiteral("100"));
    EXPECT_EQ(edit.problem(), QStringLiteral("100 е извън допустимите стойности от 0 до 99."));
    // 1,5 lies inside the range, so the complaint has to be about the fraction; it is not rounded.
    edit.setText(QStringLiteral("1,5"));
    EXPECT_EQ(edit.problem(), QStringLiteral("„1,5“ не е цяло число. Въведете само цифри, например 12."));
}

// A small form: the check names the first wrong field by its label, in the order
// the clerk goes through the fields, and puts the focus there.
TEST(FieldChecks, NameTheFirstWrongFieldAndFocusIt)
{
    QDialog form;
    auto *layout = new QFormLayout(&form);
    auto *area = new widgets::NumberEdit(2, &form);
    auto *from = new widgets::DateLineEdit(&form);
    auto *to = new widgets::DateLineEdit(&form);
    // Two rows carry the same label, and this one gets an accessible name as well. Neither message
    // below comes from it, because an earlier field is wrong in both failing checks.
    to->setAccessibleName(QStringLiteral("Дата на справката"));
    layout->addRow(QStringLiteral("&Обща площ:"), area);
    layout->addRow(QStringLiteral("Дата"), from);
    layout->addRow(QStringLiteral("Дата"), to);

    ScriptedInteraction ui;
    // This field and the last one are both wrong now, but the check stops at the first, so it adds
    // one message, not two.
    area->setText(QStringLiteral("1 200"));
    to->setText(QStringLiteral("31022024"));
    EXPECT_FALSE(widgets::CheckTypedValues(&form));
    to->setText(QStringLiteral("31.12.2024"));
    area->setText(QStringLiteral("1200"));
    from->setText(QStringLiteral("30.02.2024"));
    EXPECT_FALSE(widgets::CheckTypedValues(&form));
    // focusWidget() remembers the child that last asked for the focus, so this works although the
    // form is never shown.
    EXPECT_EQ(form.focusWidget(), from);
    // The check also applies the fix-up: the date gains its zeros without Enter or a signal from
    // the test.
    from->setText(QStringLiteral("1.2.2024"));
    EXPECT_TRUE(widgets::CheckTypedValues(&form));
    EXPECT_EQ(from->text(), QStringLiteral("01.02.2024"));
    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_EQ(ui.messages[0].icon, QMessageBox::Warning);
    // The label is "&Обща площ:"; its mnemonic mark is dropped and its colon is not doubled.
    EXPECT_TRUE(ui.messages[0].text.startsWith(QStringLiteral("Обща площ: „1 200“ не е число."))) << ui.messages[0].text.toStdString();
    EXPECT_TRUE(ui.messages[1].text.startsWith(QStringLiteral("Дата: „30.02.2024“ не е вярна дата")));
}

TEST(LookupCombo, ChoosesByKeyAndShowsSeveralColumns)
{
    widgets::LookupCombo combo;
    QList<QVariant> changes;
    QObject::connect(&combo, &widgets::LookupCombo::keyChanged, [&](const QVariant &k) { changes << k; });
    combo.setRows({{1, {QStringLiteral("София"), QStringLiteral("68134")}},
                   {2, {QStringLiteral("Смолян"), QStringLiteral("67653")}}});
    // A plain QComboBox would select its first row as soon as it is filled. Here nothing is chosen
    // until a key is set.
    EXPECT_FALSE(combo.keyValue().isValid());
    EXPECT_EQ(combo.currentText(), QString());

    // The rows were given int keys and this one is a qlonglong, so keys must match by number, not
    // by stored type.
    EXPECT_TRUE(combo.setKeyValue(qlonglong(2)));
    EXPECT_EQ(combo.keyValue().toInt(), 2);
    EXPECT_EQ(combo.currentText(), QStringLiteral("Смолян"));
    EXPECT_EQ(combo.shownText(1), QStringLiteral("67653"));
    // The counting began before setRows, so one signal in all means that filling the list did not
    // announce a choice.
    EXPECT_EQ(changes.size(), 1);

    // An unknown key drops the earlier choice instead of keeping it. A null key returns false as
    // well, so the result does not tell the two apart.
    EXPECT_FALSE(combo.setKeyValue(99));
    EXPECT_FALSE(combo.keyValue().isValid());
    EXPECT_FALSE(combo.setKeyValue(QVariant()));

    auto *popup = qobject_cast<QTableView *>(combo.view());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(combo.model()->columnCount(), 2);
}

TEST(LookupCombo, LoadsFromAStatementAndKeepsTheChoice)
{
    auto db = testdb::createEmpty(QStringLiteral("lookup"));
    db->executeImmediate(QStringLiteral("create table KINDS (ID integer, NAME varchar(40), CODE varchar(5))"));
    db->executeImmediate(QStringLiteral("insert into KINDS values (3, 'Лиценз', 'Л')"));
    db->executeImmediate(QStringLiteral("insert into KINDS values (5, 'Разрешително', 'Р')"));
    // Opened after the table and its rows are in, so that the reads below see them.
    fb::ReadScope tr(*db);
    widgets::LookupCombo combo;
    combo.load(tr, QStringLiteral("select * from KINDS where ID > :low order by ID"), QStringLiteral("ID"),
               {QStringLiteral("NAME"), QStringLiteral("CODE")}, {{QStringLiteral("low"), 0}});
    ASSERT_EQ(combo.count(), 2);
    ASSERT_TRUE(combo.setKeyValue(5));
    EXPECT_EQ(combo.currentText(), QStringLiteral("Разрешително"));

    // The choice has to survive by key, not by position. Key 5 was at index 1; sorted by name
    // descending it comes first, and keeping index 1 would have switched the choice to key 3.
    combo.load(tr, QStringLiteral("select * from KINDS order by NAME desc"), QStringLiteral("ID"),
               {QStringLiteral("NAME")});
    EXPECT_EQ(combo.keyValue().toInt(), 5);
    EXPECT_EQ(combo.currentIndex(), 0);
}

} // namespace

TEST(DateLineEdit, TheCalendarOpensFromTheKeyboardAndEnterTakesTheDay)
{
    widgets::DateLineEdit edit;
    edit.setDate(QDate(2024, 3, 5));
    // The calendar can report itself visible only if the field it belongs to is shown.
    edit.show();
    for (const auto &[key, modifiers] : {std::pair{Qt::Key_Down, Qt::AltModifier}, std::pair{Qt::Key_F4, Qt::NoModifier}}) {
        QTest::keyClick(&edit, key, modifiers);
        auto *calendar = edit.findChild<QCalendarWidget *>();
        ASSERT_NE(calendar, nullptr);
        ASSERT_TRUE(calendar->isVisible());
        calendar->setSelectedDate(QDate(2024, 3, 6));
        // setSelectedDate() does not emit activated(), so the signal that Enter or a double click
        // would cause is sent by hand.
        emit calendar->activated(calendar->selectedDate());
        EXPECT_EQ(edit.date(), QDate(2024, 3, 6));
        // No event loop runs here, so pending deleteLater() calls are carried out now. Otherwise a
        // calendar left from the first round could be the one findChild() returns in the second.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Back to the 5th, so that the second key has to bring about the change to the 6th itself.
        edit.setDate(QDate(2024, 3, 5));
    }
}
