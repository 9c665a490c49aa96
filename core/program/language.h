#pragma once

class QCoreApplication;
class QTranslator;

// The program speaks Bulgarian, whatever the desktop's language: dates, numbers
// and the texts of Qt's own dialogs (Yes/No, OK/Cancel, the file dialogs).
namespace language {

// Bulgarian number and date conventions for every widget and list.
void useBulgarianLocale();
// Installs Qt's Bulgarian translations (qtbase_bg) on the application; the
// translator belongs to it. Nullptr when the installation has none.
QTranslator *installQtTranslations(QCoreApplication &app);

} // namespace language
