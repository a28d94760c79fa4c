#include "balloonwnd.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPolygon>
#include <QResizeEvent>
#include <QShowEvent>
#include <QScreen>
#include <QWindow>

#include <cmath>

#include "syscolor.h"
#include "ui/appmessageevent.h"
#include "ui/styles.h"
#include "ui/windowclass.h"
#include "ui/windowstyle.h"

namespace {

// The body's distance from the window edge, and the arrow base's.
constexpr int kBodyInset = 20;
constexpr int kArrowBaseInset = 28;

// A rounded rectangle (right and bottom exclusive) whose corners are quarter ellipses of
// cx x cy, built row by row: a pixel belongs to it when its centre lies inside the shape.
QRegion RoundRectRegion(const CRectL& r, int cx, int cy)
{
    if (r.Width() <= 0 || r.Height() <= 0)
        return QRegion();
    const double rx = std::min(cx, r.Width()) / 2.0;
    const double ry = std::min(cy, r.Height()) / 2.0;
    if (rx <= 0 || ry <= 0)
        return QRegion(r.toQRect());

    QRegion region;
    for (int y = r.top; y < r.bottom; ++y) {
        const double yc = y + 0.5;
        double dy = 0;
        if (yc < r.top + ry)
            dy = r.top + ry - yc;
        else if (yc > r.bottom - ry)
            dy = yc - (r.bottom - ry);
        int inset = 0;
        if (dy > 0) {
            const double t = std::max(0.0, 1.0 - (dy / ry) * (dy / ry));
            const double dx = rx * std::sqrt(t);
            inset = int(std::ceil(rx - dx - 0.5));
        }
        if (r.Width() - 2 * inset > 0)
            region += QRect(r.left + inset, y, r.Width() - 2 * inset, 1);
    }
    return region;
}

// The one-pixel frame of a region: its pixels that have a neighbour outside it.
QRegion FrameOf(const QRegion& region)
{
    const QRegion inner = region & region.translated(1, 0) & region.translated(-1, 0)
                          & region.translated(0, 1) & region.translated(0, -1);
    return region - inner;
}

CRectL DesktopWindowRect()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? CRectL::fromQRect(screen->geometry()) : CRectL();
}

} // namespace

CBalloonWnd::CBalloonWnd()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint)
{
    m_client = new QWidget(this);
    m_client->installEventFilter(this);
    // The client area paints its own background, the margin is painted here: nothing of the
    // platform's own background should show.
    setAttribute(Qt::WA_NoSystemBackground);
    m_client->setAttribute(Qt::WA_NoSystemBackground);
    m_client->setAttribute(Qt::WA_OpaquePaintEvent);
}

CBalloonWnd::~CBalloonWnd() = default;

bool CBalloonWnd::Create(const QString& windowName, CRectL rect, QWidget* parent)
{
    if (m_bCreated)
        return false;

    ui::WindowClass wcx;
    wcx.name = QString::fromLatin1(kClassName);
    wcx.style = ui::CS_SAVEBITS;
    wcx.cursor = Qt::ArrowCursor;
    wcx.background = GetSysColor(COLOR_INFOBK);
    if (m_atomClass == 0) {
        m_atomClass = ui::RegisterClassEx(wcx);
        if (m_atomClass == 0 && !ui::GetClassInfoEx(wcx.name, nullptr))
            return false;
    }

    // CreateEx: the window needs its class.
    ui::WindowClass cls;
    if (!ui::GetClassInfoEx(wcx.name, &cls))
        return false;
    CREATESTRUCT cs;
    cs.dwExStyle = kExStyle;
    cs.lpszClass = cls.name;
    cs.lpszName = windowName;
    cs.style = kStyle;
    cs.rect = rect;
    cs.hwndParent = parent;
    if (!PreCreateWindow(cs))
        return false;

    Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint;
    if (cs.dwExStyle & ui::WS_EX_TOPMOST)
        flags |= Qt::WindowStaysOnTopHint;
    setWindowFlags(flags);
    setWindowTitle(cs.lpszName);
    setCursor(cls.cursor);
    m_crClassBackground = cls.background;
    ui::setWindowStyle(this, cs.style & ~ui::WS_VISIBLE, cs.dwExStyle);
    setGeometry(cs.rect.toQRect());
    LayoutClientArea();

    // The native window exists from here on, hidden, owned by the hidden owner window.
    winId();
    if (!windowHandle())
        return false;
    if (cs.hwndParent && cs.hwndParent->window()->windowHandle())
        windowHandle()->setTransientParent(cs.hwndParent->window()->windowHandle());
    m_bCreated = true;
    return true;
}

