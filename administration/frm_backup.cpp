/*
 * Runs the two windows that back the database up and restore it with the gbak tool, and the
 * clean-up after an interrupted restore. A button click checks the paths, finds the tool, asks for
 * any confirmation and then runs a gbak::Runner whose line signal feeds the progress panel. While
 * the tool runs, the buttons are disabled and ToolGuard holds back a rejection, which the click
 * handler carries out at its end. A backup goes to a temporary name and is then put in place,
 * while a restore is handed over to DatabaseRestore. The connection and its settings come from the
 * shared Datam.
 */
#include "frm_backup.h"

#include "administration.h"
#include "backup_files.h"
#include "data/audit_events.h"
#include "data/datam.h"
#include "database_restore.h"
#include "gbak.h"
#include "program/app_paths.h"
#include "restore_leftovers.h"
#include "ui/interaction.h"
#include "util/messages.h"
#include "util/process.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString serverText()
{
    return Datam->Settings.KindServer == 0 ? QStringLiteral("Този компютър") : Datam->Settings.SrvName;
}

// The server label is handed back through the reference so that the window can keep it in its own
// field. The form takes over the file layout, so it must not already belong to another widget or
// layout.
QGroupBox *fileGroup(const QString &title, QLabel *&server, const QString &fileCaption, QLayout *file, QWidget *parent)
{
    auto *group = new QGroupBox(title, parent);
    auto *form = new QFormLayout(group);
    server = new QLabel(serverText(), group);
    form->addRow(QStringLiteral("Сървър"), server);
    form->addRow(fileCaption, file);
    return group;
}

// fileGroup takes a layout for its second row, so a lone edit field is wrapped in one here; the
// restore window passes a row with a browse button instead.
QLayout *single(QWidget *w)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(w);
    return row;
}

// Both buttons come back through the references unconnected; the window connects them once its
// fields are filled. The leading stretch keeps them at the right edge.
QHBoxLayout *buttonRow(QPushButton *&action, const QString &actionCaption, QPushButton *&exit,
                       const QString &exitCaption, QWidget *parent)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    action = new QPushButton(actionCaption, parent);
    exit = new QPushButton(exitCaption, parent);
    row->addWidget(action);
    row->addWidget(exit);
    return row;
}

// The tool, or its message and nothing.
QString gbakOrMessage(const char *missing)
{
    RestoreProgramDir();
    const QString program = gbak::findProgram();
    // Each window passes its own text, naming the operation that cannot go on. The caller must
    // stop on an empty result, since the message has already been shown.
    if (program.isEmpty())
        ShowError(QString::fromUtf8(missing));
    return program;
}

} // namespace

GbakProgress::GbakProgress(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    bar = new QProgressBar(this);
    bar->setRange(0, 1);
    bar->setValue(0);
    bar->setTextVisible(false);
    lblStep = new QLabel(this);
    log = new QPlainTextEdit(this);
    log->setReadOnly(true);
    // Bounds the memory a long run can take: once 5000 lines are held, each further line pushes
    // out the oldest.
    log->setMaximumBlockCount(5000);
    log->setMinimumHeight(120);
    layout->addWidget(bar);
    layout->addWidget(lblStep);
    layout->addWidget(log);
}

// Wipes what the previous run left, as the same panel serves every run started from its window.
void GbakProgress::start()
{
    log->clear();
    lblStep->clear();
    bar->setRange(0, 0); // moving while the tool works
}

void GbakProgress::addLine(const QString &text)
{
    lblStep->setText(text);
    log->appendPlainText(text);
}

// Leaving the 0 to 0 range ends the movement, and 1 of 1 draws a full bar. That means only that
// the tool has ended, whether it succeeded or not. A second call changes nothing, which the
// restore window relies on.
void GbakProgress::stop()
{
    bar->setRange(0, 1);
    bar->setValue(1);
}

