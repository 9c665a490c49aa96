// The report of sums paid in a period, which takes in the whole of its last day, and
// the view of a person's annual fees built from the rows it is given.

#include "annual/annual.h"
#include "annual/frm_annual_reports.h"
#include "annual_fixture.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "widgets/date_line_edit.h"

#include <QAction>
#include <QPushButton>
#include <QToolButton>

namespace {

using PaidReports = AnnualTest;

// The report's sums by kind name, for the kinds that have any.
QMap<QString, QString> paidByKind(TfrmShowSumiF &form)
{
    QMap<QString, QString> out;
    grid::GridModel *m = form.grid->model();
    for (int row = 0; row < m->rowCount(); ++row) {
        if (m->rawValue(row, QStringLiteral("NSUMA")).toDouble() != 0)
            out.insert(m->rawValue(row, QStringLiteral("NAME")).toString(), m->displayText(row, 1));
    }
    return out;
}

const QString kKind0 = QStringLiteral("Удостоверение за категория на туристически обект");
const QString kKind1 = QStringLiteral("Разрешение за продажба на алкохолни напитки");

} // namespace

// Payments on the first and the last day count, at any hour; the days around do not.
TEST_F(PaidReports, ThePeriodIncludesItsFirstAndLastDay)
{
    addPayment(1, 2026, 0.1, QStringLiteral("28.02.2026 23:59:59"));
    addPayment(1, 2026, 0.1, QStringLiteral("01.03.2026"));
    addPayment(1, 2026, 0.2, QStringLiteral("31.03.2026 17:45:00"));
    addPayment(1, 2026, 9, QStringLiteral("01.04.2026"));
    addPayment(2, 2026, 1234.5, QStringLiteral("15.03.2026"));
    TfrmShowSumiF form;
    EXPECT_EQ(form.edFrom->date(), QDate::currentDate());
    EXPECT_EQ(form.edTo->date(), QDate::currentDate());

    struct Case
    {
        QDate from, to;
        QMap<QString, QString> sums;
        const char *total;
    };
    const Case cases[] = {
        {QDate(2026, 3, 1), QDate(2026, 3, 31), {{kKind0, QStringLiteral("0,30")}, {kKind1, QStringLiteral("1 234,50")}},
         "1 234,80"},
        {QDate(2026, 3, 31), QDate(2026, 3, 31), {{kKind0, QStringLiteral("0,20")}}, "0,20"},
        {QDate(2026, 2, 28), QDate(2026, 2, 28), {{kKind0, QStringLiteral("0,10")}}, "0,10"},
        {QDate(2026, 4, 2), QDate(2026, 4, 30), {}, "0,00"},
    };
    for (const Case &c : cases) {
        form.edFrom->setDate(c.from);
        form.edTo->setDate(c.to);
        form.btnOk->click();
        EXPECT_EQ(form.grid->model()->rowCount(), 6) << "one row per kind of document";
        const QMap<QString, QString> got = paidByKind(form);
        EXPECT_EQ(got.keys(), c.sums.keys()) << c.from.toString().toStdString();
        for (auto it = c.sums.cbegin(); it != c.sums.cend(); ++it)
            EXPECT_EQ(got.value(it.key()).remove(QChar(0xA0)).remove(QLatin1Char(' ')),
                      QString(it.value()).remove(QLatin1Char(' ')))
                << it.key().toStdString();
        EXPECT_EQ(form.grid->model()->footerText(1).remove(QChar(0xA0)).remove(QLatin1Char(' ')).remove(QLatin1Char(',')),
                  QString::fromUtf8(c.total).remove(QLatin1Char(' ')).remove(QLatin1Char(',')));
    }
    EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join(QLatin1Char('|')).toStdString();
}

// Printing with nothing to print says so; otherwise the preview shows the period.
TEST_F(PaidReports, TheReportPrintsOnlyRows)
{
    TfrmShowSumiF form;
    int previews = 0;
    form.showPrintPreview = [&] { ++previews; };
    form.sbPrint->trigger();
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Няма записи за печат")});
    form.btnOk->click();
    form.sbPrint->trigger();
    EXPECT_EQ(previews, 1);
}

// The view of annual fees shows the rows given, with exact sums in its footer.
TEST_F(PaidReports, TheAnnualFeesViewShowsTheRowsGiven)
{
    const QList<AnnualFeeRow> rows{
        {kKind0, QStringLiteral("7"), QDate(2026, 1, 10), 2026, 0.3, 0.1, 0.2},
        {kKind1, QStringLiteral("8"), QDate(2026, 1, 11), 2026, 0.3, 0.2, 0.1},
        {kKind1, QStringLiteral("8"), QDate(2026, 1, 11), 2025, 100.005, 33.333, 66.67},
    };
    TfrmInfoDutiesF form(rows);
    grid::GridModel *m = form.grid->model();
    ASSERT_EQ(m->rowCount(), 3);
    EXPECT_EQ(m->displayText(2, 4), QStringLiteral("100,01 лв."));
    EXPECT_EQ(m->displayText(0, 2), QStringLiteral("10.01.2026"));
    EXPECT_EQ(m->footerText(4), QStringLiteral("100,61 лв."));
    EXPECT_EQ(m->footerText(5), QStringLiteral("33,63 лв."));
    EXPECT_EQ(m->footerText(6), QStringLiteral("66,97 лв."));
    EXPECT_FALSE(form.grid->isFooterVisible());
    form.btnFooter->click();
    EXPECT_TRUE(form.grid->isFooterVisible());

    int previews = 0;
    form.showPrintPreview = [&] { ++previews; };
    form.sbPrint->trigger();
    EXPECT_EQ(previews, 1);

    TfrmInfoDutiesF empty({});
    empty.showPrintPreview = [&] { ++previews; };
    empty.sbPrint->trigger();
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Няма записи за печат")});
    EXPECT_EQ(previews, 1);
}
