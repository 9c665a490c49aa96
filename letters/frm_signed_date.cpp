/*
 * Asks for the day a letter was received and closes as accepted only with a valid date, so a
 * caller should read date() only after acceptance.
 */
#include "frm_signed_date.h"

#include "ui/form_pieces.h"
#include "widgets/date_line_edit.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmSignedDateF::TfrmSignedDateF(const QDate &date, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Дата на получаване"));
    edtDate = new widgets::DateLineEdit(this);
    // A letter without a received date opens on today, while one that has a date opens on it for
    // correction.
    edtDate->setDate(date.isValid() ? date : QDate::currentDate());
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Писмото е получено на дата:"), this));
    layout->addWidget(edtDate);
    layout->addLayout(OkExitRow(btnOk, btnExit, QStringLiteral("Добре"), this));
    connect(btnOk, &QPushButton::clicked, this, &TfrmSignedDateF::btnOkClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    edtDate->setFocus();
}

QDate TfrmSignedDateF::date() const
{
    return edtDate->date();
}

void TfrmSignedDateF::btnOkClick()
{
    // Normalizing comes first because date() is read right after it. An invalid date keeps the
    // dialog open.
    edtDate->normalize();
    if (passes({{!edtDate->date().isValid(), QStringLiteral("Невалидна дата! Формата за дата е дд.мм.гггг"), edtDate}}))
        accept();
}
