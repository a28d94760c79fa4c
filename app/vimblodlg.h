#pragma once
#include "ui/ui.h"
#include "ado/ado.h"
#include "wordstore.h"
#include "html/htmlview.h"
#include "process/childprocess.h"
#include "agent.h"

#include <QIcon>
#include <QPointer>
#include <QString>
#include <QStringList>

class CSink;
class QListWidget;
class QPlainTextEdit;

// The program's main window: the quiz buttons, the movie area, the blackboard, the
// characters' platform and the hidden controls that hold the data exchanged with them.
class CVimbloDlg : public ui::Dialog
{
public:
    explicit CVimbloDlg(QWidget* pParent = nullptr);
    ~CVimbloDlg() override;

    int m_nLastResult = 0;
    int m_nSavedOrderMode = 0;
    int m_nSavedOrdIndex = 0;
    int m_nSavedSynIndex = 0;
    int m_nSavedAntIndex = 0;
    _RecordsetPtr m_pRecordset;
    QPointer<CHtmlView> m_pHtmlView;      // the page area's view; null when there is none
    process::ChildProcess m_hUpdateProcess;  // the updater started last, held by a pidfd
    bool m_bCompanionsLoaded = false;
    int m_nAnswerResult = 3;
    bool m_bShown = false;
    int m_bPlay = 1;
    CWordStore m_words;
    bool m_bNextRequested = false;
    int m_nOrderMode = 0;
    QListWidget* m_listAnimations = nullptr;
    QString m_strSpeak;
    QString m_strInfo;
    int m_nX = 300;
    int m_nY = 440;
    int m_nTipHideTime = 1;
    int m_nButtons = 2;
    int m_bCheckBox = 0;
    int m_bEditBox = 0;
    int m_nRadios = 4;
    QWidget* m_flash = nullptr;
    QIcon m_hIcon;
    CAgent m_agentMerlin;
    CAgent m_agentLeo;
    CAgent m_agentOscar;
    // The dialog holds one reference on each from OnInitDialog to its destructor.
    CSink* m_pSinkMerlin = nullptr;
    CSink* m_pSinkLeo = nullptr;
    CSink* m_pSinkOscar = nullptr;
    QPlainTextEdit* m_editResult = nullptr;

    bool LoadWords();
    void LoadSettings();
    void SaveSettings();

    // Set once LoadSettings has run in this dialog, so OnDestroy knows it may write them back.
    bool m_bSettingsRead = false;

protected:
    void DoDataExchange(ui::DataExchange& dx) override;
    bool OnInitDialog() override;
    void OnCommand(int id) override;
    void OnSysCommand(unsigned nID, qintptr lParam) override;
    void OnShowWindow(bool bShow) override;
    void OnMove(int x, int y) override;
    void OnListDblClk(int id) override;
    void OnDestroy() override;
    int OnCreate() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void OnAbout();

    // Lessons and speech (vimblodlg_lessons.cpp)
public:
    // The main character says m_strSpeak; the companions react to an answer not yet reacted to.
    void OnSpeak();
    void OnEverydayWords();
    void OnOrderMode();
    // Word-order mode nMode (0 from the first word, 1 random words, 2 from the saved positions)
    // with its caption and the positions it starts from.
    void EnterOrderMode(int nMode);
    void OnSynonyms();
    void OnAntonyms();
    // The question loop of quiz kind nKind (0 everyday words, 1 synonyms, 2 antonyms); returns
    // when the lesson ends.
    void RunLesson(int nKind);

    // Character commands (vimblodlg_characters.cpp)
public:
    // The character sinks react through these; every one catches the Agent error of its own
    // calls and reports it, so none leaves.
    void RefreshCharacterInfo();
    void OnInviteCharacters();
    void OnMoveCharacters();
    // The characters back to their places on the platform strip, the main one speaking m_strSpeak.
    void PlaceOnPlatform();
    // The main character says m_strSpeak and hides; button 1023 brings it back.
    void DismissCharacter();
    void OnCharacterClick();
    void OnCharacterDblClick();
    void OnCharacterSettings();
    // Connects and shows the two companions, once in the program's life (also after a failure).
    void LoadCompanions();
    void OnPlay();
    void OnStop();
    void OnDblclkAnimations();
    void OnGesture();
    void OnShowTip();

private:
    // Shows the Agent error of a guarded group and frees it.
    void ReportAgentError(int* pErr, const char* pszMessage);

    // Movies (vimblodlg_movies.cpp)
    void OnToggleMovie();
    void OnMovie1049();
    void OnMovie1050();
    void OnMovie1051();
    void OnMovie1053();
    void OnMovie1054();
    void OnMovie1052();
public:
    // The start-up movie (a step of OnInitDialog): writes movie 220, loads it, and stops it
    // when the song switch is off. false when writing it failed (already reported): the rest of
    // the initialisation does not run.
    bool LoadStartupMovie();
    // Each writes one movie resource to its temp file; false when the resource is missing.
    // A temp file that cannot be written throws CFileException (shockwaveflash.h).
    bool ExtractMovie168();
    bool ExtractMovie217();
    bool ExtractMovie218();
    bool ExtractMovie220();
    bool ExtractMovie219();
    bool ExtractMovie221();
private:
    bool ExtractMovie(int nResourceId, const char* pszTempName);
    void PlayMovie(int nPage, bool (CVimbloDlg::*extractor)(), const char* pszTempName,
                   const char* pszCaption);

    // Pages (vimblodlg_pages.cpp)
    void OnParentsNotice();
    void OnTips();
public:
    // Makes the page area in place of control 1014 and shows page 170 (a step of OnInitDialog).
    void CreatePageArea();
    // Shows page nPage in the page area; does nothing when there is none.
    void ShowPage(int nPage);
private:

    // Online update (vimblodlg_update.cpp)
    void OnOnlineUpdate();
public:
    // "Update.exe", token + "Korvello", "2.0", the update-description address.
    static QStringList UpdateCommandLine();
private:

    struct CommandEntry
    {
        int id;
        void (CVimbloDlg::*handler)();
    };
    static const CommandEntry s_commandMap[];
};
