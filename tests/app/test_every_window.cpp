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
#include "ui/manual_window.h"
#include "ui/mnemonic_assigner.h"

#include "administration/admin_place.h"
#include "administration/frm_props.h"
#include "administration/frm_reg.h"
#include "annual/frm_annual_reports.h"
#include "annual/frm_duty_dialogs.h"
#include "annual/frm_end_year.h"
#include "annual/frm_paiments.h"
#include "annual/frm_sums_reports.h"
#include "annual/sums_report_store.h"
#include "auth/frm_users.h"
#include "auth/user_store.h"
#include "documents/frm_doc_out.h"
#include "documents/frm_docs.h"
#include "documents/frm_prop_edit.h"
#include "documents/frm_protocols.h"
#include "documents/frm_sanctions.h"
#include "incoming/frm_req_kind_0.h"
#include "incoming/frm_req_process.h"
#include "incoming/frm_req_to_work.h"
#include "letters/frm_get_out_num.h"
#include "letters/frm_mail_me.h"
#include "letters/frm_signed_date.h"
#include "nomenclatures/frm_add_eknm.h"
#include "nomenclatures/frm_attach.h"
#include "nomenclatures/frm_import_ekatte.h"
#include "nomenclatures/frm_streets.h"
#include "nomenclatures/frm_t_rvid.h"
#include "objects/frm_add_mobj.h"
#include "objects/frm_add_owner.h"
#include "objects/frm_doc_obj.h"
#include "objects/frm_filter_obj.h"
#include "objects/frm_info_obj_ex.h"
#include "objects/frm_obj_owners.h"
#include "objects/frm_oreg.h"
#include "objects/frm_owner_forms.h"
#include "objects/frm_srch_obj.h"
#include "operators/frm_add_oman.h"
#include "operators/frm_info_oman_ex.h"
#include "operators/frm_man_per_oman.h"
#include "operators/frm_reg_my_oman.h"
#include "operators/frm_srch_omanager.h"
#include "requests/frm_attached_taxes.h"
#include "requests/frm_ed_req.h"
#include "requests/frm_make_attach.h"
#include "requests/frm_srch_doc.h"
#include "setup/frm_first_start.h"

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
#include <QScreen>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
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
        // findChildren also reaches into dialogs parented to this window; their buttons have
        // another window() and are read when that dialog is handed over itself. isVisibleTo asks
        // whether the button would show if the window did, so a window not yet on the screen can
        // be read too.
        if (b->window() != window || b->text().isEmpty() || !b->isVisibleTo(window))
            continue;
        // A button of signs alone ("...") has no letter to give.
        if (mnemonics::letterOf(b->text()).isNull() && b->text().contains(QRegularExpression(QStringLiteral("\\w"))))
            out << b->text();
    }
    return out;
}

// How a window does not fit its screen: reaching off the screen's free area, or squeezed
// below what its layout needs; empty when it fits whole.
QString misfitOf(const QWidget *w)
{
    const QString name = QString::fromLatin1(w->metaObject()->className());
    // The available geometry leaves out what the desktop keeps for panels and task bars, so it can
    // be smaller than the screen itself.
    const QRect available = w->screen()->availableGeometry();
    const QRect frame = w->frameGeometry();
    // expandedTo takes the larger value in each direction: a hint of 300x200 and a set minimum of
    // 250x400 give 300x400.
    const QSize needed = w->minimumSizeHint().expandedTo(w->minimumSize());
    // The frame counts the title bar and borders, which must be in sight too. The squeeze check
    // further down uses width() and height() instead, because a layout's needs concern only the
    // area inside the frame.
    if (!available.contains(frame))
        return QStringLiteral("%1: %2x%3+%4+%5 on %6x%7 (needs %8x%9)")
            .arg(name)
            .arg(frame.width())
            .arg(frame.height())
            .arg(frame.x())
            .arg(frame.y())
            .arg(available.width())
            .arg(available.height())
            .arg(needed.width())
            .arg(needed.height());
    // Reached only by a window that lies within the screen, so a window gives one misfit at most,
    // and the screen's comes first.
    if (w->width() < needed.width() || w->height() < needed.height())
        return QStringLiteral("%1: squeezed to %2x%3 below %4x%5")
            .arg(name)
            .arg(w->width())
            .arg(w->height())
            .arg(needed.width())
            .arg(needed.height());
    return {};
}

