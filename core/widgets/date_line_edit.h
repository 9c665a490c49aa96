#pragma once

#include "util/day_text.h"

#include <QDate>
#include <QLineEdit>
#include <QValidator>

namespace widgets {

// Accepts a date typed as dd.mm.yyyy, or nothing. While typing, any beginning of
// such a date is allowed; eight digits or a date without leading zeros are put
// into the full form when the field is left.
class DateTextValidator : public QValidator
{
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;
    // Lets any text be edited (as not yet a date): a kept note must be editable into a date.
    void setAnyTextEditable(bool editable) { m_anyText = editable; }

    // The date of a full dd.mm.yyyy text; invalid for anything else.
    static QDate parse(const QString &text);

private:
    bool m_anyText = false;
};

// A date field that may stay empty: its text is "dd.mm.yyyy" or nothing.
class DateLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit DateLineEdit(QWidget *parent = nullptr);

    // The date, or an invalid one when the field is empty or not a whole date.
    QDate date() const;
    // An invalid date empties the field.
    void setDate(const QDate &date);
    // A day kept as text: its day, or the stored text that is no day, shown as it is and
    // given back unchanged while the clerk leaves it so (a note is not the clerk's to lose).
    void setDayText(const DayText &day);
    // The day typed, or the kept text when the field still shows it.
    DayText dayText() const;
    bool isEmpty() const { return text().isEmpty(); }
    // Empty, a real date, or the kept text left as it was.
    bool isValidOrEmpty() const { return isEmpty() || date().isValid() || showsKeptText(); }
    // Puts a loose but real date ("5.3.2024", "05032024") into dd.mm.yyyy, as leaving the field does.
    void normalize();
    // Why the text is no date, in the words shown to the clerk; empty for a real date or nothing.
    QString problem() const;

    // The calendar, also from the keyboard: Alt+Down or F4.
    void showCalendar();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool showsKeptText() const { return !m_kept.isEmpty() && text() == m_kept; }

    DateTextValidator *m_validator = nullptr;
    QString m_kept; // a stored text that is no day, as setDayText showed it
};

} // namespace widgets
