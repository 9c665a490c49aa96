/*
 * Shows a picture in a scroll area at a fixed percentage or fitted to the window, plays a list of
 * frames, and lets the mouse drag the picture or mark a rectangle. Changes of picture, frame or
 * zoom end in relayout, which sizes the inner canvas and emits zoomChanged; the canvas just
 * stretches the picture over itself. Mouse events on the canvas come through eventFilter, and a
 * marked rectangle is converted to picture pixels before selected is emitted.
 */
#include "image_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cmath>

class ImageView::Canvas : public QWidget
{
public:
    explicit Canvas(ImageView *view) : QWidget(view), m_view(view) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_view->m_image.isNull())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, m_view->m_antialiased);
        painter.drawImage(rect(), m_view->m_image);
    }

private:
    ImageView *m_view;
};

ImageView::ImageView(QWidget *parent)
    : QScrollArea(parent)
    , m_canvas(new Canvas(this))
    , m_animation(new QTimer(this))
{
    setWidget(m_canvas);
    setWidgetResizable(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setBackgroundRole(QPalette::Dark);
    m_canvas->installEventFilter(this);
    m_canvas->resize(0, 0);
    m_animation->setInterval(500);
    connect(m_animation, &QTimer::timeout, this, [this] {
        if (!m_frames.isEmpty())
            showFrame((m_frame + 1) % int(m_frames.size()));
    });
}

void ImageView::setImage(const QImage &image)
{
    m_image = image;
    // cacheKey() is equal for copies that share their data, so a list of several frames survives
    // only when the image is the frame now shown; a different or edited picture ends the
    // animation.
    if (m_frames.size() > 1 && (m_frame >= m_frames.size() || m_frames[m_frame].cacheKey() != image.cacheKey())) {
        m_frames.clear();
        m_animation->stop();
    }
    relayout();
}

void ImageView::clear()
{
    m_frames.clear();
    m_animation->stop();
    setImage({});
}

void ImageView::setFrames(const QList<QImage> &frames)
{
    m_frames = frames;
    m_frame = 0;
    m_image = frames.value(0);
    relayout();
}

void ImageView::showFrame(int index)
{
    if (index < 0 || index >= m_frames.size())
        return;
    m_frame = index;
    m_image = m_frames[index];
    relayout();
}

// Call after setFrames: with fewer than two frames the timer does not run and animated() is false.
void ImageView::setAnimated(bool on)
{
    if (on && m_frames.size() > 1)
        m_animation->start();
    else
        m_animation->stop();
}

bool ImageView::animated() const
{
    return m_animation->isActive();
}

void ImageView::setZoomMode(ZoomMode mode)
{
    m_mode = mode;
    // Actual size is kept as a plain 100 percent, so resizing the window does not recompute it.
    if (mode == ZoomMode::ActualSize) {
        m_mode = ZoomMode::Percent;
        m_percent = 100.0;
    }
    relayout();
}

void ImageView::setZoomPercent(double percent)
{
    m_mode = ZoomMode::Percent;
    m_percent = std::clamp(percent, 5.0, 999.0);
    relayout();
}

double ImageView::zoomPercent() const
{
    if (m_image.isNull() || m_mode == ZoomMode::Percent)
        return m_percent;
    // The room is measured as if no scroll bars were shown, so the answer does not depend on bars
    // the zoom itself brings up. With a room of 800 by 600 and a picture of 1600 by 2400, across
    // is 50 and down 25: FullPage gives 25; FitWidth, needing a bar of say 16, gives 49.
    const QSize room = maximumViewportSize();
    const double across = 100.0 * room.width() / m_image.width();
    const double down = 100.0 * room.height() / m_image.height();
    switch (m_mode) {
    case ZoomMode::FullPage:
        return std::min(across, down);
    case ZoomMode::FitWidth:
        // The height may scroll, so the bar takes its room.
        return 100.0 * (room.width() - (m_image.height() * across / 100.0 > room.height() ? verticalScrollBar()->sizeHint().width() : 0))
               / m_image.width();
    case ZoomMode::FitHeight:
        return 100.0 * (room.height() - (m_image.width() * down / 100.0 > room.width() ? horizontalScrollBar()->sizeHint().height() : 0))
               / m_image.height();
    default:
        return m_percent;
    }
}

void ImageView::setAntialiased(bool on)
{
    m_antialiased = on;
    m_canvas->update();
}

void ImageView::setCentered(bool on)
{
    setAlignment(on ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignTop));
}