// The buttons that confirm a first window, so that what it opens is seen too.
const QStringList kConfirming = {"Добре", "Продължи", "Покажи", "Справка", "Изпълни"};

// Gives each test its own database, data module and main window, with every command registered,
// the window shown and the access level at 3. The language and desktop behaviour belong to the
// application and are installed by the first test alone.
class EveryWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The settings are written before TDatam is built on the store, so that DataModuleCreate
        // opens the new schema database of this test.
        store = std::make_unique<ConnectionSettingsStore>(dir.path());
        ConnectionSettings s;
        s.DBPath = testdb::freshSchemaDatabase(QStringLiteral("everywindow"));
        store->write(s);
        datam = std::make_unique<TDatam>(*store);
        // A fatal failure here leaves SetUp and gtest skips the test body. TearDown still runs,
        // with window still null, so it must not use the window.
        ASSERT_TRUE(datam->DataModuleCreate());
        window = std::make_unique<TfrmMainF>();
        registerAllCommands(*window);
        // Level 3 is the highest that a command asks for, so no command is refused and each can
        // show its windows.
        CurrentAccessLevel = 3;
        LoggedUser.ShortUName = QStringLiteral("ADMIN");
        installBehaviour();
        window->show();
    }
    // CurrentAccessLevel is global and outlives the fixture; setting it here keeps the level of
    // one test from reaching the next.
    void TearDown() override { CurrentAccessLevel = 99; }

    // What every window does alike, installed once for the binary as the program installs it.
    void installBehaviour()
    {
        // The fixture is built anew for each test while qApp stays the same, so without this flag
        // the behaviour would be installed on it once per test.
        static bool installed = false;
        if (installed)
            return;
        language::installQtTranslations(*qApp);
        // Static because the path handed to qApp stays in use after the first test ends; a
        // directory owned by the fixture would be deleted with that test.
        static QTemporaryDir places;
        // The lambda reads LoggedUser at each call, so a later change of user is seen without
        // installing again.
        InstallDesktopBehaviour(*qApp, places.filePath(QStringLiteral("windows.ini")), [] { return LoggedUser.ShortUName; });
        installed = true;
    }

    // Opens a command's windows and hands each to `look`.
    void openCommand(Command command, const std::function<void(QWidget *, int depth)> &look)
    {
        // The script lives as long as this call, so the command has to run to its end, events
        // included, before the function returns.
        ScriptedDialogs dialogs;
        // Counts the windows in the order they appear and never goes down. A second window gets 1
        // whether it opens on top of the first or after the first has closed.
        int depth = 0;
        dialogs.answerEvery([&](QWidget *w) {
            // Taken before anything else, because the click below can bring up another window and
            // run this lambda again, which moves depth on.
            const int mine = depth++;
            // The window is read before its button is clicked, since confirming may close it or
            // change what it shows.
            look(w, mine);
            if (mine > 0)
                return;
            // Only the first window is confirmed, and with one click. The loop stops after it
            // because the click may destroy the window, and the remaining pointers in the list
            // with it.
            for (QPushButton *b : w->findChildren<QPushButton *>()) {
                // remove works on the copy that text() returns, so the button keeps its Alt letter
                // while "&Добре" is compared as "Добре".
                if (b->isVisibleTo(w) && b->isEnabled() && kConfirming.contains(b->text().remove(QLatin1Char('&')))) {
                    b->click();
                    break;
                }
            }
        });
        window->runCommand(command);
        // Lets events posted by the command be handled while the script is still there to answer a
        // window they open.
        QCoreApplication::processEvents();
    }

    // Members are destroyed in reverse order: the window first, then the data module, the store,
    // and last the directory that holds the settings. Reordering them would take the database from
    // under the window.
    QTemporaryDir dir;
    std::unique_ptr<ConnectionSettingsStore> store;
    std::unique_ptr<TDatam> datam;
    std::unique_ptr<TfrmMainF> window;
};

