#include "agentbutton.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSet>

#include "syscolor.h"
#include "ui/dialoggroup.h"
#include "ui/styles.h"
#include "ui/windowstyle.h"
#include "windowuserdata.h"

namespace {

int HighWord(quint32 value) { return int((value >> 16) & 0xFFFF); }
int LowWord(quint32 value) { return int(value & 0xFFFF); }

constexpr int kWordBreakFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic;
constexpr int kPushTextFlags = Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;

} // namespace

CAgentButton::CAgentButton()
    : m_crBack(GetSysColor(COLOR_INFOBK))
{
    // Mouse moves without a button pressed arm the hover look.
    setMouseTracking(true);
    connect(this, &QAbstractButton::clicked, this, &CAgentButton::OnClicked);
}

CAgentButton::~CAgentButton() = default;

bool CAgentButton::Create(const QString& caption, quint32 style, const CRectL& rect, QWidget* parent, int id)
{
    if (m_bCreated || !parent)
        return false;
    setParent(parent);
    ui::setControlId(this, id);
    ui::setWindowStyle(this, style & ~(ui::WS_VISIBLE | ui::WS_DISABLED));
    setText(caption);
    setGeometry(rect.toQRect());
    setFocusPolicy((style & ui::WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    PreSubclassWindow();
    setEnabled(!(style & ui::WS_DISABLED));
    setVisible(style & ui::WS_VISIBLE);
    m_bCreated = true;
    return true;
}

void CAgentButton::PreSubclassWindow()
{
    const quint32 style = ui::windowStyle(this);
    const quint32 buttonStyle = style & 0xFFFF;
    int kind = ABK_PUSH;
    if ((buttonStyle & 3) == 3)
        kind = ABK_CHECKBOX;
    else if ((buttonStyle & 9) == 9)
        kind = ABK_RADIO;
    m_nKind = kind;
    SetWindowUserData(this, kind);
    // From now on the button draws itself; the platform button neither draws nor checks.
    ui::setWindowStyle(this, style | ui::BS_OWNERDRAW, ui::windowExStyle(this));
}

void CAgentButton::SetImages(unsigned nIDBitmap, int nImages, bool bSizeToContent)
{
    QPixmap strip(QStringLiteral(":/BITMAP/%1").arg(nIDBitmap));
    if (strip.isNull() || nImages <= 0) {
        // A control without a usable strip paints its background only and keeps its size.
        qWarning("CAgentButton: bitmap %u cannot be loaded", nIDBitmap);
        m_bitmap = QPixmap();
        m_bm = QSize();
        m_nImages = 0;
        return;
    }
    m_bitmap = strip;
    m_bm = strip.size();
    m_nImages = nImages;
    if (bSizeToContent)
        SizeToContent();
}

CRectL CAgentButton::TextRect(const CRectL& item) const
{
    if (m_nKind == ABK_PUSH)
        return item;
    const int gap = HighWord(m_dwTextMargin);
    const int top = LowWord(m_dwTextMargin);
    const int left = HighWord(m_dwImagePos) + m_bm.width() + gap;
    return CRectL(left, top, item.Width() - left - gap, top + 10000);
}

void CAgentButton::SizeToContent()
{
    if (m_nImages == 0)
        return;
    if (m_nKind == ABK_PUSH) {
        resize(m_bm.width(), ImageHeight());
        return;
    }
    // The caption is measured in the font it is drawn in, so the control always fits it.
    const CRectL client(0, 0, width(), height());
    const QRect text = TextRect(client).toQRect();
    const int textHeight = QFontMetrics(font(), this).boundingRect(text, kWordBreakFlags, this->text()).height();
    const int wanted = textHeight + 2 * LowWord(m_dwTextMargin);
    if (wanted != client.Height())
        resize(client.Width(), wanted);
}

void CAgentButton::DrawImage(QPainter* pDC, int x, int y, int nImage)
{
    const int h = ImageHeight();
    if (!pDC || h <= 0 || nImage < 0 || nImage >= m_nImages)
        return;
    pDC->drawPixmap(x, y, m_bitmap, 0, nImage * h, m_bm.width(), h);
}

void CAgentButton::NotifyParent(quintptr wParam, qintptr lParam)
{
    if (QWidget* parent = parentWidget()) {
        ui::AppMessageEvent message(WM_AGENTBUTTON_CLICKED, wParam, lParam);
        QCoreApplication::sendEvent(parent, &message);
    }
}

void CAgentButton::SetCheck(int nCheck) { OnSetCheck(quintptr(nCheck), 0); }

int CAgentButton::GetCheck() const { return int(OnGetCheck()); }

bool CAgentButton::IsUnderCursor(const QPoint& globalPos) const
{
    return QApplication::widgetAt(globalPos) == this;
}

void CAgentButton::DrawItem(QPainter& dc, DRAWITEMSTRUCT& item)
{
    // 1. The pushed look follows the cursor while the left button holds the control; a
    // pushed state left over from anything else is cleared. The space bar's push is kept
    // until the key comes up, which reports the click.
    if (m_bPressed && m_bCapture && m_ptCursor && IsUnderCursor(*m_ptCursor)) {
        if (!isDown())
            setDown(true);
    } else if (m_bPressed && m_bCapture && m_ptCursor) {
        // over another window: unchanged
    } else if (isDown() && !m_bKeyPushed) {
        setDown(false);
    }
    // Drawn in the state just set rather than waiting for the repaint it asks for.
    item.itemState = isDown() ? (item.itemState | ODS_SELECTED) : (item.itemState & ~ODS_SELECTED);

    // 2. Background.
    const QString caption = text();
    dc.fillRect(item.rcItem.toQRect(), m_crBack);

    // 3., 4. Where the image and the caption go.
    const bool push = m_nKind == ABK_PUSH;
    const QPoint image = push ? QPoint(0, 0) : QPoint(HighWord(m_dwImagePos), LowWord(m_dwImagePos));
    CRectL textRect = TextRect(item.rcItem);

    // 5. A disabled control, and one without images, shows its background only.
    if ((item.itemState & ODS_DISABLED) || m_nImages == 0)
        return;

    // 6. The image of the state.
    int nImage = 0;
    if (item.itemState & ODS_SELECTED) {
        nImage = 2;
        if (push)
            textRect.OffsetRect(1, 1);
    } else if (m_bChecked) {
        nImage = 3;
    } else if (m_bHover) {
        nImage = 1;
    } else if (item.itemState & ODS_FOCUS) {
        nImage = 1;
    }
    DrawImage(&dc, image.x(), image.y(), nImage);

    // 7. The caption, in the painter's own font and colour.
    dc.drawText(textRect.toQRect(), push ? kPushTextFlags : kWordBreakFlags, caption);
}

void CAgentButton::paintEvent(QPaintEvent*)
{
    QPainter dc(this);
    DRAWITEMSTRUCT item;
    item.rcItem = CRectL(0, 0, width(), height());
    if (isDown())
        item.itemState |= ODS_SELECTED;
    if (!isEnabled())
        item.itemState |= ODS_DISABLED;
    if (hasFocus())
        item.itemState |= ODS_FOCUS;
    DrawItem(dc, item);
}

// --- mouse and keyboard -----------------------------------------------------------------------

void CAgentButton::OnLButtonDown(QMouseEvent* event)
{
    m_ptCursor = event->globalPosition().toPoint();
    if (m_bHover)
        m_bHover = false;  // leave tracking cancelled; no redraw of its own
    m_bPressed = true;
    m_bCapture = true;
    QAbstractButton::mousePressEvent(event);
}

void CAgentButton::OnMouseMove(QMouseEvent* event)
{
    const QPoint global = event->globalPosition().toPoint();
    m_ptCursor = global;
    if (m_bPressed && m_bCapture) {
        const bool over = IsUnderCursor(global);
        if (over != isDown()) {
            setDown(over);
            update();
        }
    } else if (!m_bHover) {
        m_bHover = true;  // leave tracking armed
        update();
    }
    QAbstractButton::mouseMoveEvent(event);
}

qintptr CAgentButton::OnMouseLeave()
{
    m_bHover = false;
    update();
    return 0;
}

void CAgentButton::OnLButtonUp(QMouseEvent* event)
{
    const QPoint global = event->globalPosition().toPoint();
    m_ptCursor = global;
    if (m_nKind != ABK_PUSH && IsUnderCursor(global))
        Toggle();
    m_bPressed = false;
    m_bCapture = false;
    // Released over the control the platform button reports the click, after the new state.
    QAbstractButton::mouseReleaseEvent(event);
}

void CAgentButton::OnLButtonDblClk(QMouseEvent* event)
{
    // The second press of a double click is a plain press, and makes a second click.
    QMouseEvent press(QEvent::MouseButtonPress, event->position(), event->scenePosition(),
                      event->globalPosition(), event->button(), event->buttons(), event->modifiers(),
                      event->pointingDevice());
    QCoreApplication::sendEvent(this, &press);
}

void CAgentButton::OnKeyDown(QKeyEvent* event)
{
    // Every key-down counts, auto-repeats included.
    if (m_nKind != ABK_PUSH && event->key() == Qt::Key_Space)
        Toggle();
    const bool spaceDown = event->key() == Qt::Key_Space && !event->isAutoRepeat();
    if (spaceDown)
        m_bKeyPushed = true;  // before the platform button repaints itself pushed
    QAbstractButton::keyPressEvent(event);
    if (spaceDown)
        m_bKeyPushed = isDown();
}

void CAgentButton::OnKillFocus(QFocusEvent* event)
{
    m_bCapture = false;
    m_bPressed = false;
    m_bKeyPushed = false;
    QAbstractButton::focusOutEvent(event);
}

void CAgentButton::Toggle()
{
    if (m_nKind == ABK_CHECKBOX)
        SetCheck(m_bChecked ? 0 : 1);
    else if (m_nKind == ABK_RADIO)
        SetCheck(1);
}

// --- check state and groups -------------------------------------------------------------------

qintptr CAgentButton::OnSetCheck(quintptr wParam, qintptr)
{
    m_bChecked = wParam != 0;
    if (m_nKind == ABK_PUSH)
        m_bChecked = false;
    if (m_nKind == ABK_RADIO && m_bChecked) {
        // Forward through the group from this radio; the walk ends back here, or at an item
        // met before (when this radio itself cannot be reached: hidden or disabled).
        QWidget* parent = parentWidget();
        QSet<QWidget*> met;
        QWidget* item = ui::GetNextDlgGroupItem(parent, this);
        while (item && item != this && !met.contains(item)) {
            met.insert(item);
            QCoreApplication::postEvent(item, new ui::AppMessageEvent(WM_AGENTBUTTON_UNCHECK));
            item = ui::GetNextDlgGroupItem(parent, item);
        }
    }
    update();
    return 0;
}

qintptr CAgentButton::OnGetCheck() const { return m_bChecked ? 1 : 0; }

qintptr CAgentButton::OnUncheck(quintptr, qintptr)
{
    if (m_bChecked && m_nKind != ABK_CHECKBOX) {
        m_bChecked = false;
        update();
    }
    return 0;
}

void CAgentButton::OnClicked()
{
    NotifyParent(0, reinterpret_cast<qintptr>(static_cast<QWidget*>(this)));
}

// --- Qt's events to the handlers --------------------------------------------------------------

bool CAgentButton::event(QEvent* event)
{
    if (int(event->type()) == WM_AGENTBUTTON_UNCHECK) {
        auto* message = dynamic_cast<ui::AppMessageEvent*>(event);
        const qintptr result = OnUncheck(message ? message->wParam() : 0, message ? message->lParam() : 0);
        if (message)
            message->setResult(result);
        return true;
    }
    return QAbstractButton::event(event);
}

void CAgentButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(event);
    else
        QAbstractButton::mousePressEvent(event);
}

void CAgentButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonUp(event);
    else
        QAbstractButton::mouseReleaseEvent(event);
}

void CAgentButton::mouseMoveEvent(QMouseEvent* event) { OnMouseMove(event); }

void CAgentButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonDblClk(event);
    else
        QAbstractButton::mouseDoubleClickEvent(event);
}

void CAgentButton::leaveEvent(QEvent* event)
{
    OnMouseLeave();
    QAbstractButton::leaveEvent(event);
}

void CAgentButton::focusOutEvent(QFocusEvent* event) { OnKillFocus(event); }

void CAgentButton::keyPressEvent(QKeyEvent* event) { OnKeyDown(event); }

void CAgentButton::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat())
        m_bKeyPushed = false;
    QAbstractButton::keyReleaseEvent(event);
}