bool ImageView::centered() const
{
    return alignment() == Qt::AlignCenter;
}

void ImageView::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    if (m_mode != ZoomMode::Percent)
        relayout();
}

void ImageView::relayout()
{
    const double zoom = zoomPercent();
    if (m_image.isNull())
        m_canvas->resize(0, 0);
    else
        m_canvas->resize(std::max(1, int(std::lround(m_image.width() * zoom / 100.0))),
                         std::max(1, int(std::lround(m_image.height() * zoom / 100.0))));
    // Needed when a new picture has the old one's size: the resize then changes nothing and would
    // not repaint.
    m_canvas->update();
    emit zoomChanged(zoom);
}

QRect ImageView::toImage(const QRect &onCanvas) const
{
    // At 50 percent the scale is 2, so a canvas rectangle at 10,20 of 30 by 40 becomes 20,40 of 60
    // by 80. The intersection cuts off what was dragged past the picture's edge.
    const double scale = 100.0 / zoomPercent();
    const QRect r(int(std::floor(onCanvas.left() * scale)), int(std::floor(onCanvas.top() * scale)),
                  int(std::ceil(onCanvas.width() * scale)), int(std::ceil(onCanvas.height() * scale)));
    return r & m_image.rect();
}

bool ImageView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_canvas || m_image.isNull())
        return QScrollArea::eventFilter(watched, event);
    auto *mouse = static_cast<QMouseEvent *>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (mouse->button() != Qt::LeftButton)
            break;
        m_pressed = mouse->position().toPoint();
        m_scrollAtPress = QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
        if (m_mouse == MouseMode::Select) {
            if (!m_band)
                m_band = new QRubberBand(QRubberBand::Rectangle, m_canvas);
            m_band->setGeometry(QRect(m_pressed, QSize()));
            m_band->show();
        } else {
            m_canvas->setCursor(Qt::ClosedHandCursor);
        }
        return true;
    case QEvent::MouseMove:
        if (!(mouse->buttons() & Qt::LeftButton))
            break;
        if (m_mouse == MouseMode::Select && m_band) {
            m_band->setGeometry(QRect(m_pressed, mouse->position().toPoint()).normalized());
        } else if (m_mouse == MouseMode::Drag) {
            // The picture follows the mouse: the canvas moves under the pointer.
            const QPoint moved = mouse->globalPosition().toPoint() - m_canvas->mapToGlobal(m_pressed);
            // If the pointer is 30 to the right of the pressed point, the bar goes back by 30 and
            // the canvas moves right, bringing that point under the pointer again.
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() - moved.x());
            verticalScrollBar()->setValue(verticalScrollBar()->value() - moved.y());
        }
        return true;
    case QEvent::MouseButtonRelease:
        if (mouse->button() != Qt::LeftButton)
            break;
        m_canvas->unsetCursor();
        if (m_mouse == MouseMode::Select && m_band) {
            m_band->hide();
            const QRect chosen = toImage(QRect(m_pressed, mouse->position().toPoint()).normalized());
            // Sizes are in picture pixels here; at 100 percent a plain click is 1 by 1 and selects
            // nothing.
            if (chosen.width() > 1 && chosen.height() > 1)
                emit selected(chosen);
        }
        return true;
    default:
        break;
    }
    // QScrollArea follows its widget's resizing through this same filter, so events not used here
    // must reach it for the scroll bars to keep up.
    return QScrollArea::eventFilter(watched, event);
}
