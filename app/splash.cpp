/*
 * Draws the splash and the about form from shared parts: a header band, a block of scrolling text
 * and the version texts. Both forms read VersionTexts::current while they are built and hand the
 * strings to labels and the header. The scrolling is driven by a timer that advances a line index
 * and a pixel offset, and painting derives the visible text from those two alone.
 */
#include "splash.h"

#include "db/database.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPaintEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSysInfo>
#include <QVBoxLayout>

#include <algorithm>

#ifndef KOVENTA_VERSION
#define KOVENTA_VERSION "0.0.0"
#endif

namespace {

constexpr int kHeaderHeight = 65;

QString fourPartVersion(const QString &text)
{
    // Takes the first run of digits in the text and up to three more after dots; missing parts
    // become 0, so "2.5" gives 2.5.0.0. A text without digits gives an empty string.
    static const QRegularExpression digits(QStringLiteral("(\\d+)(?:\\.(\\d+))?(?:\\.(\\d+))?(?:\\.(\\d+))?"));
    const auto m = digits.match(text);
    if (!m.hasMatch())
        return {};
    auto part = [&](int i) { return m.captured(i).isEmpty() ? 0 : m.captured(i).toInt(); };
    return QStringLiteral("Версия: %1.%2.%3.%4").arg(part(1)).arg(part(2)).arg(part(3)).arg(part(4));
}

void centreOnScreen(QWidget *w)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        w->move(screen->availableGeometry().center() - w->rect().center());
}

} // namespace

QStringList productDescriptionLines()
{
    // The empty first and last strings leave a gap between the end of the text and its start when
    // it wraps round.
    return {QString(), QStringLiteral("* Регистър на заявления, лицензии, разрешителни и удостоверения"),
            QStringLiteral("* Обекти, собственици, лица извършващи дейност, годишни суми и справки"), QString()};
}

VersionTexts VersionTexts::current()
{
    VersionTexts v;
    v.system = QStringLiteral("%1 (%2)").arg(QSysInfo::prettyProductName(), QSysInfo::kernelVersion());
    v.program = fourPartVersion(QStringLiteral(KOVENTA_VERSION));
    // The library reports e.g. "LI-V6.3.11.33637 Firebird 3.0": an interface level
    // first, then the release and build, then the product's own version.
    static const QRegularExpression clientPattern(QStringLiteral("V\\d+\\.\\d+\\.(\\d+)\\.(\\d+)\\D+(\\d+)\\.(\\d+)"));
    // For the example above the captures are 11, 33637, 3 and 0, and putting the product's version
    // first gives 3.0.11.33637. A text of another shape leaves client empty.
    const auto m = clientPattern.match(fb::Database::clientVersion());
    if (m.hasMatch())
        v.client = QStringLiteral("Версия: %1.%2.%3.%4").arg(m.captured(3), m.captured(4), m.captured(1), m.captured(2));
    return v;
}

ScrollingLines::ScrollingLines(const QStringList &lines, QWidget *parent)
    : QWidget(parent)
    , m_lines(lines.isEmpty() ? QStringList{QString()} : lines)
{
    m_timer.setInterval(200);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // Stopping and restarting makes the 200 ms count from the end of a step, so a slow step
        // does not eat into the next pause.
        m_timer.stop();
        step();
        m_timer.start();
    });
    m_timer.start();
}

int ScrollingLines::lineHeight() const
{
    // The paint loop advances by this height and would never end if it were 0.
    return qMax(1, fontMetrics().boundingRect(QStringLiteral("Ay")).height());
}

void ScrollingLines::step()
{
    // With a line height of 16 the offset runs from 0 to 15; the next step sets it to 0 and makes
    // the following line the first. That is the same picture as an offset of 16, so the movement
    // has no jump.
    if (++m_offset >= lineHeight()) {
        m_offset = 0;
        m_first = (m_first + 1) % m_lines.size();
    }
    // Moves the pixels already drawn up by one and asks for a repaint of the strip uncovered at
    // the bottom. The fields must be updated before this, since the painting reads them.
    scroll(0, -1);
}

