#include "frm_main.h"

#include "app/record_count_thread.h"
#include "app/splash.h"
#include "auth/access.h"
#include "data/connection_recovery.h"
#include "data/datam.h"
#include "program/app_paths.h"
#include "ui/interaction.h"
#include "ui/manual.h"
#include "ui/status_news.h"
#include "ui/text_viewer.h"
#include "ui/window_places.h"
#include "util/messages.h"
#include "util/process.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QTime>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

#include <stdexcept>
#include <string>

TfrmMainF::TfrmMainF(QWidget *parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Ковента"));
    login = [] { return true; };
    buildCommands();
    buildMenuAndToolbar();

    // The date panel must hold "Дата: dd.mm.yyyy" in whatever font the desktop uses.
    const int dateWidth = qMax(100, fontMetrics().horizontalAdvance(QStringLiteral("Дата: 00.00.0000")) + 12);
    for (int width : {150, dateWidth, 200}) {
        auto *panel = new QLabel;
        panel->setFixedWidth(width);
        panel->setFrameShape(QFrame::StyledPanel);
        statusBar()->addWidget(panel);
        m_panels << panel;
    }
    // What the last action achieved: a saved record, an issued number, a printed file.
    m_newsPanel = new QLabel;
    m_newsPanel->setFrameShape(QFrame::StyledPanel);
    m_newsPanel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    statusBar()->addWidget(m_newsPanel, 1);
    connect(&news::board(), &news::Board::told, this, [this](const QString &text) {
        m_newsPanel->setText(QTime::currentTime().toString(QStringLiteral("HH:mm")) + QStringLiteral("  ") + text);
        m_newsPanel->setToolTip(text);
    });

    // A bar at the top-left corner, wide enough for its menu and a status message; the
    // clerk may make it wider or taller, and it is kept so (window_places.h).
    move(0, 0);
    const int barWidth = qMax(menuBar()->sizeHint().width(), 150 + dateWidth + 200) + 320;
    setMinimumWidth(qMin(menuBar()->sizeHint().width() + 24, barWidth));
    resize(barWidth, sizeHint().height());

    startRecordCountThread();
    if (Datam) {
        // A replaced database file: the count's attachment closes with the others
        // and opens again on the new file.
        connect(Datam, &TDatam::attachmentsClosing, this, [this] { m_countThread.reset(); });
        connect(Datam, &TDatam::connectionChanged, this, [this] {
            if (!m_countThread)
                startRecordCountThread();
        });
    }
}

TfrmMainF::~TfrmMainF() = default;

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
    auto editConnection = [this] {
        Datam->ReadConnectionSettings();
        // A database that cannot be opened again ends the program, as at start-up: the
        // old connection is already closed. The main window is the last one to close.
        if (Datam->EditConnectionSettings() && !Datam->ConnectDatabase())
            close();
    };

    for (const CommandEntry &entry : CommandTable())
        m_commands.append(MainCommand{entry, nullptr});
    commandOf(Command::Exit).action = [this] { close(); };
    commandOf(Command::DbAccess).action = editConnection;
    commandOf(Command::TemplateFiles).action = openHelpFiles;
    commandOf(Command::Manual).action = [this] { manual::openForActiveWindow(this); };
    commandOf(Command::About).action = [this] { ShowAbout(this); };
}

MainCommand &TfrmMainF::commandOf(Command command)
{
    for (MainCommand &c : m_commands) {
        if (c.command == command)
            return c;
    }
    throw std::invalid_argument("the main window has no command " + std::to_string(int(command)));
}

