#include "tipwnd.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPointer>

#include <climits>

#include "syscolor.h"
#include "ui/ui.h"

namespace {

const char* const kClassName = "TipWnd";
const char* const kBitmapResource = ":/BITMAP/132";

// Pixels of exactly this colour are not part of the window.
constexpr QRgb kColourKey = 0xFF00FF;

// A borderless topmost popup. As a tooltip-type window on X11 it bypasses the window manager:
// it stands exactly where it is put (also partly off the screen), gets no frame and never
// takes the focus from the program's windows.
constexpr Qt::WindowFlags kTipFlags = Qt::ToolTip | Qt::FramelessWindowHint
                                      | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus;
constexpr quint32 kExStyle = ui::WS_EX_TOPMOST | ui::WS_EX_TOOLWINDOW | ui::WS_EX_WINDOWEDGE;
constexpr quint32 kStyle = ui::WS_POPUP;  // hidden, no border

ui::WindowClass tipWindowClass()
{
    ui::WindowClass windowClass;
    windowClass.name = QString::fromLatin1(kClassName);
    windowClass.style = ui::CS_SAVEBITS;
    windowClass.cursor = Qt::ArrowCursor;
    windowClass.background = GetSysColor(COLOR_WINDOW);
    return windowClass;
}

// The timer's period for nSeconds. The timer takes an unsigned period and raises 0 to its
// shortest one (10 ms); a negative or oversized product (no caller passes one) means "as long
// as possible".
int autoHidePeriod(int nSeconds)
{
    const qint64 ms = qint64(nSeconds) * 1000;
    if (ms < 0 || ms > INT_MAX)
        return INT_MAX;
    return ms < 10 ? 10 : int(ms);
}

} // namespace

CTipWnd::CTipWnd() : QWidget(nullptr, kTipFlags)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Not before its time: a coarse timer may fire up to 5 % early.
    m_timerAutoHide.setTimerType(Qt::PreciseTimer);
    connect(&m_timerAutoHide, &QTimer::timeout, this, [this] { OnTimer(IDT_TIP_AUTOHIDE); });
}

CTipWnd::~CTipWnd() = default;

bool CTipWnd::Create(const QString& lpszWindowName, EVENTPROC pfnCallback, void* pData,
                     long lData, QWidget* pParentWnd)
{
    // The first tip registers the class; the others find it.
    if (m_atomClass == 0)
        m_atomClass = ui::RegisterClassEx(tipWindowClass());
    ui::WindowClass windowClass;
    if (!ui::GetClassInfoEx(QString::fromLatin1(kClassName), &windowClass))
        return false;

    // Hidden, at (100, 100) - (200, 200) until the picture gives the size.
    setParent(pParentWnd, kTipFlags);
    setWindowTitle(lpszWindowName);
    ui::setWindowStyle(this, kStyle, kExStyle);
    setGeometry(100, 100, 100, 100);
    setCursor(windowClass.cursor);
    QPalette background = palette();
    background.setColor(QPalette::Window, windowClass.background);
    setPalette(background);
    setAutoFillBackground(true);
    winId();  // the native window exists from here on, as the shape needs it
    if (!windowHandle())
        return false;
    m_bCreated = true;

    m_pfnCallback = pfnCallback;
    m_pData = pData;
    m_lData = lData;

    const QImage picture = LoadTipBitmap();
    if (picture.isNull()) {
        DestroyWindow();
        return false;
    }
    m_bm = picture.size();
    resize(m_bm);
    m_bitmap = QPixmap::fromImage(picture);

    // The shape is every pixel that is not the colour key, scanned column by column. The
    // picture's own pixels are read, so the display's colour depth cannot change the result.
    m_rgn = QRegion();
    bool bFirst = true;
    for (int x = 0; x < m_bm.width(); ++x) {
        for (int y = 0; y < m_bm.height(); ++y) {
            if ((picture.pixel(x, y) & RGB_MASK) == kColourKey)
                continue;
            const QRect pixel(x, y, 1, 1);
            m_rgn = bFirst ? QRegion(pixel) : m_rgn.united(pixel);
            bFirst = false;
        }
    }
    // A picture of nothing but the colour key leaves the window a plain rectangle.
    if (!m_rgn.isEmpty())
        setMask(m_rgn);
    m_rgn = QRegion();  // the window holds the shape now
    return true;
}

void CTipWnd::ShowTip(bool bShow, int nSeconds)
{
    const QPointer<QWidget> pFocus = QApplication::focusWidget();
    setVisible(bShow);
    if (bShow && nSeconds != -1)
        m_timerAutoHide.start(autoHidePeriod(nSeconds));  // restarts a running timer
    else
        m_timerAutoHide.stop();
    if (pFocus && QApplication::focusWidget() != pFocus)
        pFocus->setFocus(Qt::OtherFocusReason);
}

void CTipWnd::MoveAbove(CRectL rect)
{
    // Truncated as a whole, toward zero: a left edge of -10 and a width of 21 give -8.
    const double x = rect.left + (rect.right - rect.left - m_bm.width()) * 0.5;
    const int y = int(rect.top) - m_bm.height() - m_nGap;
    move(int(x), y);
    if (isVisible())
        raise();  // placed again on top of the other topmost windows
}

bool CTipWnd::DestroyWindow()
{
    m_timerAutoHide.stop();
    if (!m_bCreated)
        return false;
    m_bCreated = false;
    hide();
    destroy();
    return true;
}

QImage CTipWnd::LoadTipBitmap() const
{
    return QImage(QString::fromLatin1(kBitmapResource));
}

void CTipWnd::OnPaint()
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_bitmap);  // the shape clips the colour key away
}

void CTipWnd::OnLButtonDown()
{
    // The auto-hide timer keeps running: a clicked tip reports its time-out as well.
    hide();
    if (m_pfnCallback)
        m_pfnCallback(TIPEVENT_CLICKED, m_pData, m_lData);
}

void CTipWnd::OnTimer(int /*nIDEvent*/)
{
    // The window has no other timer than IDT_TIP_AUTOHIDE.
    ShowTip(false, -1);
    if (m_pfnCallback)
        m_pfnCallback(TIPEVENT_TIMEOUT, m_pData, m_lData);
}

void CTipWnd::paintEvent(QPaintEvent* /*event*/) { OnPaint(); }

void CTipWnd::mousePressEvent(QMouseEvent* event)
{
    // The callback may end the tip; then there is nothing left to hand the click to.
    const QPointer<CTipWnd> self(this);
    if (event->button() == Qt::LeftButton)
        OnLButtonDown();
    if (self)
        QWidget::mousePressEvent(event);
}
