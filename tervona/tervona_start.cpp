#include "tervona_start.h"

#include "auth/clerk_session.h"
#include "auth/frm_login.h"
#include "data/connection_checks.h"
#include "frm_scan.h"
#include "image_files.h"
#include "scanned_image_store.h"
#include "ui/form_pieces.h"
#include "util/messages.h"

#include <QFileInfo>

namespace {

void showCritical(const QString &caption, const QString &text)
{
    ShowMessageForm(text, caption, MessageType::Error, {QStringLiteral("Добре")});
}

// What the program that started this one hands over: the clerk's login (and at a server his
// server login), taken out of the environment as soon as it is read.
QString takeEnvironment(const char *name)
{
    const QString value = qEnvironmentVariable(name);
    qunsetenv(name);
    return value;
}

bool openDatabase(fb::Database &db, const ConnectionSettings &settings)
{
    const QString clerk = takeEnvironment("KOVENTA_SESSION_LOGIN");
    const QString serverUser = takeEnvironment("KOVENTA_SESSION_USER");
    const QString serverPassword = takeEnvironment("KOVENTA_SESSION_PASSWORD");
    const QString serverRole = takeEnvironment("KOVENTA_SESSION_ROLE");
    fb::ConnectionParams params;
    params.database = DatabaseNameFor(settings);
    if (!settings.dbuname.isEmpty())
        params.user = settings.dbuname;
    params.password = settings.dbupassw;
    params.sessionValues = ServerLogin::sessionValues(clerk);
    if (IsServerDatabase(settings)) {
        if (serverUser.isEmpty()) {
            // Started by itself: the clerk logs in as to the program.
            ServerLogin login(db, settings);
            TPasswordDlg dialog([&](const QString &name, const QString &password) {
                ClerkSession session;
                return login.attempt(name, password, &session).message;
            });
            return dialog.exec() == QDialog::Accepted && db.isOpen();
        }
        params.user = serverUser;
        params.password = serverPassword;
        params.role = serverRole;
    }
    try {
        db.open(params);
        return true;
    } catch (const fb::Error &e) {
        ShowPlainMessage(QStringLiteral("Некоректни параметри за достъп до базата данни!\n"
                                        "Моля проверете въведените от Вас данни за достъп до базата данни\n\n")
                         + connectionchecks::attachFailureText(e));
        ShowPlainMessage(QStringLiteral("Моля стартирайте програмата отново"));
        return false;
    }
}

} // namespace

std::unique_ptr<TfrmScanF> StartTervona(const QStringList &arguments, const ConnectionSettingsStore &store,
                                        fb::Database &db)
{
    // Started from the desktop's menu there is no entry: the window opens to scan or open
    // pictures into files, and says that pages go to a document from Koventa's register.
    const QString parameter = arguments.value(1).trimmed();
    bool isNumber = false;
    const int entryId = parameter.toInt(&isNumber);
    // A picture file instead of an entry: it is opened, with nothing to store it against.
    const bool pictureFile = !isNumber && imagefiles::isImageFile(parameter) && QFileInfo(parameter).isFile();
    if (!parameter.isEmpty() && !isNumber && !pictureFile) {
        showCritical(QStringLiteral("Критична грешка"),
                 QStringLiteral("Входният параметър \"%1\" не е номер на издаден документ.").arg(parameter));
        return nullptr;
    }

    const ConnectionSettings settings = store.read();
    if (settings.DBPath.isEmpty()) {
        showCritical(QStringLiteral("Грешка"), QStringLiteral("Не мога да идентифицирам база данни"));
        return nullptr;
    }
    if (!openDatabase(db, settings))
        return nullptr;

    if (isNumber) {
        bool exists = false;
        if (!guarded([&] { exists = entryId > 0 && ScannedImageStore(db).entryExists(entryId); }))
            return nullptr;
        if (!exists) {
            showCritical(QStringLiteral("Критична грешка"),
                     QStringLiteral("В регистъра на издадените документи няма документ с номер %1.").arg(entryId));
            return nullptr;
        }
    }
    auto window = std::make_unique<TfrmScanF>(db, isNumber ? entryId : 0);
    if (pictureFile)
        window->openFile(QFileInfo(parameter).absoluteFilePath());
    return window;
}
