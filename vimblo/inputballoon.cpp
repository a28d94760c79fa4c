/*
 * Asks a question in the balloon and reports the answer as the id of the control that ended it.
 * The working order is CreateControls, the captions, RecalcLayout, then DoModal, which places and
 * shows the window. Clicks come back as messages through event() to OnControlClicked; one that
 * ends the question hides the balloon, stops the modal loop and runs the callback. Layout and
 * painting compute the same vertical positions separately, so they must change together.
 * m_pModalLoop is set only during a run that has an owner.
 */
#include "inputballoon.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>

#include "agentbutton.h"
#include "agentedit.h"
#include "ui/appmessageevent.h"
#include "ui/modalloop.h"
#include "ui/windowstyle.h"
#include "windowuserdata.h"

namespace {

// The balloon's controls.
constexpr quint32 kEditStyle = 0x50010084;      // WS_CHILD WS_VISIBLE WS_TABSTOP ES_MULTILINE ES_AUTOHSCROLL
constexpr quint32 kRadioStyle = 0x50010009;     // WS_CHILD WS_VISIBLE WS_TABSTOP BS_AUTORADIOBUTTON
constexpr quint32 kFirstRadioExtra = 0x24000;   // WS_GROUP BS_NOTIFY: the group starts here
constexpr quint32 kCheckStyle = 0x50010003;     // WS_CHILD WS_VISIBLE WS_TABSTOP BS_AUTOCHECKBOX
constexpr quint32 kButtonStyle = 0x50000000;    // WS_CHILD WS_VISIBLE: a push button
constexpr unsigned kBitmapPush = 129;
constexpr unsigned kBitmapCheck = 130;
constexpr unsigned kBitmapRadio = 131;

// The balloon's texts are Chinese and English; this face has both and reads well small.
const char* const kFontFace = "WenQuanYi Micro Hei";

// a * b / c rounded to the nearest integer, halves away from zero.
int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    // The product is formed in double, so it cannot overflow int.
    return int(std::lround(double(a) * double(b) / double(c)));
}

// A 10-point font of the given weight; its height is the character height, as the classic
// font mapping of a negative height gives it.
QFont BalloonFont(int weight)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int logPixelsY = screen ? qRound(screen->logicalDotsPerInchY()) : 96;
    QFont font;
    font.setFamilies({QString::fromLatin1(kFontFace)});
    // Points become pixels at 72 points to the inch: at 96 dpi, 10 * 96 / 72 = 13.33, so 13
    // pixels.
    font.setPixelSize(MulDiv(10, logPixelsY, 72));
    font.setWeight(QFont::Weight(weight));
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

constexpr int kMeasureAlign = Qt::AlignLeft | Qt::AlignTop;

} // namespace

CInputBalloon::CInputBalloon()
    : m_fontBold(BalloonFont(700)), m_fontNormal(BalloonFont(400))
{
}

CInputBalloon::~CInputBalloon()
{
    // A run whose balloon goes away ends; DoModal then returns -1.
    if (m_pModalLoop)
        m_pModalLoop->exit(-1);
    // The controls are also children of the client area; a deleted widget leaves its parent's
    // child list, so the base class does not free them again.
    qDeleteAll(m_arrRadios);
    m_arrRadios.clear();
    qDeleteAll(m_arrButtons);
    m_arrButtons.clear();
    delete m_pCheck;
    m_pCheck = nullptr;
    delete m_pEdit;
    m_pEdit = nullptr;
}

// --- controls ---------------------------------------------------------------------------------

void CInputBalloon::DisposeControl(QWidget* control)
{
    if (!control)
        return;
    // Taken off the balloon at once; freed once the event being handled (perhaps its own
    // click) is over.
    control->hide();
    // Off the child list, an old control is no longer found by handle or id, so its successor can
    // take the same id immediately.
    control->setParent(nullptr);
    control->deleteLater();
}

