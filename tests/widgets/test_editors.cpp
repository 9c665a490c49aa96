#include "db/database.h"
#include "support/test_database.h"
#include "widgets/date_line_edit.h"
#include "widgets/lookup_combo.h"
#include "widgets/text_edits.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Types text as a keyboard would, Cyrillic included.
void type(QWidget *w, const QString &text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(w, &press);
    }
}

void paste(QLineEdit *edit, const QString &text)
{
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
    QTest::keyClick(&edit, Qt::Key_Home);
    type(&edit, QStringLiteral("9"));
    EXPECT_EQ(edit.text(), QStringLiteral("9123"));
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ(edit.text(), QStringLiteral("923"));

    edit.clear();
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
    paste(&edit, QStringLiteral("ЕГН: 1-2-3"));
    EXPECT_EQ(edit.text(), QStringLiteral("123"));
    paste(&edit, QStringLiteral("4567"));
    EXPECT_EQ(edit.text(), QStringLiteral("123"));
}

TEST(UpperCaseLineEdit, WritesCapitalsTypedOrPasted)
{
    widgets::UpperCaseLineEdit edit;
    type(&edit, QStringLiteral("иван ivan ёж"));
    EXPECT_EQ(edit.text(), QStringLiteral("ИВАН IVAN ЁЖ"));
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
void PrintTo(const DateCase &c, std::ostream *os) { *os << c.what; }

class DateLineEditCases : public ::testing::TestWithParam<DateCase> {};

TEST_P(DateLineEditCases, KeepsDateOrNothing)
{
    widgets::DateLineEdit edit;
    type(&edit, GetParam().typed);
    QTest::keyClick(&edit, Qt::Key_Return); // applies the fix-up as leaving the field does
    EXPECT_EQ(edit.text(), GetParam().shown);
    EXPECT_EQ(edit.date(), GetParam().date);
    EXPECT_EQ(edit.isValidOrEmpty(), GetParam().acceptable);
}

INSTANTIATE_TEST_SUITE_P(
    Editors, DateLineEditCases,
    ::testing::Values(
        DateCase{"nothing typed stays empty", "", "", QDate(), true},
        DateCase{"a whole date", "05.03.2024", "05.03.2024", QDate(2024, 3, 5), true},
        DateCase{"eight digits get their dots", "05032024", "05.03.2024", QDate(2024, 3, 5), true},
        DateCase{"leading zeros are added", "5.3.2024", "05.03.2024", QDate(2024, 3, 5), true},
        DateCase{"29 February of a leap year", "29.02.2024", "29.02.2024", QDate(2024, 2, 29), true},
        DateCase{"no 29 February otherwise", "29.02.2023", "29.02.2023", QDate(), false},
        DateCase{"letters are not taken", "1a2.0b3", "12.03", QDate(), false},
        DateCase{"a half-typed date is no date", "12.03.20", "12.03.20", QDate(), false}),
    [](const auto &info) { return std::to_string(info.index); });

TEST(DateLineEdit, SetDateAndClear)
{
    widgets::DateLineEdit edit;
    edit.setDate(QDate(2023, 12, 31));
    EXPECT_EQ(edit.text(), QStringLiteral("31.12.2023"));
    edit.setDate(QDate());
    EXPECT_TRUE(edit.isEmpty());
    EXPECT_FALSE(edit.date().isValid());
}

TEST(LookupCombo, ChoosesByKeyAndShowsSeveralColumns)
{
    widgets::LookupCombo combo;
    QList<QVariant> changes;
    QObject::connect(&combo, &widgets::LookupCombo::keyChanged, [&](const QVariant &k) { changes << k; });
    combo.setRows({{1, {QStringLiteral("София"), QStringLiteral("68134")}},
                   {2, {QStringLiteral("Смолян"), QStringLiteral("67653")}}});
    EXPECT_FALSE(combo.keyValue().isValid());
    EXPECT_EQ(combo.currentText(), QString());

    EXPECT_TRUE(combo.setKeyValue(qlonglong(2)));
    EXPECT_EQ(combo.keyValue().toInt(), 2);
    EXPECT_EQ(combo.currentText(), QStringLiteral("Смолян"));
    EXPECT_EQ(combo.shownText(1), QStringLiteral("67653"));
    EXPECT_EQ(changes.size(), 1);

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
    fb::Transaction tr(*db, fb::TransactionOptions::readOnlyCommitted());
    widgets::LookupCombo combo;
    combo.load(tr, QStringLiteral("select * from KINDS where ID > :low order by ID"), QStringLiteral("ID"),
               {QStringLiteral("NAME"), QStringLiteral("CODE")}, {{QStringLiteral("low"), 0}});
    ASSERT_EQ(combo.count(), 2);
    ASSERT_TRUE(combo.setKeyValue(5));
    EXPECT_EQ(combo.currentText(), QStringLiteral("Разрешително"));

    combo.load(tr, QStringLiteral("select * from KINDS order by NAME desc"), QStringLiteral("ID"),
               {QStringLiteral("NAME")});
    EXPECT_EQ(combo.keyValue().toInt(), 5);
    EXPECT_EQ(combo.currentIndex(), 0);
}

} // namespace
