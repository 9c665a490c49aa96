/*
 * Opens the letters' dialogs one at a time over the active window and turns the way each closed
 * into a plain return value. The forms live on the stack, so a result must be read before the
 * routine returns.
 */
#include "letters.h"

#include "frm_get_out_num.h"
#include "frm_mail_lists.h"
#include "frm_mail_me.h"
#include "frm_signed_date.h"

#include <QApplication>

// The result of exec is not used: "Изход" rejects the dialog even after a letter was stored, so
// the id alone tells.
int ShowMailMe(int runiq)
{
    TfrmMailMeF form(runiq, QApplication::activeWindow());
    form.exec();
    return form.letterId();
}

int RegisterMailOut(int letterId)
{
    TfrmGetOutNumF form(letterId, QApplication::activeWindow());
    return form.exec() == QDialog::Accepted ? letterId : 0;
}

std::optional<QDate> AskSignedDate(const QDate &current)
{
    TfrmSignedDateF form(current, QApplication::activeWindow());
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    return form.date();
}

void ShowPreparedMails()
{
    TfrmPreparedMailsF form(QApplication::activeWindow());
    form.exec();
}

void ShowSentMails()
{
    TfrmSentMailsF form(QApplication::activeWindow());
    form.exec();
}

void ShowStopedMails()
{
    TfrmStopedMailsF form(QApplication::activeWindow());
    form.exec();
}
