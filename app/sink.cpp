/*
 * Turns character events into actions on the main dialog and judges quiz answers. Clicks, drags
 * and moves look the dialog up as the application's main window and skip it when there is none;
 * the answer handler uses m_pDlg and m_pAgent, and does nothing until both are set. It compares
 * the chosen radio button with the answer key of the current quiz kind, updates that kind's
 * counters and leaves the verdict in m_nAnswerResult: 1 right, 0 wrong, 2 nothing chosen.
 */
#include "sink.h"

#include "inputballoon.h"
#include "tipwnd.h"
#include "ui/mainwindow.h"
#include "ui/messagebox.h"
#include "vimblodlg.h"

namespace {

// The events reach the dialog as the application's main window.
CVimbloDlg* MainDialog()
{
    // The cast gives null for a missing main window or one of another type, so callers test the
    // result.
    return dynamic_cast<CVimbloDlg*>(ui::AfxGetMainWnd());
}

} // namespace

CSink::CSink() = default;

CSink::~CSink() = default;

// Any other mode, negative ones included, becomes 2, which keeps the result a valid index into the
// three-element arrays.
int CSink::Kind() const
{
    return (m_nMode == 0 || m_nMode == 1) ? m_nMode : 2;
}

HRESULT CSink::VisibleState(long, long, long)
{
    if (CVimbloDlg* pDlg = MainDialog())
        pDlg->RefreshCharacterInfo();
    return S_OK;
}

HRESULT CSink::Click(long, short, long, long)
{
    if (CVimbloDlg* pDlg = MainDialog())
        pDlg->OnCharacterClick();
    ++m_nClickCount;
    return S_OK;
}

HRESULT CSink::DblClick(long, short, long, long)
{
    if (CVimbloDlg* pDlg = MainDialog())
        pDlg->OnCharacterDblClick();
    return S_OK;
}

HRESULT CSink::DragComplete(long, short, long, long)
{
    CVimbloDlg* pDlg = MainDialog();
    if (!pDlg)
        return S_OK;
    // Every character has its own patience: the fourth drag, and every third after it, sends
    // the main character away.
    if (m_nDragCount < 3) {
        pDlg->m_strSpeak = QStringLiteral("Don't leave here!");
    } else {
        pDlg->m_strSpeak = QStringLiteral("Don't bother  me!");
        pDlg->DismissCharacter();
        // The increment below still runs, so the count restarts at 1: the fifth and sixth drags
        // see 1 and 2, and the seventh sees 3 and dismisses again.
        m_nDragCount = 0;
    }
    pDlg->PlaceOnPlatform();
    ++m_nDragCount;
    return S_OK;
}

HRESULT CSink::Move(long dwCharID, long x, long y, long dwCause)
{
    CAgent::CNotifySink::Move(dwCharID, x, y, dwCause);
    if (CVimbloDlg* pDlg = MainDialog())
        pDlg->RefreshCharacterInfo();
    return S_OK;
}

HRESULT CSink::OnTipEvent(long, int nEvent)
{
    if (!m_pAgent)
        return S_OK;
    // Errors thrown as int* belong to the catcher, which deletes them; other exception types pass
    // through to the caller.
    try {
        m_pAgent->Speak(nEvent == TIPEVENT_CLICKED ? QStringLiteral("Tip was clicked")
                                                   : QStringLiteral("Tip auto-hide"),
                        QString(), -1);
    } catch (int* pError) {
        delete pError;
        ui::AfxMessageBox(QStringLiteral("Tip event"), ui::MB_OK);
    }
    return S_OK;
}

HRESULT CSink::OnInputBalloonEvent(long lCharID, int nResult)
{
    if (!m_pAgent || !m_pDlg)
        return S_OK;
    try {
        // A cancelled balloon returns before anything is written, so the counters,
        // m_bNextRequested and the last verdict keep their values.
        if (nResult == IBR_CLOSED) {
            m_pAgent->Speak(QStringLiteral("InputBalloon was cancelled"), QString(), -1);
            return S_OK;
        }
        // This only records which button ended the balloon; the answer is judged either way.
        m_pDlg->m_bNextRequested = (nResult == IDC_IB_BUTTON + 1);

        CInputBalloon* pBalloon = m_pAgent->GetInputBalloon(lCharID);
        const int nCheck = pBalloon->GetCheck();
        if (nCheck != -1)
            m_pAgent->Speak(QStringLiteral("CheckBox state: %1").arg(nCheck), QString(), -1);

        const int m = Kind();
        tagSCORE& score = m_score[m];
        const int nCount = m_nCount[m];
        const CWordStore& words = m_pDlg->m_words;
        const int* pKey = m == 0 ? words.m_nOrdAnswerPos.data()
                        : m == 1 ? words.m_nSynAnswerPos.data()
                                 : words.m_nAntAnswerPos.data();
        const int nKeySize = m == 0 ? ORD_CAPACITY : m == 1 ? SYN_CAPACITY : ANT_CAPACITY;

        // With no choice the index moves on to the next word, but neither streak changes and it
        // does not count as wrong.
        const int nSelected = pBalloon->GetSelectedRadio();
        if (nSelected == -1) {
            ++score.nIndex;
            m_pDlg->m_nAnswerResult = 2;
            return S_OK;
        }

        // The last four words are never asked; past them the questions start again.
        if (score.nIndex >= nCount - 4 || score.nIndex < 0 || score.nIndex >= nKeySize)
            score.nIndex = 0;
        const int nRightPos = pKey[score.nIndex];
        ++score.nIndex;

        if (nSelected == nRightPos) {
            ++score.nRight;
            ++score.nSinceAnnounce;
            ++score.nStreak;
            score.nWrongStreak = 0;
            // The lesson announces the score after fifteen; that answer gets no animation.
            if (score.nSinceAnnounce < 15) {
                // Right answers one to four in a row get the smaller animation; the fifth gets the
                // bigger one and clears the streak, so the tenth can earn it again.
                if (score.nStreak < 5) {
                    m_pAgent->Play(QStringLiteral("Congratulate_2"), -1);
                } else {
                    score.nStreak = 0;
                    m_pAgent->Play(QStringLiteral("Congratulate"), -1);
                }
            }
            m_pAgent->Speak(QStringLiteral("right"), QString(), -1);
            m_pDlg->m_nAnswerResult = 1;
        } else {
            score.nStreak = 0;
            ++score.nWrongStreak;
            // The first two wrong answers in a row play Decline, the third and later ones the
            // other animation, until a right answer clears the count.
            m_pAgent->Play(score.nWrongStreak < 3 ? QStringLiteral("Decline")
                                                  : QStringLiteral("GetAttentionContinued"),
                           -1);
            m_pAgent->Speak(QStringLiteral("oho,wrong"), QString(), -1);
            m_pDlg->m_nAnswerResult = 0;
        }
    } catch (int* pError) {
        delete pError;
        ui::AfxMessageBox(QStringLiteral("InputBalloon event"), ui::MB_OK);
    }
    return S_OK;
}

