/*
 * Lays out the letter dialog, reads the application once through m_store into m_request, and turns
 * the typed fields into one stored letter and its printed document. "Добре" checks the fields and
 * inserts the letter; the id it gets back, kept in m_letterId, is what opens the printing
 * commands. Printing goes by the fields as they stand at that moment, not by the stored row. The
 * template choice only replaces m_template, which the next print uses.
 */
#include "frm_mail_me.h"

#include "data/datam.h"
#include "letter_print.h"
#include "ui/command_state.h"
#include "ui/form_pieces.h"
#include "ui/interaction.h"
#include "ui/print_choice.h"
#include "ui/status_news.h"
#include "widgets/date_line_edit.h"
#include "widgets/number_edit.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A framed label for a value that is shown but not edited; disabling it greys the text. The parent
// owns it.
QLabel *valueLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setFrameShape(QFrame::StyledPanel);
    label->setEnabled(false);
    label->setMinimumWidth(260);
    return label;
}

} // namespace

// The widgets are made first, since the loading below writes into them. When the application
// cannot be read the dialog still opens, with empty labels and applicantId 0, and btnOkClick then
// refuses to store.
TfrmMailMeF::TfrmMailMeF(int runiq, QWidget *parent)
    : QDialog(parent)
    , m_store(Datam->db)
    , m_template(kDefaultLetterTemplate)
{
    setWindowTitle(QStringLiteral("Уведомително писмо по заявлението"));

    auto *request = new QGroupBox(QStringLiteral("Деловодни данни за заявлението"), this);
    auto *requestForm = new QFormLayout(request);
    lblNumber = valueLabel(request);
    lblDate = valueLabel(request);
    lblApplicant = valueLabel(request);
    lblEgn = valueLabel(request);
    lblPlace = valueLabel(request);
    lblAddress = valueLabel(request);
    requestForm->addRow(QStringLiteral("Вх.Номер"), lblNumber);
    requestForm->addRow(QStringLiteral("Вх.дата"), lblDate);
    requestForm->addRow(QStringLiteral("Заявител"), lblApplicant);
    requestForm->addRow(QStringLiteral("Егн"), lblEgn);
    requestForm->addRow(QStringLiteral("Гр./с./"), lblPlace);
    requestForm->addRow(QStringLiteral("Ул./Бул./"), lblAddress);

    auto *letter = new QGroupBox(QStringLiteral("Данни за уведомително писмо по заявлението"), this);
    auto *letterForm = new QFormLayout(letter);
    edtNotes = MaxLengthEdit(80, letter);
    edtActNum = MaxLengthEdit(20, letter);
    edtActDate = new widgets::DateLineEdit(letter);
    edtNumDays = new widgets::IntegerEdit(letter);
    edtNumDays->setRange(0, 3650);
    edtNumDays->setSuffix(QStringLiteral(" дни"));
    Memo1 = new QPlainTextEdit(letter);
    letterForm->addRow(QStringLiteral("Накратко"), edtNotes);
    letterForm->addRow(QStringLiteral("Док.N:"), edtActNum);
    letterForm->addRow(QStringLiteral("От дата"), edtActDate);
    auto *term = new QLabel(
        QStringLiteral("От датата на деловодното извеждане на това писмо периода за изпълнение на препоръките е"),
        letter);
    term->setWordWrap(true);
    letterForm->addRow(term, edtNumDays);
    letterForm->addRow(new QLabel(QStringLiteral("Мотиви за писмото"), letter));
    letterForm->addRow(Memo1);

    btnExit = new QPushButton(QStringLiteral("Изход"), this);
    btnLetter = new QPushButton(QStringLiteral("Писмо"), this);
    btnOk = new QPushButton(QStringLiteral("Добре"), this);
    BitBtn3 = new QPushButton(QStringLiteral("Шаблон..."), this);
    BitBtn3->setToolTip(QStringLiteral("Избор на шаблонен файл за уведомително писмо"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn3);
    buttons->addStretch();
    buttons->addWidget(btnLetter);
    // The order of the returned list matters: its first button is kept as the PDF command, its
    // second as the printer command. Both lead to btnLetterClick with their own delivery.
    const QList<QPushButton *> choice = printChoiceButtons(this, [this](report::Delivery d) { btnLetterClick(d); });
    btnLetterPdf = choice.value(0);
    btnLetterPrinter = choice.value(1);
    buttons->addWidget(btnLetterPdf);
    buttons->addWidget(btnLetterPrinter);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnExit);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(request);
    layout->addWidget(letter, 1);
    layout->addLayout(buttons);
    resize(620, 620);

    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnOk, &QPushButton::clicked, this, &TfrmMailMeF::btnOkClick);
    // The clicked signal carries a bool, which is no report::Delivery, so the lambda drops it and
    // the default, Open, applies.
    connect(btnLetter, &QPushButton::clicked, this, [this] { btnLetterClick(); });
    connect(BitBtn3, &QPushButton::clicked, this, &TfrmMailMeF::BitBtn3Click);

    // loaded stays empty both when there is no such application and when the read fails; the two
    // cases go on alike with an empty LetterRequest.
    std::optional<LetterRequest> loaded;
    guarded([&] { loaded = m_store.loadRequest(runiq); });
    m_request = loaded.value_or(LetterRequest{});
    // An empty LetterRequest has runiq 0, so the id asked for is put back.
    m_request.runiq = runiq;
    lblNumber->setText(m_request.number);
    lblDate->setText(m_request.date.toString(QStringLiteral("dd.MM.yyyy")));
    lblApplicant->setText(m_request.applicantName);
    lblEgn->setText(m_request.applicantEgn);
    lblPlace->setText(m_request.applicantPlace);
    lblAddress->setText(m_request.applicantAddress);

    // Starting values the clerk may change: today, and 14 days as in LetterRecord.
    edtActDate->setDate(QDate::currentDate());
    edtNumDays->setValue(14);
    // One line naming the application by its kind, and a second for the object when there is one,
    // so that no blank line is left without it.
    QStringList motives{MotivesOpening(m_request.kindName)};
    if (!m_request.objectLine.isEmpty())
        motives << m_request.objectLine;
    Memo1->setPlainText(motives.join(QLatin1Char('\n')));

    // Closed until a letter is stored; btnOkClick opens the same three buttons.
    for (QPushButton *b : {btnLetter, btnLetterPdf, btnLetterPrinter})
        enableCommand(b, false, QStringLiteral("Първо запишете писмото с „Добре“"));
    enableCommand(btnOk, true, {});
    edtNotes->setFocus();
}

