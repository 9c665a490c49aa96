/*
 * Lets the clerk choose a settlement, a street and a kind of object, and returns the choice as an
 * ObjectFilter. The three lists are loaded once, in the constructor, and do not narrow each other.
 * OK accepts only a filter that is not empty, so an empty result tells the caller that the form
 * was left and no filter applies.
 */
#include "frm_filter_obj.h"

#include "data/datam.h"
#include "objects.h"
#include "ui/form_pieces.h"
#include "util/messages.h"
#include "widgets/lookup_combo.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const char kSettlements[] = "Select * from GetMyObst Order by RnasmeNAme";
const char kStreets[] = "Select * from Streets Order by STREETNAME";
const char kKinds[] = "Select * from ObjVid Order by Name";

} // namespace

TfrmFilterObjF::TfrmFilterObjF(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Филтър"));
    auto *layout = new QVBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral("Критерии за филтриране на обекти"), this);
    auto *form = new QFormLayout(group);
    cbNasme = new widgets::LookupCombo(this);
    form->addRow(QStringLiteral("Населено място"), cbNasme);
    cbStreet = new widgets::LookupCombo(this);
    form->addRow(QStringLiteral(" Ул."), cbStreet);
    cbVid = new widgets::LookupCombo(this);
    form->addRow(QStringLiteral("Вид на обекта"), cbVid);
    form->addRow(new QLabel(QStringLiteral("С бутона \"Изход\" прекратявате ползването на дефиниран филтър"), this));
    layout->addWidget(group);
    auto *row = new QHBoxLayout;
    btnOk = new QPushButton(QStringLiteral("Добре"), this);
    btnAgain = new QPushButton(QStringLiteral("Отново"), this);
    btnExit = new QPushButton(QStringLiteral("Изход"), this);
    row->addWidget(btnOk);
    row->addWidget(btnAgain);
    row->addStretch();
    row->addWidget(btnExit);
    layout->addLayout(row);

    // One guard covers the three loads, so an error in one of them also leaves the lists after it
    // unloaded.
    guarded([&] {
        cbNasme->load(Datam->db, QString::fromUtf8(kSettlements), QStringLiteral("RNASMECODE"),
                      {QStringLiteral("RNASMENAME"), QStringLiteral("RNASMEALLNAME")});
        cbStreet->load(Datam->db, QString::fromUtf8(kStreets), QStringLiteral("ID"),
                       {QStringLiteral("STREETNAME"), QStringLiteral("PREFIX"), QStringLiteral("STREETALLNAME")});
        cbVid->load(Datam->db, QString::fromUtf8(kKinds), QStringLiteral("ID"), {QStringLiteral("NAME")});
    });

    connect(btnOk, &QPushButton::clicked, this, &TfrmFilterObjF::btnOkClick);
    connect(btnAgain, &QPushButton::clicked, this, &TfrmFilterObjF::btnAgainClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

// Takes both the key and the shown name of each choice. The settlement's key is a code kept as
// trimmed text, while the street and the kind keep their keys as variants, which can stay unset.
ObjectFilter TfrmFilterObjF::filter() const
{
    ObjectFilter f;
    f.nasmeCode = cbNasme->keyValue().toString().trimmed();
    f.nasmeName = cbNasme->shownText(0);
    f.streetId = cbStreet->keyValue();
    f.streetName = cbStreet->shownText(0);
    f.vid = cbVid->keyValue();
    f.vidName = cbVid->shownText(0);
    return f;
}

void TfrmFilterObjF::btnOkClick()
{
    // One criterion is enough; the form stays open after the warning.
    if (filter().isEmpty()) {
        ShowWarning(QStringLiteral("Първо укажете критерия си за търсене на обект"));
        return;
    }
    accept();
}

// Clears the three choices and leaves the form open; an invalid variant is the key for nothing
// chosen.
void TfrmFilterObjF::btnAgainClick()
{
    cbNasme->setKeyValue({});
    cbStreet->setKeyValue({});
    cbVid->setKeyValue({});
}

ObjectFilter FilterObjects()
{
    TfrmFilterObjF form(QApplication::activeWindow());
    // The choices still standing in the form are dropped unless it was accepted.
    return form.exec() == QDialog::Accepted ? form.filter() : ObjectFilter();
}
