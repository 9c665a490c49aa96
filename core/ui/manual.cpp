#include "manual.h"

#include "program/app_paths.h"
#include "ui/interaction.h"
#include "util/messages.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QWidget>

namespace manual {

const QHash<QString, QString> &pagesOfWindows()
{
    // Every window a command opens has its page; tests/app/test_every_window.cpp checks that
    // each page named here is in the manual.
    static const QHash<QString, QString> pages = {
        {"TfrmMainF", "start"},
        {"TfrmAbout", "start"},
        {"TPasswordDlg", "start"},
        {"TfrmTextViewer", "printing"},
        // the day's road
        {"TfrmNewReqF", "application"},
        {"TfrmReqKindF", "application"},
        {"TfrmReqKind_0f", "application"},
        {"TfrmEdReqF", "application"},
        {"TfrmSrchReqF", "application"},
        {"TfrmSrchRequestF", "application"},
        {"TfrmGEtMethodSrchF", "application"},
        {"TfrmSrchDocF", "application"},
        {"TfrmMakeAttachF", "attachments"},
        {"TfrmPresentDocF", "attachments"},
        {"TfrmAttachedTaxesF", "attachments"},
        {"TFrmTaxF", "attachments"},
        {"TfrmReqProcessf", "processing"},
        {"TfrmReqInfof", "processing"},
        {"TfrmReqFltF", "processing"},
        {"TfrmReqToWorkF", "processing"},
        {"TfrmReqNOf", "processing"},
        {"TfrmReqOutf", "processing"},
        {"TfrmDocOutF", "issued-document"},
        {"TfrmEdDocOutF", "issued-document"},
        {"TfrmDocsF", "issued-document"},
        {"TfrmDocsInfoF", "issued-document"},
        {"TfrmVTPropEdit", "issued-document"},
        {"TfrmFltPublishF", "issued-document"},
        {"TfrmPublishedF", "issued-document"},
        {"TfrmSanctionF", "issued-document"},
        {"TfrmAddSanF", "issued-document"},
        {"TfrmPreparedF", "issued-document"},
        {"TfrmProtChooseF", "issued-document"},
        {"TfrmProtF", "issued-document"},
        {"TfrmTakeObjF", "issued-document"},
        {"TfrmDocObjF", "issued-document"},
        {"TfrmDocMoreObjF", "issued-document"},
        {"TfrmScanF", "issued-document"},
        {"TfrmMailMeF", "letters"},
        {"TfrmGetOutNumF", "letters"},
        {"TfrmSignedDateF", "letters"},
        {"TfrmPreparedMailsF", "letters"},
        {"TfrmSentMailsF", "letters"},
        {"TfrmStopedMailsF", "letters"},
        {"TfrmPaimentsF", "annual-sums"},
        {"TfrmAddDutiesF", "annual-sums"},
        {"TfrmAddPaimentF", "annual-sums"},
        {"TfrmInfoDutiesF", "annual-sums"},
        {"TfrmShowSumiF", "annual-sums"},
        {"TfrmPrepareNoYsF", "annual-sums"},
        {"TfrmDocs_Free_SumiF", "annual-sums"},
        {"TfrmGetYF", "annual-sums"},
        {"TfrmYSf", "annual-sums"},
        // the registers
        {"TfrmGetMobjF", "registers"},
        {"TfrmAddMobjF", "registers"},
        {"TfrmAddMobjMoreF", "registers"},
        {"TfrmObjExtF", "registers"},
        {"TfrmFilterObjF", "registers"},
        {"TfrmInfoObjExF", "registers"},
        {"TfrmObjOwnersF", "registers"},
        {"TfrmOregPerOwnersF", "registers"},
        {"TfrmAddOregF", "registers"},
        {"TfrmChosenKindPersonF", "registers"},
        {"TfrmAddNewOwnerF", "registers"},
        {"TfrmAddPersonF", "registers"},
        {"TfrmEdtPersonF", "registers"},
        {"TfrmAddFirmaOwnerF", "registers"},
        {"TfrmEdtFirmaF", "registers"},
        {"TfrmSrchObjF", "registers"},
        {"TfrmSrchObjByOF", "registers"},
        {"TfrmSrchObjByOMF", "registers"},
        {"TfrmSrchObjByMF", "registers"},
        {"TfrmRegOManF", "registers"},
        {"TfrmAddOmanF", "registers"},
        {"TfrmAddOman2F", "registers"},
        {"TfrmInfoOmanExF", "registers"},
        {"TfrmManPerOmanF", "registers"},
        {"TfrmAddManF", "registers"},
        {"TfrmRegMyOManF", "registers"},
        {"TfrmSrchOmanF", "registers"},
        {"TfrmSrchOmanagerF", "registers"},
        // reports
        {"TfrmReqFlt2F", "reports"},
        {"TfrmReqSprF", "reports"},
        {"TfrmListNPf", "reports"},
        {"TfrmLastNPf", "reports"},
        {"TfrmPrepareSprF", "reports"},
        {"TfrmSrokF", "reports"},
        {"TfrmSrokSprF", "reports"},
        {"TfrmDashboardF", "reports"},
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
        {"TfrmDBRegF", "server"},
        {"TfrmFirstStartF", "server"},
        {"TfrmBackUpF", "backup"},
        {"TfrmDbRestoreF", "backup"},
        {"TfrmMakeNewYearF", "annual-closing"},
        {"TfrmNewYearEdf", "annual-closing"},
        {"TfrmEndYCfgY", "annual-closing"},
        {"TfrmEdNewYF", "annual-closing"},
        {"TfrmEndYF", "annual-closing"},
    };
    return pages;
}

QString pageFor(const QWidget *window)
{
    for (const QWidget *w = window; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
        const QString own = w->property("manualPage").toString();
        if (!own.isEmpty())
            return own;
        const auto found = pagesOfWindows().constFind(QString::fromLatin1(w->metaObject()->className()));
        if (found != pagesOfWindows().constEnd())
            return found.value();
    }
    return QStringLiteral("index");
}

QString folder()
{
    for (const QString &dir : apppaths::dataDirs()) {
        const QString candidate = QDir(dir).filePath(QStringLiteral("manual"));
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
    const QString file = QDir(dir).filePath(page + QStringLiteral(".html"));
    return QFileInfo(file).isFile() ? file : QDir(dir).filePath(QStringLiteral("index.html"));
}

bool open(const QString &page)
{
    const QString file = pageFile(page);
    if (file.isEmpty()) {
        ShowWarning(QStringLiteral("Ръководството на програмата не е инсталирано (папка manual при шаблоните). "
                                   "Моля обърнете се към Администратора."));
        return false;
    }
    if (!Interaction::current().openDocument(file)) {
        ShowWarning(QStringLiteral("Не мога да отворя ръководството: няма програма за страници HTML.\n%1")
                        .arg(QDir::toNativeSeparators(file)));
        return false;
    }
    return true;
}

bool openForActiveWindow(const QWidget *fallback)
{
    const QWidget *window = QApplication::activeModalWidget();
    if (!window)
        window = QApplication::activeWindow();
    if (!window)
        window = fallback;
    return open(pageFor(window));
}

} // namespace manual

bool ManualKey::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1
        && static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier) {
        manual::openForActiveWindow();
        return true;
    }
    return false;
}
