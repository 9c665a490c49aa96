#include "frm_props.h"

#include "data/datam.h"
#include "ui/form_pieces.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfrmPropsF::TfrmPropsF(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Базови параметри"));
    auto *layout = new QVBoxLayout(this);
    auto box = [&](const char *caption, qint16 flag) {
        auto *check = new QCheckBox(QString::fromUtf8(caption), this);
        check->setChecked(flag == 1);
        layout->addWidget(check);
        return check;
    };
    chkScannedDocs = box("Желая да използвам скенер за цифровизиране на документи ", Datam->HasScannedDocs);
    chkReqNeeded = box("Желая да ползвам вх./изх. деловоден регистър\nпо входящи документи към регистъра",
                       Datam->HasREqNeeded);
    chkRemoteLocation = box("Желая да се използва отдалечен достъп\nза вх./изх. деловоден регистър чрез допълн. модул",
                            Datam->HasRemoteLocationUsed);
    chkInternalN_in = box("Желая да ползвам вътрешна номерация [без връзка с Деловодство]\nна заявленията от Вх.рег.",
                          Datam->HasInternalN_in);
    chkWeb = box("Желая достъп до публичната част от регистъра\nчрез Intranet,Internet,Web Application", Datam->HasWeb);
    // How the public register names a natural person: only the web service reads it, so it
    // comes from the store and not from the data module's switches.
    chkWebInitials = new QCheckBox(QStringLiteral("Публичният регистър показва инициалите на физическите лица\n"
                                                  "(иначе „физическо лице“)"),
                                   this);
    guarded([&] { chkWebInitials->setChecked(AdministrationStore(Datam->db).readProps().webInitials == 1); });
    auto *indented = new QHBoxLayout;
    indented->addSpacing(24);
    indented->addWidget(chkWebInitials);
    layout->addLayout(indented);
    layout->addLayout(OkExitRow(btnOk, btnExit, QStringLiteral("Добре"), this));
    btnOk->setDefault(true);

    connect(btnOk, &QPushButton::clicked, this, &TfrmPropsF::btnOkClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmPropsF::btnOkClick()
{
    PropsRecord props;
    props.hasScannedDocs = chkScannedDocs->isChecked() ? 1 : 0;
    props.hasReqNeeded = chkReqNeeded->isChecked() ? 1 : 0;
    props.hasRemoteLocationUsed = chkRemoteLocation->isChecked() ? 1 : 0;
    props.hasWeb = chkWeb->isChecked() ? 1 : 0;
    props.hasInternalN_in = chkInternalN_in->isChecked() ? 1 : 0;
    props.webInitials = chkWebInitials->isChecked() ? 1 : 0;
    if (!guarded([&] { AdministrationStore(Datam->db).saveProps(props); },
                 QStringLiteral("Промените не са записани.\nError in Update Props\n")))
        return;
    // Only what the database holds is in force: the switches follow the commit.
    Datam->HasScannedDocs = qint16(props.hasScannedDocs);
    Datam->HasREqNeeded = qint16(props.hasReqNeeded);
    Datam->HasRemoteLocationUsed = qint16(props.hasRemoteLocationUsed);
    Datam->HasWeb = qint16(props.hasWeb);
    Datam->HasInternalN_in = qint16(props.hasInternalN_in);
    accept();
}

void EditBaseParameters(QWidget *parent)
{
    TfrmPropsF form(parent);
    form.exec();
}
