#pragma once
// The window a character stands in: topmost, frameless, never taking the focus, shaped like the
// figure of the frame it shows so that clicks beside the figure go to the windows below. The left
// button drags it; clicks, double clicks and drags are reported in screen coordinates.
#include <QCache>
#include <QImage>
#include <QPoint>
#include <QWidget>

namespace agentserver {

class CharacterWindow : public QWidget {
    Q_OBJECT
public:
    // translucent: blend the figure's soft edges with the desktop (a compositor runs); otherwise
    // the figure is cut out where it is at least half opaque.
    CharacterWindow(QSize frameSize, bool translucent);

    void setFrame(const QImage& frame);
    QImage frame() const { return m_frame; }
    bool isDragging() const { return m_dragging; }

signals:
    void clicked(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint globalPos);
    void doubleClicked(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint globalPos);
    void dragStarted(Qt::KeyboardModifiers modifiers, QPoint globalPos);
    void dragMoved(QPoint globalPos); // the window has followed the mouse
    void dragFinished(Qt::KeyboardModifiers modifiers, QPoint globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // A frame made ready to show: hard-edged where nothing composites, and the window's shape.
    struct Prepared {
        QImage shown;
        QRegion mask;
    };

    Prepared prepare(const QImage& frame) const;

    bool m_translucent;
    qint64 m_frameKey = 0; // QImage::cacheKey() of the frame shown
    QImage m_frame;
    QImage m_shown; // the frame as the window shows it
    QRegion m_mask;
    QCache<qint64, Prepared> m_prepared; // by the frames' cache keys; cost in kilobytes

    Qt::MouseButton m_pressed = Qt::NoButton;
    QPoint m_pressGlobal;
    QPoint m_pressWindowPos;
    bool m_dragging = false;
    bool m_doubleClicked = false; // the press being released belongs to a double click
};

} // namespace agentserver
