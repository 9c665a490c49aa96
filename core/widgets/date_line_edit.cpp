/*
 * Keeps a date as text in a line edit and converts it at the edges. The validator judges each edit
 * and repairs loose forms; its static parse decides everywhere what counts as a date. The field
 * adds a second state, a stored note held in m_kept: while the text still equals it, the note is
 * given back instead of a date. setDate ends that state, and setDayText goes through setDate
 * first, so one record's note cannot stay behind for the next.
 */
#include "date_line_edit.h"

#include <QAction>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QStyle>

namespace widgets {

// The pattern fixes the digits and dots, then fromString rejects days that do not exist, such as
// 31.02.2024.
QDate DateTextValidator::parse(const QString &text)
{
    static const QRegularExpression full(QStringLiteral("^\\d{2}\\.\\d{2}\\.\\d{4}$"));
    if (!full.match(text).hasMatch())
        return {};
    return QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
}

// Intermediate lets the typing go on, but QLineEdit calls fixup before it reports editing as
// finished. "05032024" therefore passes through here as digits only, and "99.99.2024" may be typed
// although it is no date.
QValidator::State DateTextValidator::validate(QString &input, int &) const
{
    static const QRegularExpression partial(QStringLiteral("^\\d{0,2}(\\.\\d{0,2}(\\.\\d{0,4})?)?$"));
    static const QRegularExpression digitsOnly(QStringLiteral("^\\d{3,8}$"));
    if (input.isEmpty() || parse(input).isValid())
        return Acceptable;
    if (m_anyText || partial.match(input).hasMatch() || digitsOnly.match(input).hasMatch())
        return Intermediate;
    return Invalid;
}

// Both patterns capture day, month and year, and the numbers are padded again: "5.3.2024" gives 5,
// 3 and 2024 and becomes "05.03.2024". The input is replaced only when the result is a real date;
// otherwise the typed text stays for problem() to quote.
void DateTextValidator::fixup(QString &input) const
{
    static const QRegularExpression digits(QStringLiteral("^(\\d{2})(\\d{2})(\\d{4})$"));
    static const QRegularExpression loose(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})$"));
    QRegularExpressionMatch m = digits.match(input);
    if (!m.hasMatch())
        m = loose.match(input);
    if (!m.hasMatch())
        return;
    const QString text = QStringLiteral("%1.%2.%3")
                             .arg(m.captured(1).toInt(), 2, 10, QLatin1Char('0'))
                             .arg(m.captured(2).toInt(), 2, 10, QLatin1Char('0'))
                             .arg(m.captured(3));
    if (parse(text).isValid())
        input = text;
}

DateLineEdit::DateLineEdit(QWidget *parent) : QLineEdit(parent)
{
    m_validator = new DateTextValidator(this);
    setValidator(m_validator);
    setPlaceholderText(QStringLiteral("дд.мм.гггг"));
    setMaxLength(10);
    QAction *calendar = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    calendar->setToolTip(QStringLiteral("Календар (Alt+Стрелка надолу или F4)"));
    connect(calendar, &QAction::triggered, this, &DateLineEdit::showCalendar);
}

QDate DateLineEdit::date() const
{
    return DateTextValidator::parse(text());
}

void DateLineEdit::setDate(const QDate &date)
{
    m_kept.clear();
    m_validator->setAnyTextEditable(false);
    setMaxLength(10);
    setText(date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString());
}

void DateLineEdit::setDayText(const DayText &day)
{
    setDate(day.day);
    if (day.isValid() || day.unparsed.isEmpty())
        return;
    // A note may be longer than a date: shown whole, and editable into a date.
    m_kept = day.unparsed;
    m_validator->setAnyTextEditable(true);
    // The limit has to grow before setText, which cuts text to it: a note of 25 characters raises
    // it from 10 to 25. It stays raised until the next setDate.
    setMaxLength(qMax(10, int(m_kept.size())));
    setText(m_kept);
}

DayText DateLineEdit::dayText() const
{
    // Decided by comparing texts, not by an edited flag, so a note changed and then typed back
    // counts as untouched.
    if (showsKeptText()) {
        DayText kept;
        kept.unparsed = m_kept;
        return kept;
    }
    return DayText(date());
}

void DateLineEdit::normalize()
{
    // A kept note is left alone even if it looks like a loose date, since rewriting it would
    // change the stored text.
    if (showsKeptText())
        return;
    QString t = text();
    validator()->fixup(t);
    if (t != text())
        setText(t);
}

QString DateLineEdit::problem() const
{
    if (isValidOrEmpty())
        return {};
    return QStringLiteral("„%1“ не е вярна дата. Въведете съществуваща дата във вида дд.мм.гггг, например 05.03.2024.")
        .arg(text());
}

void DateLineEdit::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Down && event->modifiers() == Qt::AltModifier)
        || (event->key() == Qt::Key_F4 && event->modifiers() == Qt::NoModifier)) {
        showCalendar();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DateLineEdit::showCalendar()
{
    auto *calendar = new QCalendarWidget(this);
    calendar->setWindowFlags(Qt::Popup);
    calendar->setAttribute(Qt::WA_DeleteOnClose);
    calendar->setGridVisible(true);
    if (date().isValid())
        calendar->setSelectedDate(date());
    // setDate changes the text from code, which does not make QLineEdit emit editingFinished, so
    // it is emitted here for listeners to treat the choice like typed input. Closing also deletes
    // the calendar, as each opening makes a new one.
    connect(calendar, &QCalendarWidget::activated, this, [this, calendar](const QDate &chosen) {
        setDate(chosen);
        emit editingFinished();
        calendar->close();
    });
    calendar->move(mapToGlobal(QPoint(0, height())));
    calendar->show();
    // Arrows move the day, Enter takes it, Escape closes the calendar.
    calendar->setFocus(Qt::PopupFocusReason);
}

} // namespace widgets
