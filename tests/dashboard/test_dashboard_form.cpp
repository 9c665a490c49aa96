/*
 * Checks the dashboard window against a small known database: the number a bar shows must match
 * what the list opened from it gives. SetUp fills the tables, shownBoard() builds the window and
 * waits for its reading, and clickBar() turns a bar's set and index into a mouse click. Normally
 * the board's list openers are replaced by recorders that append to the shared opened list, and
 * columnOf() then runs the recorded statement again. Other tests cover the keyboard, a change of
 * year, closing during a reading, a failed reading and saving to PNG or PDF.
 */
#include "dashboard_fixture.h"

#include "annual/frm_sums_reports.h"
#include "dashboard/frm_dashboard.h"
#include "documents/frm_reg_docs.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "incoming/frm_req_spr.h"
#include "incoming/frm_req_to_work.h"
#include "reports/frm_srok.h"
#include "reports/terms_store.h"

#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedBarSeries>
#include <QTest>

#include <functional>
#include <optional>

namespace {

// Passed to the board as its present day, so results don't depend on the real date. Year 2024 and
// the term limits are counted from it, and the expected titles have these dates written out.
const QDate kToday(2024, 6, 10);

// What a bar opened: which list, its statement and its title line.
struct Opened
{
    // One of the words set in recordOpenings(): waiting, report, documents, sums or terms.
    QString list;
    QString sql;
    QVariantHash parameters;
    QString title;
};

// The rows sit on the edges of months, years and terms, so a wrong limit changes a bar or its
// list. The tests depend on these exact rows: a new one can shift the values that are written out
// as numbers.
class DashboardFormTest : public DashboardTest
{
protected:
    void SetUp() override
    {
        DashboardTest::SetUp();
        addRequest(1, QDateTime(QDate(2024, 1, 5), QTime(9, 0)), 0);
        // The last day of January in the afternoon: an upper limit taken as midnight at the start
        // of 31 January would lose it. Request 3, on the next morning, belongs to February.
        addRequest(2, QDateTime(QDate(2024, 1, 31), QTime(17, 30)), 0);
        addRequest(3, QDateTime(QDate(2024, 2, 1), QTime(8, 0)), 1);
        addRequest(4, QDateTime(QDate(2024, 2, 14), QTime(8, 0)), 1);
        addRequest(5, QDateTime(QDate(2024, 2, 20), QTime(8, 0)), 2);
        // The same day and month as request 5 but a year earlier. It must stay out of the 2024
        // bars and is the one request expected when the year is changed to 2023.
        addRequest(6, QDateTime(QDate(2023, 2, 20), QTime(8, 0)), 1);
        addDoc(1, 1, 2024, QStringLiteral("02.01.2024"), 100);
        addDoc(2, 1, 2024, QStringLiteral("31.12.2024"), 101);
        addDoc(3, 1, 2023, QStringLiteral("31.12.2023"), 101);
        addDoc(4, 3, 2024, QStringLiteral("15.03.2024"), 102);
        // Same kind and operator as document 2 but issued a year earlier, so the bars of the two
        // years must keep them apart.
        addDuty(1, 1, 2024, 100);
        // Document 1 is paid in full. In 2024 document 2 still owes 30 of 50 and document 4 its
        // whole 30, while document 3 owes 40 for 2023. The duties of 2024 add up to 180 and the
        // payments to 120.
        addPayment(2, 1, 2024, 100);
        addDuty(3, 2, 2024, 50);
        addPayment(4, 2, 2024, 20);
        addDuty(5, 4, 2024, 30);
        addDuty(6, 3, 2023, 40);
        // Terms around the 30 and 60 day limits: the 30th and 60th day themselves, one between
        // them and one just past the second. These documents are numbered in 2020, away from the
        // years the tests click.
        addTermDoc(10, kToday.addDays(30), 1, 0);
        addTermDoc(11, kToday.addDays(45), 1, 0);
        addTermDoc(12, kToday.addDays(60), 1, 0);
        addTermDoc(13, kToday.addDays(61), 1, 0);
    }

