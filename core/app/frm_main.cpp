/*
 * Builds a fixed-size main window from one table of commands and runs those commands behind an
 * access check. The constructor fills m_commands, makes the menus, actions and toolbar from it,
 * then adds the status panels and starts a background record counter. A triggered action passes
 * only its id to runCommand(), which looks the command up, checks its level and calls its
 * function, so setCommandAction() can attach or replace a function after the window is built.
 * startSession() asks the login callback and then fills the user and date panels. Closing the
 * window also closes the main database connection.
 */
#include "frm_main.h"

#include "app/app_paths.h"
#include "app/record_count_thread.h"
#include "app/splash.h"
#include "auth/access.h"
#include "data/datam.h"
#include "ui/interaction.h"
#include "ui/text_viewer.h"
#include "util/messages.h"
#include "util/process.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

namespace {

// Top-level menu titles, used as the first element of a command's menu path. The menu bar shows
// them in the order in which m_commands first uses them, so moving a command in that table can
// move a whole menu.
const QString kApplications = QStringLiteral("Заявления");
const QString kRegisters = QStringLiteral("Регистри");
const QString kReports = QStringLiteral("Справки");
const QString kNomenclatures = QStringLiteral("Номенклатури");
const QString kSystem = QStringLiteral("Системни ");
const QString kHelp = QStringLiteral("Помощ");

} // namespace

// The order of the steps matters: the menus need the filled command table, and the height is taken
// from sizeHint() only once the menu, toolbar and status bar exist.
TfrmMainF::TfrmMainF(QWidget *parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Ковента"));
    // Lets everyone in until another callback is assigned. startSession() calls it without testing
    // it, so it must hold something callable.
    login = [] { return true; };
    buildCommands();
    buildMenuAndToolbar();

    // The date panel must hold "Дата: dd.mm.yyyy" in whatever font the desktop uses.
    const int dateWidth = qMax(100, fontMetrics().horizontalAdvance(QStringLiteral("Дата: 00.00.0000")) + 12);
    // The order of the panels is fixed: startSession() writes the user to index 0 and the date to
    // index 1. A date text 95 pixels wide gives 95 + 12 = 107 for the second panel, while one of
    // 80 gives 92 and is raised to 100.
    for (int width : {150, dateWidth, 200}) {
        auto *panel = new QLabel;
        panel->setFixedWidth(width);
        panel->setFrameShape(QFrame::StyledPanel);
        statusBar()->addWidget(panel);
        m_panels << panel;
    }
    statusBar()->setSizeGripEnabled(false);

    move(0, 0);
    // The three panel widths plus 25 pixels: with a date panel of 107 the window is 150 + 107 +
    // 200 + 25 = 482 wide. A change to a panel's width above has to be repeated here.
    setFixedWidth(150 + dateWidth + 200 + 1 + 24);
    setFixedHeight(sizeHint().height());

    startRecordCountThread();
}

TfrmMainF::~TfrmMainF() = default;

