#pragma once

#include <QString>
#include <QStringList>

// The message boxes every form shows. All of them go through Interaction, so a
// test answers them from a script, and each is owned by the active window.

void ShowInfo(const QString &text);
void ShowWarning(const QString &text);
// A plain box without an icon, captioned with the program's title.
void ShowPlainMessage(const QString &text);
void ShowError(const QString &text);

// What Enter answers in a question: what the clerk has just asked for, unless the
// action cannot be undone (a delete, an overwrite, the year's closing), where it is No.
enum class ConfirmDefault { No, Yes };

// Yes and No; true only for Yes (No and closing the box are false).
bool Confirm(const QString &text, ConfirmDefault preferred = ConfirmDefault::No);

// The kind of a message form, which picks its icon.
enum class MessageType { Warning, Error, Information, Confirmation, Custom };

// A message dialog with buttons of its own; returns the number of the pressed
// button, 1 for the first. The last button also answers Escape and closing, so
// the result is always a button's number. An empty caption means the
// application's title.
int ShowMessageForm(const QString &text, const QString &caption, MessageType type,
                    const QStringList &buttonCaptions);