bool CInputBalloon::CreateControls(int nButtons, int nRadios, unsigned nFlags)
{
    DestroyControls();
    QWidget* parent = GetClientArea();
    // The failed control is not in a member or list yet, so it is disposed of separately from
    // those already stored.
    const auto fail = [this](QWidget* failed) {
        DisposeControl(failed);
        DestroyControls();
        return false;
    };

    if (nFlags & IBF_EDIT) {
        auto* edit = new CAgentEdit;
        if (!edit->Create(kEditStyle, CRectL(0, 0, 150, 20), parent, IDC_IB_EDIT))
            return fail(edit);
        edit->setFont(m_fontNormal);
        m_pEdit = edit;
    }

    for (int i = 0; i < nRadios; ++i) {
        auto* radio = new CAgentButton;
        // The two values share no bits, so adding them equals OR: 0x50010009 + 0x24000 =
        // 0x50034009.
        const quint32 style = i == 0 ? kRadioStyle + kFirstRadioExtra : kRadioStyle;
        if (!radio->Create(QString::asprintf("Radio%d", i), style, CRectL(0, 0, 150, 10), parent,
                           IDC_IB_RADIO + i))
            return fail(radio);
        // No sizing yet: RecalcLayout fits the height once the real caption and the final width
        // are known.
        radio->SetImages(kBitmapRadio, 4, false);
        radio->setFont(m_fontNormal);
        m_arrRadios.append(radio);
    }

    if (nFlags & IBF_CHECKBOX) {
        auto* check = new CAgentButton;
        if (!check->Create(QStringLiteral("Check"), kCheckStyle, CRectL(0, 0, 150, 10), parent, IDC_IB_CHECK))
            return fail(check);
        check->SetImages(kBitmapCheck, 4, false);
        check->setFont(m_fontNormal);
        if (nFlags & IBF_CHECKED)
            check->SetCheck(1);
        m_pCheck = check;
    }

    int x = 0;
    for (int j = 0; j < nButtons; ++j) {
        auto* button = new CAgentButton;
        if (!button->Create(QString::asprintf("Button%d", j), kButtonStyle, CRectL(x, 20, 100, 100), parent,
                            IDC_IB_BUTTON + j))
            return fail(button);
        // Here the size follows from one image at once, replacing the provisional 100 x 100, and
        // the next button's x depends on it: a 60-pixel button at 0 puts the next at 65.
        button->SetImages(kBitmapPush, 3, true);
        button->setFont(m_fontNormal);
        x = button->x() + button->width() + 5;
        m_arrButtons.append(button);
    }

    // A provisional size that holds until RecalcLayout measures the contents.
    SetClientSize(200, 150);
    return true;
}

void CInputBalloon::DestroyControls()
{
    while (!m_arrRadios.isEmpty())
        DisposeControl(m_arrRadios.takeFirst());
    while (!m_arrButtons.isEmpty())
        DisposeControl(m_arrButtons.takeFirst());
    DisposeControl(m_pCheck);
    m_pCheck = nullptr;
    DisposeControl(m_pEdit);
    m_pEdit = nullptr;
}

// --- layout and painting ----------------------------------------------------------------------

