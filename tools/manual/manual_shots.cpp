// The screenshots of the user's manual, made by driving the program offscreen on a
// demonstration database, so that they follow the program as it changes
// (scripts/manual-screenshots.sh runs it).
//
//     koventa-manual-shots DATABASE IMAGE-FOLDER
#include "app/command_actions.h"
#include "app/frm_main.h"
#include "auth/access.h"
#include "data/connection_settings.h"
#include "data/datam.h"
#include "incoming/frm_new_req.h"
#include "incoming/frm_req_flt.h"
#include "incoming/frm_req_process.h"
#include "incoming/frm_req_to_work.h"
#include "program/language.h"
#include "ui/interaction.h"
#include "ui/mnemonic_assigner.h"
#include "widgets/lookup_combo.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <functional>

namespace {

// Answers the program's questions Yes and opens no document: nothing waits on a person.
class YesInteraction : public DesktopInteraction
{
public:
    // The text goes to stderr so that a run can be followed. Custom buttons are answered with 0;
    // otherwise the answer is Yes when the message offers it and Ok when it does not.
    int showMessage(QWidget *, const Message &m) override
    {
        QTextStream(stderr) << "message: " << m.text << '\n';
        return m.customButtons.isEmpty() ? int(m.buttons & QMessageBox::Yes ? QMessageBox::Yes : QMessageBox::Ok) : 0;
    }
    // Reports success, so the caller goes on as if the document had been opened.
    bool openDocument(const QString &) override { return true; }
    QString chooseOpenFile(QWidget *, const FileRequest &) override { return {}; }
    QString chooseSaveFile(QWidget *, const FileRequest &) override { return {}; }
    QString askText(QWidget *, const TextRequest &) override { return {}; }
};

// What is done with each modal window as it opens: a picture of it, then whatever moves on
// to the next window; a window with no step is closed.
class Walk : public QObject
{
public:
    using Step = std::function<void(QWidget *)>;
    // An absolute folder: some commands change the current directory to the program's.
    Walk(const QString &folder) : m_folder(QDir(folder).absolutePath())
    {
        // A modal window runs its own event loop inside the command that opened it. The timer
        // keeps firing in that loop, so look() can act while runCommand() in main() has not yet
        // returned.
        connect(&m_timer, &QTimer::timeout, this, &Walk::look);
        m_timer.start(50);
    }
    // A step is kept under the exact class name and used once; registering the same class again
    // before it is used replaces the step.
    void on(const char *className, Step step) { m_steps.insert(QString::fromLatin1(className), std::move(step)); }
    void shoot(QWidget *w, const QString &name)
    {
        // Lets pending layout and paint events run first, so that the picture shows the window's
        // current state.
        QApplication::processEvents();
        const QString file = QDir(m_folder).filePath(name + QStringLiteral(".png"));
        if (w->grab().save(file))
            QTextStream(stdout) << file << '\n';
        else
            QTextStream(stderr) << "cannot write " << file << '\n';
    }

private:
    void look()
    {
        QWidget *w = QApplication::activeModalWidget();
        // The window stays open over several 50 ms ticks, so it is remembered at once; otherwise
        // each tick would start its step again.
        if (!w || m_seen.contains(w))
            return;
        m_seen << w;
        const QString name = QString::fromLatin1(w->metaObject()->className());
        // take() removes the step: a second window of the same class finds none and is just
        // closed.
        const Step step = m_steps.take(name);
        // The delay gives the window time to settle before its picture. With w as the context, the
        // call is dropped if the window is destroyed first.
        QTimer::singleShot(200, w, [this, w, step] {
            if (step)
                step(w);
            // Started only after the step returns, which may be late: a click in the step can open
            // further modal windows and wait for them. A window that the step has closed, or that
            // lies under another modal one, is left alone.
            QTimer::singleShot(200, w, [w] {
                if (w->isVisible() && QApplication::activeModalWidget() == w) {
                    if (auto *d = qobject_cast<QDialog *>(w))
                        d->reject();
                    else
                        w->close();
                }
            });
        });
    }