void ScrollingLines::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    // Text must stay inside the exposed area, or glyphs would be drawn a second time over pixels
    // that were merely shifted, thickening their edges.
    p.setClipRect(event->rect());
    const int h = lineHeight();
    int line = m_first;
    // Starts above the top edge by the offset, so the first line is partly cut off. The index
    // wraps, so a short list repeats until the widget is full.
    for (int y = -m_offset; y < height(); y += h) {
        const QRect strip(0, y, width(), h);
        if (strip.intersects(event->rect()))
            p.drawText(strip, Qt::AlignLeft | Qt::AlignVCenter, m_lines.at(line));
        line = (line + 1) % m_lines.size();
    }
}

SplashHeader::SplashHeader(const QString &version, QWidget *parent)
    : QWidget(parent)
    , m_version(version)
{
    setFixedHeight(kHeaderHeight);
}

void SplashHeader::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QLinearGradient band(0, 0, width(), 0);
    band.setColorAt(0, QColor(0x1d, 0x3f, 0x72));
    band.setColorAt(1, QColor(0x3d, 0x7a, 0xb8));
    p.fillRect(rect(), band);
    p.setPen(Qt::white);
    QFont title = font();
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() * 2.2);
    p.setFont(title);
    p.drawText(rect().adjusted(12, 0, 0, -14), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Ковента"));
    // Back to the widget's own font, as the version label is not in the large bold one.
    p.setFont(font());
    p.drawText(rect().adjusted(0, 0, -8, -4), Qt::AlignRight | Qt::AlignBottom, m_version);
}

TfrmSplash::TfrmSplash(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    const VersionTexts versions = VersionTexts::current();
    setFixedSize(410, 199);
    setCursor(Qt::WaitCursor);

    m_lines = new ScrollingLines(productDescriptionLines());
    auto *footer = new QWidget;
    footer->setFixedHeight(30);
    // Without this the child widget would not paint the grey set in its palette.
    footer->setAutoFillBackground(true);
    QPalette pal = footer->palette();
    pal.setColor(QPalette::Window, QColor(231, 231, 231));
    footer->setPalette(pal);
    auto *footerLayout = new QHBoxLayout(footer);
    footerLayout->setContentsMargins(8, 0, 8, 0);
    footerLayout->addWidget(new QLabel(versions.system));
    footerLayout->addStretch();
    footerLayout->addWidget(new QLabel(versions.client));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new SplashHeader(versions.program));
    auto *middle = new QVBoxLayout;
    middle->setContentsMargins(8, 8, 8, 8);
    middle->addWidget(m_lines);
    layout->addLayout(middle, 1);
    layout->addWidget(footer);
    // Comes after setFixedSize, because the position is worked out from half the widget's size.
    centreOnScreen(this);
}

TfrmAbout::TfrmAbout(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("Авторство"));
    const VersionTexts versions = VersionTexts::current();
    auto *ok = new QPushButton(QStringLiteral("Добре"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(new SplashHeader(versions.program));
    auto *body = new QVBoxLayout;
    body->setContentsMargins(8, 8, 8, 0);
    const QStringList description = productDescriptionLines();
    auto *lines = new ScrollingLines(description);
    lines->setMinimumHeight(70);
    int widest = 0;
    for (const QString &line : description)
        widest = std::max(widest, lines->fontMetrics().horizontalAdvance(line));
    // ScrollingLines gives no size hint of its own, so this minimum is what makes the dialog's
    // sizeHint leave room for the longest description line.
    lines->setMinimumWidth(widest + 8);
    body->addWidget(lines);
    auto *system = new QLabel(versions.system);
    system->setObjectName(QStringLiteral("lblSystem"));
    body->addWidget(system);
    body->addWidget(new QLabel(versions.program));
    layout->addLayout(body, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addStretch();
    layout->addLayout(buttons);
    // Wide enough for the longest version line, whatever the font.
    setFixedSize(sizeHint().expandedTo(QSize(410, 260)));
}

void ShowAbout(QWidget *parent)
{
    TfrmAbout about(parent);
    // In the middle of the screen, however small the main window is.
    if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        about.move(screen->availableGeometry().center() - about.rect().center());
    about.exec();
}