// Gathers the findings of all commands and judges them at the end, so that one run lists every
// wrong text and not just the first.
TEST_F(EveryWindow, SpeaksBulgarianHasItsAltLettersAndItsPageInTheManual)
{
    QStringList latin, noLetter, noPage, opened;
    const auto look = [&](QWidget *w, int) {
        const QString name = QString::fromLatin1(w->metaObject()->className());
        opened << name;
        latin += latinTextsOf(w);
        for (const QString &b : withoutMnemonic(w))
            noLetter << name + QStringLiteral(": ") + b;
        // "index" is what pageFor gives a window without a page of its own. Message boxes are let
        // off, as they belong to whatever raised them and have no page.
        if (!qobject_cast<QMessageBox *>(w) && !w->inherits("MessageForm")
            && manual::pageFor(w) == QStringLiteral("index"))
            noPage << name;
    };
    for (const MainCommand &c : window->commands()) {
        // Exit and Manual are left out of the walk. The help window is opened by the F1 test and
        // built in windowsBehindTheMenu.
        if (c.command == Command::Exit || c.command == Command::Manual)
            continue;
        // A new script for each command, so that the messages read below belong to that command
        // and can be reported under its id.
        ScriptedInteraction ui;
        ui.defaultAnswer = QMessageBox::Yes;
        ui.documentsOpen = true;
        openCommand(c.command, look);
        // The recorded messages are read here, title and text, apart from the windows handed to
        // look. as_const keeps the loop from detaching the list.
        for (const auto &m : std::as_const(ui.messages)) {
            for (const QString &text : {m.title, m.text}) {
                const QStringList words = latinWords(text);
                if (!words.isEmpty())
                    latin << c.id + QStringLiteral(" message: \"") + text + QStringLiteral("\"");
            }
        }
        ui.fileNames.clear();
    }
    // The main window is not among those the script hands over, so its own texts are added
    // separately.
    latin += latinTextsOf(window.get());
    opened.removeDuplicates();
    std::cout << "Windows read: " << opened.join(' ').toStdString() << '\n';
    // Guards against an empty pass: if the commands stopped opening windows, the lists below would
    // be empty and every check would succeed. Duplicates are removed first, so 30 means different
    // classes.
    EXPECT_GE(opened.size(), 30) << opened.join(' ').toStdString();
    EXPECT_TRUE(latin.isEmpty()) << latin.join('\n').toStdString();
    EXPECT_TRUE(noLetter.isEmpty()) << noLetter.join('\n').toStdString();
    noPage.removeDuplicates();
    EXPECT_TRUE(noPage.isEmpty()) << noPage.join(' ').toStdString();
}

