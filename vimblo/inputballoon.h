#pragma once
// The balloon in which a character asks a question: an optional 32 x 32 icon, a bold title, a
// text and a column of controls (radio choices, an optional edit box and check box, a row of
// push buttons). It runs modally over an owner window; a click on a push button (and, when the
// run asks for it, on a radio choice or the check box) hides it, ends the run and reports the
// control's id through the callback; closing it reports IBR_CLOSED.
#include <QFont>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QString>

#include "agentrect.h"
#include "balloonwnd.h"
#include "eventproc.h"

class CAgentButton;
class CAgentEdit;
class QCloseEvent;

namespace ui {
class ModalLoop;
}

// Flags of CreateControls, RecalcLayout and DoModal.
constexpr unsigned IBF_CHECKBOX = 0x01;     // create the check box
constexpr unsigned IBF_CHECKED = 0x02;      // the check box starts checked
constexpr unsigned IBF_EDIT = 0x04;         // create the edit box
constexpr unsigned IBF_SINGLELINE = 0x08;   // measure title and text as single lines
constexpr unsigned IBF_RADIOCLOSES = 0x10;  // a click on a radio choice ends the run
constexpr unsigned IBF_CHECKCLOSES = 0x20;  // a click on the check box ends the run

// Control ids.
constexpr int IDC_IB_EDIT = 101;
constexpr int IDC_IB_CHECK = 110;
constexpr int IDC_IB_BUTTON = 120;  // push button j is 120 + j
constexpr int IDC_IB_RADIO = 160;   // radio choice i is 160 + i

// The callback's result when the balloon was closed.
constexpr int IBR_CLOSED = -1;

class CInputBalloon : public CBalloonWnd {
    Q_OBJECT
public:
    CInputBalloon();
    ~CInputBalloon() override;

    // Builds nButtons push buttons and nRadios radio choices, with IBF_EDIT an edit box and with
    // IBF_CHECKBOX a check box (checked with IBF_CHECKED); the previous controls go first.
    // TRUE when every control was made; the client area is then 200 x 150.
    bool CreateControls(int nButtons, int nRadios, unsigned nFlags);
    void DestroyControls();
    // Sizes the balloon to its title, text and controls (IBF_SINGLELINE: unwrapped texts).
    void RecalcLayout(unsigned nFlags);
    // Captions only; FALSE for an index outside the controls.
    bool SetButtonText(int nIndex, const QString& text);
    bool SetRadioText(int nIndex, const QString& text);
    // The rectangle (screen coordinates) the balloon points at; places it at once.
    void SetAnchorRect(CRectL rect);
    // Shows the balloon over hwndOwner, disabled for the run, and runs until a control ends it
    // (its id), the balloon is closed (0) or the application quits (-1). Without an owner the
    // balloon is shown without a run and -1 returns at once.
    int DoModal(QWidget* hwndOwner, unsigned nFlags);
    // The check box's state (0 or 1); -1 without a check box.
    int GetCheck() const;
    // Index of the first selected radio choice; -1 without radios or when none is selected.
    int GetSelectedRadio() const;

protected:
    void OnPaint(QPainter& dc) override;
    void OnClose();
    qintptr OnControlClicked(quintptr wParam, qintptr lParam);

    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    // Fields in the order the balloon declares them.
    QFont m_fontBold;
    QFont m_fontNormal;

public:
    QString m_strTitle;
    QString m_strText;
    QIcon m_hIcon;  // drawn 32 x 32 at the top left; a null icon draws nothing

protected:
    int m_nEditHeight = 20;

public:
    EVENTPROC m_pfnCallback = nullptr;
    void* m_pContext = nullptr;
    long m_lData = 0;

protected:
    QPointer<QWidget> m_hwndOwner;
    CRectL m_rcAnchor;
    QList<CAgentButton*> m_arrButtons;
    QList<CAgentButton*> m_arrRadios;
    CAgentEdit* m_pEdit = nullptr;
    CAgentButton* m_pCheck = nullptr;
    unsigned m_nFlags = 0;

private:
    int GetCheckedRadioButton(int nIDFirst, int nIDLast) const;
    QWidget* FindChildControl(qintptr handle) const;
    void DisposeControl(QWidget* control);
    void CallBack(int nResult);

    ui::ModalLoop* m_pModalLoop = nullptr;
};