// Fills m_commands, whose entries give the id, menu path, caption, toolbar hint, access level,
// shortcut and function. Ids must be unique, because runCommand() and setCommandAction() stop at
// the first match.
void TfrmMainF::buildCommands()
{
    // Commands whose forms are not in the program yet carry no action.
    auto openHelpFiles = [this] {
        RestoreProgramDir();
        const QString file = apppaths::findDataFile(QStringLiteral("Helpmac.txt"));
        if (file.isEmpty()) {
            ShowWarning(QStringLiteral("Липсва файл Helpmac.txt в текущата директория! Моля обърнете се към "
                                       "Администратора за съдействие"));
            return;
        }
        ShowTextFile(file, true, true);
    };
    // The stored settings are read again before editing, so the dialog does not start from stale
    // values. The connection is made only if the edit reports success.
    auto editConnection = [] {
        Datam->ReadConnectionSettings();
        if (Datam->EditConnectionSettings())
            Datam->ConnectDatabase();
    };

    // The order of the entries is also the order of the items inside each menu. Level 0 skips the
    // access check, and a null function leaves the item visible but disabled until
    // setCommandAction() supplies one.
    m_commands = {
        {QStringLiteral("newRequest"), {kApplications}, QStringLiteral("Нови заявления и молби"),
         QStringLiteral("Ново заявление или молба"), 1, {}, nullptr},
        {QStringLiteral("editRequest"), {kApplications}, QStringLiteral("Редакция на входящ документ"),
         QStringLiteral("Редакция на входящ документ"), 1, {}, nullptr},
        {QStringLiteral("processRequests"), {kApplications}, QStringLiteral("Обработка на входящи документи"),
         QStringLiteral("Обработка на входящи документи"), 2, {}, nullptr},
        {QStringLiteral("exit"), {kApplications}, QStringLiteral("Изход"), QString(), 0, {}, [this] { close(); }},
        {QStringLiteral("objects"), {kRegisters}, QStringLiteral("Обекти и собственици"),
         QStringLiteral("Обекти и собственици"), 0, {}, nullptr},
        {QStringLiteral("operators"), {kRegisters}, QStringLiteral("Лица извършващи дейност"),
         QStringLiteral("Лица извършващи дейностт"), 0, {}, nullptr},
        {QStringLiteral("docsRegister"), {kRegisters}, QStringLiteral("Регистър - Лицензии,разрешителни, удостоверения..."),
         QStringLiteral("Регистър - лицензии, разрешителни, удостоверения"), 2, {}, nullptr},
        {QStringLiteral("operatorSearch"), {kReports}, QStringLiteral("Търсене на лица извършващи дейност"), QString(), 0,
         QStringLiteral("F3"), nullptr},
        {QStringLiteral("incomingReports"), {kReports}, QStringLiteral("Справки от Входящ регистър"), QString(), 0, {}, nullptr},
        {QStringLiteral("requestInfo"), {kReports}, QStringLiteral("Информация за входящ документ"), QString(), 0, {}, nullptr},
        {QStringLiteral("lettersPrepared"), {kReports, QStringLiteral("Уведомителни писма по входящи документи")},
         QStringLiteral("Подготвени уведомителни писма"), QString(), 1, {}, nullptr},
        {QStringLiteral("lettersControlled"), {kReports, QStringLiteral("Уведомителни писма по входящи документи")},
         QStringLiteral("Изпратени с текущ контрол"), QString(), 1, {}, nullptr},
        {QStringLiteral("lettersStopped"), {kReports, QStringLiteral("Уведомителни писма по входящи документи")},
         QStringLiteral("Изпратени с прекратен контрол"), QString(), 1, {}, nullptr},
        {QStringLiteral("docsWithoutSums"), {kReports, QStringLiteral("Финансови справки")},
         QStringLiteral("Документи с невъведени годишни суми"), QString(), 2, {}, nullptr},
        {QStringLiteral("docsWithSumsDue"), {kReports, QStringLiteral("Финансови справки")},
         QStringLiteral("Документи с дължими годишни суми"), QString(), 2, {}, nullptr},
        {QStringLiteral("paidInPeriod"), {kReports, QStringLiteral("Финансови справки")},
         QStringLiteral("Справка за платени суми за период"), QString(), 0, {}, nullptr},
        {QStringLiteral("registerReports"), {kReports}, QStringLiteral("Справки от регистри на издадени документи"),
         QString(), 2, {}, nullptr},
        {QStringLiteral("missingNumbers"), {kReports, QStringLiteral("Други")},
         QStringLiteral("Анализ на пропуснати номера по издадени документи"), QString(), 0, {}, nullptr},
        {QStringLiteral("lastNumbers"), {kReports, QStringLiteral("Други")},
         QStringLiteral("Анализ на последно дадени номера на изходящи документи"), QString(), 0, {}, nullptr},
        {QStringLiteral("expiringTerms"), {kReports}, QStringLiteral("Изтичащи срокове по срочни документи"), QString(), 0,
         {}, nullptr},
        {QStringLiteral("objectKinds"), {kNomenclatures}, QStringLiteral("Видове обекти"), QString(), 1, {}, nullptr},
        {QStringLiteral("settlements"), {kNomenclatures, QStringLiteral("Адресни данни")}, QStringLiteral("Населените места"),
         QString(), 3, {}, nullptr},
        {QStringLiteral("streets"), {kNomenclatures, QStringLiteral("Адресни данни")},
         QStringLiteral("Улици към населено място"), QString(), 3, {}, nullptr},
        {QStringLiteral("entityKinds"), {kNomenclatures}, QStringLiteral("Видове стопански субекти"), QString(), 3, {},
         nullptr},
        {QStringLiteral("requiredAttachments"), {kNomenclatures}, QStringLiteral("Изисквани документи за прилагане "),
         QString(), 3, {}, nullptr},
        {QStringLiteral("otherKinds"), {kNomenclatures}, QStringLiteral("Други"), QString(), 3, {}, nullptr},
        {QStringLiteral("dbAccess"), {kSystem, QStringLiteral("Конфигуриране и параметри")},
         QStringLiteral("Достъп до база данни"), QString(), 3, {}, editConnection},
        {QStringLiteral("generalParameters"), {kSystem, QStringLiteral("Конфигуриране и параметри")},
         QStringLiteral("Общи параметри"), QString(), 3, {}, nullptr},
        {QStringLiteral("backup"), {kSystem, QStringLiteral("Сервиз на базата")}, QStringLiteral("Архивиране на база данни"),
         QString(), 3, {}, nullptr},
        {QStringLiteral("restore"), {kSystem, QStringLiteral("Сервиз на базата")},
         QStringLiteral("Възстановяване на база данни от архив"), QString(), 3, {}, nullptr},
        {QStringLiteral("removeIncoming"), {kSystem}, QStringLiteral("Премахване на документ от входящия регистър"),
         QString(), 3, {}, nullptr},
        {QStringLiteral("docKindSettings"), {kSystem}, QStringLiteral("Настройки на видове издавани документи"), QString(),
         3, {}, nullptr},
        {QStringLiteral("annualClosing"), {kSystem}, QStringLiteral("Годишно приключване на регистрите"), QString(), 3, {},
         nullptr},
        {QStringLiteral("templateFiles"), {kSystem}, QStringLiteral("Файлове - шаблони за изходящи документи"), QString(),
         0, {}, openHelpFiles},
        {QStringLiteral("ownerOptions"), {kSystem}, QStringLiteral("Данни за собственици на обекти"), QString(), 0, {},
         nullptr},
        {QStringLiteral("about"), {kHelp}, QStringLiteral("Авторство"), QString(), 0, {}, [this] { ShowAbout(this); }},
    };
}

