/*
 * Rewrites input as it is typed or pasted, through validators that change the text in place and
 * correct the cursor.
 */
#include "text_edits.h"

namespace widgets {

QValidator::State UpperCaseValidator::validate(QString &input, int &pos) const
{
    input = input.toUpper();
    // Upper-casing can change the length, so the cursor is kept within the new text.
    pos = std::min(pos, static_cast<int>(input.size()));
    return Acceptable;
}

QValidator::State DigitsValidator::validate(QString &input, int &pos) const
{
    QString digits;
    digits.reserve(input.size());
    int newPos = 0;
    for (int i = 0; i < input.size(); ++i) {
        if (input.at(i) >= QLatin1Char('0') && input.at(i) <= QLatin1Char('9')) {
            digits += input.at(i);
            // Only digits before the cursor move it: "12-34" with the cursor at 4 becomes "1234"
            // with it at 3.
            if (i < pos)
                ++newPos;
        }
    }
    // Returns before input is changed.
    if (m_maxDigits > 0 && digits.size() > m_maxDigits)
        return Invalid;
    input = digits;
    pos = newPos;
    return Acceptable;
}

UpperCaseLineEdit::UpperCaseLineEdit(QWidget *parent) : QLineEdit(parent)
{
    setValidator(new UpperCaseValidator(this));
}

DigitsLineEdit::DigitsLineEdit(QWidget *parent) : QLineEdit(parent), m_validator(new DigitsValidator(0, this))
{
    setValidator(m_validator);
}

void DigitsLineEdit::setMaxDigits(int maxDigits)
{
    m_validator->setMaxDigits(maxDigits);
}

} // namespace widgets
