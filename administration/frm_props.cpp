/*
 * Shows the optional-feature switches of the PROPS row as check boxes and writes them back. The
 * constructor builds the boxes and then calls showStored(), which reads the row into m_props and
 * ticks the boxes from it. btnOkClick() lays the boxes over a copy of m_props and saves that
 * through guardedSave(), handing it showStored() as the way to show the row afresh. Only after a
 * successful save do five of the switches reach Datam, and the dialog closes.
 */
#include "frm_props.h"

#include "data/datam.h"
#include "ui/changed_record.h"
#include "ui/form_pieces.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfrmPropsF::TfrmPropsF(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Базови параметри"));
    auto *layout = new QVBoxLayout(this);
    // Each call appends its box to the layout at once, so the order of the calls below is the
    // order on screen.
    auto box = [&](const char *caption) {
        auto *check = new QCheckBox(QString::fromUtf8(caption), this);
        layout->addWidget(check);
        return check;
    };
    chkScannedDocs = box("Желая да използвам скенер за цифровизиране на документи ");
    chkReqNeeded = box("Желая да ползвам вх./изх. деловоден регистър\nпо входящи документи към регистъра");
    chkRemoteLocation = box("Желая да се използва отдалечен достъп\nза вх./изх. деловоден регистър чрез допълн. модул");
    chkInternalN_in = box("Желая да ползвам вътрешна номерация [без връзка с Деловодство]\nна заявленията от Вх.рег.");
    chkWeb = box("Желая достъп до публичната част от регистъра\nчрез Intranet,Internet,Web Application");
    // How the public register names a natural person: only the web service reads it.
    chkWebInitials = new QCheckBox(QStringLiteral("Публичният регистър показва инициалите на физическите лица\n"
                                                  "(иначе „физическо лице“)"),
                                   this);
    // The row as stored, not this station's switches of its login: another station may have
    // changed them since, and a save over what it did not show would undo that unseen.
    guarded([&] { showStored(); });
    // The initials box sits 24 pixels in, under chkWeb, because it refines that option. It was
    // created before showStored() ran, which sets it along with the others.
    auto *indented = new QHBoxLayout;
    indented->addSpacing(24);
    indented->addWidget(chkWebInitials);
    layout->addLayout(indented);
    layout->addLayout(OkExitRow(btnOk, btnExit, QStringLiteral("Добре"), this));
    btnOk->setDefault(true);

    connect(btnOk, &QPushButton::clicked, this, &TfrmPropsF::btnOkClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

bool TfrmPropsF::showStored()
{
    m_props = AdministrationStore(Datam->db).readProps();
    // Only a stored 1 ticks a box. Any other value shows as unticked, and the next successful OK
    // writes it back as 0.
    chkScannedDocs->setChecked(m_props.hasScannedDocs == 1);
    chkReqNeeded->setChecked(m_props.hasReqNeeded == 1);
    chkRemoteLocation->setChecked(m_props.hasRemoteLocationUsed == 1);
    chkInternalN_in->setChecked(m_props.hasInternalN_in == 1);
    chkWeb->setChecked(m_props.hasWeb == 1);
    chkWebInitials->setChecked(m_props.webInitials == 1);
    return true;
}

void TfrmPropsF::btnOkClick()
{
    // Starting from the record last read carries over whatever it holds besides the six values set
    // below.
    PropsRecord props = m_props;
    props.hasScannedDocs = chkScannedDocs->isChecked() ? 1 : 0;
    props.hasReqNeeded = chkReqNeeded->isChecked() ? 1 : 0;
    props.hasRemoteLocationUsed = chkRemoteLocation->isChecked() ? 1 : 0;
    props.hasWeb = chkWeb->isChecked() ? 1 : 0;
    props.hasInternalN_in = chkInternalN_in->isChecked() ? 1 : 0;
    props.webInitials = chkWebInitials->isChecked() ? 1 : 0;
    if (!guardedSave(this, [&] { AdministrationStore(Datam->db).saveProps(props); }, [&] { return showStored(); },
                     QStringLiteral("Промените не са записани.\nError in Update Props\n")))
        return;
    // Only what the database holds is in force: the switches follow the commit.
    Datam->HasScannedDocs = qint16(props.hasScannedDocs);
    Datam->HasREqNeeded = qint16(props.hasReqNeeded);
    Datam->HasRemoteLocationUsed = qint16(props.hasRemoteLocationUsed);
    Datam->HasWeb = qint16(props.hasWeb);
    Datam->HasInternalN_in = qint16(props.hasInternalN_in);
    // webInitials has no copy among the switches above; it takes effect through the stored row
    // alone.
    accept();
}

void EditBaseParameters(QWidget *parent)
{
    TfrmPropsF form(parent);
    form.exec();
}
