/*
 * Takes the number, date and kind of an incoming document, stores the request and opens its card.
 * "Продължи" runs the whole path in btnContinueClick: the fields are checked, then the number is
 * tested against the register, then createRequest stores the row in the way its kind needs. Any
 * refusal on that path leaves the dialog open with the input kept. Two ids come out of it:
 * m_cardRuniq is the one the card is opened with, and m_runiq, set only after a successful store,
 * is what NewRequest returns.
 */
#include "frm_new_req.h"

#include "data/datam.h"
#include "incoming.h"
#include "objects/objects.h"
#include "requests/requests.h"
#include "ui/form_pieces.h"
#include "ui/status_news.h"
#include "util/messages.h"
#include "widgets/lookup_combo.h"
#include "widgets/text_edits.h"

#include <QApplication>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

bool isAboutIssuedDocument(int kind)
{
    // Both ends count. Together with isNewDocumentApplication this covers 0 to 10, so -1 or 11
    // belongs to neither group and createRequest stores nothing for it.
    return kind >= 5 && kind <= 9;
}

bool isNewDocumentApplication(int kind)
{
    return (kind >= 0 && kind <= 4) || kind == 10;
}

} // namespace

TfrmNewReqF::TfrmNewReqF(QWidget *parent)
    : QDialog(parent), m_store(Datam->db)
{
    setWindowTitle(QStringLiteral("Нов входящ документ"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    layout->addLayout(form);

    auto *numberRow = new QHBoxLayout;
    Edit1 = MaxLengthEdit(15, this);
    Edit1->setValidator(new widgets::UpperCaseValidator(Edit1));
    Edit1Ellipsis = Edit1->addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView), QLineEdit::TrailingPosition);
    Edit1Ellipsis->setToolTip(QStringLiteral("..."));
    SpeedButton1 = new QPushButton(QStringLiteral("I"), this);
    SpeedButton1->setToolTip(QStringLiteral("Нов вътрешен входящ номер"));
    // Push buttons in a dialog are auto-default; without this, Enter in the number field could
    // press this one and draw an internal number.
    SpeedButton1->setAutoDefault(false);
    numberRow->addWidget(Edit1, 1);
    numberRow->addWidget(SpeedButton1);
    form->addRow(QStringLiteral("Входящ номер"), numberRow);

    d1 = new QDateEdit(this);
    d1->setCalendarPopup(true);
    // Typed as every other date box takes it; the long date would refuse digits.
    d1->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    form->addRow(QStringLiteral("Входяща дата "), d1);

    dblReqKind = new widgets::LookupCombo(this);
    dblReqKind->setMaxVisibleItems(11);
    form->addRow(QStringLiteral("Предмет на входящия документ"), dblReqKind);

    layout->addLayout(OkExitRow(btnContinue, btnCancel, QStringLiteral("Продължи"), this));
    btnCancel->setText(QStringLiteral("Отказ"));
    resize(560, 0);

    connect(Edit1Ellipsis, &QAction::triggered, this, &TfrmNewReqF::Edit1EllipsisClick);
    connect(SpeedButton1, &QPushButton::clicked, this, &TfrmNewReqF::SpeedButton1Click);
    connect(btnContinue, &QPushButton::clicked, this, &TfrmNewReqF::btnContinueClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // On show: an empty number, today, the kinds read again and none chosen.
    d1->setDate(QDate::currentDate());
    guarded([this] {
        dblReqKind->load(Datam->db, QStringLiteral("Select * from ReqKind Order by Id"), QStringLiteral("ID"),
                         {QStringLiteral("NAME")});
    });
    // btnContinueClick recognizes a missing choice by an invalid key. A zero could not serve here,
    // because 0 is itself a kind.
    dblReqKind->setKeyValue(QVariant());
    Edit1->setFocus();
}

void TfrmNewReqF::Edit1EllipsisClick()
{
    ShowInfo(QStringLiteral("Използвайте модул Kantorix.Exe за да въвеждате преписки по определени от "
                            "деловодството сигнатури за Вашата дейност"));
}

void TfrmNewReqF::SpeedButton1Click()
{
    // The warning needs both settings at 0. With HasInternalN_in 0 and the other one set, the
    // click ends at the next test without a message.
    if (Datam->HasInternalN_in == 0 && Datam->HasRemoteLocationUsed == 0) {
        ShowWarning(QStringLiteral("Не сте настроили параметри за тази функционалност"));
        return;
    }
    if (Datam->HasInternalN_in != 1)
        return;
    // The number is drawn before setText runs, so a failure leaves what was typed in place.
    guarded([this] { Edit1->setText(Datam->NewIncomingNumber()); });
}

void TfrmNewReqF::warnDuplicate(const QString &number, const QDate &date)
{
    ShowWarning(DuplicateRequestText(number, date));
    Edit1->setFocus();
}

void TfrmNewReqF::btnContinueClick()
{
    // Upper case is applied once here, so the test, the stored row and the messages all use the
    // same spelling.
    const QString number = Edit1->text().toUpper();
    const QVariant kindKey = dblReqKind->keyValue();
    if (!passes({{number.isEmpty(), "Невъведен входящ номер", Edit1},
                 {!kindKey.isValid(), "Неизбран предмет на вх.документ", dblReqKind}}))
        return;
    const QDate date = d1->date();
    const int kind = kindKey.toInt();

    bool taken = false;
    // Tested before createRequest, so a clerk is not led through a document search for a number
    // already in use. The store can still refuse the number later, if it was taken in the
    // meantime.
    if (!guarded([&] { taken = m_store.numberTaken(number, date); }))
        return;
    if (taken) {
        warnDuplicate(number, date);
        return;
    }
    if (!createRequest(number, date, kind))
        return;
    news::saved(QStringLiteral("входящ документ N %1 от %2").arg(number, date.toString(QStringLiteral("dd.MM.yyyy"))));
    // The card is modal, so this dialog closes, and NewRequest returns, only after the clerk has
    // closed the card.
    ShowRequestCard(m_cardRuniq);
    accept();
}

bool TfrmNewReqF::createRequest(const QString &number, const QDate &date, int kind)
{
    if (isAboutIssuedDocument(kind)) {
        // Cancelling the choice of method creates nothing. Cancelling the search that follows does
        // not stop the work: the request is then stored with document 0.
        const std::optional<int> method = ChooseDocSearchMethod();
        if (!method)
            return false;
        const std::optional<int> doc = *method == 0 ? SearchIssuedDoc() : SearchDocByOperator();
        // Two outcomes are kept apart: guarded returns false for an error, while stored stays
        // false when the store refuses the number as a duplicate.
        int runiq = 0;
        bool stored = false;
        // Nothing is kept when the counter or LOADR fails: the dialog stays open.
        if (!guarded([&] {
                runiq = Datam->NewRequestUniq();
                stored = m_store.loadRequest(runiq, number, date, kind, doc.value_or(0));
            }))
            return false;
        if (!stored) {
            warnDuplicate(number, date);
            return false;
        }
        m_runiq = m_cardRuniq = runiq;
        return true;
    }
    if (isNewDocumentApplication(kind)) {
        int runiq = 0;
        if (!guarded([&] { runiq = Datam->NewRequestUniq(); }))
            return false;
        // Caught here and not through guarded, because a failed insert does not return to the
        // dialog. If id 57 was drawn and the insert throws, m_cardRuniq becomes 57 while m_runiq
        // stays 0.
        try {
            if (!m_store.insertRequest(runiq, number, date, kind)) {
                warnDuplicate(number, date);
                return false;
            }
            m_runiq = runiq;
        } catch (const fb::Error &e) {
            // Rolled back; the card that follows finds no request and says so.
            ShowPlainMessage(QStringLiteral("Грешка при въвеждане на молба\n") + e.message());
        }
        m_cardRuniq = runiq;
        return true;
    }
    m_cardRuniq = 0; // a kind the register does not know creates no request
    return true;
}

// Returns 0 both for a cancelled dialog and for an accepted one that stored no request, so callers
// need only test for a nonzero id.
int NewRequest()
{
    TfrmNewReqF form(QApplication::activeWindow());
    return form.exec() == QDialog::Accepted ? form.runiq() : 0;
}
