#pragma once
// A topmost popup in the shape of a speech balloon: a rounded body with an arrow on one side
// that points at a target rectangle on the screen (a character). The window keeps a 28-pixel
// margin around its client area for the arrow and paints that margin and its border itself;
// what the client area shows belongs to the derived class.
#include <QColor>
#include <QRegion>
#include <QString>
#include <QWidget>

#include <memory>

#include "agentrect.h"

class QPainter;

class CBalloonWnd : public QWidget {
    Q_OBJECT
public:
    // Side of the body that carries the arrow.
    enum { BAS_LEFT = 0, BAS_RIGHT = 1, BAS_TOP = 2, BAS_BOTTOM = 3 };

    // What the window is created from; PreCreateWindow may change it.
    struct CREATESTRUCT {
        quint32 dwExStyle = 0;
        QString lpszClass;
        QString lpszName;
        quint32 style = 0;
        CRectL rect;
        QWidget* hwndParent = nullptr;
    };

    static constexpr const char* kClassName = "BalloonWndClass";
    static constexpr quint32 kExStyle = 0x188;     // WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_WINDOWEDGE
    static constexpr quint32 kStyle = 0x80880000;  // WS_POPUP | WS_BORDER | WS_SYSMENU
    // The band around the client area: the arrow lies in its outer 20 pixels, the body's edge
    // 8 pixels outside the client area.
    static constexpr int kNonClientMargin = 28;

    CBalloonWnd();
    ~CBalloonWnd() override;

    // Creates the window, hidden, at rect (screen coordinates). The parent has no effect: the
    // balloon is always owned by its own hidden owner window. False when the window class can
    // neither be registered nor found, or a window cannot be created.
    virtual bool Create(const QString& windowName, CRectL rect, QWidget* parent);
    // Destroys the window (and with it the windows of its controls); the object stays.
    void DestroyWindow();
    bool IsWindowCreated() const { return m_bCreated; }

    // Places the balloon beside target (screen coordinates) on the first side with room.
    void PositionAt(CRectL target);
    // Window size = client size + 56 in both directions; position and z-order are kept.
    void SetClientSize(int cx, int cy);
    // Rebuilds the outline for the current size and arrow side and gives it to the window.
    void UpdateRegion();

    // The window in screen coordinates, and the client area in its own coordinates (0, 0, w, h).
    CRectL GetWindowRect() const;
    CRectL GetClientRect() const;
    // The client area as a widget: the parent of the balloon's controls, whose coordinates are
    // client coordinates. Messages sent to it reach the balloon's event().
    QWidget* GetClientArea() const { return m_client; }
    // The hidden window that owns the balloon (nullptr before the first Create).
    QWidget* GetOwnerWindow() const { return m_wndOwner.get(); }

protected:
    virtual bool PreCreateWindow(CREATESTRUCT& cs);
    // Contents of the client area, in client coordinates, after the background was filled.
    virtual void OnPaint(QPainter& dc);

    void OnNcCalcSize(CRectL& rect) const;
    void OnNcPaint(QPainter& dc);
    void OnEraseBkgnd(QPainter& dc);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Fields in the order the balloon declares them.
    std::unique_ptr<QWidget> m_wndOwner;
    QRegion m_rgn;
    int m_nArrowSide = BAS_RIGHT;
    quint16 m_atomClass = 0;
    int m_cxCorner = 20;
    int m_cyCorner = 20;
    int m_nArrowTip = 10;
    int m_nArrowWidth = 20;
    int m_nArrowPosV = 20;
    int m_nArrowPosH = 20;
    int m_nGap = 10;
    QColor m_crBack{255, 255, 224};
    QColor m_crBorder{0, 0, 0};

private:
    void LayoutClientArea();
    QRegion BuildOutline() const;

    QWidget* m_client = nullptr;
    QColor m_crClassBackground;  // the window class's background brush
    bool m_bCreated = false;
};