    // The board built offscreen on the fixture's database, shown once it has read.
    std::unique_ptr<TfrmDashboardF> shownBoard(bool recorded = true)
    {
        auto form = std::make_unique<TfrmDashboardF>(datam->connectionParams(), kToday);
        // Connected before show(), so a reading that ends while the window is being exposed is
        // still counted.
        QSignalSpy shown(form.get(), &TfrmDashboardF::boardShown);
        form->resize(1000, 700);
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        // The count is looked at first because wait() waits for a further signal and would time
        // out if the only one had already come. EXPECT is used since ASSERT can't return from a
        // function that gives back a value.
        EXPECT_TRUE(shown.count() > 0 || shown.wait(20000)) << "the board was never read";
        if (recorded)
            recordOpenings(*form);
        return form;
    }

    // Puts recorders in place of the functions the board calls to open its lists, so a click opens
    // no dialog. They hold the test object's pointer, so the form must not outlive the test.
    void recordOpenings(TfrmDashboardF &form)
    {
        form.lists.openWaitingRequests = [this](const RequestFilter &f) {
            opened.append({"waiting", f.statement.sql, f.statement.parameters, f.description});
        };
        form.lists.openRequestReport = [this](const RequestFilter &f) {
            opened.append({"report", f.statement.sql, f.statement.parameters, f.description});
        };
        form.lists.openIssuedDocuments = [this](const RegisterCondition &c) {
            // The board hands over a condition and not a finished statement here, so the query is
            // built from it to have SQL, parameters and title as for the other lists.
            const RegisterQuery q = BuildRegisterQuery(c);
            opened.append({"documents", q.sql, q.parameters, q.title});
        };
        form.lists.openAnnualSums = [this](const ReportStatement &s, const QString &title) {
            opened.append({"sums", s.sql, s.parameters, title});
        };
        form.lists.openExpiringTerms = [this](const TermsQuery &q) {
            opened.append({"terms", q.sql, q.parameters, q.description});
        };
    }

    // Clicks the middle of a bar, where the clerk would.
    static void clickBar(QChartView *view, int set, int index)
    {
        QChart *chart = view->chart();
        auto *series = qobject_cast<QAbstractBarSeries *>(chart->series().value(0));
        ASSERT_NE(series, nullptr);
        const QList<QBarSet *> sets = series->barSets();
        ASSERT_LT(set, sets.size());
        // Categories lie at whole numbers on the x axis, so the index is the middle of the
        // category. Half the value is the middle of the bar's height when it stands on zero.
        double x = index;
        double y = sets.at(set)->at(index) / 2;
        if (qobject_cast<QStackedBarSeries *>(series)) {
            // A stacked bar starts where the sets below it end. With sets of 0, 2 and 1, set 2 is
            // clicked at 0.5 + 0 + 2 = 2.5.
            for (int below = 0; below < set; ++below)
                y += sets.at(below)->at(index);
        } else {
            // Side by side: each set has its share of the category's bar width.
            const double width = series->barWidth();
            // With a bar width of 0.5 and two sets, set 1 of category 4 is clicked at 4 - 0.25 +
            // 1.5 * 0.25 = 4.125.
            x += -width / 2 + (set + 0.5) * width / sets.size();
        }
        // The point goes from axis values to chart, scene and view coordinates in turn. The click
        // is sent to the viewport, which is the widget that takes a graphics view's mouse events.
        const QPointF inChart = chart->mapToPosition(QPointF(x, y), series);
        const QPoint inView = view->mapFromScene(chart->mapToScene(inChart));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, inView);
    }

    // The value as drawn in the chart, not as held in the board's data. Without a bar series it
    // gives -1, which the check for a positive bar then rejects.
    static double barValue(QChartView *view, int set, int index)
    {
        auto *series = qobject_cast<QAbstractBarSeries *>(view->chart()->series().value(0));
        return series ? series->barSets().value(set)->at(index) : -1;
    }

    // The values of a column over a list's rows.
    QVariantList columnOf(const Opened &o, const QString &column)
    {
        fb::ReadScope tr(datam->db);
        fb::Query q(tr, o.sql);
        for (auto it = o.parameters.constBegin(); it != o.parameters.constEnd(); ++it)
            q.bind(it.key(), it.value());
        q.exec();
        QVariantList out;
        while (q.next())
            out << q.value(column);
        return out;
    }

