// Tervona: scans, adjusts and stores page images against an entry of the
// register of issued documents. Started by Koventa with the entry's id.
#include "frm_scan.h"
#include "tervona_start.h"

#include "program/language.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Koventa"));
    QApplication::setApplicationName(QStringLiteral("tervona"));
    QApplication::setApplicationDisplayName(QStringLiteral("Сканиране на документи"));
    language::useBulgarianLocale();
    language::installQtTranslations(app);

    fb::Database db;
    const std::unique_ptr<TfrmScanF> window = StartTervona(QApplication::arguments(), ConnectionSettingsStore(), db);
    if (!window)
        return 1;
    window->show();
    return app.exec();
}