// The windows that open from within others (an editor behind a register's "Нов", a card,
// a dialog of a card's section), built as their callers build them.
using MakeWindow = std::function<QWidget *()>;
// Returns factories and not windows, so that the caller builds, shows and destroys one at a time.
// The pointer a factory returns belongs to the caller. Two entries keep a reference to users,
// which must therefore outlive the list.
QList<MakeWindow> windowsBehindTheMenu(UserStore &users)
{
    // Arguments are evaluated when an entry is called, not when the list is made:
    // docsWithoutSums(2020, 1) runs only then, with the fixture's database open.
    return {
        [] { return new TfrmReqKindF; },
        [] { return new TfrmReqKind_0f(1); },
        [] { return new TfrmEdReqF(1); },
        [] { return new TfrmGEtMethodSrchF; },
        [] { return new TfrmSrchDocF; },
        [] { return new TfrmMakeAttachF(1); },
        [] { return new TfrmPresentDocF(1); },
        [] { return new TfrmAttachedTaxesF(1); },
        [] { return new TFrmTaxF(0, 1); },
        [] { return new TfrmReqProcessf(1); },
        [] { return new TfrmReqInfof(1); },
        [] { return new TfrmReqNOf(1, QStringLiteral("Вх.N I-1")); },
        [] { return new TfrmReqOutf(1, QStringLiteral("Вх.N I-1")); },
        [] { return new TfrmDocOutF(1); },
        [] { return new TfrmEdDocOutF(1); },
        [] { return new TfrmDocsF(1); },
        [] { return new TfrmDocsInfoF(1); },
        [] { return new TfrmVTPropEdit(QStringLiteral("Документ"), {{QStringLiteral("Номер"), QStringLiteral("1")}}); },
        [] { return new TfrmSanctionF(1); },
        [] { return new TfrmAddSanF(1, 0); },
        [] { return new TfrmPreparedF; },
        [] { return new TfrmProtChooseF; },
        [] { return new TfrmProtF(QDate::currentDate()); },
        [] { return new TfrmTakeObjF(1, 1); },
        [] { return new TfrmDocObjF(1, 1); },
        [] { return new TfrmDocMoreObjF(1); },
        [] { return new TfrmMailMeF(1); },
        [] { return new TfrmGetOutNumF(1); },
        [] { return new TfrmSignedDateF(QDate::currentDate()); },
        [] { return new TfrmPaimentsF(1); },
        [] { return new TfrmAddDutiesF(1, 0); },
        [] { return new TfrmAddPaimentF(0, 1); },
        [] { return new TfrmInfoDutiesF({}); },
        [] { return new TfrmDocs_Free_SumiF(SumsReportStore::docsWithoutSums(2020, 1), QStringLiteral("Без суми")); },
        [] { return new TfrmAddMobjF(0); },
        [] { return new TfrmAddMobjMoreF(1, 0); },
        [] { return new TfrmObjExtF(MobjExtra{}); },
        [] { return new TfrmFilterObjF; },
        [] { return new TfrmInfoObjExF(1); },
        [] { return new TfrmObjOwnersF(1, QStringLiteral("Обект")); },
        [] { return new TfrmOregPerOwnersF(1, QStringLiteral("Собственик")); },
        [] { return new TfrmAddOregF(0, 1); },
        [] { return new TfrmChosenKindPersonF; },
        [] { return new TfrmAddNewOwnerF(1); },
        [] { return new TfrmAddPersonF(1, QStringLiteral("7501010010"), 0, QStringLiteral("ЕГН")); },
        [] { return new TfrmEdtPersonF(1); },
        [] { return new TfrmAddFirmaOwnerF(1, QString(), QStringLiteral("121212121"), QStringLiteral("Фирма")); },
        [] { return new TfrmEdtFirmaF(1); },
        [] { return new TfrmSrchObjF; },
        [] { return new TfrmSrchObjByOF; },
        [] { return new TfrmSrchObjByOMF; },
        [] { return new TfrmSrchObjByMF; },
        [] { return new TfrmAddOmanF(0); },
        [] { return new TfrmAddOman2F(0, 0); },
        [] { return new TfrmInfoOmanExF(1); },
        [] { return new TfrmManPerOmanF(1, QStringLiteral("Лице"), 0); },
        [] { return new TfrmAddManF(0, 1); },
        [] { return new TfrmRegMyOManF(1, 1); },
        [] { return new TfrmSrchOmanagerF; },
        [] { return new TfrmAddEknmF; },
        [] { return new TfrmEdEknmF; },
        [] { return new TfrmImportEkatteF; },
        [] { return new TfrmAddStreetF(0); },
        [] { return new TfrmAddT_rvidF(0); },
        [] { return new TfrmAddAttachF(0, 1); },
        [&users] { return new TUsersF(users); },
        [&users] { return new TUserEditF(users, 0); },
        [] { return new TfrmPropsF; },
        [] { return new TfrmRegf; },
        [] { return new TfrmAdminPlaceF; },
        [] { return new TfrmFirstStartF(QStringLiteral("/tmp/koventa.fdb"), ServerDefaults{}); },
        [] { return new TfrmNewYearEdf(1); },
        [] { return new TfrmEndYCfgY(2026); },
        [] { return new TfrmEdNewYF(FeeSettingRecord{}); },
        [] { return new ManualWindow(manual::folder()); },
    };
}

