/*
 * Asks for the kind of a person and its identifiers, then either hands them back to the caller or
 * goes straight on to adding an owner to an object. The base form builds the fields, loads the
 * kinds and holds the shared checks; the two derived forms connect the OK button and decide what
 * follows a passed check. Kind 1 is the trader, who must have a Bulstat, while kinds 0 and 2 must
 * have the identifier. The opening routines run a form and read its result while it still exists.
 */
#include "frm_add_owner.h"

#include "data/datam.h"
#include "objects.h"
#include "ui/form_pieces.h"
#include "util/messages.h"
#include "util/validators.h"
#include "widgets/lookup_combo.h"
#include "widgets/text_edits.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const char kKinds[] = "Select * from KindOwner Order by Id";

} // namespace

// Leaves btnOk unconnected: each derived constructor connects its own handler, because what
// follows a passed check differs.
KindIdentifierForm::KindIdentifierForm(const QString &title, const QString &okCaption, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(title);
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    layout->addLayout(form);
    cbKind = new widgets::LookupCombo(this);
    form->addRow(QStringLiteral("Вид"), cbKind);
    lblIdentifier = new QLabel(QStringLiteral("Дан.номер/Егн"), this);
    auto *digits = new widgets::DigitsLineEdit(this);
    digits->setMaxDigits(10);
    edIdentifier = digits;
    form->addRow(lblIdentifier, edIdentifier);
    lblBulstat = new QLabel(QStringLiteral("Булстат"), this);
    edBulstat = new QLineEdit(this);
    edBulstat->setMaxLength(15);
    form->addRow(lblBulstat, edBulstat);
    // Their captions change with the kind; each keeps an Alt letter to its field.
    lblIdentifier->setBuddy(edIdentifier);
    lblBulstat->setBuddy(edBulstat);
    layout->addLayout(OkExitRow(btnOk, btnExit, okCaption, this));
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // If the list stays empty, kind() gives -1 and both OK handlers return without doing anything.
    guarded([&] {
        cbKind->load(Datam->db, QString::fromUtf8(kKinds), QStringLiteral("ID"), {QStringLiteral("NAME")});
    });
}

// -1 stands for nothing chosen. It has to differ from 0, which is a real kind and also what
// toInt() gives for an invalid value.
int KindIdentifierForm::kind() const
{
    const QVariant k = cbKind->keyValue();
    return k.isValid() ? k.toInt() : -1;
}

// Each row holds the condition that fails, its message and the field at fault. The rows for
// missing values come before those for wrong ones. Kind 2 needs only a non-empty identifier; for
// kind 1 the identifier may stay empty, but if typed it must be a valid tax number or EGN. A
// trader with an empty identifier is thus judged by the Bulstat alone.
bool KindIdentifierForm::checkIdentifiers(const char *badTaxNumber, const char *badBulstat)
{
    const int k = kind();
    const QString id = edIdentifier->text().trimmed();
    const QString bulstat = edBulstat->text().trimmed();
    return passes({
        {(k == 0 || k == 2) && id.isEmpty(), "Въведете ЕГН/Енч на физическото лице", edIdentifier},
        {k == 1 && bulstat.isEmpty(), "Въведете задължително Булстат на търговеца", edBulstat},
        {k == 0 && !IsValidEgn(id), "Въведеното ЕГН на физическото лице не е вярно", edIdentifier},
        {k == 1 && !id.isEmpty() && !IsValidTaxNumber(id) && !IsValidEgn(id), badTaxNumber, edIdentifier},
        {k == 1 && !IsValidBulstat(bulstat), badBulstat, edBulstat},
    });
}

// --- TfrmChosenKindPersonF ---------------------------------------------------------

TfrmChosenKindPersonF::TfrmChosenKindPersonF(QWidget *parent)
    : KindIdentifierForm(QStringLiteral("Вид лице"), QStringLiteral("Добре"), parent)
{
    connect(cbKind, &widgets::LookupCombo::keyChanged, this, &TfrmChosenKindPersonF::kindChanged);
    connect(btnOk, &QPushButton::clicked, this, &TfrmChosenKindPersonF::btnOkClick);
    cbKind->setCurrentIndex(cbKind->count() > 0 ? 0 : -1);
    // Called directly as well, so that the captions and the Bulstat field fit the kind even if
    // setting the index emitted no signal.
    kindChanged();
}

void TfrmChosenKindPersonF::kindChanged()
{
    const int k = kind();
    lblIdentifier->setText(k == 1 ? QStringLiteral("Дан.N:") : (k == 2 ? QStringLiteral("Енч:") : QStringLiteral("Егн:")));
    lblBulstat->setVisible(k == 1);
    edBulstat->setVisible(k == 1);
}

void TfrmChosenKindPersonF::btnOkClick()
{
    // With kind -1 no row of checkIdentifiers() applies and the check would pass, so this case has
    // to stop here.
    if (kind() < 0)
        return;
    if (!checkIdentifiers("Въведеният Данъчен номер (Егн на ЕТ) на търговеца не е валиден",
                          "Въведеният Булстат на търговеца не е валиден"))
        return;
    accept();
}

// --- TfrmAddNewOwnerF ----------------------------------------------------------------

TfrmAddNewOwnerF::TfrmAddNewOwnerF(int mobjId, QWidget *parent)
    : KindIdentifierForm(QStringLiteral("Добавяне на нов собственик,съсобственик"), QStringLiteral("Продължи >>"), parent)
    , m_mobjId(mobjId)
{
    edBulstat->setValidator(nullptr);
    connect(btnOk, &QPushButton::clicked, this, &TfrmAddNewOwnerF::btnOkClick);
}

void TfrmAddNewOwnerF::btnOkClick()
{
    const int k = kind();
    if (k < 0)
        return;
    if (!checkIdentifiers("Въведеният Данъчен номер/(Егн на ЕТ) на търговеца не е правилен",
                          "Въведеният БУЛСТАТ на търговеца не е правилен"))
        return;
    // Only a trader is added as a firm, with both identifiers. The other kinds are added as a
    // person, and k goes along to keep them apart.
    if (k == 1) {
        const QString dnom = edIdentifier->text().trimmed();
        const QString bulstat = edBulstat->text().trimmed();
        m_savedId = AddFirmaOwner(m_mobjId, dnom, 0, bulstat,
                                  QStringLiteral("Дан.номер: ") + dnom + QStringLiteral(" Булстат: ") + bulstat);
    } else {
        m_savedId = AddPerson(m_mobjId, edIdentifier->text(), 0, k, QStringLiteral("ЕГН: ") + edIdentifier->text());
    }
    // The step is done whatever the owner form did.
    accept();
}

// --- opening routines ---------------------------------------------------------------

std::optional<KindPersonChoice> ChooseKindPerson()
{
    TfrmChosenKindPersonF form(QApplication::activeWindow());
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    return KindPersonChoice{form.kind(), form.edIdentifier->text(), form.edBulstat->text()};
}

int AddNewOwner(int mobjId)
{
    TfrmAddNewOwnerF form(mobjId, QApplication::activeWindow());
    // The result of exec() is not needed: savedId() stays 0 both when the form is left and when no
    // owner was saved.
    form.exec();
    return form.savedId();
}
