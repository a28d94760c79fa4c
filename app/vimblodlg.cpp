/*
 * Sets up the main dialog, routes its commands and clears up behind it. OnInitDialog restores the
 * settings, loads the words, creates the character sinks, connects the main character and loads
 * the start-up movie, in that order, because later steps use what earlier ones left in the
 * members. Button clicks then go through one table from control id to handler. The hidden controls
 * and the members mirror each other through UpdateData, so a member changed in code must be pushed
 * out before something reads the controls back. OnDestroy saves the settings, closes the recordset
 * and removes the temp movies.
 */
#include "vimblodlg.h"

#include "aboutdlg.h"
#include "dialogtemplates.h"
#include "resource.h"
#include "resources.h"
#include "sink.h"
#include "splash.h"
#include "vimblo.h"
#include "skin/skin.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>

#include <cstdlib>
#include <ctime>

// The dialog's message map for button clicks, in map order.
const CVimbloDlg::CommandEntry CVimbloDlg::s_commandMap[] = {
    {IDC_SPEAK, &CVimbloDlg::OnSpeak},
    {IDC_PLAY, &CVimbloDlg::OnPlay},
    {IDC_STOP, &CVimbloDlg::OnStop},
    {IDC_INVITE, &CVimbloDlg::OnInviteCharacters},
    {IDC_MOVE, &CVimbloDlg::OnMoveCharacters},
    {IDC_GESTURE, &CVimbloDlg::OnGesture},
    {IDC_SHOWTIP, &CVimbloDlg::OnShowTip},
    {IDC_EVERYDAY, &CVimbloDlg::OnEverydayWords},
    {IDC_ABOUT, &CVimbloDlg::OnAbout},
    {IDC_SETTINGS, &CVimbloDlg::OnCharacterSettings},
    {IDC_ORDERMODE, &CVimbloDlg::OnOrderMode},
    {IDC_SYNONYMS, &CVimbloDlg::OnSynonyms},
    {IDC_ANTONYMS, &CVimbloDlg::OnAntonyms},
    {IDC_TOGGLEMOVIE, &CVimbloDlg::OnToggleMovie},
    {IDC_PARENTS, &CVimbloDlg::OnParentsNotice},
    {IDC_COMPANIONS, &CVimbloDlg::LoadCompanions},
    {IDC_UPDATE, &CVimbloDlg::OnOnlineUpdate},
    {IDC_TIPS, &CVimbloDlg::OnTips},
    {IDC_MOVIE1049, &CVimbloDlg::OnMovie1049},
    {IDC_MOVIE1050, &CVimbloDlg::OnMovie1050},
    {IDC_MOVIE1051, &CVimbloDlg::OnMovie1051},
    {IDC_MOVIE1053, &CVimbloDlg::OnMovie1053},
    {IDC_MOVIE1054, &CVimbloDlg::OnMovie1054},
    {IDC_MOVIE1052, &CVimbloDlg::OnMovie1052},
};

namespace {

// The temp movie files, in the order they are deleted.
const char* const kTempMovieNames[] = {
    "/temp1234.sys", "/temp5678.sys", "/temp9012.sys",
    "/temp3456.sys", "/temp7890.sys", "/temp1234a.sys",
};

} // namespace

CVimbloDlg::CVimbloDlg(QWidget* pParent)
    : ui::Dialog(MainDialogTemplate(), pParent)
    , m_hIcon(LoadAppIcon(IDR_MAINFRAME))
{
}

// The sink pointers stay null when OnInitDialog returned before creating them, for example after
// LoadWords failed, hence the test in the loop.
CVimbloDlg::~CVimbloDlg()
{
    // The dialog's own references; a connection still open holds its own until it closes.
    for (CSink* pSink : {m_pSinkMerlin, m_pSinkLeo, m_pSinkOscar})
        if (pSink)
            pSink->Release();
}

int CVimbloDlg::OnCreate()
{
    // A result of -1 means the window was not created; it is passed on before the splash gets a
    // parent that cannot be used.
    if (ui::Dialog::OnCreate() == -1)
        return -1;
    CSplashWnd::ShowSplash(this);
    return 0;
}