// The greyed commands of a window that do not say why: a button, tool button or menu entry
// disabled itself (not by a disabled box around it) whose tooltip is empty or only its caption.
QStringList greyedWithoutReason(QWidget *window)
{
    QStringList silent;
    const QString name = QString::fromLatin1(window->metaObject()->className());
    // The caption comes by value because remove changes it in place. A tooltip "Печат" on a button
    // "&Печат" gives no reason. The comparison matters for menu entries above all, since
    // QAction::toolTip falls back to the action's own text when none was set.
    const auto saysWhy = [](const QString &tip, QString caption) {
        return !tip.trimmed().isEmpty() && tip != caption.remove(QLatin1Char('&'));
    };
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
        // Check boxes and radio buttons are QAbstractButtons too, but they hold a value and are
        // not commands, so they are not judged.
        if (!qobject_cast<QPushButton *>(b) && !qobject_cast<QToolButton *>(b))
            continue;
        // Names starting with "qt_" are those Qt gives its internal widgets, and a tab bar greys
        // its own scroll arrows. A disabled parent disables its children, so the button counts
        // only if its parent is enabled. The parent is never null, as the button was found below
        // the window.
        if (b->objectName().startsWith(QLatin1String("qt_")) || !b->isVisibleTo(window) || b->isEnabled()
            || !b->parentWidget()->isEnabled() || b->parentWidget()->inherits("QTabBar"))
            continue;
        if (!saysWhy(b->toolTip(), b->text()))
            silent << name + QStringLiteral(": ") + b->text();
    }
    for (QMenu *menu : window->findChildren<QMenu *>()) {
        for (QAction *a : menu->actions()) {
            // An entry that opens a submenu is passed over; the submenu's entries are judged when
            // findChildren reaches that menu.
            if (a->isSeparator() || !a->isVisible() || a->isEnabled() || a->menu())
                continue;
            if (!saysWhy(a->toolTip(), a->text()))
                silent << name + QStringLiteral(": ") + a->text();
        }
    }
    return silent;
}

// Each window whole on the screen's free area, not squeezed below what its layout needs,
// and every button it shows inside it. Run by ctest also at scale factor 2 on a screen of
// 1280x1024 (test_every_window_scale2), where a clerk's screen is 640x512 to a window.
TEST_F(EveryWindow, FitsWholeOnTheScreen)
{
    QStringList misfits, opened;
    // Measures while the script holds the window open and before openCommand confirms it, so the
    // size is the one it opened with.
    const auto look = [&](QWidget *w, int) {
        opened << QString::fromLatin1(w->metaObject()->className());
        const QString misfit = misfitOf(w);
        if (!misfit.isEmpty())
            misfits << misfit;
    };
    for (const MainCommand &c : window->commands()) {
        if (c.command == Command::Exit || c.command == Command::Manual)
            continue;
        ScriptedInteraction ui;
        ui.defaultAnswer = QMessageBox::Yes;
        ui.documentsOpen = true;
        openCommand(c.command, look);
    }
    // The main window goes through the same measure, after the commands have run.
    look(window.get(), 0);
    opened.removeDuplicates();
    std::cout << "Windows measured on " << window->screen()->availableGeometry().width() << 'x'
              << window->screen()->availableGeometry().height() << ": " << opened.size() << '\n';
    // Equal messages merge, but a class that opened at two wrong sizes stays as two lines, since
    // the message carries the measurements.
    misfits.removeDuplicates();
    EXPECT_TRUE(misfits.isEmpty()) << misfits.join('\n').toStdString();
}

