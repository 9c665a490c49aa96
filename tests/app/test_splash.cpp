/*
 * Checks the splash and about windows, the version texts and the wait forms by building them
 * directly and reading their state. Scrolling and progress are driven by explicit calls to step
 * and stepIt, so the results do not depend on a timer. The width checks measure the text with the
 * widget's own font.
 */
#include "app/splash.h"
#include "ui/wait_forms.h"

#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>

#include <gtest/gtest.h>

TEST(ScrollingLines, AdvancesALineAfterALineHeightOfStepsAndWrapsRound)
{
    ScrollingLines lines({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    const int h = lines.lineHeight();
    ASSERT_GT(h, 0);
    for (int i = 0; i < h - 1; ++i)
        lines.step();
    EXPECT_EQ(lines.firstLine(), 0);
    EXPECT_EQ(lines.pixelOffset(), h - 1);
    lines.step();
    EXPECT_EQ(lines.firstLine(), 1);
    EXPECT_EQ(lines.pixelOffset(), 0);
    for (int i = 0; i < 2 * h; ++i)
        lines.step();
    EXPECT_EQ(lines.firstLine(), 0) << "back to the first line after the last";
}

TEST(VersionTexts, NameTheSystemTheProgramAndTheClientLibrary)
{
    const VersionTexts v = VersionTexts::current();
    // Anchored at both ends, so a missing number or a trailing suffix fails as well.
    const QRegularExpression fourParts(QStringLiteral("^Версия: \\d+\\.\\d+\\.\\d+\\.\\d+$"));
    EXPECT_TRUE(fourParts.match(v.program).hasMatch()) << v.program.toStdString();
    EXPECT_TRUE(fourParts.match(v.client).hasMatch()) << v.client.toStdString();
    EXPECT_TRUE(v.client.startsWith(QStringLiteral("Версия: 3."))) << v.client.toStdString();
    EXPECT_FALSE(v.system.isEmpty());
}

TEST(SplashAndAbout, CarryTheirCaptionsAndDescriptionLines)
{
    TfrmAbout about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("Авторство"));
    const QStringList lines = productDescriptionLines();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].isEmpty());
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("* ")));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("* ")));
    EXPECT_TRUE(lines[3].isEmpty());
    TfrmSplash splash;
    EXPECT_EQ(splash.size(), QSize(410, 199));
}

TEST(SplashAndAbout, TheAboutWindowShowsEveryLineWhole)
{
    TfrmAbout about;
    // The layout gives the labels their final widths when the window is shown; measured earlier,
    // they would say nothing about clipping.
    about.show();
    for (const QLabel *label : about.findChildren<QLabel *>())
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
    const ScrollingLines *lines = about.findChild<ScrollingLines *>();
    ASSERT_NE(lines, nullptr);
    for (const QString &line : productDescriptionLines())
        EXPECT_GE(lines->width(), lines->fontMetrics().horizontalAdvance(line)) << line.toStdString();
    EXPECT_GE(about.width(), 410);
}

TEST(Gauge, StepsOncePerRecord)
{
    TFGauge gauge;
    EXPECT_EQ(gauge.windowTitle(), QStringLiteral("Моля изчакайте...."));
    gauge.start(3);
    for (int i = 0; i < 3; ++i)
        gauge.stepIt();
    EXPECT_EQ(gauge.Bar->value(), 3);
    EXPECT_EQ(gauge.Bar->maximum(), 3);
    TFrmWaitF wait;
    EXPECT_EQ(wait.windowTitle(), QStringLiteral("Моля Изчакайте. Зареждам данни..."));
}
