#pragma once

#include <QLineEdit>
#include <QValidator>

namespace widgets {

// Turns whatever is typed or pasted into capitals (Cyrillic included).
class UpperCaseValidator : public QValidator
{
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
};

// Keeps only the digits of what is typed or pasted, up to a number of them.
class DigitsValidator : public QValidator
{
    Q_OBJECT
public:
    explicit DigitsValidator(int maxDigits = 0, QObject *parent = nullptr)
        : QValidator(parent), m_maxDigits(maxDigits) {}
    void setMaxDigits(int maxDigits) { m_maxDigits = maxDigits; }
    State validate(QString &input, int &pos) const override;

private:
    int m_maxDigits; // 0: no limit
};

// A line edit that writes in capitals.
class UpperCaseLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit UpperCaseLineEdit(QWidget *parent = nullptr);
};

// A line edit that takes digits only; letters, blanks and signs in pasted text are
// dropped, and the editing keys work as usual.
class DigitsLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit DigitsLineEdit(QWidget *parent = nullptr);
    // The most digits it takes (0: no limit); a longer paste is refused whole.
    void setMaxDigits(int maxDigits);

private:
    DigitsValidator *m_validator;
};

} // namespace widgets