void CInputBalloon::RecalcLayout(unsigned nFlags)
{
    const CAgentButton* last = m_arrButtons.isEmpty() ? nullptr : m_arrButtons.last();
    const int xRight = last ? last->x() + last->width() : 0;
    // Text may use the width of the button row when that exceeds 170: buttons ending at x = 210
    // give 210 pixels to wrap in.
    const int measureWidth = std::max(170, xRight);
    int r = 170;
    int y = 0;
    const int format = kMeasureAlign | ((nFlags & IBF_SINGLELINE) ? Qt::TextSingleLine : Qt::TextWordWrap);
    const bool icon = !m_hIcon.isNull();

    if (!m_strTitle.isEmpty()) {
        const int left = icon ? 36 : 0;
        // The height of 0 sets no limit; the returned rectangle has the height the text needs.
        // With an icon and no buttons, the title wraps within 170 - 36 = 134 pixels.
        const QRect rc = QFontMetrics(m_fontBold, GetClientArea())
                             .boundingRect(QRect(left, 0, measureWidth - left, 0), format, m_strTitle);
        y += rc.height() + 4;
        r = std::max(r, left + rc.width());
    }
    // Keeps the text below the 32-pixel icon and a gap of 4: a title 20 high gives y = 24, which
    // is raised to 36.
    if (icon && y < 36)
        y = 36;
    if (!m_strText.isEmpty()) {
        const QRect rc = QFontMetrics(m_fontNormal, GetClientArea())
                             .boundingRect(QRect(0, y, measureWidth, 0), format, m_strText);
        y += rc.height() + 4;
        r = std::max(r, rc.width());
    }
    r = std::max(r, xRight);

    // SizeToContent keeps the width r and replaces the height of 0, so r must be final before this
    // loop. The choices stack without gaps.
    for (CAgentButton* radio : std::as_const(m_arrRadios)) {
        radio->setGeometry(0, y, r, 0);
        radio->SizeToContent();
        y = radio->y() + radio->height();
    }
    if (!m_arrRadios.isEmpty())
        y += 4;

    if (m_pEdit) {
        m_pEdit->setGeometry(0, y, r, m_nEditHeight);
        y = m_pEdit->y() + m_pEdit->height() + 4;
    }

    if (m_pCheck) {
        m_pCheck->setGeometry(0, y, r, 0);
        m_pCheck->SizeToContent();
        y = m_pCheck->y() + m_pCheck->height() + 4;
    }

    // Only y changes; x still comes from CreateControls.
    for (CAgentButton* button : std::as_const(m_arrButtons))
        button->move(button->x(), y);
    if (last)
        y += last->height();

    // This resizes the window without moving it or recentring the arrow, so PositionAt has to
    // follow, as it does in DoModal.
    SetClientSize(r, y);
}

void CInputBalloon::OnPaint(QPainter& dc)
{
    const int clientWidth = GetClientRect().Width();
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    const bool icon = !m_hIcon.isNull();

    if (icon)
        m_hIcon.paint(&dc, QRect(0, 0, 32, 32));

    int top = 0;
    if (!m_strTitle.isEmpty()) {
        const int left = icon ? 36 : 0;
        QRect drawn;
        dc.setFont(m_fontBold);
        // The width alone limits the text; drawn receives the space really used, from which the
        // next top is derived as in RecalcLayout.
        dc.drawText(QRect(left, 0, clientWidth - left, 10000), flags, m_strTitle, &drawn);
        top = drawn.height() + 4;
    }
    if (icon && top < 36)
        top = 36;
    if (!m_strText.isEmpty()) {
        dc.setFont(m_fontNormal);
        dc.drawText(QRect(0, top, clientWidth, 10000), flags, m_strText);
    }
}

// --- captions and answers ---------------------------------------------------------------------

bool CInputBalloon::SetButtonText(int nIndex, const QString& text)
{
    if (nIndex < 0 || nIndex > int(m_arrButtons.size()) - 1)
        return false;
    m_arrButtons[nIndex]->setText(text);
    return true;
}

bool CInputBalloon::SetRadioText(int nIndex, const QString& text)
{
    if (nIndex < 0 || nIndex > int(m_arrRadios.size()) - 1)
        return false;
    // A caption that wraps differently needs another RecalcLayout, which refits the height.
    m_arrRadios[nIndex]->setText(text);
    return true;
}

int CInputBalloon::GetCheck() const
{
    return m_pCheck ? m_pCheck->GetCheck() : -1;
}

int CInputBalloon::GetSelectedRadio() const
{
    const int n = int(m_arrRadios.size());
    if (n == 0)
        return -1;
    // Ids run consecutively from IDC_IB_RADIO, so with three choices the result is 0 to 2, or -1
    // when none is checked.
    const int id = GetCheckedRadioButton(IDC_IB_RADIO, IDC_IB_RADIO + n - 1);
    return id != 0 ? id - IDC_IB_RADIO : -1;
}

int CInputBalloon::GetCheckedRadioButton(int nIDFirst, int nIDLast) const
{
    const QObjectList& children = GetClientArea()->children();
    // Searching id by id makes the lowest checked id win, whatever the order of the children; 0
    // means none.
    for (int id = nIDFirst; id <= nIDLast; ++id) {
        for (QObject* child : children) {
            auto* button = qobject_cast<CAgentButton*>(child);
            if (button && ui::controlId(button) == id && button->GetCheck() != 0)
                return id;
        }
    }
    return 0;
}

