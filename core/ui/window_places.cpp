#include "window_places.h"

#include "small_screen.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <QStyle>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace {

const char *const kPlaced = "koventaPlaced";

bool isPlacedWindow(const QWidget *w)
{
    if (!w->isWindow())
        return false;
    switch (w->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen:
    case Qt::Desktop:
        return false;
    default:
        break;
    }
    return qobject_cast<const QDialog *>(w) || qobject_cast<const QMainWindow *>(w);
}

// A message box has no place of its own to keep: it opens over its caller.
bool keepsItsPlace(const QWidget *w)
{
    return !qobject_cast<const QMessageBox *>(w) && !w->inherits("MessageForm");
}

QScreen *screenFor(const QWidget *window)
{
    if (const QWidget *parent = window->parentWidget()) {
        if (QScreen *s = parent->window()->screen())
            return s;
    }
    if (QScreen *s = QGuiApplication::screenAt(window->geometry().center()))
        return s;
    return window->screen() ? window->screen() : QGuiApplication::primaryScreen();
}

// The window manager's frame round a window, as the windows already shown have it.
QMargins frameMargins()
{
    for (const QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->isWindow() && !(w->windowFlags() & Qt::FramelessWindowHint)) {
            const QRect frame = w->frameGeometry(), client = w->geometry();
            if (frame != client)
                return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                        frame.bottom() - client.bottom()};
        }
    }
    // None shown yet: the frame, if a window manager draws one, is known once the window is,
    // and correctFrame() takes care of it then.
    return {};
}

QRect clientArea(const QScreen *screen)
{
    return screen->availableGeometry().marginsRemoved(frameMargins());
}

// The window a dialog comes back to: the active one, else the one it belongs to, else the
// program's main window (a dialog shown at the start, such as the login, before anything
// had the keyboard).
QWidget *callerOf(const QWidget *dialog)
{
    if (QWidget *active = QApplication::activeWindow(); active && active != dialog)
        return active;
    if (dialog->parentWidget())
        return dialog->parentWidget()->window();
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w != dialog && w->isVisible() && qobject_cast<QMainWindow *>(w))
            return w;
    }
    return nullptr;
}

} // namespace

namespace {
WindowPlaces *g_installed = nullptr;
}

WindowPlaces::WindowPlaces(QString settingsFile, std::function<QString()> user, QObject *parent)
    : QObject(parent)
    , m_settingsFile(std::move(settingsFile))
    , m_user(std::move(user))
{
    g_installed = this;
}

WindowPlaces::~WindowPlaces()
{
    if (g_installed == this)
        g_installed = nullptr;
}

WindowPlaces *WindowPlaces::installed()
{
    return g_installed;
}

void WindowPlaces::placeAgain(QWidget *window)
{
    place(window);
}

QString WindowPlaces::keyOf(const QWidget *window)
{
    QString key = QString::fromLatin1(window->metaObject()->className());
    const bool general = window->metaObject() == &QDialog::staticMetaObject
                         || window->metaObject() == &QMainWindow::staticMetaObject;
    if (general)
        key += QLatin1Char('-') + (window->objectName().isEmpty() ? window->windowTitle() : window->objectName());
    return key;
}

QString WindowPlaces::settingsKey(const QWidget *window) const
{
    // Slashes would open groups of their own in the file.
    QString user = m_user ? m_user() : QString();
    if (user.isEmpty())
        user = QStringLiteral("-");
    QString key = keyOf(window);
    user.replace(QLatin1Char('/'), QLatin1Char('_'));
    key.replace(QLatin1Char('/'), QLatin1Char('_'));
    return QStringLiteral("%1/%2").arg(user, key);
}

QRect WindowPlaces::fitted(const QRect &wanted, const QSize &minimum, const QRect &available)
{
    const QSize size = wanted.size().boundedTo(available.size()).expandedTo(minimum);
    const int x = std::max(available.left(), std::min(wanted.x(), available.right() + 1 - size.width()));
    const int y = std::max(available.top(), std::min(wanted.y(), available.bottom() + 1 - size.height()));
    return {QPoint(x, y), size};
}

