#include "administration/admin_place.h"
#include "administration/administration.h"
#include "app/command_actions.h"
#include "app/command_line.h"
#include "app/frm_main.h"
#include "app/schema_upgrade_offer.h"
#include "app/single_instance.h"
#include "app/splash.h"
#include "auth/access.h"
#include "auth/frm_login.h"
#include "data/datam.h"
#include "program/app_paths.h"
#include "program/language.h"
#include "program/termination_signals.h"
#include "setup/first_start.h"
#include "ui/desktop_behaviour.h"
#include "ui/form_opening_guard.h"
#include "ui/form_pieces.h"
#include "ui/interaction.h"
#include "ui/wait_forms.h"
#include "util/messages.h"

#include <QApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const int exitCode = runMaintenanceCommand(arguments);
    if (exitCode >= 0)
        return exitCode;

    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Koventa"));
    QApplication::setApplicationName(QStringLiteral("koventa"));
    // From here on SIGTERM and SIGINT end the program, in whichever window it waits.
    QObject::connect(TerminationSignals::install(), &TerminationSignals::requested, &app, &QCoreApplication::quit);
    TerminationSignals::closeModalWindowsOnRequest();
    const auto ending = [] { return TerminationSignals::requestedSignal() != 0; };
    language::useBulgarianLocale();
    if (!language::installQtTranslations(app))
        QTextStream(stderr) << "Qt's Bulgarian translations (qtbase_bg) are not installed; its dialogs speak English.\n";
    InstallDesktopBehaviour(app, apppaths::userConfigDir() + QStringLiteral("/windows.ini"),
                            [] { return LoggedUser.ShortUName; });
    // A form whose reading failed stays closed (installed last, so it is asked first about a
    // window that opens); a server slow to answer is waited for with the windows painted and
    // "Прекъсни" at hand, never without end.
    InstallFormOpeningGuard(app);
    InstallServerWaitPresenter();

    SingleInstanceGuard guard;
    if (!guard.claim()) {
        ShowInfo(QStringLiteral("Вече съм стартирано"));
        return 0;
    }
    // A database named on the command line wins over the run script's local one.
    if (const qsizetype i = arguments.indexOf(QStringLiteral("--database")); i > 0) {
        if (!useDatabase(arguments.value(i + 1)))
            return 1;
    } else if (arguments.contains(QStringLiteral("--local-start"))
               && !prepareLocalDatabase(arguments.contains(QStringLiteral("--demo")))) {
        return 1;
    }
    // What was said about the database is on the terminal before the windows open.
    std::fflush(stdout);
    if (!EnsureDatabaseChosen())
        return 0;

    auto splash = std::make_unique<TfrmSplash>();
    splash->show();
    splash->repaint();
    QApplication::processEvents();
    QApplication::setApplicationDisplayName(QStringLiteral("Ковента"));

    // A database an older version of the program made is brought up to date, asked first.
    InstallSchemaUpgradeOffer();
    TDatam datam;
    if (!datam.DataModuleCreate())
        return 1;
    // Again after the first attachment, whose library has just put its own handlers.
    TerminationSignals::install();
    if (ending())
        return 0;
    TfrmMainF mainWindow;
    // The client library puts its own handlers back each time it attaches (here the
    // record count's connection, later a reconnection); ours must stay on top.
    TerminationSignals::install();
    QObject::connect(&datam, &TDatam::connectionChanged, [] { TerminationSignals::install(); });
    mainWindow.login = Login;
    registerAllCommands(mainWindow);
    QObject::connect(&guard, &SingleInstanceGuard::restoreRequested, &mainWindow, &TfrmMainF::bringToFront);
    TFGauge gauge(&mainWindow);
    TFrmWaitF wait(&mainWindow);
    splash.reset();

    mainWindow.show();
    if (!mainWindow.startSession() || ending())
        return 0;
    CleanUpInterruptedRestore();
    EnsureAdministrationPlace(&mainWindow);
    guarded([] { ImportOwnOwnerOptions(); });
    return app.exec();
}