void TfrmMainF::buildMenuAndToolbar()
{
    QHash<QString, QMenu *> menus;
    auto menuFor = [&](const QStringList &path) {
        QString key;
        QMenu *parent = nullptr;
        for (const QString &name : path) {
            key += QLatin1Char('/') + name;
            if (!menus.contains(key)) {
                QMenu *menu = parent ? parent->addMenu(name) : menuBar()->addMenu(name);
                // A command the user's level refuses says why in its tooltip.
                menu->setToolTipsVisible(true);
                menus.insert(key, menu);
            }
            parent = menus.value(key);
        }
        return parent;
    };

    for (const MainCommand &command : std::as_const(m_commands)) {
        QMenu *menu = menuFor(command.menu);
        if (command.command == Command::Exit)
            menu->addSeparator();
        QAction *action = menu->addAction(command.caption);
        if (!command.shortcut.isEmpty())
            action->setShortcut(QKeySequence(command.shortcut));
        const Command c = command.command;
        connect(action, &QAction::triggered, this, [this, c] { runCommand(c); });
        m_actions.insert(c, action);
        updateCommandState(command);
    }

    ToolBar1 = addToolBar(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setIconSize(QSize(24, 24));
    struct Button
    {
        Command command;
        QStyle::StandardPixmap icon;
    };
    const QList<QList<Button>> groups = {
        {{Command::Exit, QStyle::SP_DialogCloseButton}},
        {{Command::NewRequest, QStyle::SP_FileIcon}},
        {{Command::EditRequest, QStyle::SP_FileDialogDetailedView},
         {Command::ProcessRequests, QStyle::SP_DialogApplyButton}},
        {{Command::Objects, QStyle::SP_DirHomeIcon},
         {Command::Operators, QStyle::SP_DirIcon},
         {Command::DocsRegister, QStyle::SP_FileDialogContentsView}},
    };
    for (qsizetype g = 0; g < groups.size(); ++g) {
        if (g > 0)
            ToolBar1->addSeparator();
        for (const Button &b : groups[g]) {
            QAction *action = m_actions.value(b.command);
            action->setIcon(style()->standardIcon(b.icon));
            ToolBar1->addAction(action);
        }
    }
}

void TfrmMainF::runCommand(Command command)
{
    const MainCommand &c = commandOf(command);
    if (c.level > 0 && AccessDenied(c.level))
        return;
    // A connection lost meanwhile is made again before the command's form reads anything;
    // while the server stays away the command waits for the clerk's next try.
    if (!WorksWithoutDatabase(command) && Datam && !Datam->recovery().ensureConnected())
        return;
    if (c.action)
        c.action();
}

void TfrmMainF::setCommandAction(Command command, std::function<void()> action)
{
    MainCommand &c = commandOf(command);
    c.action = std::move(action);
    updateCommandState(c);
}

void TfrmMainF::updateCommandState(const MainCommand &command)
{
    QAction *action = m_actions.value(command.command);
    const QString hint = command.toolbarHint.isEmpty() ? command.caption : command.toolbarHint;
    // Before the login (level 99) every command with a form is on; after it, the user's level decides.
    const bool allowed = command.level <= 0 || CurrentAccessLevel >= command.level;
    action->setEnabled(bool(command.action) && allowed);
    if (!command.action)
        action->setToolTip(hint + QStringLiteral(" (още не е част от програмата)"));
    else if (!allowed)
        action->setToolTip(QStringLiteral("%1: изисква ниво на достъп %2, Вашето ниво е %3")
                               .arg(hint)
                               .arg(command.level)
                               .arg(CurrentAccessLevel));
    else
        action->setToolTip(hint);
}

void TfrmMainF::startRecordCountThread()
{
    if (!Datam || DatabaseNameFor(Datam->Settings).trimmed().isEmpty())
        return;
    fb::ConnectionParams params = Datam->connectionParams();
    params.database = params.database.trimmed();
    m_countThread = std::make_unique<TGetRecordCount_Thread>(params);
    connect(m_countThread.get(), &TGetRecordCount_Thread::countReady, this, [this](int count) {
        m_lastRecordCount = count;
        emit recordCountArrived(count);
    });
    connect(m_countThread.get(), &TGetRecordCount_Thread::failed, this, [this](const QString &message) {
        Interaction::Message m;
        m.title = QStringLiteral("Грешка");
        m.text = message;
        Interaction::current().showMessage(this, m);
    });
}

bool TfrmMainF::startSession()
{
    ClearLoggedUser();
    if (!login())
        return false;
    m_panels[0]->setText(LoggedUser.ShortUName);
    m_panels[1]->setText(QStringLiteral("Дата: ") + QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    for (const MainCommand &c : std::as_const(m_commands))
        updateCommandState(c);
    if (WindowPlaces *places = WindowPlaces::installed())
        places->placeAgain(this);
    return true;
}

void TfrmMainF::bringToFront()
{
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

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