TfrmBackUpF::TfrmBackUpF(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Архивиране на база данни"));
    auto *layout = new QVBoxLayout(this);
    Edit1 = new QLineEdit(this);
    Edit1->setReadOnly(true);
    Edit2 = new QLineEdit(this);
    layout->addWidget(fileGroup(QStringLiteral("База данни"), lblServer1, QStringLiteral("Архивирана база"), single(Edit1), this));
    layout->addWidget(
        fileGroup(QStringLiteral("Архивен файл"), lblServer2, QStringLiteral("Файл на архива"), single(Edit2), this));
    progress = new GbakProgress(this);
    layout->addWidget(progress);
    layout->addLayout(buttonRow(btnBackup, QStringLiteral("Създай архив"), btnExit, QStringLiteral("Изход"), this));
    setMinimumWidth(560);

    // For display only: the click handler checks that this field is not empty, but the database to
    // back up is taken from Datam's settings.
    Edit1->setText(Datam->Settings.DBPath);
    // A local database's backup goes beside it; a server's comes to this computer, into a
    // folder of the user's own (the server's folders are out of its reach).
    const gbak::Target source = gbak::targetOf(Datam->Settings);
    const QString folderOrDatabase =
        source.local() ? source.path : apppaths::outputDir() + QStringLiteral("/backups/") + backupfiles::baseOf(source.path);
    Edit2->setText(gbak::proposedBackupName(folderOrDatabase, QDate::currentDate()));
    Edit2->setFocus();

    connect(btnBackup, &QPushButton::clicked, this, &TfrmBackUpF::btnBackupClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

// Escape and the window's close button arrive here as well as the exit button, so disabling that
// button is not enough to keep the window open during a run. A refused call is remembered by the
// guard.
void TfrmBackUpF::reject()
{
    if (m_guard.mayReject())
        QDialog::reject();
}

void TfrmBackUpF::btnBackupClick()
{
    const QString target = Edit2->text().trimmed();
    if (Edit1->text().trimmed().isEmpty() || target.isEmpty())
        return;
    const QString program = gbakOrMessage("Липсва файл gbak.exe! Архивирането е невъзможно без наличието на този файл");
    if (program.isEmpty())
        return;
    // One copy serves the local check, the warning and the tool's arguments, so they all describe
    // the same database.
    const ConnectionSettings settings = Datam->Settings;
    const bool local = gbak::targetOf(settings).local();
    // This only warns; the backup goes on after the message.
    if (settings.KindProtocol >= 0)
        ShowPlainMessage(QStringLiteral("Внимание!!! Архивирането от този компютър е възможно да не завърши успешно, "
                                        "защото базата данни е регистрирана на друг компютър\r"
                                        "Добре е да правите Архивни копия и възстановяване от сървъра на който сте "
                                        "инсталирали базата данни или да ползвате IBconsole.exe за тези служебни "
                                        "функции"));
    // Asked before the long run begins, although the existing file is replaced only at the very
    // end, by putInPlace.
    if (QFileInfo::exists(target)
        && !Confirm(QStringLiteral("Файлът %1 вече съществува. Да бъде ли заменен с новия архив?").arg(target)))
        return;

    // The backup is written beside its name, its owner's alone, and put in place only when
    // whole, so a failed run never spoils the backup of the same name.
    QString reason;
    const QString folder = QFileInfo(target).absolutePath();
    // Only the program's own backups folder is made private. A folder the user typed in, or the
    // one beside a local database, is left with the access it has.
    if (!local && folder == QDir(apppaths::outputDir() + QStringLiteral("/backups")).absolutePath())
        backupfiles::ensurePrivateFolder(folder);
    const QString written = backupfiles::temporaryNameFor(target);
    // From here ok and reason carry the outcome through three steps: creating the file, running
    // the tool, putting the result in place. The first failure skips the later steps and leaves
    // its reason for the message below.
    bool ok = backupfiles::createPrivateFile(written, &reason);
    if (ok) {
        gbak::Runner runner;
        connect(&runner, &gbak::Runner::line, progress, &GbakProgress::addLine);
        btnBackup->setEnabled(false);
        btnExit->setEnabled(false);
        // The guard must be set before run, because a rejection can arrive while the tool works,
        // and the runner and progress panel are still in use then.
        m_guard.toolStarted();
        progress->start();
        const fb::ConnectionParams account = Datam->connectionParams();
        const gbak::Result result =
            runner.run(program, gbak::backupInvocation(settings, written, DatabaseRestore::backupRole(*Datam)), account.user,
                       account.password);
        m_guard.toolEnded();
        progress->stop();
        btnBackup->setEnabled(true);
        btnExit->setEnabled(true);
        ok = result.ok();
        reason = result.reason();
    }
    if (ok)
        ok = backupfiles::putInPlace(written, target, &reason);
    if (!ok) {
        // Removes the partial or unplaced file under its temporary name; the target name is not
        // touched here.
        QFile::remove(written);
        ShowPlainMessage(QStringLiteral("Процесът завърши с грешка! Опитайте отново или се обадете на автора\n\n")
                         + reason);
        // True when the window was asked to close during the run. It closes only now, after the
        // message, so the outcome is still seen.
        if (m_guard.rejectionPending())
            QDialog::reject();
        return;
    }
    // Recorded only after putInPlace succeeded, so the size read here is that of the finished file
    // under its final name.
    auditevents::record(Datam->db, auditevents::kBackup, QFileInfo(target).fileName(),
                        QStringLiteral("Архив в %1, %2 байта").arg(target).arg(QFileInfo(target).size()));
    // ShowBackup returns this to its caller. A later failed attempt in the same window leaves the
    // name of the earlier good backup standing.
    m_made = target;
    ShowPlainMessage(QStringLiteral("Процесът завърши"));
    if (m_guard.rejectionPending())
        QDialog::reject();
}

TfrmDbRestoreF::TfrmDbRestoreF(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Възстановяване на база данни"));
    auto *layout = new QVBoxLayout(this);
    edit2 = new QLineEdit(this);
    btnBrowse = new QToolButton(this);
    btnBrowse->setText(QStringLiteral("..."));
    auto *sourceRow = new QHBoxLayout;
    sourceRow->setContentsMargins(0, 0, 0, 0);
    sourceRow->addWidget(edit2, 1);
    sourceRow->addWidget(btnBrowse);
    Edit1 = new QLineEdit(this);
    Edit1->setReadOnly(true);
    layout->addWidget(fileGroup(QStringLiteral("Архив"), lblServer1, QStringLiteral("Архивен файл"), sourceRow, this));
    layout->addWidget(
        fileGroup(QStringLiteral("Възстановена база данни"), lblServer2, QStringLiteral("База данни"), single(Edit1), this));
    progress = new GbakProgress(this);
    layout->addWidget(progress);
    layout->addLayout(buttonRow(btnRestore, QStringLiteral("Възстанови базата"), btnExit, QStringLiteral("Изход"), this));
    setMinimumWidth(560);

    Edit1->setText(Datam->Settings.DBPath);
    edit2->setFocus();

    connect(btnBrowse, &QToolButton::clicked, this, &TfrmDbRestoreF::btnBrowseClick);
    connect(btnRestore, &QPushButton::clicked, this, &TfrmDbRestoreF::btnRestoreClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmDbRestoreF::reject()
{
    if (m_guard.mayReject())
        QDialog::reject();
}

void TfrmDbRestoreF::btnBrowseClick()
{
    Interaction::FileRequest request;
    request.title = QStringLiteral("Възстановяване на база данни");
    request.directory = gbak::folderOf(gbak::targetOf(Datam->Settings).path);
    request.filter = QStringLiteral("Архиви на база данни (*.gbk)");
    const QString file = Interaction::current().chooseOpenFile(this, request);
    // A cancelled choice gives an empty name and keeps whatever path was already typed.
    if (!file.isEmpty())
        edit2->setText(file);
}

void TfrmDbRestoreF::btnRestoreClick()
{
    const QString source = edit2->text().trimmed();
    if (Edit1->text().trimmed().isEmpty() || source.isEmpty())
        return;
    if (!source.endsWith(QStringLiteral(".gbk"))) {
        ShowPlainMessage(QStringLiteral("Избери база данни с разширение GBK"));
        return;
    }
    const QString program =
        gbakOrMessage("Липсва файл gbak.exe! Деархивирането е невъзможно без наличието на този файл");
    if (program.isEmpty())
        return;
    if (!Confirm(QStringLiteral("Потвърдете възстановяването на базата от архивен файл ") + edit2->text()))
        return;

    gbak::Runner runner;
    connect(&runner, &gbak::Runner::line, progress, &GbakProgress::addLine);
    // The tool is only the first part of a restore: DatabaseRestore then opens the copy, closes
    // the attachments and swaps the files. Bar and guard therefore follow the runner's own end,
    // and a rejection during those later steps is accepted at once.
    connect(&runner, &gbak::Runner::finished, progress, &GbakProgress::stop);
    connect(&runner, &gbak::Runner::finished, this, [this] { m_guard.toolEnded(); });
    btnRestore->setEnabled(false);
    btnExit->setEnabled(false);
    m_guard.toolStarted();
    progress->start();
    // The result is not needed here, because run tells the administrator every outcome itself and
    // the window returns to its idle state either way.
    DatabaseRestore(*Datam, runner).run(program, source);
    // Repeats what the finished signal does, which is harmless, and covers a run where that signal
    // did not come.
    m_guard.toolEnded();
    progress->stop();
    btnRestore->setEnabled(true);
    btnExit->setEnabled(true);
    // Set only by a rejection that came while the tool ran. One that came later has already closed
    // the window and reset this to false, so it is not carried out twice.
    if (m_guard.rejectionPending())
        QDialog::reject();
}

// Returns the path of the backup made, or an empty string when the window was closed without one.
QString ShowBackup(QWidget *parent)
{
    RestoreProgramDir();
    TfrmBackUpF form(parent);
    form.exec();
    return form.madeBackup();
}

void ShowRestore(QWidget *parent)
{
    RestoreProgramDir();
    TfrmDbRestoreF form(parent);
    form.exec();
}

// Does nothing without a data module, since the account for reaching a leftover copy comes from
// it.
void CleanUpInterruptedRestore()
{
    if (!Datam)
        return;
    fb::ConnectionParams account = Datam->connectionParams();
    // A server's copy was made with the role of Firebird's administrators; SYSDBA needs none.
    account.role = DatabaseRestore::backupRole(*Datam);
    // An empty message means there is nothing to tell, so the user sees a warning only when the
    // clean-up has something to report.
    if (const QString message = restoreleftovers::cleanUp(account); !message.isEmpty())
        ShowWarning(message);
}
