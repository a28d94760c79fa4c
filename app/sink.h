#pragma once
// The program's notification sink: one per character connection. It judges the quiz answer
// when the main character's question balloon ends and passes the characters' clicks, drags and
// moves on to the main dialog.
#include "notifysink.h"

class CVimbloDlg;

class CSink : public CAgent::CNotifySink {
public:
    // Counters of one quiz kind; they live as long as the sink and are never saved.
    struct tagSCORE {
        int nIndex = 0;          // word of the current question in the kind's table
        int nRight = 0;          // right answers since start-up
        int nStreak = 0;         // right answers in a row
        int nSinceAnnounce = 0;  // right answers since the lesson last announced the score
        int nWrongStreak = 0;    // wrong answers in a row
    };

    CSink();

    HRESULT VisibleState(long dwCharID, long bVisible, long dwCause) override;
    HRESULT Click(long dwCharID, short fwKeys, long x, long y) override;
    HRESULT DblClick(long dwCharID, short fwKeys, long x, long y) override;
    HRESULT DragComplete(long dwCharID, short fwKeys, long x, long y) override;
    HRESULT Move(long dwCharID, long x, long y, long dwCause) override;
    HRESULT OnTipEvent(long lCharID, int nEvent) override;
    // Judges the answer of the balloon that ended; writes the result into m_pDlg.
    HRESULT OnInputBalloonEvent(long lCharID, int nResult) override;

    CVimbloDlg* m_pDlg = nullptr;
    int m_nMode = 0;       // 0 everyday words, 1 synonyms, anything else antonyms
    int m_nCharacter = 0;  // 0 main character, 1 Leo, 2 Oscar
    int m_nClickCount = 0;
    int m_nDragCount = 0;
    int m_nCount[3] = {5, 5, 5};  // word count per quiz kind
    tagSCORE m_score[3];

protected:
    ~CSink() override;

private:
    // The index m_nMode stands for (0, 1 or 2).
    int Kind() const;
};
