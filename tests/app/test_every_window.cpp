// Every window the main menu opens, opened as a clerk would (offscreen, the questions
// answered Yes, the first window of each command confirmed so that the one behind it opens
// too), and read: its captions, buttons, menus, column headers and tooltips must be
// Bulgarian, each button and menu item must have its Alt letter, and each window its page
// in the manual.
#include "app/command_actions.h"
#include "app/frm_main.h"
#include "program/language.h"
#include "auth/access.h"
#include "data/datam.h"
#include "support/scripted_dialogs.h"
#include "support/scripted_interaction.h"
#include "support/screen_texts.h"
#include "support/test_database.h"
#include "ui/desktop_behaviour.h"
#include "ui/manual.h"
#include "ui/mnemonic_assigner.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <iostream>

namespace {

using namespace screentexts;

// The buttons and menu items of a window without an Alt letter.
QStringList withoutMnemonic(QWidget *window)
{
    QStringList out;
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
        if (b->window() != window || b->text().isEmpty() || !b->isVisibleTo(window))
            continue;
        // A button of signs alone ("...") has no letter to give.
        if (mnemonics::letterOf(b->text()).isNull() && b->text().contains(QRegularExpression(QStringLiteral("\\w"))))
            out << b->text();
    }
    return out;
}

// The buttons that confirm a first window, so that what it opens is seen too.
const QStringList kConfirming = {"Добре", "Продължи", "Покажи", "Справка", "Изпълни"};

class EveryWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        store = std::make_unique<ConnectionSettingsStore>(dir.path());
        ConnectionSettings s;
        s.DBPath = testdb::freshSchemaDatabase(QStringLiteral("everywindow"));
        store->write(s);
        datam = std::make_unique<TDatam>(*store);
        ASSERT_TRUE(datam->DataModuleCreate());
        window = std::make_unique<TfrmMainF>();
        registerAllCommands(*window);
        CurrentAccessLevel = 3;
        LoggedUser.ShortUName = QStringLiteral("ADMIN");
        window->show();
    }
    void TearDown() override { CurrentAccessLevel = 99; }

    // Opens a command's windows and hands each to `look`.
    void openCommand(Command command, const std::function<void(QWidget *, int depth)> &look)
    {
        ScriptedDialogs dialogs;
        int depth = 0;
        dialogs.answerEvery([&](QWidget *w) {
            const int mine = depth++;
            look(w, mine);
            if (mine > 0)
                return;
            for (QPushButton *b : w->findChildren<QPushButton *>()) {
                if (b->isVisibleTo(w) && b->isEnabled() && kConfirming.contains(b->text().remove(QLatin1Char('&')))) {
                    b->click();
                    break;
                }
            }
        });
        window->runCommand(command);
        QCoreApplication::processEvents();
    }

    QTemporaryDir dir;
    std::unique_ptr<ConnectionSettingsStore> store;
    std::unique_ptr<TDatam> datam;
    std::unique_ptr<TfrmMainF> window;
};

TEST_F(EveryWindow, SpeaksBulgarianHasItsAltLettersAndItsPageInTheManual)
{
    static bool installed = false;
    if (!installed) {
        language::installQtTranslations(*qApp);
        InstallDesktopBehaviour(*qApp, dir.filePath(QStringLiteral("windows.ini")), [] { return LoggedUser.ShortUName; });
        installed = true;
    }
    QStringList latin, noLetter, noPage, opened;
    const auto look = [&](QWidget *w, int) {
        const QString name = QString::fromLatin1(w->metaObject()->className());
        opened << name;
        latin += latinTextsOf(w);
        for (const QString &b : withoutMnemonic(w))
            noLetter << name + QStringLiteral(": ") + b;
        if (!qobject_cast<QMessageBox *>(w) && !w->inherits("MessageForm")
            && manual::pageFor(w) == QStringLiteral("index"))
            noPage << name;
    };
    for (const MainCommand &c : window->commands()) {
        if (c.command == Command::Exit || c.command == Command::Manual)
            continue;
        ScriptedInteraction ui;
        ui.defaultAnswer = QMessageBox::Yes;
        ui.documentsOpen = true;
        openCommand(c.command, look);
        for (const auto &m : std::as_const(ui.messages)) {
            for (const QString &text : {m.title, m.text}) {
                const QStringList words = latinWords(text);
                if (!words.isEmpty())
                    latin << c.id + QStringLiteral(" message: \"") + text + QStringLiteral("\"");
            }
        }
        ui.fileNames.clear();
    }
    latin += latinTextsOf(window.get());
    opened.removeDuplicates();
    std::cout << "Windows read: " << opened.join(' ').toStdString() << '\n';
    EXPECT_GE(opened.size(), 30) << opened.join(' ').toStdString();
    EXPECT_TRUE(latin.isEmpty()) << latin.join('\n').toStdString();
    EXPECT_TRUE(noLetter.isEmpty()) << noLetter.join('\n').toStdString();
    noPage.removeDuplicates();
    EXPECT_TRUE(noPage.isEmpty()) << noPage.join(' ').toStdString();
}

TEST(ManualPages, EveryPageAWindowNamesIsInTheManual)
{
    const QString folder = manual::folder();
    ASSERT_FALSE(folder.isEmpty()) << "the build lays the manual out beside the templates";
    QStringList missing;
    for (const QString &page : manual::pagesOfWindows())
        if (!QFile::exists(folder + QLatin1Char('/') + page + QStringLiteral(".html")))
            missing << page;
    missing.removeDuplicates();
    EXPECT_TRUE(missing.isEmpty()) << missing.join(' ').toStdString();
}

} // namespace