void CVimbloDlg::DoDataExchange(ui::DataExchange& dx)
{
    // One UpdateData call moves every field listed here: true reads the controls into the members,
    // false writes the members out. A new m_strSpeak or m_nX that was not pushed out is therefore
    // overwritten by the next UpdateData(true), such as the one in OnMoveCharacters.
    ui::Dialog::DoDataExchange(dx);
    dx.Control(IDC_ANIMATIONS, m_listAnimations);
    dx.Text(IDC_SPEAKTEXT, m_strSpeak);
    dx.Text(IDC_INFO, m_strInfo);
    dx.Text(IDC_X, m_nX);
    dx.Text(IDC_Y, m_nY);
    dx.Text(IDC_TIPHIDETIME, m_nTipHideTime);
    dx.Text(IDC_BUTTONS, m_nButtons);
    dx.Check(IDC_CHECKBOX, m_bCheckBox);
    dx.Check(IDC_EDITBOX, m_bEditBox);
    dx.Text(IDC_RADIOS, m_nRadios);
    dx.Control(IDC_FLASH, m_flash);
    dx.Control(IDC_RESULT, m_editResult);
}

bool CVimbloDlg::OnInitDialog()
{
    ui::Dialog::OnInitDialog();

    // The About entry of the system menu.
    if (QMenu* pSysMenu = GetSystemMenu()) {
        const QString strAboutMenu = LoadResString(IDS_ABOUTBOX);
        if (!strAboutMenu.isEmpty()) {
            pSysMenu->addSeparator();
            QAction* about = pSysMenu->addAction(strAboutMenu);
            about->setData(IDM_ABOUTBOX);
        }
    }

    if (!m_hIcon.isNull())
        setWindowIcon(m_hIcon);

    CreatePageArea();

    skin::skinSetControlSkin(GetDlgItem(IDC_BLACKBOARD), QStringLiteral("BLACKBOARD"), QStringLiteral("Dialog"));
    skin::skinSetControlSkin(GetDlgItem(IDC_DESK), QStringLiteral("DESK"), QStringLiteral("Dialog"));
    skin::skinSetControlSkin(GetDlgItem(IDC_DESKSTRIP), QStringLiteral("DESK"), QStringLiteral("Dialog"));

    // Has to run before the caption, the order mode and LoadStartupMovie, which depend on m_bPlay
    // and the saved positions.
    LoadSettings();
    SetDlgItemText(IDC_TOGGLEMOVIE, QString::fromUtf8(m_bPlay == 1 ? "讨厌唱歌" : "开始唱歌"));

    EnterOrderMode(m_nSavedOrderMode);

    // Marks the radio of the movie that LoadStartupMovie loads further down; both use
    // /temp3456.sys.
    CheckDlgButton(IDC_MOVIE1053, 1);

    std::srand(unsigned(std::time(nullptr)));
    // Stopping here leaves m_pSinkMerlin null, which RunLesson takes as the sign that no lesson
    // can run.
    if (!LoadWords())
        return false;

    try {
        // All three sinks are made now, although LoadCompanions connects the second and third only
        // later. m_nCharacter tells them apart, and each AddRef is matched by the Release in the
        // destructor.
        m_pSinkMerlin = new CSink;
        m_pSinkMerlin->m_pDlg = this;
        m_pSinkMerlin->m_nCharacter = 0;
        m_pSinkMerlin->AddRef();
        m_pSinkLeo = new CSink;
        m_pSinkLeo->m_pDlg = this;
        m_pSinkLeo->m_nCharacter = 1;
        m_pSinkLeo->AddRef();
        m_pSinkOscar = new CSink;
        m_pSinkOscar->m_pDlg = this;
        m_pSinkOscar->m_nCharacter = 2;
        m_pSinkOscar->AddRef();

        m_agentMerlin.Create(m_pSinkMerlin);
        m_agentMerlin.Load(QStringLiteral("Merlin.acs"), &m_agentMerlin.m_lCharID);
        m_agentMerlin.SetLanguageID(0x409, -1);

        QString strName;
        m_agentMerlin.GetNameAndDescription(&strName, nullptr, -1);
        m_strSpeak = QStringLiteral("hello,I'm %1!").arg(strName);
        // The walk below reads the controls back, and a click repeats what edit 1017 holds.
        UpdateData(false);

        QString strAnimations;
        m_agentMerlin.GetAnimationNames(strAnimations, -1);
        // The names come as one string in which each ends with a semicolon. "Show;Hide;" gives p =
        // 4, adds "Show", drops five characters and goes on with "Hide;". Text after the last
        // semicolon would not be added.
        for (int p = strAnimations.indexOf(QLatin1Char(';')); p != -1; p = strAnimations.indexOf(QLatin1Char(';'))) {
            if (m_listAnimations)
                m_listAnimations->addItem(strAnimations.left(p));
            strAnimations.remove(0, p + 1);
        }

        OnInviteCharacters();
    } catch (int* pErr) {
        // This handler does not return, so the walk, the greeting and the movie below still run,
        // each under its own guard. The thrown int is on the heap and belongs to whoever catches
        // it.
        ui::MessageBox(this, QStringLiteral("Init err"));
        ui::PostQuitMessage(0);
        delete pErr;
    }

    OnMoveCharacters();

    try {
        m_agentMerlin.Play(QStringLiteral("Greet"), -1);
        m_agentMerlin.Speak(QStringLiteral("Welcome!"), QString(), -1);
    } catch (int* pErr) {
        ui::MessageBox(this, QStringLiteral("Play err"));
        delete pErr;
    }

    if (!LoadStartupMovie())
        return true;   // the file error has been reported; the dialog runs as far as it was set up

    if (m_editResult)
        m_editResult->setPlainText(QStringLiteral("Welcome attending my class."));
    return true;
}

