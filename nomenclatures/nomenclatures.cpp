/*
 * Opens the nomenclature forms modally over the active window and turns their outcome into plain
 * values for the callers. Each form lives on the stack, so results are copied out of it before the
 * routine returns. Where a routine calls Load, it does so before showing the form, and a failed
 * load means the form is not shown. The last part holds the menu places of lists that other forms
 * may find empty.
 */
#include "nomenclatures.h"

#include "frm_add_eknm.h"
#include "frm_attach.h"
#include "frm_eknm.h"
#include "frm_import_ekatte.h"
#include "frm_kind_sanction.h"
#include "frm_more_typs.h"
#include "frm_streets.h"
#include "frm_t_rvid.h"
#include "frm_vid_obj.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

namespace {

QWidget *owner()
{
    return QApplication::activeWindow();
}

} // namespace

void ShowSettlements()
{
    TfrmEknmF form(owner());
    form.exec();
}

QString NewSettlement()
{
    TfrmAddEknmF form(owner());
    return form.exec() == QDialog::Accepted ? form.edCode->text().trimmed() : QString();
}

// The result is the code passed in, not one read back from the form; a failed load and a cancel
// both give an empty string.
QString EditSettlement(const QString &code)
{
    TfrmEdEknmF form(owner());
    if (!form.Load(code))
        return {};
    return form.exec() == QDialog::Accepted ? code : QString();
}

void ShowStreets()
{
    TfrmStreetsF form(owner());
    form.exec();
}

std::optional<int> ChooseStreet()
{
    TfrmStreetsF form(owner());
    form.choosing();
    // Accepted without a chosen street (id 0) counts as no choice, so callers get a real id or
    // nothing.
    if (form.exec() != QDialog::Accepted || form.chosenId == 0)
        return std::nullopt;
    return form.chosenId;
}

int EditStreet(int id)
{
    TfrmAddStreetF form(id, owner());
    if (!form.Load())
        return 0;
    return form.exec() == QDialog::Accepted ? form.savedId() : 0;
}

void ShowEntityKinds()
{
    TfrmT_RvidF form(owner());
    form.exec();
}

int EditEntityKind(int id)
{
    TfrmAddT_rvidF form(id, owner());
    if (!form.Load())
        return 0;
    return form.exec() == QDialog::Accepted ? form.savedId() : 0;
}

std::optional<ObjectKindChoice> ChooseObjectKind()
{
    TfrmVidObjF form(owner());
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    return ObjectKindChoice{form.chosenId, form.chosenName};
}

void ShowSanctionKinds()
{
    TfrmKindSanctionF form(owner());
    form.exec();
}

void ShowAttachKinds(std::optional<int> reqKind)
{
    TfrmAttachF form(owner());
    // findData gives -1 for a kind the combo does not hold, which leaves nothing selected.
    if (reqKind)
        form.dblReqKind->setCurrentIndex(form.dblReqKind->findData(*reqKind));
    form.exec();
}

int EditAttachKind(int id, int reqKind)
{
    TfrmAddAttachF form(id, reqKind, owner());
    return form.exec() == QDialog::Accepted ? form.savedId() : 0;
}

void ShowOtherKinds()
{
    TfrmMoreTypsF form(owner());
    form.exec();
}

bool ImportEkatte()
{
    TfrmImportEkatteF form(owner());
    return form.exec() == QDialog::Accepted;
}

namespace {

const QString kNomenclaturesMenu = QStringLiteral("Номенклатури");

} // namespace

const ListPlace &ObjectKindsPlace()
{
    // Built on the first call and kept, so the returned reference stays valid between calls. The
    // level 1 matches the one TfrmAddMobjF::btnVidClick passes to AccessDenied; change them
    // together.
    static const ListPlace place{QStringLiteral("Видове обекти"), {kNomenclaturesMenu}, 1};
    return place;
}

const ListPlace &StreetsPlace()
{
    static const ListPlace place{QStringLiteral("Улици към населено място"),
                                 {kNomenclaturesMenu, QStringLiteral("Адресни данни")}, 3};
    return place;
}

const ListPlace &AttachKindsPlace()
{
    static const ListPlace place{QStringLiteral("Изисквани документи за прилагане "), {kNomenclaturesMenu},
                                 kAttachKindsLevel};
    return place;
}

const ListPlace &SanctionKindsPlace()
{
    static const ListPlace place{QStringLiteral("Видове санкции и административни мерки"), {kNomenclaturesMenu}, 3};
    return place;
}
