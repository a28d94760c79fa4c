/*
 * Shows a speech balloon whose bubble is drawn once into a picture and whose text is painted over
 * it. setText measures the whole text, anchorTo chooses the side and the tail position, and both
 * end in reshape(), which redraws the picture and, without translucency, the mask. setShownLength
 * only asks for a repaint. Call anchorTo after setText: the latter does not move the balloon and
 * lays the text out as if the tail were below.
 */
#include "wordballoon.h"

#include "windowshape.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace agentserver {

namespace {

constexpr int kPadding = 10;
constexpr int kRadius = 12;
constexpr int kTailHeight = 14;
constexpr int kTailWidth = 18;
constexpr int kMinTextWidth = 40;
constexpr Qt::TextFlag kWrap = Qt::TextWordWrap;

} // namespace

// Whether the balloon blends or is cut out is settled here for its lifetime. It takes neither
// focus nor mouse events, so it cannot get in the way of the user's work.
WordBalloon::WordBalloon(bool translucent)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                  | Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint)
    , m_translucent(translucent)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground, translucent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    m_font = font();
    // A font set in pixels reports a point size of -1, which the minimum also catches.
    m_font.setPointSizeF(qMax(11.0, m_font.pointSizeF()));
    setText(QString());
}

void WordBalloon::setText(const QString& text)
{
    m_text = text;
    m_shown = 0;
    const QFontMetrics metrics(m_font);
    // The height of 10000 only leaves room for wrapping. The minimums below give even an empty
    // text a bubble 40 + 2 * 10 = 60 wide and one line high.
    QRect bounds = metrics.boundingRect(QRect(0, 0, kMaxTextWidth, 10000), Qt::AlignLeft | kWrap, text);
    bounds.setWidth(qMax(bounds.width(), kMinTextWidth));
    bounds.setHeight(qMax(bounds.height(), metrics.height()));
    m_textRect = QRect(kPadding, kPadding, bounds.width(), bounds.height());
    reshape();
}

void WordBalloon::setShownLength(int length)
{
    length = qBound(0, length, int(m_text.size()));
    if (length != m_shown) {
        m_shown = length;
        update();
    }
}

QSize WordBalloon::bubbleSize() const
{
    return QSize(m_textRect.width() + 2 * kPadding, m_textRect.height() + 2 * kPadding);
}

void WordBalloon::anchorTo(const QRect& figure)
{
    const QSize bubble = bubbleSize();
    const QSize whole(bubble.width(), bubble.height() + kTailHeight);
    QScreen* screen = QGuiApplication::screenAt(figure.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1 << 16, 1 << 16);

    // With the area's top at 0 and a balloon 74 high in all, a figure at 200 has it above (200 -
    // 74 = 126), while one at 50 gets it below.
    m_tailDown = figure.top() - whole.height() >= area.top();
    int x = figure.center().x() - whole.width() / 2;
    // A balloon wider than the area starts at its left edge; the inner qMax keeps the upper bound
    // from falling below the lower one.
    x = qBound(area.left(), x, qMax(area.left(), area.left() + area.width() - whole.width()));
    // QRect::bottom() is the last row inside the figure, so adding 3 leaves the same gap of two
    // pixels as above it.
    const int y = m_tailDown ? figure.top() - whole.height() - 2 : figure.bottom() + 3;
    // Keeps the tail's root off the rounded corners, at least 12 + 9 = 21 from either side. The
    // minimum width of 60 leaves 21 to 39, so the range is never empty.
    m_tailX = qBound(kRadius + kTailWidth / 2, figure.center().x() - x,
                     whole.width() - kRadius - kTailWidth / 2);
    const int textTop = (m_tailDown ? 0 : kTailHeight) + kPadding;
    m_textRect.moveTopLeft(QPoint(kPadding, textTop));
    setGeometry(QRect(QPoint(x, y), whole));
    reshape();
}

QPainterPath WordBalloon::outline() const
{
    const QSize bubble = bubbleSize();
    const int top = m_tailDown ? 0 : kTailHeight;
    // The half-pixel inset centres the border line on the outermost pixels.
    const QRectF body(0.5, top + 0.5, bubble.width() - 1.0, bubble.height() - 1.0);
    QPainterPath path;
    path.addRoundedRect(body, kRadius, kRadius);
    QPainterPath tail;
    if (m_tailDown) {
        // The root lies one pixel inside the body so that the shapes overlap and united() gives
        // one outline, without a border line across the tail.
        const qreal base = body.bottom() - 1;
        tail.moveTo(m_tailX - kTailWidth / 2.0, base);
        tail.lineTo(m_tailX - kTailWidth / 4.0, base + kTailHeight);
        tail.lineTo(m_tailX + kTailWidth / 2.0, base);
    } else {
        const qreal base = body.top() + 1;
        tail.moveTo(m_tailX - kTailWidth / 2.0, base);
        tail.lineTo(m_tailX - kTailWidth / 4.0, base - kTailHeight);
        tail.lineTo(m_tailX + kTailWidth / 2.0, base);
    }
    tail.closeSubpath();
    return path.united(tail);
}

void WordBalloon::reshape()
{
    const QSize bubble = bubbleSize();
    const QSize whole(bubble.width(), bubble.height() + kTailHeight);
    resize(whole);
    const qreal ratio = devicePixelRatioF();
    // The picture is made in device pixels but drawn in widget coordinates: 280 by 74 at a ratio
    // of 1.5 gives 420 by 111 pixels.
    QImage picture((QSizeF(whole) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(kBorder), 1.5));
    painter.setBrush(QColor(kFill));
    painter.drawPath(outline());
    painter.end();
    // The mask is taken from the very picture shown, so the border is never cut.
    m_picture = m_translucent ? picture : hardEdged(picture);
    if (!m_translucent)
        setMask(opaqueRegion(m_picture, 128));
    update();
}

void WordBalloon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Source mode overwrites what is there; blending a transparent colour over it would change
    // nothing.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(QPoint(0, 0), m_picture);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(m_font);
    painter.setPen(QColor(kInk));
    // Uses the rectangle, font and wrapping that setText measured with, so the finished text fits
    // the bubble.
    painter.drawText(m_textRect, Qt::AlignLeft | Qt::AlignTop | kWrap, shownText());
}

} // namespace agentserver
