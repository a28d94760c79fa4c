// The three quiz lessons, the speak-and-react step after every question and the word-order
// button. A lesson is a loop of questions at one depth: "OK Next" asks the next question from
// here, never from inside the balloon's run.
#include "vimblodlg.h"

#include "inputballoon.h"
#include "resource.h"
#include "resources.h"
#include "shockwaveflash.h"
#include "sink.h"
#include "ui/ui.h"
#include "wordstore.h"

#include <QPlainTextEdit>

#include <cstdlib>

namespace {

// What a lesson reads and writes of one quiz kind.
struct LessonTable {
    int count;
    // Points at the live position inside the word store, so writing through it moves the lesson on
    // and the next lesson of this kind continues there.
    int* index;
    // One slot per entry, holding the button, 0 to 3, on which the right answer was placed.
    int* answerPos;
    // The three text columns are arrays of pointers to strings, so a text is read as
    // *table.title[nEntry].
    const QString* const* title;
    const QString* const* question;
    const QString* const* answer;
    bool withIcon;
    const char* announceFormat;
    const char* prefixRight;
    const char* prefixWrong;
    const char* prefixPlain;
};

// The result points into w. The store must outlive it, and its arrays must not be reallocated
// while a lesson uses the table.
LessonTable TableOf(CWordStore& w, int nKind)
{
    switch (nKind) {
    case 0:
        return {w.m_nOrdCount, &w.m_nOrdIndex, w.m_nOrdAnswerPos.data(), w.m_pszOrdTitle.data(),
                w.m_pszOrdQuestion.data(), w.m_pszOrdAnswer.data(), false,
                ".\n%d right answers on Ordinary!",
                "正确！日常词汇:  ", "错误！日常词汇:  ", "日常词汇:  "};
    case 1:
        return {w.m_nSynCount, &w.m_nSynIndex, w.m_nSynAnswerPos.data(), w.m_pszSynTitle.data(),
                w.m_pszSynQuestion.data(), w.m_pszSynAnswer.data(), true,
                ".\n%d right answers on Synonyms !",
                "正确！同义词汇:  ", "错误！同义词汇:  ", "同义词汇:  "};
    default:
        return {w.m_nAntCount, &w.m_nAntIndex, w.m_nAntAnswerPos.data(), w.m_pszAntTitle.data(),
                w.m_pszAntQuestion.data(), w.m_pszAntAnswer.data(), true,
                ".\n%d right answers on Antonym!",
                "正确！反义词汇:  ", "错误！反义词汇:  ", "反义词汇:  "};
    }
}

QString DetailOf(const CWordStore& w, int nKind, int nEntry)
{
    switch (nKind) {
    case 0:
        return w.m_strOrdChinese[nEntry] + QStringLiteral("  ") + w.m_strOrdEnglishFull[nEntry];
    case 1:
        return w.m_strSynEG[nEntry];
    default:
        return w.m_strAntEG[nEntry];
    }
}

// The entry a question asks: in mode 1 a random one; always inside 0..N-5 (0 when N <= 4).
int LessonEntry(int nIndex, int nCount, int nOrderMode, int (*randomValue)())
{
    // The limit leaves room for the three following entries that supply the wrong answers. With
    // 100 entries a random 250 gives 250 % 96 = 58. A position of 96, reached by going on from 95,
    // wraps to 0. The highest entry asked is 95, so the answers read end at 98.
    if (nOrderMode == 1 && nCount > 4)
        nIndex = randomValue() % (nCount - 4);
    if (nIndex < 0 || nIndex >= nCount - 4)
        nIndex = 0;
    return nIndex;
}

} // namespace

void CVimbloDlg::OnEverydayWords() { RunLesson(0); }
void CVimbloDlg::OnSynonyms() { RunLesson(1); }
void CVimbloDlg::OnAntonyms() { RunLesson(2); }

