// The analysis of missing and last numbers of a kind and year: the gaps and their
// summary, the largest and the last number, and the messages of a missing choice.

#include "reports/frm_number_analysis.h"
#include "reports/number_analysis_store.h"
#include "reports_fixture.h"
#include "widgets/lookup_combo.h"

#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>

namespace {

// Kind 0 of 2025 numbered 1, 2, 4 and 7, the 4 entered last; other kinds and years around it.
class NumberAnalysisTest : public ReportsTest
{
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        if (HasFatalFailure())
            return;
        addDoc(1, 0, 2025, 1, QStringLiteral("0001"));
        addDoc(2, 0, 2025, 2, QStringLiteral("0002"));
        addDoc(3, 0, 2025, 7, QStringLiteral("0007"));
        addDoc(4, 0, 2025, 4, QStringLiteral("0004"), QStringLiteral("10.03.2025"));
        addDoc(5, 0, 2024, 3, QStringLiteral("3"));  // another year
        addDoc(6, 1, 2025, 5, QStringLiteral("5"));  // another kind
        addDoc(7, 1, 2025, 6, QStringLiteral("6"));
    }

    template<typename F>
    static void choose(F &form, int year, int kind)
    {
        form.edYear->setValue(year);
        form.DblK->setKeyValue(kind);
    }
};

TEST(NumberGaps, AreTheNumbersFromOneToTheLastThatNoDocumentHas)
{
    struct Case
    {
        QList<int> numbers;
        QList<int> unused;
    } cases[] = {
        {{}, {}},
        {{1, 2, 3}, {}},
        {{1, 2, 4, 7}, {3, 5, 6}},
        {{3}, {1, 2}},
        {{1, 1, 2, 2, 5}, {3, 4}}, // a number given twice is one number
    };
    for (const Case &c : cases)
        EXPECT_EQ(NumberAnalysisStore::unusedOf(c.numbers), c.unused);
}

TEST_F(NumberAnalysisTest, TheUnusedNumbersOfTheKindAndYearWithTheirCount)
{
    TfrmListNPf form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Тест"));
    EXPECT_EQ(form.edYear->value(), QDate::currentDate().year());
    choose(form, 2025, 0);
    form.btnStart->click();
    EXPECT_EQ(form.resultLines(),
              (QStringList{QStringLiteral("Проверка за пропуснати номера за 2025 г."),
                           QStringLiteral("Неизползван номер 3"), QStringLiteral("Неизползван номер 5"),
                           QStringLiteral("Неизползван номер 6"),
                           QStringLiteral(" Имате общо 3 пропуснати номера на документи от този вид за годината")}));
    EXPECT_EQ(form.progressBar->value(), 0);
    EXPECT_TRUE(form.btnStart->isEnabled());
    EXPECT_FALSE(form.isRunning());

    choose(form, 2025, 1); // 5 and 6: 1 to 4 unused
    form.btnStart->click();
    EXPECT_EQ(form.resultLines().size(), 6);
    EXPECT_EQ(form.resultLines().last(),
              QStringLiteral(" Имате общо 4 пропуснати номера на документи от този вид за годината"));

    choose(form, 2024, 0); // the year's change empties the results
    EXPECT_TRUE(form.resultLines().isEmpty());
    exec(QStringLiteral("Update Docs set DocN=1 where Id=5"));
    form.btnStart->click();
    EXPECT_EQ(form.resultLines().last(), QStringLiteral("Няма пропуснати номера на документи от този вид за годината"));
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(NumberAnalysisTest, AKindWithoutDocumentsAndNoKindChosen)
{
    TfrmListNPf form;
    form.btnStart->click();
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Изберете вид на регистъра с издадени документи")});
    EXPECT_TRUE(form.resultLines().isEmpty());

    choose(form, 2023, 0);
    form.btnStart->click();
    form.btnStart->click(); // the no-documents path does not empty the box
    const QString none = QStringLiteral("Няма въведени документи от този вид за избраната от Вас година");
    EXPECT_EQ(form.resultLines(), (QStringList{none, none}));
}

TEST_F(NumberAnalysisTest, TheLargestNumberAndTheNumberOfTheDocumentEnteredLast)
{
    TfrmLastNPf form;
    form.btnTest->click();
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Изберете вид на регистъра с издадени документи")});
    choose(form, 2025, 0);
    form.btnTest->click();
    const QString kind = form.DblK->shownText();
    EXPECT_FALSE(kind.isEmpty());
    // The document entered last (largest Id) is number 4, not the largest number 7.
    EXPECT_EQ(form.resultLines(), (QStringList{QStringLiteral("Проверка за дадени номера за %1 за 2025 г.").arg(kind),
                                               QStringLiteral("Максимален даден номер: 7"),
                                               QStringLiteral("Последно даден номер: 0004/10.03.2025")}));

    exec(QStringLiteral("Update Docs set DocNum='' where Id=4"));
    form.btnTest->click();
    EXPECT_EQ(form.resultLines().size(), 2) << "a last document without a printed number adds no third line";

    choose(form, 2023, 0);
    EXPECT_TRUE(form.resultLines().isEmpty());
    form.btnTest->click();
    EXPECT_EQ(form.resultLines(),
              QStringList{QStringLiteral("Няма въведени документи от този вид за избраната от Вас година")});
}

// "Изход" during a run closes the window only when the run has ended.
TEST_F(NumberAnalysisTest, ClosingDuringARunWaitsForItsEnd)
{
    // A long sequence: the run hands events on between its batches of lines.
    addDoc(100, 2, 2025, 5000, QStringLiteral("5000"));
    TfrmListNPf form;
    choose(form, 2025, 2);
    form.show();
    bool closedDuringRun = false;
    bool secondStartIgnored = false;
    QTimer::singleShot(0, &form, [&] {
        secondStartIgnored = form.isRunning() && !form.btnStart->isEnabled();
        form.btnStart->click(); // ignored while running
        form.btnExit->click();
        closedDuringRun = !form.isVisible();
    });
    form.btnStart->click();
    EXPECT_TRUE(secondStartIgnored);
    EXPECT_FALSE(closedDuringRun) << "the window stayed until the run ended";
    EXPECT_FALSE(form.isVisible()) << "and then closed";
    EXPECT_TRUE(form.resultLines().last().startsWith(QStringLiteral(" Имате общо ")));
}

} // namespace
