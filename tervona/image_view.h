#pragma once

#include <QImage>
#include <QList>
#include <QScrollArea>

class QRubberBand;
class QTimer;

// The picture shown in the window: its zoom, its frames when a multi-page file
// is loaded whole, and the mouse either dragging the picture or selecting a part.
class ImageView : public QScrollArea
{
    Q_OBJECT
public:
    enum class ZoomMode { Percent, ActualSize, FullPage, FitWidth, FitHeight };
    enum class MouseMode { Drag, Select };

    explicit ImageView(QWidget *parent = nullptr);

    QImage image() const { return m_image; }
    bool hasImage() const { return !m_image.isNull(); }
    void setImage(const QImage &image);
    void clear();

    // The frames of a file loaded whole; showFrame picks the one shown.
    void setFrames(const QList<QImage> &frames);
    int frameCount() const { return int(m_frames.size()); }
    void showFrame(int index);
    void setAnimated(bool on);
    bool animated() const;

    void setZoomMode(ZoomMode mode);
    ZoomMode zoomMode() const { return m_mode; }
    void setZoomPercent(double percent);
    // The zoom in force, whichever mode gave it.
    double zoomPercent() const;

    void setAntialiased(bool on);
    bool antialiased() const { return m_antialiased; }
    void setCentered(bool on);
    bool centered() const;
    void setMouseMode(MouseMode mode) { m_mouse = mode; }
    MouseMode mouseMode() const { return m_mouse; }

signals:
    void zoomChanged(double percent);
    // A rectangle selected with the mouse, in the picture's pixels.
    void selected(const QRect &rect);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Canvas;
    void relayout();
    QRect toImage(const QRect &onCanvas) const;

    Canvas *m_canvas;
    QImage m_image;
    QList<QImage> m_frames;
    int m_frame = 0;
    QTimer *m_animation;
    ZoomMode m_mode = ZoomMode::Percent;
    double m_percent = 100.0;
    bool m_antialiased = false;
    MouseMode m_mouse = MouseMode::Drag;
    QRubberBand *m_band = nullptr;
    QPoint m_pressed;
    QPoint m_scrollAtPress;
};