void CVimbloDlg::OnCommand(int id)
{
    // The first entry with the id wins, so a second entry for the same id would never run.
    for (const CommandEntry& entry : s_commandMap) {
        if (entry.id == id) {
            (this->*entry.handler)();
            return;
        }
    }
    ui::Dialog::OnCommand(id);
}

void CVimbloDlg::OnSysCommand(unsigned nID, qintptr lParam)
{
    // Windows keeps the low four bits of a system command for itself, so they are masked off
    // before comparing: 0xF012 becomes 0xF010. IDM_ABOUTBOX must have those bits clear to match.
    if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg dlgAbout;
        dlgAbout.DoModal();
    } else {
        ui::Dialog::OnSysCommand(nID, lParam);
    }
}

void CVimbloDlg::OnAbout()
{
    CAboutDlg dlgAbout;
    dlgAbout.DoModal();
}

void CVimbloDlg::OnShowWindow(bool bShow)
{
    ui::Dialog::OnShowWindow(bShow);
    // Stays set when the window is hidden again. OnMove tests it to ignore the moves that happen
    // before the first showing.
    if (bShow)
        m_bShown = true;
}

void CVimbloDlg::OnListDblClk(int id)
{
    if (id == IDC_ANIMATIONS)
        OnDblclkAnimations();
}

void CVimbloDlg::paintEvent(QPaintEvent* event)
{
    // The added 1 rounds the centring up: a width of 33 gives x = (33 - 32 + 1) / 2 = 1.
    if (isMinimized() && !m_hIcon.isNull()) {
        QPainter dc(this);
        const int cxIcon = 32;
        const int cyIcon = 32;
        const int x = (width() - cxIcon + 1) / 2;
        const int y = (height() - cyIcon + 1) / 2;
        m_hIcon.paint(&dc, x, y, cxIcon, cyIcon);
        return;
    }
    ui::Dialog::paintEvent(event);
}

void CVimbloDlg::OnDestroy()
{
    ui::Dialog::OnDestroy();
    // Without this test a dialog destroyed before LoadSettings ran would write its member defaults
    // over the stored settings.
    if (m_bSettingsRead)
        SaveSettings();
    // ADO raises an error when a closed recordset is closed again, so the state is checked first.
    try {
        if (m_pRecordset && m_pRecordset->GetState() != adStateClosed)
            m_pRecordset->Close();
    } catch (const _com_error&) {
        // Nothing is left to do with a recordset that cannot even be closed.
    }
    // Movies that were not extracted have no file; remove just returns false for them and the
    // result is ignored. A new temp name in an Extract method must also go into kTempMovieNames,
    // or its file stays behind.
    for (const char* name : kTempMovieNames)
        QFile::remove(theApp.m_strTempPath + QString::fromLatin1(name));
}
