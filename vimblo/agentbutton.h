#pragma once
// The question balloon's push buttons, check box and radio choices: one owner-drawn button that
// paints itself from a vertical strip of images (normal, hover or focus, pressed, checked),
// keeps its own check state, makes the radio choices of a group exclusive and reports every
// click to its parent.
#include <QAbstractButton>
#include <QPixmap>
#include <QPoint>
#include <QSize>

#include <optional>

#include "agentrect.h"
#include "ui/appmessageevent.h"

class QPainter;

// Kinds, kept in the button's window user data for the parent to read.
constexpr int ABK_PUSH = 0;
constexpr int ABK_CHECKBOX = 2;
constexpr int ABK_RADIO = 4;

// Posted (wParam 0, lParam 0) by a radio choice that becomes checked to the other items of its
// dialog group.
constexpr int WM_AGENTBUTTON_UNCHECK = ui::WM_APP + 1;
// Sent to the parent on every click; wParam 0, lParam the button's window handle (its QWidget*).
constexpr int WM_AGENTBUTTON_CLICKED = ui::WM_APP + 2;

class CAgentButton : public QAbstractButton {
    Q_OBJECT
public:
    // Item states of a draw request.
    static constexpr unsigned ODS_SELECTED = 0x0001;
    static constexpr unsigned ODS_DISABLED = 0x0004;
    static constexpr unsigned ODS_FOCUS = 0x0010;

    struct DRAWITEMSTRUCT {
        CRectL rcItem;
        unsigned itemState = 0;
    };

    CAgentButton();
    ~CAgentButton() override;

    // The framework's button creation: the style decides the kind. rect is in the parent's
    // coordinates. False without a parent or when the button exists already.
    bool Create(const QString& caption, quint32 style, const CRectL& rect, QWidget* parent, int id);

    // Loads bitmap resource ":/BITMAP/<nIDBitmap>" as the image strip of nImages images; with
    // bSizeToContent the control then sizes itself to its content.
    void SetImages(unsigned nIDBitmap, int nImages, bool bSizeToContent);
    // Push button: one image's size. Check box, radio: its width kept, its height fitted to the
    // caption. The position never changes.
    void SizeToContent();
    // Copies image nImage of the strip, at its own size, to (x, y).
    void DrawImage(QPainter* pDC, int x, int y, int nImage);
    // Sends WM_AGENTBUTTON_CLICKED with these parameters to the parent.
    void NotifyParent(quintptr wParam, qintptr lParam);

    // The check state (BM_SETCHECK, BM_GETCHECK): 0 or 1. A push button stays unchecked.
    void SetCheck(int nCheck);
    int GetCheck() const;

protected:
    virtual void PreSubclassWindow();
    virtual void DrawItem(QPainter& dc, DRAWITEMSTRUCT& item);

    // The message handlers; the Qt event handlers below call them.
    void OnLButtonDown(QMouseEvent* event);
    void OnLButtonUp(QMouseEvent* event);
    void OnKillFocus(QFocusEvent* event);
    void OnKeyDown(QKeyEvent* event);
    void OnMouseMove(QMouseEvent* event);
    void OnLButtonDblClk(QMouseEvent* event);
    qintptr OnMouseLeave();
    qintptr OnUncheck(quintptr wParam, qintptr lParam);
    qintptr OnSetCheck(quintptr wParam, qintptr lParam);
    qintptr OnGetCheck() const;
    void OnClicked();

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

    // Fields in the order the button declares them.
    quint32 m_dwImagePos = 0x00020002;    // x in the high word, y in the low word
    quint32 m_dwTextMargin = 0x00020002;  // gap in the high word, text top margin in the low word
    QColor m_crBack;
    bool m_bPressed = false;
    bool m_bHover = false;
    bool m_bChecked = false;
    int m_nImages = 0;
    int m_nKind = ABK_PUSH;
    QPixmap m_bitmap;
    QSize m_bm;  // the strip's width and height

private:
    int ImageHeight() const { return m_nImages > 0 ? m_bm.height() / m_nImages : 0; }
    CRectL TextRect(const CRectL& item) const;
    bool IsUnderCursor(const QPoint& globalPos) const;
    void Toggle();

    bool m_bCreated = false;
    // The mouse capture the platform button holds from a left press to its release.
    bool m_bCapture = false;
    // The space bar holds the button pushed until it comes up.
    bool m_bKeyPushed = false;
    // While the button holds the capture it sees every move, so this is where the cursor is.
    std::optional<QPoint> m_ptCursor;
};
