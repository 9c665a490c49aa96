#pragma once

#include "db/fberror.h"
#include "util/messages.h"

class QAction;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;

// Pieces the forms of every subsystem build their fields and commands from.

// Runs a command of a form; a database failure reaches the clerk as the database's message.
template<typename Fn>
bool guarded(Fn &&fn)
{
    try {
        fn();
        return true;
    } catch (const fb::Error &e) {
        ShowError(e.message());
    }
    return false;
}

// An action added to a toolbar or menu; its tooltip the hint, or else its text.
QAction *AddAction(QWidget *owner, const QString &text, const QString &hint = {});

// A form's OK and exit buttons in a row to the right, for below its fields; the form connects them.
QHBoxLayout *OkExitRow(QPushButton *&ok, QPushButton *&exit, const QString &okCaption, QWidget *parent);

// A line edit that takes at most maxLength characters.
QLineEdit *MaxLengthEdit(int maxLength, QWidget *parent);
// A name field: capitals only when the administration asks for names in capitals.
QLineEdit *NameEdit(int maxLength, QWidget *parent);
// A field of digits only, at most maxDigits of them.
QLineEdit *DigitsEdit(int maxDigits, QWidget *parent);
