/*
 * Implements a number field that keeps its text as typed and interprets it on demand. Reading,
 * checking and redisplaying all strip the unit first and then use the same parser, so they agree
 * on what is a number. When editing finishes, an acceptable number is rewritten in its standard
 * form.
 */
#include "number_edit.h"

#include "util/numbers_dates.h"

namespace widgets {

NumberEdit::NumberEdit(int decimals, QWidget *parent) : QLineEdit(parent), m_decimals(decimals)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setMaxLength(24);
    setValue(0);
    connect(this, &QLineEdit::editingFinished, this, &NumberEdit::showCanonical);
}

// Only stores the limits; the text already in the field is not checked until problem() is next
// called.
void NumberEdit::setRange(double minimum, double maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

void NumberEdit::setSuffix(const QString &suffix)
{
    // The value is read while the old suffix is still set, because numberText strips only the
    // current one. Swapping first would leave the old unit in the text and make it no number.
    const double v = value();
    m_suffix = suffix;
    setValue(v);
}

QString NumberEdit::numberText() const
{
    QString t = text().trimmed();
    const QString unit = m_suffix.trimmed();
    // The unit is matched in any letter case, and the blank left before it is trimmed by the
    // parser.
    if (!unit.isEmpty() && t.endsWith(unit, Qt::CaseInsensitive))
        t.chop(unit.size());
    return t;
}

double NumberEdit::value() const
{
    const TypedNumber n = ParseTypedNumber(numberText(), m_decimals);
    return n.isNumber() ? n.value : 0;
}

void NumberEdit::setValue(double value)
{
    setText(FormatTypedNumber(value, m_decimals) + m_suffix);
}

QString NumberEdit::problem() const
{
    const TypedNumber n = ParseTypedNumber(numberText(), m_decimals);
    const QString typed = text().trimmed();
    switch (n.status) {
    case TypedNumber::Status::Empty:
        return {};
    case TypedNumber::Status::NotANumber:
        if (m_decimals == 0)
            return QStringLiteral("„%1“ не е цяло число. Въведете само цифри, например 12.").arg(typed);
        return QStringLiteral("„%1“ не е число. Въведете цифри с десетична запетая или точка, например 120,5.").arg(typed);
    case TypedNumber::Status::TooManyDecimals:
        // With no decimals allowed, "12,5" arrives here rather than as NotANumber, yet gets the
        // same whole-number message.
        if (m_decimals == 0)
            return QStringLiteral("„%1“ не е цяло число. Въведете само цифри, например 12.").arg(typed);
        return QStringLiteral("„%1“ има повече от %2 знака след десетичната запетая.").arg(typed).arg(m_decimals);
    case TypedNumber::Status::Number:
        break;
    }
    // Both limits are allowed values. With the default minimum of 0, "-5" is refused until
    // setRange lowers it.
    if (n.value < m_minimum || n.value > m_maximum)
        return QStringLiteral("%1 е извън допустимите стойности от %2 до %3.")
            .arg(FormatTypedNumber(n.value, m_decimals), FormatTypedNumber(m_minimum, m_decimals),
                 FormatTypedNumber(m_maximum, m_decimals));
    return {};
}

// A number the field can take is shown as it will be stored; anything else stays as typed.
void NumberEdit::showCanonical()
{
    const TypedNumber n = ParseTypedNumber(numberText(), m_decimals);
    if (n.isNumber() && problem().isEmpty())
        setValue(n.value);
}

} // namespace widgets
