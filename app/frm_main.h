#pragma once

#include "app/commands.h"

#include <QHash>
#include <QList>
#include <QMainWindow>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QToolBar;
class TGetRecordCount_Thread;

// One command of the main menu as the window has it: its row of the command
// table and what it opens. A command whose form is not part of the program yet
// has no action and stays visible but disabled.
struct MainCommand : CommandEntry
{
    std::function<void()> action;
};

// The main window: a thin bar at the top-left corner with the menu, the toolbar
// and the status bar. Every piece of work happens in a modal form that a command
// opens after checking the user's access level.
class TfrmMainF : public QMainWindow
{
    Q_OBJECT
public:
    explicit TfrmMainF(QWidget *parent = nullptr);
    ~TfrmMainF() override;

    const QList<MainCommand> &commands() const { return m_commands; }
    QAction *actionFor(Command command) const { return m_actions.value(command); }
    // Runs a command as its menu item does: access check first.
    void runCommand(Command command);
    // Gives a command its action (and enables it); each subsystem enables its own.
    // A command the window does not have is a fault of the caller: it throws.
    void setCommandAction(Command command, std::function<void()> action);

    // Replaceable in tests: the login that runs when the window is first shown.
    std::function<bool()> login;

    int lastRecordCount() const { return m_lastRecordCount; }
    TGetRecordCount_Thread *recordCountThread() const { return m_countThread.get(); }
    QLabel *statusPanel(int index) const { return m_panels.value(index); }
    // The panel of news::board(): what the clerk's last action achieved.
    QLabel *newsPanel() const { return m_newsPanel; }

    // Starts the session: login, then the status bar; false when the login was refused.
    bool startSession();

signals:
    void recordCountArrived(int count);

public slots:
    void bringToFront();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildCommands();
    void buildMenuAndToolbar();
    void startRecordCountThread();
    // Enabled when the command has its form and the user's level allows it; the tooltip says why not.
    void updateCommandState(const MainCommand &command);

    QList<MainCommand> m_commands;
    MainCommand &commandOf(Command command);

    QHash<Command, QAction *> m_actions;
    QToolBar *ToolBar1 = nullptr;
    QList<QLabel *> m_panels;
    QLabel *m_newsPanel = nullptr;
    std::unique_ptr<TGetRecordCount_Thread> m_countThread;
    int m_lastRecordCount = 0;
};
