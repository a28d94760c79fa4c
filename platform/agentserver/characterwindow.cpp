#include "characterwindow.h"

#include "windowshape.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace agentserver {

CharacterWindow::CharacterWindow(QSize frameSize, bool translucent)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                  | Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint)
    , m_translucent(translucent)
    , m_prepared(32 * 1024) // as many frames as FrameCache keeps: the idling ones, mostly
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground, translucent);
    setAttribute(Qt::WA_NoSystemBackground, true);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(frameSize);
}

CharacterWindow::Prepared CharacterWindow::prepare(const QImage& frame) const
{
    Prepared prepared;
    // Opaque without a compositor: the mask cuts the figure out, and Qt copies the picture
    // straight into the window.
    prepared.shown = m_translucent ? frame : hardEdged(frame, QImage::Format_RGB32);
    prepared.mask = opaqueRegion(frame, m_translucent ? 1 : 128);
    // An empty mask would show the whole window: keep one transparent pixel instead.
    if (prepared.mask.isEmpty())
        prepared.mask = QRegion(0, 0, 1, 1);
    return prepared;
}

void CharacterWindow::setFrame(const QImage& frame)
{
    // The same image again (a held pose, a repeated frame): nothing to shape or paint anew.
    if (!frame.isNull() && frame.cacheKey() == m_frameKey)
        return;
    m_frameKey = frame.cacheKey();
    m_frame = frame;
    Prepared prepared;
    if (const Prepared* cached = m_prepared.object(m_frameKey)) {
        prepared = *cached;
    } else {
        prepared = prepare(frame);
        const qsizetype bytes = (m_translucent ? 0 : prepared.shown.sizeInBytes()) + prepared.mask.rectCount() * 16;
        if (!frame.isNull())
            m_prepared.insert(m_frameKey, new Prepared(prepared), qMax<qsizetype>(1, bytes / 1024));
    }
    m_shown = prepared.shown;
    if (prepared.mask != m_mask) {
        m_mask = prepared.mask;
        setMask(m_mask);
    }
    update();
}

void CharacterWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The frame covers the window: copied over what was there, transparent pixels too.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (m_shown.isNull())
        painter.fillRect(rect(), Qt::transparent);
    else
        painter.drawImage(QPoint(0, 0), m_shown);
}

void CharacterWindow::mousePressEvent(QMouseEvent* event)
{
    if (m_pressed != Qt::NoButton)
        return; // a second button while one is held plays no part
    m_pressed = event->button();
    m_pressGlobal = event->globalPosition().toPoint();
    m_pressWindowPos = pos();
    m_dragging = false;
}

void CharacterWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (m_pressed != Qt::LeftButton || m_doubleClicked)
        return;
    const QPoint global = event->globalPosition().toPoint();
    if (!m_dragging) {
        if ((global - m_pressGlobal).manhattanLength() < QApplication::startDragDistance())
            return;
        m_dragging = true;
        emit dragStarted(event->modifiers(), m_pressGlobal);
    }
    const QPoint target = m_pressWindowPos + (global - m_pressGlobal);
    if (target != pos()) {
        move(target);
        emit dragMoved(global);
    }
}

void CharacterWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != m_pressed)
        return;
    const QPoint global = event->globalPosition().toPoint();
    const bool wasDragging = std::exchange(m_dragging, false);
    const bool wasDoubleClick = std::exchange(m_doubleClicked, false);
    m_pressed = Qt::NoButton;
    if (wasDragging)
        emit dragFinished(event->modifiers(), global);
    else if (!wasDoubleClick)
        emit clicked(event->button(), event->modifiers(), global);
}

void CharacterWindow::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends press, release, press, double click, release: the second click is this one.
    m_doubleClicked = true;
    if (m_pressed == Qt::NoButton) {
        m_pressed = event->button();
        m_pressGlobal = event->globalPosition().toPoint();
        m_pressWindowPos = pos();
    }
    emit doubleClicked(event->button(), event->modifiers(), event->globalPosition().toPoint());
}

} // namespace agentserver
