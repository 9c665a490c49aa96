/*
 * Builds a message dialog by measuring first and then placing its children by hand, with no layout
 * object. The constructor turns the font's average character into dialog units, has
 * WrappableText() open up overlong words, measures the wrapped text and derives the window size,
 * icon, label and button row from that. Button clicks and reject() both end in buttonClicked(), so
 * the dialog's result is a zero-based button index instead of the usual accepted or rejected code.
 */
#include "ui/message_form.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace {

// Average character width and height of a font, as dialog units are measured.
QSize averageCharSize(const QFontMetrics &metrics)
{
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The mean over the 52 letters, rounded down: an advance of 370 pixels gives a width of 7.
    return QSize(metrics.horizontalAdvance(letters) / 52, metrics.height());
}

QStyle::StandardPixmap pixmapOf(QMessageBox::Icon icon)
{
    switch (icon) {
    case QMessageBox::Warning:
        return QStyle::SP_MessageBoxWarning;
    case QMessageBox::Critical:
        return QStyle::SP_MessageBoxCritical;
    case QMessageBox::Information:
        return QStyle::SP_MessageBoxInformation;
    case QMessageBox::Question:
        return QStyle::SP_MessageBoxQuestion;
    default:
        // SP_CustomBase stands for "no icon"; the constructor tests for it before reserving space
        // or drawing.
        return QStyle::SP_CustomBase;
    }
}

} // namespace

// Walks the text as alternating runs of non-space and space characters. Spaces and line breaks are
// copied unchanged, so existing breaks survive, and words that fit are left alone.
QString WrappableText(const QString &text, const QFontMetrics &metrics, int maxWidth)
{
    QString out;
    out.reserve(text.size());
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && !text.at(end).isSpace())
            ++end;
        const QString word = text.mid(start, end - start);
        if (metrics.horizontalAdvance(word) <= maxWidth) {
            out += word;
        } else {
            for (qsizetype i = 0; i < word.size(); ++i) {
                out += word.at(i);
                // No break goes after the last character, inside a surrogate pair or before a
                // combining mark, since that would split one visible character. "abc" gets two
                // breaks, after "a" and after "b".
                if (i + 1 < word.size() && !word.at(i).isHighSurrogate() && !word.at(i + 1).isMark())
                    out += QChar(0x200B);
            }
        }
        while (end < text.size() && text.at(end).isSpace())
            out += text.at(end++);
        start = end;
    }
    return out;
}

MessageForm::MessageForm(const QString &text, const QString &caption, QMessageBox::Icon icon,
                         const QStringList &buttonCaptions, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(caption);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    const QFontMetrics metrics(font());
    const QSize unit = averageCharSize(metrics);
    // Horizontal units are quarters of the average width, vertical ones eighths of the height.
    // With a 7 by 16 character the margins are 14 and 16 and a button is at least 87 by 28.
    // Multiplying before dividing keeps the rounding loss below one pixel.
    const int horzMargin = 8 * unit.width() / 4;
    const int vertMargin = 8 * unit.height() / 8;
    const int horzSpacing = 10 * unit.width() / 4;
    const int vertSpacing = 10 * unit.height() / 8;
    const int buttonHeight = 14 * unit.height() / 8;
    const int buttonSpacing = 4 * unit.width() / 4;
    int buttonWidth = 50 * unit.width() / 4;

    QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    const QString shown = WrappableText(text, metrics, available.width() / 2);
    // The rectangle's zero height sets no limit; only its width matters, and the result grows
    // downwards with the wrapped lines. The label must receive this same string, or its size would
    // not match.
    const QRect textRect = metrics.boundingRect(QRect(0, 0, available.width() / 2, 0),
                                                Qt::TextWordWrap | Qt::AlignLeft, shown);

    for (const QString &buttonCaption : buttonCaptions)
        buttonWidth = qMax(buttonWidth, metrics.horizontalAdvance(QString(buttonCaption).remove(u'&')) + 8);

    const bool hasIcon = pixmapOf(icon) != QStyle::SP_CustomBase;
    int iconTextWidth = textRect.width();
    int iconTextHeight = textRect.height();
    if (hasIcon) {
        iconTextWidth += 32 + horzSpacing;
        iconTextHeight = qMax(iconTextHeight, 32);
    }
    const int count = int(buttonCaptions.size());
    // Three buttons of 87 with gaps of 7 take 275 pixels; qMax keeps the gap count from going
    // negative when there are no buttons.
    const int groupWidth = count * buttonWidth + buttonSpacing * qMax(count - 1, 0);
    const int clientWidth = qMax(iconTextWidth, groupWidth) + horzMargin * 2;
    const int clientHeight = iconTextHeight + buttonHeight + vertSpacing + vertMargin * 2;
    setFixedSize(clientWidth, clientHeight);

    int textLeft = horzMargin;
    if (hasIcon) {
        auto *image = new QLabel(this);
        image->setObjectName(QStringLiteral("Image"));
        image->setPixmap(style()->standardIcon(pixmapOf(icon), nullptr, this).pixmap(32, 32));
        image->setGeometry(horzMargin, vertMargin, 32, 32);
        textLeft += 32 + horzSpacing;
    }
    auto *message = new QLabel(shown, this);
    message->setObjectName(QStringLiteral("Message"));
    // Plain text keeps something like "<b>" in a message literal, as it was measured.
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    message->setGeometry(textLeft, vertMargin, textRect.width(), textRect.height());

    int x = (clientWidth - groupWidth) / 2;
    const int y = iconTextHeight + vertMargin + vertSpacing;
    for (int i = 0; i < count; ++i) {
        auto *button = new QPushButton(buttonCaptions.at(i), this);
        button->setObjectName(QStringLiteral("Button%1").arg(i));
        button->setGeometry(x, y, buttonWidth, buttonHeight);
        connect(button, &QPushButton::clicked, this, [this, i] { buttonClicked(i); });
        m_buttons << button;
        x += buttonWidth + buttonSpacing;
    }
    if (!m_buttons.isEmpty()) {
        // Enter presses the first button while Escape gives the last; with a single button both
        // return 0.
        m_buttons.first()->setDefault(true);
        m_buttons.first()->setFocus();
    }

    // Centred on the whole screen, not on the parent; the screen's own origin is included, so this
    // also holds on a second monitor.
    move(available.center() - QPoint(clientWidth / 2, clientHeight / 2));
}

void MessageForm::reject()
{
    // Escape and the window's close box press the last button.
    if (m_buttons.isEmpty()) {
        // With no buttons there is no index to return, and -1 cannot be mistaken for one.
        done(-1);
        return;
    }
    buttonClicked(int(m_buttons.size()) - 1);
}

void MessageForm::buttonClicked(int index)
{
    // Index 0 equals QDialog::Rejected and 1 equals QDialog::Accepted, so callers must compare the
    // result with button positions, not with those names.
    done(index);
}
