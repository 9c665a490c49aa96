#pragma once

#include "util/clerk_error.h"
#include "util/messages.h"

#include <QList>
#include <QString>

#include <exception>

class QAction;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;

// Pieces the forms of every subsystem build their fields and commands from.

// Tells the clerk of a failure that `guarded` caught, after `prefix`: a connection to
// the database found gone goes to its recovery (one message, connected again or asking
// to try again); anything else is shown as its message. A form that was being made for
// the action stays closed (FormOpeningGuard).
void ShowFailure(const ClerkError &error, const QString &prefix);
void ShowFailure(const QString &text);

// Runs a command of a form; a failure reaches the clerk as its message, after
// `prefix` when one is given. False when it failed. A ClerkError (the database's,
// a template's, a store's refusal) says what went wrong in the clerk's words; any
// other exception is a fault of the program, shown rather than losing the form.
template<typename Fn>
bool guarded(Fn &&fn, const QString &prefix = {})
{
    try {
        fn();
        return true;
    } catch (const ClerkError &e) {
        ShowFailure(e, prefix);
    } catch (const std::exception &e) {
        ShowFailure(prefix + QString::fromUtf8(e.what()));
    }
    return false;
}

// One check of a form's OK handler: whether it failed, what the clerk is told, and
// the field that gets the focus (none: the focus stays).
struct FieldCheck
{
    FieldCheck(bool fails, const char *text, QWidget *focus)
        : failed(fails), message(QString::fromUtf8(text)), field(focus)
    {
    }
    FieldCheck(bool fails, QString text, QWidget *focus)
        : failed(fails), message(std::move(text)), field(focus)
    {
    }
    bool failed;
    QString message;
    QWidget *field;
};

// The box a form shows its failed checks in: each form keeps the one its clerks know.
enum class CheckBox { Warning, Error };

// The checks of an OK handler, in their order: the first failure is shown and its
// field focused, and the handler returns leaving the form open. True when all pass.
bool passes(const QList<FieldCheck> &checks, CheckBox box = CheckBox::Warning);

// An action added to a toolbar or menu; its tooltip the hint, or else its text.
QAction *AddAction(QWidget *owner, const QString &text, const QString &hint = {});

// A form's OK and exit buttons in a row to the right, for below its fields; the form
// connects OK (its checks decide when it closes). OK is the default button: Enter.
QHBoxLayout *OkExitRow(QPushButton *&ok, QPushButton *&exit, const QString &okCaption, QWidget *parent);

// A line edit that takes at most maxLength characters.
QLineEdit *MaxLengthEdit(int maxLength, QWidget *parent);
// A name field: capitals only when the administration asks for names in capitals.
QLineEdit *NameEdit(int maxLength, QWidget *parent);
// A field of digits only, at most maxDigits of them.
QLineEdit *DigitsEdit(int maxDigits, QWidget *parent);