    QString m_folder;
    QHash<QString, Step> m_steps;
    // Compared by address only, never dereferenced, so windows that no longer exist may stay in
    // the list.
    QList<QWidget *> m_seen;
    QTimer m_timer;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // QApplication has already taken Qt's own options, such as -platform offscreen, out of argc,
    // so 3 means the program's name and its two arguments.
    if (argc != 3) {
        QTextStream(stderr) << "Usage: koventa-manual-shots DATABASE IMAGE-FOLDER\n";
        return 2;
    }
    language::useBulgarianLocale();
    language::installQtTranslations(app);
    app.installEventFilter(new MnemonicAssigner(&app));
    QApplication::setApplicationDisplayName(QStringLiteral("Ковента"));
    QDir().mkpath(QString::fromLocal8Bit(argv[2]));
    YesInteraction answers;
    // Installed before the database is opened, so that messages from the start-up are answered
    // too.
    Interaction::install(&answers);

    // The connection settings go to a temporary folder, removed when main() ends, so the run does
    // not write over the user's own. It is declared before the store that uses its path.
    QTemporaryDir settingsDir;
    ConnectionSettingsStore store(settingsDir.path());
    ConnectionSettings settings;
    settings.DBPath = QString::fromLocal8Bit(argv[1]);
    store.write(settings);
    TDatam datam(store);
    if (!datam.DataModuleCreate())
        return 1;
    TfrmMainF window;
    registerAllCommands(window);
    // Takes the place of the login with a fixed demonstration user and access level 3; it is set
    // before the session starts.
    window.login = [] {
        LoggedUser.ShortUName = QStringLiteral("ИВАНОВА");
        LoggedUser.Name = QStringLiteral("Мария Иванова");
        CurrentAccessLevel = 3;
        return true;
    };
    window.show();
    window.startSession();

    Walk walk(QString::fromLocal8Bit(argv[2]));
    // The main window is not modal, so look() would not find it and it is photographed directly.
    walk.shoot(&window, QStringLiteral("main-window"));

    // Steps are registered before the command that opens their windows, since the command may not
    // return until those windows are closed. Each picture is taken before the click that moves on.
    walk.on("TfrmNewReqF", [&walk](QWidget *w) {
        // The cast is unchecked and relies on the class name given to on() being that of the same
        // class.
        auto *f = static_cast<TfrmNewReqF *>(w);
        f->SpeedButton1->click();
        f->dblReqKind->setCurrentIndex(1);
        walk.shoot(f, QStringLiteral("new-application"));
        f->btnContinue->click();
    });
    walk.on("TfrmReqKind_0f", [&walk](QWidget *w) { walk.shoot(w, QStringLiteral("application-card")); });
    window.runCommand(Command::NewRequest);

    walk.on("TfrmReqFltF", [&walk](QWidget *w) {
        walk.shoot(w, QStringLiteral("processing-filter"));
        auto *f = static_cast<TfrmReqFltF *>(w);
        f->CheckBox1->setChecked(false);
        f->btnOk->click();
    });
    walk.on("TfrmReqToWorkF", [&walk](QWidget *w) {
        walk.shoot(w, QStringLiteral("processing-list"));
        static_cast<TfrmReqToWorkF *>(w)->actProcess->trigger();
    });
    walk.on("TfrmReqProcessf", [&walk](QWidget *w) {
        walk.shoot(w, QStringLiteral("processing-card"));
        static_cast<TfrmReqProcessf *>(w)->btnDoit->click();
    });
    walk.on("TfrmDocOutF", [&walk](QWidget *w) { walk.shoot(w, QStringLiteral("document-out")); });
    window.runCommand(Command::ProcessRequests);

    walk.on("TfrmBackUpF", [&walk](QWidget *w) { walk.shoot(w, QStringLiteral("backup")); });
    window.runCommand(Command::Backup);

    // Takes out the pointer to answers, a local object, before main() ends and destroys it.
    Interaction::install(nullptr);
    return 0;
}
