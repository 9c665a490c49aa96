#include "nomenclatures.h"

#include "frm_add_eknm.h"
#include "frm_attach.h"
#include "frm_eknm.h"
#include "frm_import_ekatte.h"
#include "frm_more_typs.h"
#include "frm_streets.h"
#include "frm_t_rvid.h"
#include "frm_vid_obj.h"

#include <QApplication>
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

bool EditSettlement(const QString &code)
{
    TfrmEdEknmF form(owner());
    if (!form.Load(code))
        return false;
    return form.exec() == QDialog::Accepted;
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

void ShowAttachKinds()
{
    TfrmAttachF form(owner());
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
