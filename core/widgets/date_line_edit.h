#pragma once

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

    // The date of a full dd.mm.yyyy text; invalid for anything else.
    static QDate parse(const QString &text);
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
    bool isEmpty() const { return text().isEmpty(); }
    // Empty or a real date.
    bool isValidOrEmpty() const { return isEmpty() || date().isValid(); }
    // Puts a loose but real date ("5.3.2024", "05032024") into dd.mm.yyyy, as leaving the field does.
    void normalize();
    // Why the text is no date, in the words shown to the clerk; empty for a real date or nothing.
    QString problem() const;

    // The calendar, also from the keyboard: Alt+Down or F4.
    void showCalendar();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace widgets
