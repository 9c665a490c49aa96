#include "scripted_dialogs.h"
#include "ui/form_opening_guard.h"
#include "ui/interaction.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Every test binary gets an application object, so widget tests and code that
// needs an event loop run alike; the platform is offscreen unless set otherwise.
// Each binary also gets a home folder of its own, so that settings, generated
// documents and caches never touch the real user's files or another binary's, and a
// municipality's folder of its own in place of /etc/koventa.
// A modal window that the test's script does not expect fails the test at once.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/koventa-home-XXXXXX"));
    qputenv("HOME", QFile::encodeName(home.path()));
    for (const char *variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_DOCUMENTS_DIR"})
        qunsetenv(variable);
    // Nor the machine's /etc/koventa, which a developer who installed the package has:
    // the municipality's folder is one of the test's own (empty unless a test fills it).
    qputenv("KOVENTA_MUNICIPALITY_DIR", QFile::encodeName(home.filePath(QStringLiteral("municipality"))));
    QApplication app(argc, argv);
    // A modal window no test answers would wait for ever: it fails its test instead.
    ModalWindowGuard guard;
    app.installEventFilter(&guard);
    // As the programs have them: a form whose reading failed stays closed (installed after
    // the guard above, so it is asked first), and a slow server is waited for through the seam.
    InstallFormOpeningGuard(app);
    InstallServerWaitPresenter();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