    // Grows with each recorded opening and isn't emptied by the helpers: a test that opens more
    // than one list clears it in between.
    QList<Opened> opened;
};

TEST_F(DashboardFormTest, EachBarOpensTheRegistersListOfWhatItCounted)
{
    auto form = shownBoard();
    ASSERT_EQ(form->shownData().year, 2024);

    struct Case
    {
        const char *what;
        QChartView *view;
        int set;
        int index;
        const char *list;
        // A part of the title is enough, as it is looked for with contains().
        const char *title;
        // How the rows of the opened list give the bar's value; empty: their number.
        std::function<double(const Opened &)> measure;
    };
    const auto rows = [this](const Opened &o) { return double(columnOf(o, QStringLiteral("RID")).size()); };
    const auto sumOf = [this](const char *column) {
        return [this, column](const Opened &o) {
            double sum = 0;
            for (const QVariant &v : columnOf(o, QString::fromLatin1(column)))
                sum += v.toDouble();
            return sum;
        };
    };
    // A debtor with several unpaid documents has several rows in the list but counts once in the
    // bar, so the operators are gathered in a set.
    const auto distinctOperators = [this](const Opened &o) {
        QSet<int> operators;
        for (const QVariant &v : columnOf(o, QStringLiteral("VOMANAGER_ID")))
            operators.insert(v.toInt());
        return double(operators.size());
    };
    const auto requestRows = [this](const Opened &o) { return double(columnOf(o, QStringLiteral("RRUNIQ")).size()); };
    // Months count from 0, so index 1 is February. In the yearly charts index 4 is the chosen year
    // 2024 and index 3 is 2023.
    const Case cases[] = {
        {"waiting requests of January", form->chRequests, 0, 0, "waiting", "От: 01.01.2024 До: 31.01.2024", requestRows},
        {"requests of February that ended in a document", form->chRequests, 1, 1, "report",
         "Заведени заявления От: 01.02.2024 До: 29.02.2024", requestRows},
        {"refused requests of February", form->chRequests, 2, 1, "report", "със статус 'Отказано'", requestRows},
        {"documents of a kind in the year chosen", form->chDocuments, 0, 4, "documents",
         "Издадени документи от м.1, 2024 г. до м.12, 2024 г. , за Вид документи: "
         "Разрешение за продажба на алкохолни напитки", rows},
        {"documents of a kind in the year before", form->chDocuments, 0, 3, "documents", "от м.1, 2023 г. до м.12, 2023 г.", rows},
        {"the sums due of the year", form->chSums, 0, 4, "sums", "от 2024 г. до 2024 г. с платени и дължими суми",
         sumOf("RSUMATOPAY")},
        {"the sums paid of the year", form->chSums, 1, 4, "sums", "от 2024 г. до 2024 г. с платени и дължими суми",
         sumOf("RSUMAPAID")},
        {"the debtors of the year", form->chDebtors, 0, 4, "sums", "от 2024 г. до 2024 г. с дължими суми", distinctOperators},
        {"the debtors of the year before", form->chDebtors, 0, 3, "sums", "от 2023 г. до 2023 г. с дължими суми",
         distinctOperators},
        {"the terms that end within 30 days", form->chTerms, 0, 0, "terms", "изтичащи след 30 дни", rows},
        {"the terms that end within 60 days", form->chTerms, 0, 1, "terms", "изтичащи след 60 дни", rows},
    };
    for (const Case &c : cases) {
        opened.clear();
        const double value = barValue(c.view, c.set, c.index);
        // A bar of zero has no area to click, and an empty list would match it without proving
        // anything.
        EXPECT_GT(value, 0) << c.what << ": a bar to click";
        clickBar(c.view, c.set, c.index);
        // Exactly one opening: none means the click missed the bar, and opened[0] below needs the
        // entry.
        ASSERT_EQ(opened.size(), 1) << c.what;
        EXPECT_EQ(opened[0].list, QString::fromLatin1(c.list)) << c.what;
        EXPECT_TRUE(opened[0].title.contains(QString::fromUtf8(c.title))) << c.what << ": " << opened[0].title.toStdString();
        EXPECT_NEAR(c.measure(opened[0]), value, 0.001) << c.what << ": the list shows what the bar counted";
    }
}

