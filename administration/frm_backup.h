#pragma once

#include <QDialog>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
namespace gbak {
class Runner;
}

// What gbak is doing: a moving bar, its last line and everything it said.
class GbakProgress : public QWidget
{
    Q_OBJECT
public:
    explicit GbakProgress(QWidget *parent = nullptr);
    void start();
    void addLine(const QString &text);
    void stop();

    QProgressBar *bar = nullptr;
    QLabel *lblStep = nullptr;
    QPlainTextEdit *log = nullptr;
};

// Keeps a window open while gbak works on its files: a rejection meanwhile (the
// program asked to end) is carried out as soon as the tool has ended.
class ToolGuard
{
public:
    void toolStarted() { m_running = true; }
    void toolEnded() { m_running = false; }
    // False while the tool runs (the rejection is kept for later).
    bool mayReject()
    {
        m_pending = m_running;
        return !m_running;
    }
    bool rejectionPending() const { return m_pending; }

private:
    bool m_running = false;
    bool m_pending = false;
};

// Backing the database up to a file.
class TfrmBackUpF : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmBackUpF(QWidget *parent = nullptr);

    QLabel *lblServer1 = nullptr;
    QLabel *lblServer2 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QPushButton *btnBackup = nullptr;
    QPushButton *btnExit = nullptr;
    GbakProgress *progress = nullptr;

    void btnBackupClick();

    // Waits for a running tool (see ToolGuard).
    void reject() override;

    // The backup file the window made, empty while none was made.
    QString madeBackup() const { return m_made; }

private:
    ToolGuard m_guard;
    QString m_made;
};

// Restoring the database from a backup file.
class TfrmDbRestoreF : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmDbRestoreF(QWidget *parent = nullptr);

    QLabel *lblServer1 = nullptr;
    QLabel *lblServer2 = nullptr;
    QLineEdit *edit2 = nullptr;
    QToolButton *btnBrowse = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *btnRestore = nullptr;
    QPushButton *btnExit = nullptr;
    GbakProgress *progress = nullptr;

    void btnRestoreClick();
    void btnBrowseClick();

    // Waits for a running tool (see ToolGuard).
    void reject() override;

private:
    ToolGuard m_guard;
};