// Each pass picks an entry, fills the balloon, runs it modally, speaks and shows the outcome, then
// repeats while m_bNextRequested is set. A failure does not leave the pass at once; it ends the
// loop at the bottom.
void CVimbloDlg::RunLesson(int nKind)
{
    if (!m_pSinkMerlin)
        return;  // the initialisation stopped before the characters were set up
    // An unknown kind becomes 2, matching the default branches of TableOf and DetailOf and keeping
    // k a valid index for the sink's arrays.
    const int k = nKind < 0 || nKind > 2 ? 2 : nKind;
    const LessonTable table = TableOf(m_words, k);
    CShockwaveFlash* flash = dynamic_cast<CShockwaveFlash*>(m_flash);

    for (;;) {
        LoadCompanions();
        ShowPage(185);
        if (flash)
            flash->StopPlay();

        // The sink must know the kind, the count and the entry of this question before the balloon
        // opens.
        m_pSinkMerlin->m_nMode = k;
        m_pSinkMerlin->m_nCount[k] = table.count;

        const int nEntry = LessonEntry(*table.index, table.count, m_nOrderMode, CrtRand);
        *table.index = nEntry;
        const int nKey = CrtRand() % 4;
        table.answerPos[nEntry] = nKey;
        m_pSinkMerlin->m_score[k].nIndex = nEntry;

        bool bFailed = false;
        try {
            CInputBalloon* pBalloon = m_agentMerlin.GetInputBalloon(-1);
            m_agentMerlin.Play(QStringLiteral("Read"), -1);
            pBalloon->m_hIcon = table.withIcon ? LoadAppIcon(IDR_MAINFRAME) : QIcon();
            unsigned nFlags = 0;
            if (m_bCheckBox)
                nFlags |= IBF_CHECKBOX;
            if (m_bEditBox)
                nFlags |= IBF_EDIT;
            pBalloon->CreateControls(m_nButtons, m_nRadios, nFlags);
            pBalloon->m_strTitle = *table.title[nEntry];
            pBalloon->m_strText = *table.question[nEntry];
            pBalloon->RecalcLayout(0);
            pBalloon->SetButtonText(0, QStringLiteral("OK Exit"));
            pBalloon->SetButtonText(1, QStringLiteral("OK Next"));
            // The right answer at its drawn place, the next three entries' answers around it.
            for (int nChoice = 0, nWrong = 1; nChoice < 4; ++nChoice) {
                // With nEntry 10 and nKey 2 the four buttons get the answers of entries 11, 12, 10
                // and 13.
                const QString& text = nChoice == nKey ? *table.answer[nEntry] : *table.answer[nEntry + nWrong++];
                pBalloon->SetRadioText(nChoice, text);
            }
            // The right answer becomes the sentence for the blackboard and for OnSpeak once the
            // balloon has closed. The position moves on right after, before the balloon runs, so
            // the next question in sequence takes the following entry however this one ends.
            m_strSpeak = *table.answer[nEntry];
            *table.index = nEntry + 1;

            CSink::tagSCORE& score = m_pSinkMerlin->m_score[k];
            // At 15 the counter starts again from 0 and the score line is added behind the answer,
            // so both are spoken together. nRight is read before the balloon opens and so gives
            // the score before this question.
            if (score.nSinceAnnounce >= 15) {
                score.nSinceAnnounce = 0;
                m_agentMerlin.Play(QStringLiteral("Announce"), -1);
                if (m_agentLeo.IsCreated())
                    m_agentLeo.Play(QStringLiteral("Announce"), -1);
                m_strSpeak += QString::asprintf(table.announceFormat, score.nRight);
            }

            // A result of -1 means the balloon could not run; it ends the lesson just like a
            // thrown error.
            if (pBalloon->DoModal(this, 0) == -1)
                bFailed = true;
        } catch (int* pErr) {
            ReportAgentError(pErr, "InputBalloon err");
            bFailed = true;
        }

        try {
            // The balloon's title, also when the group above stopped before setting it.
            const QString& strTitle = m_agentMerlin.GetInputBalloon(-1)->m_strTitle;
            SetDlgItemText(IDC_BLACKBOARD, strTitle + QLatin1Char(':') + m_strSpeak);
        } catch (int* pErr) {
            ReportAgentError(pErr, "InputBalloon err");
            bFailed = true;
        }

        // Has to come before the prefix is chosen, because it copies the answer into m_nLastResult
        // and then resets m_nAnswerResult.
        OnSpeak();

        // 1 is right and 0 is wrong. Other values, such as the initial 3 or the 2 left after a
        // reaction, mean no new answer and give the plain heading.
        const char* pszPrefix = m_nLastResult == 1 ? table.prefixRight
            : m_nLastResult == 0                   ? table.prefixWrong
                                                   : table.prefixPlain;
        // Uses nEntry because *table.index already points at the next question.
        if (m_editResult)
            m_editResult->setPlainText(QString::fromUtf8(pszPrefix) + DetailOf(m_words, k, nEntry));

        // A failure outweighs a request for the next question; otherwise a balloon that cannot
        // open would be tried again without end. Clearing the flag keeps an old request from
        // reaching the next lesson.
        if (bFailed || !m_bNextRequested) {
            m_bNextRequested = false;
            break;
        }
    }

    // The movie was stopped before each question and starts again only if the song switch is on.
    if (m_bPlay == 1 && flash)
        flash->Play();
}