// At the keyboard: Tab reaches the charts, the arrows choose a bar, which is shown selected
// and described, and Enter or Space opens what it counted, as a click on it does.
TEST_F(DashboardFormTest, TheBarsAreChosenAndOpenedFromTheKeyboard)
{
    auto form = shownBoard();
    // The focus widget is asked from the application, which needs the window to be active.
    form->activateWindow();
    form->edYear->setFocus();
    QWidget *focus = form->edYear;
    // The number of stops before the chart is left open, with ten presses as the limit so that a
    // broken tab order fails instead of looping.
    for (int tab = 0; tab < 10 && focus != form->chRequests; ++tab) {
        QTest::keyClick(focus, Qt::Key_Tab);
        focus = QApplication::focusWidget();
    }
    ASSERT_EQ(focus, form->chRequests) << "Tab reaches the first chart";
    // Nothing but Tab has been pressed yet, so taking the focus is enough to put the cursor on the
    // January bar and describe it.
    const QString described = form->lblBar->text();
    EXPECT_TRUE(described.startsWith(QStringLiteral("януари, ")) && described.endsWith(QStringLiteral(" (Enter отваря списъка)")))
        << described.toStdString();

    // Right goes from January to February and Up from set 0 to set 1, which is the bar of the two
    // February requests with status 1.
    QTest::keyClick(form->chRequests, Qt::Key_Right);
    QTest::keyClick(form->chRequests, Qt::Key_Up);
    auto *series = qobject_cast<QAbstractBarSeries *>(form->chRequests->chart()->series().value(0));
    ASSERT_NE(series, nullptr);
    EXPECT_TRUE(series->barSets().value(1)->isBarSelected(1)) << "the bar under the cursor is shown";
    EXPECT_FALSE(series->barSets().value(0)->isBarSelected(0));
    QTest::keyClick(form->chRequests, Qt::Key_Return);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].list, QStringLiteral("report"));
    EXPECT_TRUE(opened[0].title.contains(QStringLiteral("От: 01.02.2024 До: 29.02.2024"))) << opened[0].title.toStdString();
    EXPECT_EQ(columnOf(opened[0], QStringLiteral("RRUNIQ")).size(), int(barValue(form->chRequests, 1, 1)));
    EXPECT_TRUE(form->isVisible()) << "Enter opened the bar, not the dialog's default button";

    // The cursor stops at the last bar; Space opens it too, in another chart.
    form->chTerms->setFocus();
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(form->chTerms, Qt::Key_Right);
    // Drops the opening made with Enter, so the count below is that of Space alone.
    opened.clear();
    QTest::keyClick(form->chTerms, Qt::Key_Space);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].list, QStringLiteral("terms"));
    EXPECT_TRUE(opened[0].title.contains(QStringLiteral("изтичащи след 90 дни"))) << opened[0].title.toStdString();
    form->edYear->setFocus();
    EXPECT_EQ(form->lblBar->text(), QString()) << "no chart has the keyboard";
}