bool CBalloonWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    const bool result = true;  // the base accepts every window

    if (!m_wndOwner) {
        // Never shown: it only keeps the balloon away from the windows it talks about, so
        // disabling the program's dialog never disables the balloon.
        m_wndOwner = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint);
        m_wndOwner->setWindowTitle(QString());
        ui::setWindowStyle(m_wndOwner.get(), ui::WS_POPUP);
        m_wndOwner->winId();
        if (!m_wndOwner->windowHandle()) {
            m_wndOwner.reset();
            return false;
        }
    }
    cs.hwndParent = m_wndOwner.get();
    return result;
}

void CBalloonWnd::DestroyWindow()
{
    if (!m_bCreated)
        return;
    hide();
    destroy(true, true);
    m_bCreated = false;
}

void CBalloonWnd::PositionAt(CRectL target)
{
    const CRectL client = GetClientRect();
    const int bw = client.Width() + 16;
    const int bh = client.Height() + 16;

    CRectL t = target;
    t.InflateRect(m_nGap, m_nGap);
    const CRectL s = DesktopWindowRect();

    // Computed in floating point, then rounded toward zero.
    const int cx = int(t.left - (bw - t.Width()) * 0.5);
    const int cy = int(t.top + (t.Height() - bh) * 0.5);
    const int aH = int((bw - m_nArrowWidth) * 0.5);
    const int aV = int((bh - m_nArrowWidth) * 0.5);

    int side = BAS_RIGHT;
    int left = 0;
    int top = 0;
    bool placed = true;
    if (bh + 20 <= t.top) {
        side = BAS_BOTTOM;
        left = cx;
        top = t.top - bh - 20;
        m_nArrowPosH = aH;
    } else if (bw + 20 <= s.right - t.right) {
        side = BAS_LEFT;
        left = t.right + 20;
        top = cy;
        m_nArrowPosV = aV;
    } else if (bw + 20 <= t.left) {
        side = BAS_RIGHT;
        left = t.left - bw - 20;
        top = cy;
        m_nArrowPosV = aV;
    } else if (bh + 20 <= s.bottom - t.bottom) {
        side = BAS_TOP;
        left = cx;
        top = t.bottom + 20;
        m_nArrowPosH = aH;
    } else {
        placed = false;  // no room anywhere: the screen's corner, arrow where it was
    }

    // Keep the body on the screen; the arrow moves back by the same distance so that it still
    // points at the same spot.
    if (placed && left < 0) {
        m_nArrowPosH += left;
        left = 0;
    }

    m_nArrowSide = side;
    UpdateRegion();
    move(left - kBodyInset, top - kBodyInset);
}

void CBalloonWnd::SetClientSize(int cx, int cy)
{
    resize(cx + 2 * kNonClientMargin, cy + 2 * kNonClientMargin);
    LayoutClientArea();
    UpdateRegion();
}

