// Tervona: scans, adjusts and stores page images against an entry of the
// register of issued documents. Started by Koventa with the entry's id; from the
// desktop's menu without one, to scan or open pictures into files.
#include "frm_scan.h"
#include "tervona_start.h"

#include "program/app_paths.h"
#include "program/language.h"
#include "ui/desktop_behaviour.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char *argv[])
{
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs("Usage: tervona [ENTRY | PICTURE-FILE]\n"
                   "Scans and stores page images against the issued document ENTRY of Koventa's\n"
                   "register (Koventa starts it so), or opens a picture file (TIFF, JPEG, PNG, BMP,\n"
                   "PCX, DCX) to look at. Started without either (from the desktop's menu) it scans\n"
                   "and opens pictures into files only. It works on the database of Koventa's\n"
                   "connection settings.\n"
                   "\n"
                   "  --help    print this text and end\n",
                   stdout);
        return 0;
    }
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Koventa"));
    QApplication::setApplicationName(QStringLiteral("tervona"));
    QApplication::setApplicationDisplayName(QStringLiteral("Сканиране на документи"));
    language::useBulgarianLocale();
    language::installQtTranslations(app);
    InstallDesktopBehaviour(app, apppaths::userConfigDir() + QStringLiteral("/windows.ini"), [] { return QString(); });

    fb::Database db;
    const std::unique_ptr<TfrmScanF> window = StartTervona(QApplication::arguments(), ConnectionSettingsStore(), db);
    if (!window)
        return 1;
    window->show();
    return app.exec();
}
