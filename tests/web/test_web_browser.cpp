#include "web_fixture.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Debian's Chromium without a window: loads a page and prints the document as the
// browser built it. A browser that cannot start here skips the test, saying why.
class HeadlessChromium
{
public:
    HeadlessChromium() : m_program(QStandardPaths::findExecutable(QStringLiteral("chromium"))) {}

    QString unavailableReason()
    {
        if (m_program.isEmpty())
            return QStringLiteral("chromium is not installed (scripts/install-deps.sh installs it)");
        QString error;
        const QString dom = dump(QStringLiteral("data:text/html,<p>ok</p>"), &error);
        return dom.contains(QStringLiteral("<p>ok</p>")) ? QString() : QStringLiteral("chromium does not start: ") + error;
    }

    QString dump(const QString &url, QString *error = nullptr)
    {
        QProcess p;
        p.setProgram(m_program);
        p.setArguments({QStringLiteral("--headless"), QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
                        QStringLiteral("--no-first-run"), QStringLiteral("--disable-extensions"),
                        QStringLiteral("--user-data-dir=") + m_profile.path(), QStringLiteral("--dump-dom"), url});
        p.start();
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
        }
        if (error)
            *error = QString::fromUtf8(p.readAllStandardError()).left(500);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

private:
    QString m_program;
    QTemporaryDir m_profile;
};

int rowsIn(const QString &dom)
{
    return dom.count(QStringLiteral("<tr class=\"doc\">"));
}

TEST(WebBrowser, AVisitorSearchesAndReadsTheResults)
{
    webtest::Register &reg = webtest::sharedRegister();
    if (!reg.available())
        GTEST_SKIP() << "no test server (run through ctest)";
    HeadlessChromium browser;
    if (const QString reason = browser.unavailableReason(); !reason.isEmpty())
        GTEST_SKIP() << reason.toStdString();
    webtest::Service service(reg);
    ASSERT_TRUE(service.started()) << service.startError().toStdString();

    // The empty page: the form with its fields and the list of kinds, no results yet.
    const QString start = browser.dump(service.url(QStringLiteral("/")));
    EXPECT_TRUE(start.contains(QStringLiteral("<form id=\"search\""))) << start.left(400).toStdString();
    EXPECT_TRUE(start.contains(QStringLiteral("Разрешение за продажба на алкохолни напитки")));
    EXPECT_EQ(rowsIn(start), 0);

    // What the form sends when the visitor types the business's name and presses "Търси".
    const QString found = browser.dump(service.url(QStringLiteral("/?number=&kind=&operator=") +
                                                   QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral("зора"))) +
                                                   QStringLiteral("&object=&settlement=&from=&to=")));
    EXPECT_EQ(rowsIn(found), 2) << found.toStdString();
    EXPECT_TRUE(found.contains(QStringLiteral("Намерени валидни документи: 2")));
    EXPECT_TRUE(found.contains(QStringLiteral("<td>Зора ЕООД</td>")));
    EXPECT_TRUE(found.contains(QStringLiteral("<td>131234567</td>")));
    EXPECT_TRUE(found.contains(QStringLiteral("value=\"зора\""))) << "the typed text stays in the field";
    for (const QString &secret : webtest::secrets())
        EXPECT_FALSE(found.contains(secret)) << secret.toStdString();

    // Paging: one per page, the link to the next page leads to the other document.
    const QString first = browser.dump(service.url(QStringLiteral("/?kind=1&size=1")));
    EXPECT_EQ(rowsIn(first), 1);
    EXPECT_TRUE(first.contains(QStringLiteral("Страница 1 от 2")));
    EXPECT_TRUE(first.contains(QStringLiteral("id=\"next\"")));
    const QString second = browser.dump(service.url(QStringLiteral("/?kind=1&page=2&size=1")));
    EXPECT_TRUE(second.contains(QStringLiteral("Страница 2 от 2")));
    EXPECT_TRUE(second.contains(QStringLiteral("Р-0001")));

    EXPECT_TRUE(browser.dump(service.url(QStringLiteral("/verify/7K2M-9QXR-4TBD")))
                    .contains(QStringLiteral("<strong>валиден</strong>")));

    // Nothing found, and a wrong date, each say so in Bulgarian.
    EXPECT_TRUE(browser.dump(service.url(QStringLiteral("/?number=XYZ")))
                    .contains(QStringLiteral("Няма намерени валидни документи")));
    EXPECT_TRUE(browser.dump(service.url(QStringLiteral("/?from=99.99.2024")))
                    .contains(QStringLiteral("трябва да е дата")));
}

} // namespace
