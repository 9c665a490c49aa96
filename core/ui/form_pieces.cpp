/*
 * Shows the failures of forms and builds their common fields, buttons and checks. The builders
 * give the new widgets the parent they are passed, while both ShowFailure overloads report to
 * FormOpeningGuard before they show anything.
 */
#include "form_pieces.h"

#include "data/connection_recovery.h"
#include "data/datam.h"
#include "db/database.h"
#include "form_opening_guard.h"
#include "widgets/text_edits.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

void ShowFailure(const ClerkError &error, const QString &prefix)
{
    // Counted before the message box is made: the box then notes the new count and may show, while
    // a form noted earlier is refused.
    FormOpeningGuard::failureShown();
    const auto *databaseError = dynamic_cast<const fb::Error *>(&error);
    if (databaseError && databaseError->isConnectionLost() && Datam) {
        Datam->recovery().reportFailure(*databaseError, prefix);
        return;
    }
    ShowError(prefix + error.message());
}

void ShowFailure(const QString &text)
{
    FormOpeningGuard::failureShown();
    ShowError(text);
}

// Every condition was worked out when the list was built, so a later check cannot count on an
// earlier one having passed.
bool passes(const QList<FieldCheck> &checks, CheckBox box)
{
    for (const FieldCheck &c : checks) {
        if (!c.failed)
            continue;
        if (box == CheckBox::Error)
            ShowError(c.message);
        else
            ShowWarning(c.message);
        if (c.field)
            c.field->setFocus();
        return false;
    }
    return true;
}

QAction *AddAction(QWidget *owner, const QString &text, const QString &hint)
{
    auto *a = new QAction(text, owner);
    a->setToolTip(hint.isEmpty() ? text : hint);
    owner->addAction(a);
    return a;
}

// Sets `ok` and `exit` for the caller to connect. The row has no owner until the caller adds it to
// a layout.
QHBoxLayout *OkExitRow(QPushButton *&ok, QPushButton *&exit, const QString &okCaption, QWidget *parent)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    ok = new QPushButton(okCaption, parent);
    exit = new QPushButton(QStringLiteral("Изход"), parent);
    // Enter in any field answers OK, as a desktop dialog does; Escape is the exit.
    ok->setDefault(true);
    row->addWidget(ok);
    row->addWidget(exit);
    return row;
}

QLineEdit *MaxLengthEdit(int maxLength, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setMaxLength(maxLength);
    return e;
}

QLineEdit *NameEdit(int maxLength, QWidget *parent)
{
    auto *e = MaxLengthEdit(maxLength, parent);
    // Datam must be set before the field is built. The setting is read once, so an existing field
    // does not follow a later change.
    if (Datam->NamesInUpperCase == 1)
        e->setValidator(new widgets::UpperCaseValidator(e));
    return e;
}

QLineEdit *DigitsEdit(int maxDigits, QWidget *parent)
{
    auto *e = new widgets::DigitsLineEdit(parent);
    e->setMaxDigits(maxDigits);
    return e;
}