// --- the run ----------------------------------------------------------------------------------

void CInputBalloon::SetAnchorRect(CRectL rect)
{
    // Kept because DoModal places the balloon again, by then with its laid-out size.
    m_rcAnchor = rect;
    PositionAt(rect);
}

int CInputBalloon::DoModal(QWidget* hwndOwner, unsigned nFlags)
{
    if (m_pModalLoop)
        return -1;  // one run at a time
    int result = -1;
    PositionAt(m_rcAnchor);

    // The previous owner is enabled before the new one is disabled; in the reverse order, the same
    // owner passed twice would end up enabled.
    if (m_hwndOwner)
        m_hwndOwner->setEnabled(true);
    if (hwndOwner)
        hwndOwner->setEnabled(false);
    m_hwndOwner = hwndOwner;
    m_nFlags = nFlags;

    show();
    raise();
    activateWindow();

    // Without an owner nothing blocks: the call returns -1 at once and the answer arrives only
    // through the callback.
    if (hwndOwner) {
        // Events handled inside exec() may delete the balloon or the owner, so both are checked
        // before use afterwards. The loop lives on this stack frame, so its pointer must be
        // cleared.
        const QPointer<CInputBalloon> self(this);
        const QPointer<QWidget> owner(hwndOwner);
        ui::ModalLoop loop;
        m_pModalLoop = &loop;
        result = loop.exec();
        if (self)
            m_pModalLoop = nullptr;
        if (owner) {
            owner->setEnabled(true);
            owner->raise();
            owner->activateWindow();
        }
    }
    return result;
}

QWidget* CInputBalloon::FindChildControl(qintptr handle) const
{
    // The handle is only trusted once it names one of the balloon's own controls.
    for (QObject* child : GetClientArea()->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        // Only addresses are compared; the handle is not dereferenced before it matches a child.
        if (widget && reinterpret_cast<qintptr>(widget) == handle)
            return widget;
    }
    return nullptr;
}

qintptr CInputBalloon::OnControlClicked(quintptr, qintptr lParam)
{
    QWidget* sender = FindChildControl(lParam);
    if (!sender)
        return 0;
    const int kind = int(GetWindowUserData(sender));
    const int id = ui::controlId(sender);

    // A push button always ends the question. A radio choice or check box without its closing flag
    // leaves the balloon open, and its state can be read later.
    const bool ends = kind == ABK_PUSH || (kind == ABK_RADIO && (m_nFlags & IBF_RADIOCLOSES))
                      || (kind == ABK_CHECKBOX && (m_nFlags & IBF_CHECKCLOSES));
    if (!ends)
        return 0;

    hide();
    // The pointer stays set until DoModal resumes, so isRunning() tells whether there is still a
    // loop to end.
    if (m_pModalLoop && m_pModalLoop->isRunning())
        m_pModalLoop->exit(id);
    // Runs inside the click's handling, so the callback gets the id before DoModal returns it.
    CallBack(id);
    return 0;
}

void CInputBalloon::OnClose()
{
    hide();
    // DoModal reports a close as 0, while the callback receives IBR_CLOSED.
    if (m_pModalLoop && m_pModalLoop->isRunning())
        m_pModalLoop->exit(0);
    CallBack(IBR_CLOSED);
}

void CInputBalloon::CallBack(int nResult)
{
    if (m_pfnCallback)
        m_pfnCallback(nResult, m_pContext, m_lData);
}

bool CInputBalloon::event(QEvent* event)
{
    // Buttons send this to the client area, whose event filter in CBalloonWnd passes it here. The
    // cast confirms the event class before the parameters are read.
    if (int(event->type()) == WM_AGENTBUTTON_CLICKED) {
        auto* message = dynamic_cast<ui::AppMessageEvent*>(event);
        const qintptr result = message ? OnControlClicked(message->wParam(), message->lParam()) : 0;
        if (message)
            message->setResult(result);
        return true;
    }
    return CBalloonWnd::event(event);
}

void CInputBalloon::closeEvent(QCloseEvent* event)
{
    // Closing only hides: the same balloon serves the next question.
    OnClose();
    // An ignored close event keeps Qt from closing the widget itself.
    event->ignore();
}