// Makes one QAction per command and puts the same object in the menu and, for some commands, on
// the toolbar, so enabling or disabling it once affects both places.
void TfrmMainF::buildMenuAndToolbar()
{
    QHash<QString, QMenu *> menus;
    // Returns the menu for a path, creating the missing levels on the way. The key is the whole
    // path so far, for example "/Справки" and then "/Справки/Други", so submenus with the same
    // title under different parents stay separate. An empty path would yield null, so a command
    // needs at least one menu name.
    auto menuFor = [&](const QStringList &path) {
        QString key;
        QMenu *parent = nullptr;
        for (const QString &name : path) {
            key += QLatin1Char('/') + name;
            if (!menus.contains(key))
                menus.insert(key, parent ? parent->addMenu(name) : menuBar()->addMenu(name));
            parent = menus.value(key);
        }
        return parent;
    };

    for (const MainCommand &command : std::as_const(m_commands)) {
        QMenu *menu = menuFor(command.menu);
        if (command.id == QLatin1String("exit"))
            menu->addSeparator();
        QAction *action = menu->addAction(command.caption);
        if (!command.shortcut.isEmpty())
            action->setShortcut(QKeySequence(command.shortcut));
        // Without a hint of its own the command shows its caption as the tooltip.
        action->setToolTip(command.toolbarHint.isEmpty() ? command.caption : command.toolbarHint);
        action->setEnabled(bool(command.action));
        // The lambda outlives the loop, so it keeps a copy of the id and not a reference to the
        // command. Looking the command up on each trigger also means that a function replaced
        // later is the one that runs.
        const QString id = command.id;
        connect(action, &QAction::triggered, this, [this, id] { runCommand(id); });
        m_actions.insert(command.id, action);
    }

    ToolBar1 = addToolBar(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setIconSize(QSize(24, 24));
    struct Button
    {
        const char *id;
        QStyle::StandardPixmap icon;
    };
    // Toolbar buttons by group, with a separator between groups. Each id must exist in m_commands,
    // since the lookup below uses the found action without a null test.
    const QList<QList<Button>> groups = {
        {{"exit", QStyle::SP_DialogCloseButton}},
        {{"newRequest", QStyle::SP_FileIcon}},
        {{"editRequest", QStyle::SP_FileDialogDetailedView}, {"processRequests", QStyle::SP_DialogApplyButton}},
        {{"objects", QStyle::SP_DirHomeIcon}, {"operators", QStyle::SP_DirIcon}, {"docsRegister", QStyle::SP_FileDialogContentsView}},
    };
    for (qsizetype g = 0; g < groups.size(); ++g) {
        if (g > 0)
            ToolBar1->addSeparator();
        for (const Button &b : groups[g]) {
            QAction *action = m_actions.value(QLatin1String(b.id));
            action->setIcon(style()->standardIcon(b.icon));
            ToolBar1->addAction(action);
        }
    }
}

// Runs the command with this id, or does nothing if there is none. The access level is checked on
// each run and not when the menu is built, so the answer follows the user logged in at that
// moment.
void TfrmMainF::runCommand(const QString &id)
{
    for (const MainCommand &command : std::as_const(m_commands)) {
        if (command.id != id)
            continue;
        // For example "dbAccess" has level 3 and asks AccessDenied(3), while "exit" has level 0
        // and runs without asking.
        if (command.level > 0 && AccessDenied(command.level))
            return;
        if (command.action)
            command.action();
        return;
    }
}

// Replaces a command's function and brings its action's enabled state into line; an empty function
// disables the item again. An unknown id is ignored.
void TfrmMainF::setCommandAction(const QString &id, std::function<void()> action)
{
    for (MainCommand &command : m_commands) {
        if (command.id == id) {
            command.action = std::move(action);
            // Tests the stored function, because the parameter has just been moved from.
            m_actions.value(id)->setEnabled(bool(command.action));
            return;
        }
    }
}

// Creates the counter with its own connection, built from a copy of the main connection's
// parameters. Without a data module or a database name it returns early and no counter is created.
void TfrmMainF::startRecordCountThread()
{
    if (!Datam || DatabaseNameFor(Datam->Settings).trimmed().isEmpty())
        return;
    fb::ConnectionParams params = Datam->connectionParams();
    params.database = params.database.trimmed();
    m_countThread = std::make_unique<TGetRecordCount_Thread>(params);
    // Connecting after the thread has started loses no signal: the worker's results are queued to
    // this thread and are delivered only when its event loop runs.
    connect(m_countThread.get(), &TGetRecordCount_Thread::countReady, this, [this](int count) {
        m_lastRecordCount = count;
        emit recordCountArrived(count);
    });
    // The worker stops working after its first failure, so this message appears at most once per
    // counter.
    connect(m_countThread.get(), &TGetRecordCount_Thread::failed, this, [this](const QString &message) {
        Interaction::Message m;
        m.title = QStringLiteral("Error");
        m.text = message;
        Interaction::current().showMessage(this, m);
    });
}

// Returns false when the login is refused, leaving the panel texts as they were. The date is read
// once here and does not advance at midnight by itself.
bool TfrmMainF::startSession()
{
    // Cleared before the login, so that a refused attempt does not leave the previous user in
    // place.
    ClearLoggedUser();
    if (!login())
        return false;
    m_panels[0]->setText(LoggedUser.ShortUName);
    m_panels[1]->setText(QStringLiteral("Дата: ") + QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    return true;
}

void TfrmMainF::bringToFront()
{
    // Removes only the minimized flag, so a window in another state, such as maximized, keeps it.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

// Accepts the close in every case: a database error must not keep the window open. The "exit"
// command arrives here too, through close().
void TfrmMainF::closeEvent(QCloseEvent *event)
{
    if (Datam && Datam->db.isOpen()) {
        try {
            Datam->db.close();
        } catch (const fb::Error &) {
            // Closing anyway: the engine drops the attachment with the process.
        }
    }
    event->accept();
}