// The windows that open from within others (an editor behind a register's "Нов", a card,
// a dialog of a card's section), built as their callers build them, for a new record or
// one the database does not have: their fields and buttons are all there all the same.
TEST_F(EveryWindow, TheWindowsBehindTheMenuFitWholeOnTheScreen)
{
    // In place before the first window is built, so that a message raised while one is constructed
    // or shown is recorded by the script.
    ScriptedInteraction ui;
    UserStore users(datam->db);
    // users is declared before the list and so outlives the factories that refer to it.
    const QList<MakeWindow> windows = windowsBehindTheMenu(users);
    QStringList misfits;
    for (const MakeWindow &make : windows) {
        // The window is owned for one turn of the loop and destroyed at its end, so windows do not
        // pile up on the screen.
        std::unique_ptr<QWidget> w(make());
        w->show();
        // show() returns at once, unlike a modal run. The events must be handled before the
        // measure, as layout and frame settle only then.
        QCoreApplication::processEvents();
        const QString misfit = misfitOf(w.get());
        if (!misfit.isEmpty())
            misfits << misfit;
        w->close();
    }
    std::cout << "Windows measured on " << window->screen()->availableGeometry().width() << 'x'
              << window->screen()->availableGeometry().height() << ": " << windows.size() << '\n';
    EXPECT_TRUE(misfits.isEmpty()) << misfits.join('\n').toStdString();
}

// A command that cannot act now is greyed with the reason in its tooltip: in every window of
// the menu and in those behind it, as they open.
TEST_F(EveryWindow, EveryGreyedCommandSaysWhy)
{
    QStringList silent;
    // Runs as each window opens, before anything is filled in or chosen, which is when commands
    // that need a selection are likely to be grey.
    const auto look = [&](QWidget *w, int) { silent += greyedWithoutReason(w); };
    for (const MainCommand &c : window->commands()) {
        if (c.command == Command::Exit || c.command == Command::Manual)
            continue;
        ScriptedInteraction ui;
        ui.defaultAnswer = QMessageBox::Yes;
        ui.documentsOpen = true;
        openCommand(c.command, look);
    }
    silent += greyedWithoutReason(window.get());
    // The scripts of the loop above ended with its turns, so the windows built directly need one
    // of their own.
    ScriptedInteraction ui;
    UserStore users(datam->db);
    for (const MakeWindow &make : windowsBehindTheMenu(users)) {
        std::unique_ptr<QWidget> w(make());
        w->show();
        QCoreApplication::processEvents();
        silent += greyedWithoutReason(w.get());
        w->close();
    }
    silent.removeDuplicates();
    EXPECT_TRUE(silent.isEmpty()) << silent.join('\n').toStdString();
}