// Refuses, asks, stores, then opens printing, in that order, so that leaving at an early step
// changes nothing. The dialog stays open afterwards, because the letter is printed from it.
void TfrmMailMeF::btnOkClick()
{
    // 0 means that the application names no applicant, or that it was not loaded at all.
    if (m_request.applicantId == 0) {
        ShowWarning(QStringLiteral("Не мога да създам уведомително писмо по това заявление, защото не намирам "
                                   "заявителя по него"));
        return;
    }
    // Done before the check, because the date judged there is also the one stored below.
    edtActDate->normalize();
    // Each entry holds the condition that fails, its message and the field it concerns.
    if (!passes({{!edtActDate->date().isValid(),
                  QStringLiteral("Невалидна дата! Формата за дата е дд.мм.гггг"), edtActDate},
                 {!edtNumDays->problem().isEmpty(), edtNumDays->problem(), edtNumDays}}))
        return;
    if (!Confirm(QStringLiteral("Моля потвърдете записа на уведомителното писмо към заявлението"), ConfirmDefault::Yes))
        return;
    // The ids come from the application, the rest from the fields. The motives in Memo1 and the
    // template have no place in the record, so they are gone once the dialog closes.
    LetterRecord letter;
    letter.runiq = m_request.runiq;
    letter.actNum = edtActNum->text();
    letter.actDate = edtActDate->date();
    letter.numDays = edtNumDays->value();
    letter.notes = edtNotes->text();
    letter.operatorId = m_request.operatorId;
    letter.applicantId = m_request.applicantId;
    // m_letterId is assigned after insert has returned. A failed insert therefore leaves it 0, the
    // printing closed and "Добре" open for another try.
    if (!guarded([&] { m_letterId = m_store.insert(letter); },
                 QStringLiteral("Грешка при запис на уведомителното писмо\nError in Insert New mail\n")))
        return;
    news::saved(QStringLiteral("уведомително писмо по вх.N ") + m_request.number);
    // One letter per opening; it may be printed now that it is stored.
    enableCommand(btnOk, false, QStringLiteral("Писмото е записано"));
    for (QPushButton *b : {btnLetter, btnLetterPdf, btnLetterPrinter})
        enableCommand(b, true, {});
}

// Reads the number, date, term and motives from the fields at each call, so the letter may be
// printed again with other motives or another template.
void TfrmMailMeF::btnLetterClick(report::Delivery delivery)
{
    // Holds the rule for a call that does not come through an enabled button.
    if (m_letterId == 0)
        return;
    // The sender is read anew for each print, and inside the guard, so a failed read is handled
    // like a template error. The result of PrintLetter is dropped: on false the clerk has already
    // been told.
    guarded([&] {
        PrintLetter(m_request, Memo1->toPlainText(), edtNumDays->value(), {edtActNum->text(), edtActDate->date()},
                    SenderStore(Datam->db).read(), m_template, this, delivery);
    });
}

// Keeps the chosen path for the next print; a cancelled choice returns an empty path and leaves
// the former template. PrintLetter takes a path with a slash for the clerk's own file.
void TfrmMailMeF::BitBtn3Click()
{
    Interaction::FileRequest request;
    request.title = QStringLiteral("Макет за уведомително писмо");
    request.filter = QStringLiteral("Макет за уведомително писмо (*.rtf *.RTF *.Rtf)");
    const QString path = Interaction::current().chooseOpenFile(this, request);
    if (!path.isEmpty())
        m_template = path;
}
