#pragma once
// The tip window: a small topmost picture (a light bulb) that stands centred above a character.
// Its owner shows it; it hides itself when clicked or when its auto-hide time is up, and reports
// either event through the owner's callback.
#include <QImage>
#include <QPixmap>
#include <QRegion>
#include <QSize>
#include <QString>
#include <QTimer>
#include <QWidget>

#include "agentrect.h"
#include "eventproc.h"

// Events reported to the callback.
constexpr int TIPEVENT_CLICKED = 1;  // clicked with the left button; the tip has hidden itself
constexpr int TIPEVENT_TIMEOUT = 2;  // the auto-hide time ran out; the tip has hidden itself

// The window's only timer.
constexpr int IDT_TIP_AUTOHIDE = 999;

class CTipWnd : public QWidget {
    Q_OBJECT

public:
    CTipWnd();
    ~CTipWnd() override;

    // Makes the hidden, shaped, topmost window. The callback, when given, receives
    // (event, pData, lData). False when the window class can neither be registered nor found, or
    // when the picture cannot be loaded.
    virtual bool Create(const QString& lpszWindowName, EVENTPROC pfnCallback, void* pData,
                        long lData, QWidget* pParentWnd = nullptr);

    // Shows or hides the tip. Shown with nSeconds other than -1, the tip hides itself after
    // nSeconds seconds; any other call stops that timer. The keyboard focus stays where it was.
    void ShowTip(bool bShow, int nSeconds);

    // Centres the tip above rect (screen coordinates), m_nGap pixels over its top edge.
    void MoveAbove(CRectL rect);

    // Ends the window: hidden, timer stopped, native window released. The object stays until
    // its owner deletes it. False when there was no window.
    bool DestroyWindow();

protected:
    // The picture, bitmap resource 132. A null image when it cannot be loaded.
    virtual QImage LoadTipBitmap() const;

    // Handlers of the window's messages.
    void OnPaint();
    void OnLButtonDown();
    void OnTimer(int nIDEvent);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

    quint16 m_atomClass = 0;  // "TipWnd" as this object registered it; 0 when it found it
    QPixmap m_bitmap;         // the picture
    QSize m_bm;               // its width and height
    QRegion m_rgn;            // the shape while Create builds it; the window keeps it afterwards
    int m_nGap = 5;           // between the tip's bottom edge and the top of the rectangle below
    EVENTPROC m_pfnCallback = nullptr;
    void* m_pData = nullptr;  // handed back to the callback: the owner
    long m_lData = 0;         // handed back to the callback: the character id

    QTimer m_timerAutoHide;   // timer IDT_TIP_AUTOHIDE

private:
    bool m_bCreated = false;
};
