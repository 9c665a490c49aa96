/*
 * Lets the clerk give a prepared letter its outgoing number, date and term in days. The
 * constructor builds the form and calls showStored, which fills it from the store and remembers
 * the record's version. OK checks the input, sends it with that version to registerOutgoing and
 * closes the dialog only after the save has succeeded. The save is also given showStored, so that
 * the form can be filled again from what is stored.
 */
#include "frm_get_out_num.h"

#include "data/datam.h"
#include "ui/changed_record.h"
#include "ui/command_state.h"
#include "ui/form_pieces.h"
#include "widgets/date_line_edit.h"
#include "widgets/number_edit.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmGetOutNumF::TfrmGetOutNumF(int letterId, QWidget *parent)
    : QDialog(parent)
    , m_store(Datam->db)
    , m_id(letterId)
{
    setWindowTitle(QStringLiteral("Деловодно извеждане на уведомително писмо"));

    auto *request = new QGroupBox(QStringLiteral("Данни за вх.номер на заявление"), this);
    // Disabling the group marks the request's details as there to be read, while the fields to
    // fill in stand outside it.
    request->setEnabled(false);
    auto *requestForm = new QFormLayout(request);
    lblRequest = new QLabel(request);
    lblApplicant = new QLabel(request);
    lblApplicant->setWordWrap(true);
    lblNotes = new QLabel(request);
    lblNotes->setWordWrap(true);
    requestForm->addRow(QStringLiteral("Вх.N:/дата"), lblRequest);
    requestForm->addRow(QStringLiteral("Заявител"), lblApplicant);
    requestForm->addRow(QStringLiteral("Писмо"), lblNotes);

    auto *out = new QFormLayout;
    edtOutNum = MaxLengthEdit(20, this);
    edtOutDate = new widgets::DateLineEdit(this);
    edtNumDays = new widgets::IntegerEdit(this);
    edtNumDays->setRange(0, 3650);
    edtNumDays->setSuffix(QStringLiteral(" дни"));
    out->addRow(QStringLiteral("Изх.N:"), edtOutNum);
    out->addRow(QStringLiteral("Изх.Дата"), edtOutDate);
    auto *term = new QLabel(QStringLiteral("От датата на извеждане на това уведомително писмо срока за  изпълнение по "
                                           "неговите изисквания е:"),
                            this);
    term->setWordWrap(true);
    out->addRow(term, edtNumDays);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(request);
    layout->addLayout(out);
    layout->addLayout(OkExitRow(btnOk, btnExit, QStringLiteral("Добре"), this));
    resize(520, 340);
    connect(btnOk, &QPushButton::clicked, this, &TfrmGetOutNumF::btnOkClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);

    // Starts as false, so a load that fails before giving an answer leaves OK disabled, just as a
    // letter that was not found does.
    bool found = false;
    guarded([&] { found = showStored(); });
    enableCommand(btnOk, found, QStringLiteral("Писмото не е намерено: няма на какво да се запише изходящ номер"));
    edtOutNum->setFocus();
}

// Fills every field from the stored letter, replacing what was typed, and tells whether the letter
// exists. A missing one is shown through an empty OutgoingLetter, so the labels lose their old
// data and the inputs fall back to their defaults.
bool TfrmGetOutNumF::showStored()
{
    const std::optional<OutgoingLetter> letter = m_store.loadPrepared(m_id);
    const OutgoingLetter l = letter.value_or(OutgoingLetter{});
    const LetterRegistration &r = l.registration;
    lblRequest->setText(QStringLiteral("%1/%2").arg(l.requestNumber.trimmed(),
                                                    l.requestDate.toString(QStringLiteral("dd.MM.yyyy"))));
    lblApplicant->setText(QStringLiteral("%1, ЕГН %2, %3, %4").arg(l.applicant.trimmed(), l.egn.trimmed(),
                                                                  l.place.trimmed(), l.address.trimmed()));
    lblNotes->setText(l.notes);
    // The letter's own number is offered as its outgoing one: typed once, changed when it differs.
    edtOutNum->setText(r.outNum.trimmed().isEmpty() ? l.actNum.trimmed() : r.outNum);
    // A letter not yet registered has no valid outgoing date, so today is offered.
    edtOutDate->setDate(r.outDate.isValid() ? r.outDate : QDate::currentDate());
    // A stored term of 30 is shown as 30, while 0 or less counts as not set and becomes 14. The
    // clerk can still enter 0, as the field's range allows it, but it would be shown as 14 the
    // next time.
    edtNumDays->setValue(r.numDays > 0 ? r.numDays : 14);
    // Must be refreshed together with the fields, because the next save sends this version along
    // with their values.
    m_version = r.version;
    return letter.has_value();
}

void TfrmGetOutNumF::btnOkClick()
{
    // Comes before the checks, so that the date tested and the date saved are both read from the
    // normalised text.
    edtOutDate->normalize();
    // Each entry holds a failing condition, its message and the field concerned. Nothing is sent
    // to the store unless both the date and the number of days pass.
    if (!passes({{!edtOutDate->date().isValid(), QStringLiteral("Невалидна дата! Формата за дата е дд.мм.гггг"),
                  edtOutDate},
                 {!edtNumDays->problem().isEmpty(), edtNumDays->problem(), edtNumDays}}))
        return;
    const LetterRegistration r{m_id, edtOutNum->text(), edtOutDate->date(), edtNumDays->value(), m_version};
    // When the save does not go through, the dialog stays open and neither the closing message nor
    // accept() is reached.
    if (!guardedSave(this, [&] { m_store.registerOutgoing(r); }, [&] { return showStored(); },
                     QStringLiteral("Грешка при извеждането на писмото\nError in Update SentMails\n")))
        return;
    ShowInfo(QStringLiteral("В резултат на деловодното извеждане на уведомителното писмо информация за него можете да "
                            "получите от \"Изведени уведомителни писма по вх.заявления\""));
    accept();
}