// The registers' own lists, as the clerk gets them: each shows as many rows as its bar.
TEST_F(DashboardFormTest, TheBarsOpenTheRegistersOwnLists)
{
    // Without the recorders the board's own openers stay in place and the real list windows
    // appear.
    auto form = shownBoard(false);
    struct Case
    {
        const char *what;
        QChartView *view;
        int set;
        int index;
        std::function<void()> expectList; // the list's step, which counts its rows
    };
    int rows = -1;
    // The null pointer passed in serves only to name the dialog's class and is never followed. The
    // result is a step that can be armed later, once per case.
    const auto listOf = [&](auto *typeTag) {
        using List = std::remove_pointer_t<decltype(typeTag)>;
        return [this, &rows] {
            onNextDialog<List>([&rows](List *list) {
                // Everything is fetched before counting, so the number doesn't depend on how many
                // rows the grid has loaded. reject() then closes the list and lets the click
                // return.
                list->grid->model()->fetchAll();
                rows = list->grid->model()->rowCount();
                list->reject();
            });
        };
    };
    const Case cases[] = {
        {"the processing list of the waiting requests", form->chRequests, 0, 0, listOf((TfrmReqToWorkF *)nullptr)},
        {"the report list of the incoming register", form->chRequests, 1, 1, listOf((TfrmReqSprF *)nullptr)},
        {"the register of issued documents", form->chDocuments, 0, 4, listOf((TfrmPublishedF *)nullptr)},
        {"the list of the sums not paid in full", form->chDebtors, 0, 3, listOf((TfrmYSf *)nullptr)},
        {"the list of the ending terms", form->chTerms, 0, 2, listOf((TfrmSrokSprF *)nullptr)},
    };
    for (const Case &c : cases) {
        // Reset to a number no list can have, so a count left from the case before can't pass for
        // this one.
        rows = -1;
        // The step must be armed before the click, because the list opens during it.
        c.expectList();
        clickBar(c.view, c.set, c.index);
        EXPECT_TRUE(dialogs.allAnswered()) << c.what << ": no list opened";
        EXPECT_EQ(rows, int(barValue(c.view, c.set, c.index))) << c.what;
    }
}

TEST_F(DashboardFormTest, AnotherYearIsReadInTheBackgroundAndItsBarsOpenItsLists)
{
    auto form = shownBoard();
    // A new spy, made after the first reading, so the wait below can end only with the reading of
    // 2023.
    QSignalSpy shown(form.get(), &TfrmDashboardF::boardShown);
    form->edYear->setValue(2023);
    EXPECT_TRUE(form->isReading());
    EXPECT_FALSE(form->btnPng->isEnabled()) << "nothing half-read is saved";
    ASSERT_TRUE(shown.wait(20000));
    EXPECT_FALSE(form->isReading());
    EXPECT_EQ(form->shownData().year, 2023);
    // The month counts from 1 here, while the chart index below counts from 0: both mean February.
    // The one request is number 6.
    EXPECT_EQ(form->shownData().requestsOf(2, 1), 1);
    clickBar(form->chRequests, 1, 1);
    ASSERT_EQ(opened.size(), 1);
    // February ends on the 28th in 2023 and on the 29th in 2024, so the end of the month must
    // follow the chosen year.
    EXPECT_TRUE(opened[0].title.contains(QStringLiteral("От: 01.02.2023 До: 28.02.2023"))) << opened[0].title.toStdString();
}

TEST_F(DashboardFormTest, ClosingTheBoardWhileItReadsEndsItsReadingAndItsAttachment)
{
    const auto attachments = [this] { return count(QStringLiteral("Select count(*) from MON$ATTACHMENTS")); };
    // Taken before the form exists, so the test's own connections are in both counts and only one
    // left behind by the board makes a difference.
    const int before = attachments();
    {
        TfrmDashboardF form(datam->connectionParams(), kToday);
        QSignalSpy shown(&form, &TfrmDashboardF::boardShown);
        form.show();
        // Closed at once, before its reading came back.
        form.reject();
        // Makes sure the case is the intended one: the form is destroyed at the closing brace with
        // its reading still unfinished.
        EXPECT_TRUE(form.isReading());
    }
    // Lets the event loop run for a moment, so that a late result or message from the destroyed
    // form would show up in the checks below.
    QTest::qWait(50);
    EXPECT_EQ(attachments(), before);
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(DashboardFormTest, AReadingThatFailsSaysSoAndLeavesTheWindowOpen)
{
    fb::ConnectionParams missing = datam->connectionParams();
    // The folder is missing too, so the connection itself fails and no data is ever read.
    missing.database = dir.filePath(QStringLiteral("no-such-folder/none.fdb"));
    TfrmDashboardF form(missing, kToday);
    form.show();
    // Waits for the reading to end and not for boardShown, since here there is no board to show.
    ASSERT_TRUE(QTest::qWaitFor([&form] { return !form.isReading(); }, 20000));
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].text.startsWith(QStringLiteral("Таблото не можа да прочете данните.")))
        << ui.messages[0].text.toStdString();
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.btnPdf->isEnabled());
}

