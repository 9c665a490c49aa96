/*
 * Finds what the user's manual says about a window and shows it. The way runs from a window to its
 * class name, through a fixed table to a target such as "backup#restore", and on to ManualWindow,
 * which loads the page. F1 comes in through ManualKey, openForActiveWindow() settles which window
 * is meant, pageFor() picks the target and open() finds the folder. Only the table is kept between
 * calls; the folder is looked for on disk each time. An unknown window or page ends at the
 * contents page.
 */
#include "manual.h"

#include "manual_window.h"
#include "program/app_paths.h"
#include "util/messages.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QWidget>

namespace manual {

// Built on the first call and kept to the end of the program, so the reference stays valid. A key
// must be spelt exactly as QMetaObject::className() gives it; a class without Q_OBJECT reports the
// name of its nearest base that has it.
const QHash<QString, QString> &pagesOfWindows()
{
    // Every window a command opens has its page, and where the page has a section about the
    // window, that section ("page#section"); tests/app/test_every_window.cpp checks that each
    // page and section named here is in the manual.
    static const QHash<QString, QString> pages = {
        {"TfrmMainF", "start#main-window"},
        {"ManualWindow", "start#manual"},
        {"TfrmAbout", "start"},
        {"TPasswordDlg", "start#login"},
        {"TfrmTextViewer", "printing#text-lists"},
        // the day's road
        {"TfrmNewReqF", "application"},
        {"TfrmReqKindF", "application#request-card"},
        {"TfrmReqKind_0f", "application#request-card"},
        {"TfrmEdReqF", "application#request-card"},
        {"TfrmSrchReqF", "application#edit-request"},
        {"TfrmSrchRequestF", "application#edit-request"},
        {"TfrmGEtMethodSrchF", "application"},
        {"TfrmSrchDocF", "application"},
        {"TfrmMakeAttachF", "attachments#attached-documents"},
        {"TfrmPresentDocF", "attachments#attached-documents"},
        {"TfrmAttachedTaxesF", "attachments#fees"},
        {"TFrmTaxF", "attachments#fees"},
        {"TfrmReqProcessf", "processing#issuing"},
        {"TfrmReqInfof", "processing"},
        {"TfrmReqFltF", "processing"},
        {"TfrmReqToWorkF", "processing"},
        {"TfrmReqNOf", "processing"},
        {"TfrmReqOutf", "processing"},
        {"TfrmDocOutF", "processing#issuing"},
        {"TfrmEdDocOutF", "issued-document#document-card"},
        {"TfrmDocsF", "issued-document#document-card"},
        {"TfrmDocsInfoF", "issued-document#document-card"},
        {"TfrmVTPropEdit", "issued-document#document-card"},
        {"TfrmFltPublishF", "issued-document#register"},
        {"TfrmPublishedF", "issued-document#register"},
        {"TfrmSanctionF", "issued-document#sanctions"},
        {"TfrmAddSanF", "issued-document#sanctions"},
        {"TfrmPreparedF", "issued-document#protocols"},
        {"TfrmProtChooseF", "issued-document#protocols"},
        {"TfrmProtF", "issued-document#protocols"},
        {"TfrmTakeObjF", "issued-document#more-objects"},
        {"TfrmDocObjF", "issued-document#more-objects"},
        {"TfrmDocMoreObjF", "issued-document#more-objects"},
        {"TfrmScanF", "issued-document#scanned-pages"},
        {"TfrmMailMeF", "letters#new-letter"},
        {"TfrmGetOutNumF", "letters#new-letter"},
        {"TfrmSignedDateF", "letters#new-letter"},
        {"TfrmPreparedMailsF", "letters#letters-control"},
        {"TfrmSentMailsF", "letters#letters-control"},
        {"TfrmStopedMailsF", "letters#letters-control"},
        {"TfrmPaimentsF", "annual-sums#duties-and-payments"},
        {"TfrmAddDutiesF", "annual-sums#duties-and-payments"},
        {"TfrmAddPaimentF", "annual-sums#duties-and-payments"},
        {"TfrmInfoDutiesF", "annual-sums#reports"},
        {"TfrmShowSumiF", "annual-sums#reports"},
        {"TfrmPrepareNoYsF", "annual-sums#reports"},
        {"TfrmDocs_Free_SumiF", "annual-sums#reports"},
        {"TfrmGetYF", "annual-sums#reports"},
        {"TfrmYSf", "annual-sums#reports"},
        // the registers
        {"TfrmGetMobjF", "registers#objects"},
        {"TfrmAddMobjF", "registers#objects"},
        {"TfrmAddMobjMoreF", "registers#objects"},
        {"TfrmObjExtF", "registers#objects"},
        {"TfrmFilterObjF", "registers#objects"},
        {"TfrmInfoObjExF", "registers#objects"},
        {"TfrmObjOwnersF", "registers#objects"},
        {"TfrmOregPerOwnersF", "registers#objects"},
        {"TfrmAddOregF", "registers#objects"},
        {"TfrmChosenKindPersonF", "registers#operators"},
        {"TfrmAddNewOwnerF", "registers#objects"},
        {"TfrmAddPersonF", "registers#objects"},
        {"TfrmEdtPersonF", "registers#objects"},
        {"TfrmAddFirmaOwnerF", "registers#objects"},
        {"TfrmEdtFirmaF", "registers#objects"},
        {"TfrmSrchObjF", "registers#objects"},
        {"TfrmSrchObjByOF", "registers#objects"},
        {"TfrmSrchObjByOMF", "registers#objects"},
        {"TfrmSrchObjByMF", "registers#objects"},
        {"TfrmRegOManF", "registers#operators"},
        {"TfrmAddOmanF", "registers#operators"},
        {"TfrmAddOman2F", "registers#operators"},
        {"TfrmInfoOmanExF", "registers#operators"},
        {"TfrmManPerOmanF", "registers#operators"},
        {"TfrmAddManF", "registers#operators"},
        {"TfrmRegMyOManF", "registers#operators"},
        {"TfrmSrchOmanF", "registers#operators"},
        {"TfrmSrchOmanagerF", "registers#operators"},
        // reports
        {"TfrmReqFlt2F", "reports"},
        {"TfrmReqSprF", "reports"},
        {"TfrmListNPf", "reports"},
        {"TfrmLastNPf", "reports"},
        {"TfrmPrepareSprF", "reports"},
        {"TfrmSrokF", "reports"},
        {"TfrmSrokSprF", "reports"},
        {"TfrmDashboardF", "reports#dashboard"},
        // nomenclatures
        {"TfrmVidObjF", "nomenclatures"},
        {"TfrmEknmF", "nomenclatures"},
        {"TfrmAddEknmF", "nomenclatures"},
        {"TfrmEdEknmF", "nomenclatures"},
        {"TfrmImportEkatteF", "nomenclatures"},
        {"TfrmStreetsF", "nomenclatures"},
        {"TfrmAddStreetF", "nomenclatures"},
        {"TfrmT_RvidF", "nomenclatures"},
        {"TfrmAddT_rvidF", "nomenclatures"},
        {"TfrmAttachF", "nomenclatures"},
        {"TfrmAddAttachF", "nomenclatures"},
        {"TfrmMoreTypsF", "nomenclatures"},
        // the administrator's
        {"TUsersF", "users"},
        {"TUserEditF", "users"},
        {"TfrmPropsF", "municipality"},
        {"TfrmRegf", "municipality"},
        {"TfrmOwnerF", "municipality"},
        {"TfrmOwnerIniF", "municipality"},
        {"TfrmAdminPlaceF", "municipality"},
        {"TfrmDBRegF", "server#database-access"},
        {"TfrmFirstStartF", "server#first-start"},
        {"TfrmAuditLogF", "audit"},
        {"TfrmBackUpF", "backup#backup"},
        {"TfrmDbRestoreF", "backup#restore"},
        {"TfrmMakeNewYearF", "annual-closing"},
        {"TfrmNewYearEdf", "annual-closing#document-kinds"},
        {"TfrmEndYCfgY", "annual-closing#document-kinds"},
        {"TfrmEdNewYF", "annual-closing#document-kinds"},
        {"TfrmEndYF", "annual-closing"},
    };
    return pages;
}

// Climbs from the window through its owners and takes the first answer. A plain message box over
// TfrmDBRegF has no entry, so the loop goes on to the form and returns "server#database-access". A
// null window skips the loop and gives "index".
QString pageFor(const QWidget *window)
{
    // The step goes to the parent's top-level window, so the widgets in between are not asked.
    // Started on a child widget, it comes to that widget's own window next.
    for (const QWidget *w = window; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
        const QString own = w->property("manualPage").toString();
        if (!own.isEmpty())
            return own;
        // Only the object's own class is looked up, not its bases: a form derived from a listed
        // one needs an entry or the property of its own.
        const auto found = pagesOfWindows().constFind(QString::fromLatin1(w->metaObject()->className()));
        if (found != pagesOfWindows().constEnd())
            return found.value();
    }
    return QStringLiteral("index");
}

// The first data directory with a manual in it wins, so the order of dataDirs() decides when there
// are several.
QString folder()
{
    for (const QString &dir : apppaths::dataDirs()) {
        const QString candidate = QDir(dir).filePath(QStringLiteral("manual"));
        // Asking for the file, not just the directory, passes over an empty manual folder and lets
        // pageFile() fall back to index.html without another check.
        if (QFileInfo(candidate + QStringLiteral("/index.html")).isFile())
            return candidate;
    }
    return {};
}

QString pageFile(const QString &page)
{
    const QString dir = folder();
    if (dir.isEmpty())
        return {};
    // Only the part before "#" names a file: "backup#restore" gives backup.html. An empty page
    // gives ".html", which is no file, and so ends at the contents.
    const QString file = QDir(dir).filePath(page.section(QLatin1Char('#'), 0, 0) + QStringLiteral(".html"));
    return QFileInfo(file).isFile() ? file : QDir(dir).filePath(QStringLiteral("index.html"));
}

bool open(const QString &target, QWidget *over)
{
    const QString dir = folder();
    if (dir.isEmpty()) {
        ShowWarning(QStringLiteral("Ръководството на програмата не е инсталирано (папка manual при шаблоните). "
                                   "Моля обърнете се към Администратора."));
        return false;
    }
    ManualWindow::showOver(over, dir, target);
    return true;
}

bool openForActiveWindow(QWidget *fallback)
{
    // The modal window goes first, as it is the one that takes input. It stays the answer while
    // the help lies over it, so F1 pressed in the help returns to the section about that dialog.
    QWidget *window = QApplication::activeModalWidget();
    if (!window)
        window = QApplication::activeWindow();
    // When neither a window nor a fallback is there, the null goes on: pageFor() answers "index"
    // and the help opens without an owner.
    if (!window)
        window = fallback;
    return open(pageFor(window), window);
}

} // namespace manual

bool ManualKey::eventFilter(QObject *watched, QEvent *event)
{
    // An application filter also sees the press on its way through the QWindow, which is not a
    // widget; that one is left alone. The type is tested first because the casts hold only for key
    // events. With a modifier, as in Shift+F1, the key passes through.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1
        && static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier) {
        manual::openForActiveWindow();
        // Used up even when the manual is missing and only a warning came. Otherwise the press
        // could travel on to the widget's parents and meet this filter again at each of them.
        return true;
    }
    return false;
}