bool WindowPlaces::eventFilter(QObject *watched, QEvent *event)
{
    if (!watched->isWidgetType() || (event->type() != QEvent::Show && event->type() != QEvent::Hide))
        return false;
    auto *window = static_cast<QWidget *>(watched);
    if (!isPlacedWindow(window))
        return false;
    if (event->type() == QEvent::Show) {
        QWidget *caller = callerOf(window);
        m_callers.remove(window);
        if (caller && caller != window)
            m_callers.insert(window, caller);
        if (!window->property(kPlaced).toBool()) {
            window->setProperty(kPlaced, true);
            place(window);
            // The window manager's frame is there once the window is on the screen.
            QTimer::singleShot(150, window, [window] { correctFrame(window); });
        }
        // A main window shown without a window manager would not have the keyboard.
        // (Not when a dialog it opened at once, such as the login, has the keyboard already.)
        if (!qobject_cast<QDialog *>(window))
            QTimer::singleShot(0, window, [window] {
                if (!QApplication::activeModalWidget() && !QApplication::activeWindow())
                    window->activateWindow();
            });
    } else {
        if (keepsItsPlace(window))
            remember(window);
        giveKeyboardBack(window);
    }
    return false;
}

void WindowPlaces::place(QWidget *window)
{
    QSettings settings(m_settingsFile, QSettings::IniFormat);
    const QByteArray saved = keepsItsPlace(window) ? settings.value(settingsKey(window)).toByteArray() : QByteArray();
    const QRect available = clientArea(screenFor(window));
    const auto minimumOf = [window] { return window->minimumSizeHint().expandedTo(window->minimumSize()); };
    const auto fits = [&available](const QSize &size) {
        return size.width() <= available.width() && size.height() <= available.height();
    };
    QSize minimum = minimumOf();
    if (!fits(minimum) && qobject_cast<QDialog *>(window) && keepsItsPlace(window)) {
        if (minimum.width() > available.width() && NarrowToScreen(window)) {
            minimum = minimumOf();
            window->resize(window->size().boundedTo(window->sizeHint().expandedTo(minimum)));
        }
        if (!fits(minimum) && MoveContentIntoScrollArea(window)) {
            // Room for the scroll bar beside the fields, which would otherwise hide their right edge.
            window->resize(window->width() + window->style()->pixelMetric(QStyle::PM_ScrollBarExtent), window->height());
            minimum = minimumOf();
        }
    }
    if (!saved.isEmpty() && window->restoreGeometry(saved)) {
        window->setGeometry(fitted(window->geometry(), minimum, available));
        return;
    }
    if (qobject_cast<QDialog *>(window)) {
        // A dialog is centred over its caller as it is shown; here it only gets a size that fits.
        window->resize(fitted(QRect(available.topLeft(), window->size()), minimum, available).size());
        return;
    }
    window->setGeometry(fitted(QRect(available.topLeft(), window->size()), minimum, available));
}

void WindowPlaces::correctFrame(QWidget *window)
{
    if (!window->isVisible() || window->isMaximized() || window->isFullScreen())
        return;
    const QRect frame = window->frameGeometry(), client = window->geometry();
    if (frame == client)
        return;
    const QMargins margins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                           frame.bottom() - client.bottom());
    const QRect available = screenFor(window)->availableGeometry().marginsRemoved(margins);
    const QSize minimum = window->minimumSizeHint().expandedTo(window->minimumSize());
    const QRect wanted = fitted(client, minimum, available);
    if (wanted != client)
        window->setGeometry(wanted);
}

void WindowPlaces::remember(QWidget *window)
{
    if (!window->property(kPlaced).toBool())
        return;
    QSettings settings(m_settingsFile, QSettings::IniFormat);
    settings.setValue(settingsKey(window), window->saveGeometry());
}

void WindowPlaces::giveKeyboardBack(QWidget *closed)
{
    const QPointer<QWidget> caller = m_callers.take(closed);
    if (!caller)
        return;
    // Later, once the closing is over: the caller may have opened the next dialog meanwhile.
    QTimer::singleShot(0, caller, [caller] {
        if (!caller || !caller->isVisible())
            return;
        const QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal != caller)
            return;
        const QWidget *active = QApplication::activeWindow();
        if (active && active != caller && active->isVisible())
            return;
        caller->raise();
        caller->activateWindow();
    });
}