// F1 pressed in a window of the menu, at the keyboard: the help window opens over it (the
// window is modal, the help is not blocked by it) at the section about that window.
TEST_F(EveryWindow, F1OpensTheManualAtTheSectionOfTheWindowItIsPressedIn)
{
    // One row for each command tried: the class name of the window it opens and the target the
    // help must show, a page alone ("processing") or a page and section ("registers#operators").
    struct Case
    {
        Command command;
        const char *window;
        const char *target;
    } cases[] = {
        {Command::NewRequest, "TfrmNewReqF", "application"},
        {Command::Operators, "TfrmRegOManF", "registers#operators"},
        {Command::Objects, "TfrmGetMobjF", "registers#objects"},
        {Command::ProcessRequests, "TfrmReqFltF", "processing"},
        {Command::Dashboard, "TfrmDashboardF", "reports#dashboard"},
        {Command::Backup, "TfrmBackUpF", "backup#backup"},
        {Command::DbAccess, "TfrmDBRegF", "server#database-access"},
        {Command::Streets, "TfrmStreetsF", "nomenclatures"},
    };
    for (const Case &c : cases) {
        ScriptedInteraction ui;
        // New for each row and filled only inside the handler. If the window never opens they stay
        // empty and the comparisons below fail, so a missing window cannot pass.
        QString shown, over, answered;
        QStringList latin, noLetter;
        ScriptedDialogs dialogs;
        dialogs.answerEvery([&](QWidget *w) {
            // QByteArray makes this a comparison of the characters; two const char pointers would
            // be compared by address. Other windows the command opens are left alone.
            if (w->metaObject()->className() != QByteArray(c.window))
                return;
            // The key goes to the widget that has the focus, as a real one would, and travels up
            // from there. The window itself serves when nothing has the focus.
            QWidget *keyboard = QApplication::focusWidget() ? QApplication::focusWidget() : w;
            QTest::keyClick(keyboard, Qt::Key_F1);
            // A help window may exist without being shown, so it counts only when it is visible.
            if (ManualWindow *help = ManualWindow::current(); help && help->isVisible()) {
                shown = help->shownTarget();
                over = QString::fromLatin1(help->parentWidget() ? help->parentWidget()->metaObject()->className() : "");
                // Activation arrives through the event loop, so it is waited for, up to a second.
                // "caller" means that the help window never became the active one.
                answered = QTest::qWaitFor([help] { return QApplication::activeWindow() == help; }, 1000)
                               ? QStringLiteral("help")
                               : QStringLiteral("caller");
                latin += latinTextsOf(help);
                noLetter += withoutMnemonic(help);
                // Closed inside the handler, after its texts are read, so that the next row cannot
                // mistake this help window for its own.
                help->close();
            }
        });
        // Called directly and not through openCommand, since no button is to be confirmed here.
        window->runCommand(c.command);
        QCoreApplication::processEvents();
        // The recorded messages are added to the failure text, because a message in place of the
        // window would explain an empty target.
        EXPECT_EQ(shown, QString::fromUtf8(c.target)) << c.window << ' ' << ui.texts().join('|').toStdString();
        EXPECT_EQ(over, QString::fromUtf8(c.window));
        EXPECT_EQ(answered, QStringLiteral("help")) << c.window << ": the help window has the keyboard";
        EXPECT_TRUE(latin.isEmpty()) << latin.join('\n').toStdString();
        EXPECT_TRUE(noLetter.isEmpty()) << noLetter.join('\n').toStdString();
    }
}

TEST(ManualPages, EveryPageAndSectionAWindowNamesIsInTheManual)
{
    // Needs neither database nor window, so it does without the fixture: it only compares the
    // targets the program names with the files on disk.
    const QString folder = manual::folder();
    // Fatal because with an empty folder the paths below would start at the root, as in
    // "/registers.html", and every target would be reported missing.
    ASSERT_FALSE(folder.isEmpty()) << "the build lays the manual out beside the templates";
    QStringList missing;
    for (const QString &target : manual::pagesOfWindows()) {
        // "registers#operators" splits into page "registers" and section "operators"; "processing"
        // has no '#' and gives an empty section.
        const QString page = target.section(QLatin1Char('#'), 0, 0);
        const QString section = target.section(QLatin1Char('#'), 1);
        QFile file(folder + QLatin1Char('/') + page + QStringLiteral(".html"));
        // Without the page there is no section to look for, so the whole target is noted and the
        // next one taken.
        if (!file.open(QIODevice::ReadOnly)) {
            missing << target;
            continue;
        }
        // The search is for the literal text id="operators", double quotes included, so an anchor
        // written another way counts as missing. A target without a section only needs its page to
        // open.
        if (!section.isEmpty() && !QString::fromUtf8(file.readAll()).contains(QStringLiteral("id=\"%1\"").arg(section)))
            missing << target;
    }
    missing.removeDuplicates();
    EXPECT_TRUE(missing.isEmpty()) << missing.join(' ').toStdString();
}

} // namespace