void CVimbloDlg::OnSpeak()
{
    try {
        m_agentMerlin.Speak(m_strSpeak, QString(), -1);
    } catch (int* pErr) {
        ReportAgentError(pErr, "Speak err");
    }

    // Keeps the result for RunLesson before the reset below. With an answer of 1 the first call
    // stores 1 and the companions react; a second call stores 2 and they stay still.
    m_nLastResult = m_nAnswerResult;

    try {
        if (m_nAnswerResult == 1) {
            if (m_agentLeo.IsCreated()) {
                m_agentLeo.Play(QStringLiteral("pleased"), -1);
                m_agentLeo.Play(QStringLiteral("Acknowledge"), -1);
            }
            if (m_agentOscar.IsCreated())
                m_agentOscar.Play(QStringLiteral("greet"), -1);
        } else if (m_nAnswerResult == 0) {
            if (m_agentLeo.IsCreated())
                m_agentLeo.Play(QStringLiteral("surprised"), -1);
            if (m_agentOscar.IsCreated())
                m_agentOscar.Play(QStringLiteral("surprised"), -1);
        }
    } catch (int* pErr) {
        ReportAgentError(pErr, "Play err");
    }

    // Stands after the guard, so a reaction that failed is not played again at the next click.
    if (m_nAnswerResult == 1 || m_nAnswerResult == 0)
        m_nAnswerResult = 2;
}

void CVimbloDlg::EnterOrderMode(int nMode)
{
    // The caption names what the next click selects.
    m_nOrderMode = nMode;
    // Mode 0 restarts all three lists. Mode 1 leaves the positions alone, since LessonEntry draws
    // a random entry anyway. Mode 2 brings back the positions taken from the settings. Another
    // value changes neither caption nor positions.
    switch (nMode) {
    case 0:
        SetDlgItemText(IDC_ORDERMODE, QString::fromUtf8("随机选词"));
        m_words.m_nAntIndex = 0;
        m_words.m_nSynIndex = 0;
        m_words.m_nOrdIndex = 0;
        break;
    case 1:
        SetDlgItemText(IDC_ORDERMODE, QString::fromUtf8("上次顺延"));
        break;
    case 2:
        SetDlgItemText(IDC_ORDERMODE, QString::fromUtf8("从头选词"));
        m_words.m_nOrdIndex = m_nSavedOrdIndex;
        m_words.m_nSynIndex = m_nSavedSynIndex;
        m_words.m_nAntIndex = m_nSavedAntIndex;
        break;
    default:
        break;
    }
}

void CVimbloDlg::OnOrderMode()
{
    // The button cycles 0, 1, 2 and back to 0; with a mode outside that range it does nothing.
    if (m_nOrderMode >= 0 && m_nOrderMode <= 2)
        EnterOrderMode((m_nOrderMode + 1) % 3);
}
