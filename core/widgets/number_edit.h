#pragma once

#include <QLineEdit>

namespace widgets {

// A number field. It takes the decimal comma as Bulgarian writes it, or the
// point, and keeps what was typed as it stands until the form checks it
// (CheckTypedValues): a text that is no number is refused there with a message
// naming the field, never read as another number. Numbers are shown with the
// comma.
class NumberEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit NumberEdit(int decimals = 2, QWidget *parent = nullptr);

    int decimals() const { return m_decimals; }
    void setRange(double minimum, double maximum);
    // A unit shown after the number (" бр."); typing it is optional.
    void setSuffix(const QString &suffix);

    // The typed number; 0 for an empty field or a text that is no number.
    double value() const;
    void setValue(double value);

    // Why the text cannot be taken, in the words shown to the clerk; empty when
    // the field is empty or holds a number in range.
    QString problem() const;

private:
    QString numberText() const;
    void showCanonical();

    int m_decimals;
    double m_minimum = 0;
    double m_maximum = 1e12;
    QString m_suffix;
};

// A whole-number field (postal codes, counts).
class IntegerEdit : public NumberEdit
{
    Q_OBJECT
public:
    explicit IntegerEdit(QWidget *parent = nullptr) : NumberEdit(0, parent) {}
    int value() const { return static_cast<int>(NumberEdit::value()); }
    void setValue(int value) { NumberEdit::setValue(value); }
};

} // namespace widgets