QRegion CBalloonWnd::BuildOutline() const
{
    const int w = width();
    const int h = height();
    const QRegion body = RoundRectRegion(CRectL(kBodyInset, kBodyInset, w - kBodyInset, h - kBodyInset),
                                         m_cxCorner, m_cyCorner);

    const int v = m_nArrowPosV;
    const int p = m_nArrowPosH;
    const int tip = m_nArrowTip;
    const int wide = m_nArrowWidth;
    QPolygon arrow;
    switch (m_nArrowSide) {
    case BAS_LEFT:
        arrow << QPoint(kArrowBaseInset, v + 20) << QPoint(0, v + tip + 20)
              << QPoint(kArrowBaseInset, v + wide + 20);
        break;
    case BAS_RIGHT:
        arrow << QPoint(w - kArrowBaseInset, v + 20) << QPoint(w, v + tip + 20)
              << QPoint(w - kArrowBaseInset, v + wide + 20);
        break;
    case BAS_TOP:
        arrow << QPoint(p + 20, kArrowBaseInset) << QPoint(p + tip + 20, 0)
              << QPoint(p + wide + 20, kArrowBaseInset);
        break;
    default:  // BAS_BOTTOM
        arrow << QPoint(p + 20, h - kArrowBaseInset) << QPoint(p + tip + 20, h)
              << QPoint(p + wide + 20, h - kArrowBaseInset);
        break;
    }
    return QRegion(arrow, Qt::OddEvenFill) | body;
}

void CBalloonWnd::UpdateRegion()
{
    // The balloon keeps its own copy for the border; the window gets the other.
    m_rgn = BuildOutline();
    setMask(BuildOutline());
    update();
}

CRectL CBalloonWnd::GetWindowRect() const
{
    return CRectL::fromQRect(QRect(pos(), size()));
}

CRectL CBalloonWnd::GetClientRect() const
{
    CRectL rc(0, 0, width(), height());
    OnNcCalcSize(rc);
    return CRectL(0, 0, std::max(0, rc.Width()), std::max(0, rc.Height()));
}

void CBalloonWnd::OnNcCalcSize(CRectL& rect) const
{
    rect.DeflateRect(kNonClientMargin, kNonClientMargin);
}

void CBalloonWnd::LayoutClientArea()
{
    CRectL rc(0, 0, width(), height());
    OnNcCalcSize(rc);
    m_client->setGeometry(rc.toQRect());
}

void CBalloonWnd::OnPaint(QPainter&) {}

void CBalloonWnd::OnNcPaint(QPainter& dc)
{
    const QRect window(0, 0, width(), height());
    CRectL client(0, 0, width(), height());
    OnNcCalcSize(client);

    dc.save();
    dc.setClipRegion(QRegion(window) - QRegion(client.toQRect()));
    dc.fillRect(window, m_crBack);
    for (const QRect& r : FrameOf(m_rgn))
        dc.fillRect(r, m_crBorder);
    dc.restore();
}

void CBalloonWnd::OnEraseBkgnd(QPainter& dc)
{
    const QRect client = GetClientRect().toQRect();
    dc.fillRect(client, m_crBack);
    // Then the window class's own brush, as the default handling does.
    dc.fillRect(client, m_crClassBackground.isValid() ? m_crClassBackground : m_crBack);
}

void CBalloonWnd::paintEvent(QPaintEvent*)
{
    QPainter dc(this);
    OnNcPaint(dc);
}

void CBalloonWnd::showEvent(QShowEvent* event)
{
    // Shown, the balloon itself has the focus, not one of its controls: none of them looks
    // focused until the child clicks it.
    if (!focusWidget())
        m_client->setFocus(Qt::ActiveWindowFocusReason);
    QWidget::showEvent(event);
}

void CBalloonWnd::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutClientArea();
}

bool CBalloonWnd::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_client) {
        if (event->type() == QEvent::Paint) {
            QPainter dc(m_client);
            OnEraseBkgnd(dc);
            OnPaint(dc);
            return true;
        }
        // Controls talk to their parent window: the balloon answers for its client area.
        if (ui::AppMessageEvent::isAppMessage(event))
            return this->event(event);
    }
    return QWidget::eventFilter(watched, event);
}
