#pragma once

#include <QString>

class QWidget;

namespace widgets {

// The caption a clerk knows a field by: its accessible name when it has one,
// otherwise the text of its label in a form layout (without "&" and ":").
QString FieldCaption(QWidget *field);

// Checks the number and date fields of a form in their focus order, before the
// form reads them: the first one whose text is neither empty nor a number
// (a real date) is named in a warning and gets the focus, and the result is
// false. Loose dates ("5.3.2024", "05032024") are first put into dd.mm.yyyy.
bool CheckTypedValues(QWidget *form);

} // namespace widgets