TEST_F(DashboardFormTest, TheBoardIsSavedAsAPictureAndAsAPdfPage)
{
    auto form = shownBoard();
    struct Case
    {
        const char *what;
        std::function<bool()> save;
        QString chosen;  // as typed in the file dialog
        QString written; // the file that must be there
    };
    const Case cases[] = {
        {"a picture", [&] { return form->btnPngClick(); }, dir.filePath(QStringLiteral("board.png")),
         dir.filePath(QStringLiteral("board.png"))},
        {"a picture named without its suffix", [&] { return form->btnPngClick(); }, dir.filePath(QStringLiteral("year")),
         dir.filePath(QStringLiteral("year.png"))},
        {"a PDF page", [&] { return form->btnPdfClick(); }, dir.filePath(QStringLiteral("board.pdf")),
         dir.filePath(QStringLiteral("board.pdf"))},
    };
    for (const Case &c : cases) {
        // The answer is queued before the save, which takes it in place of a real file dialog.
        ui.fileNames.enqueue(c.chosen);
        EXPECT_TRUE(c.save()) << c.what;
        EXPECT_TRUE(ui.messages.isEmpty()) << c.what << ": " << ui.texts().join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(QFile::exists(c.written)) << c.what;
    }
    const QImage picture(dir.filePath(QStringLiteral("board.png")));
    ASSERT_FALSE(picture.isNull());
    // The picture may be larger than the board on the screen but must not be cut to less than its
    // width.
    EXPECT_GE(picture.width(), form->board->width());
    EXPECT_EQ(ui.saveRequests.value(0).defaultSuffix, QStringLiteral("png"));

    QFile pdf(dir.filePath(QStringLiteral("board.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    // The page carries the board's words as text, not only as a picture.
    QProcess text;
    // The dash makes pdftotext write to standard output, where the test reads it. The tool must be
    // installed: if it can't start, the test fails and isn't skipped.
    text.start(QStringLiteral("pdftotext"), {pdf.fileName(), QStringLiteral("-")});
    if (text.waitForFinished(30000) && text.exitCode() == 0) {
        const QString words = QString::fromUtf8(text.readAllStandardOutput());
        EXPECT_TRUE(words.contains(QStringLiteral("Табло за 2024 г. към 10.06.2024"))) << words.toStdString();
        EXPECT_TRUE(words.contains(QStringLiteral("Длъжници по години"))) << words.toStdString();
    } else {
        ADD_FAILURE() << "pdftotext (poppler-utils) did not read the page";
    }
}

TEST_F(DashboardFormTest, ASaveThatCannotBeWrittenOrIsCancelledLeavesWhatWasThere)
{
    auto form = shownBoard();
    const QString existing = dir.filePath(QStringLiteral("kept.png"));
    {
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    struct Case
    {
        const char *what;
        QString chosen;
        // Empty where no question is expected. An answer queued there would stay in the queue for
        // a later case.
        std::optional<int> answer; // to "replace it?"
        bool failureShown;
    };
    const Case cases[] = {
        {"the clerk cancels the file dialog", QString(), std::nullopt, false},
        {"the clerk keeps the file that is there", existing, QMessageBox::No, false},
        {"a folder that does not exist", dir.filePath(QStringLiteral("missing/board.png")), std::nullopt, true},
    };
    for (const Case &c : cases) {
        ui.messages.clear();
        ui.fileNames.enqueue(c.chosen);
        if (c.answer)
            ui.answers.enqueue(*c.answer);
        EXPECT_FALSE(form->btnPngClick()) << c.what;
        // The failure is known by how the last message begins, not by there being one, because the
        // question about replacing a file may be among the messages too.
        const bool failed = !ui.messages.isEmpty()
                            && ui.messages.last().text.startsWith(QStringLiteral("Таблото не можа да бъде записано"));
        EXPECT_EQ(failed, c.failureShown) << c.what << ": " << ui.texts().join(QLatin1Char('|')).toStdString();
    }
    QFile kept(existing);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // Read after all the cases, so neither the refused replacement nor the failed save may have
    // touched the file.
    EXPECT_EQ(kept.readAll(), QByteArray("old"));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing/board.png"))));
}

} // namespace
