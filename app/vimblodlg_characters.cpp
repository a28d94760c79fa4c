// The main dialog's commands to the three characters: information, showing, walking to the
// platform, the companions' loading and the hidden controls that drive the main character.
#include "vimblodlg.h"

#include "resource.h"
#include "sink.h"
#include "tipwnd.h"
#include "ui/ui.h"

#include <QListWidget>

namespace {

// Every walk uses this speed; the companions stand right of the main character.
constexpr long kWalkSpeed = 1000;
// The offsets are added to the main character's target. With the default 300, 440 the companions
// go to 553, 463 and 723, 463.
constexpr int kLeoDx = 253;
constexpr int kOscarDx = 423;
constexpr int kCompanionDy = 23;

} // namespace

// Takes over pErr and deletes it, so a catch block must not touch the pointer after this call.
void CVimbloDlg::ReportAgentError(int* pErr, const char* pszMessage)
{
    ui::MessageBox(this, QString::fromLatin1(pszMessage));
    delete pErr;
}

void CVimbloDlg::RefreshCharacterInfo()
{
    // The text grows line by line, so an error halfway leaves the lines gathered so far, and one
    // in GetVersion leaves the previous text. Either way the UpdateData(false) after the guard
    // shows it, along with every other exchanged member.
    try {
        short sMajor = 0;
        short sMinor = 0;
        m_agentMerlin.GetVersion(&sMajor, &sMinor);
        m_strInfo = QString::asprintf("%d.%d\n", sMajor, sMinor);
        m_strInfo += QString::fromUtf8(m_agentMerlin.IsCreated() ? "是\n" : "否\n");
        m_strInfo += QString::fromUtf8(m_agentMerlin.IsVisible(-1) ? "显示\n" : "隐藏\n");
        const QPoint point = m_agentMerlin.GetPosition(-1);
        m_strInfo += QString::asprintf("x: %d, y: %d\n", point.x(), point.y());
        QString strName;
        QString strDescription;
        m_agentMerlin.GetNameAndDescription(&strName, &strDescription, -1);
        m_strInfo += strName + QLatin1Char('\n');
        m_strInfo += strDescription + QLatin1Char('\n');
    } catch (int* pErr) {
        ReportAgentError(pErr, "Info err");
    }
    UpdateData(false);
}

void CVimbloDlg::OnInviteCharacters()
{
    // The companions are not created until LoadCompanions has run, so before that only the main
    // character is shown. An error from the main character skips both companions.
    try {
        m_agentMerlin.Show(true, true, -1);
        if (m_agentLeo.IsCreated())
            m_agentLeo.Show(true, true, -1);
        if (m_agentOscar.IsCreated())
            m_agentOscar.Show(true, true, -1);
    } catch (int* pErr) {
        ReportAgentError(pErr, "Show\\Hide err");
    }
}

void CVimbloDlg::OnMoveCharacters()
{
    // The target comes from the hidden edits, not from the members. A caller that has computed a
    // new m_nX and m_nY must call UpdateData(false) first, as PlaceOnPlatform does.
    UpdateData(true);
    try {
        // The companions first: one that fails keeps the main character where it is.
        if (m_agentLeo.IsCreated())
            m_agentLeo.MoveTo(short(m_nX + kLeoDx), short(m_nY + kCompanionDy), kWalkSpeed, -1);
        if (m_agentOscar.IsCreated())
            m_agentOscar.MoveTo(short(m_nX + kOscarDx), short(m_nY + kCompanionDy), kWalkSpeed, -1);
        m_agentMerlin.MoveTo(short(m_nX), short(m_nY), kWalkSpeed, -1);
    } catch (int* pErr) {
        ReportAgentError(pErr, "MoveTo err");
    }
}

void CVimbloDlg::PlaceOnPlatform()
{
    // The strip's screen rectangle, right and bottom exclusive.
    const QWidget* strip = GetDlgItem(IDC_DESKSTRIP);
    // A strip at 100, 600 that is 800 wide and 150 high gives m_nX = 100 + 800 - 380 = 520 and
    // m_nY = 600 + 150 - 136 = 614. Without a strip the last position is used again.
    if (strip) {
        const QPoint topLeft = strip->mapToGlobal(QPoint(0, 0));
        m_nX = topLeft.x() + strip->width() - 380;
        m_nY = topLeft.y() + strip->height() - 136;
    }
    // The speech has a guard of its own, so an error in it does not stop the walk.
    try {
        m_agentMerlin.Speak(m_strSpeak, QString(), -1);
    } catch (int* pErr) {
        ReportAgentError(pErr, "Speak err");
    }
    // The walk reads the position back from the hidden edits.
    UpdateData(false);
    OnMoveCharacters();
}

void CVimbloDlg::DismissCharacter()
{
    // Puts m_strSpeak into its edit, so that a later UpdateData(true) reads the same sentence back
    // instead of an older one.
    UpdateData(false);
    try {
        m_agentMerlin.Speak(m_strSpeak, QString(), -1);
        m_agentMerlin.Show(false, true, -1);
    } catch (int* pErr) {
        ReportAgentError(pErr, "Show\\Hide err");
    }
    // Stands outside the guard: even if hiding failed, the user gets the button whose handler,
    // OnInviteCharacters, shows the characters again.
    if (QWidget* invite = GetDlgItem(IDC_INVITE)) {
        invite->show();
        invite->setEnabled(true);
    }
}

void CVimbloDlg::OnCharacterClick()
{
    OnSpeak();
}

void CVimbloDlg::OnCharacterDblClick()
{
    OnCharacterSettings();
}

void CVimbloDlg::OnCharacterSettings()
{
    try {
        m_agentMerlin.ShowPropertySheet(true);
    } catch (int* pErr) {
        ReportAgentError(pErr, "PropertySheet err");
    }
}

void CVimbloDlg::OnMove(int x, int y)
{
    ui::Dialog::OnMove(x, y);
    // Moves before the first showing are part of setting the window up and must not make the
    // character speak or walk.
    if (m_bShown) {
        m_strSpeak = QStringLiteral("Sorry,I don't leave platform!");
        PlaceOnPlatform();
    }
}

void CVimbloDlg::LoadCompanions()
{
    // RunLesson calls this before every question, so the flag has to make repeated calls cost
    // nothing.
    if (m_bCompanionsLoaded)
        return;
    // One guard covers both companions, and the order matters on failure: if loading Oscar.acs
    // throws, Leo is neither loaded nor shown.
    try {
        m_agentLeo.Create(m_pSinkLeo);
        m_agentOscar.Create(m_pSinkOscar);
        m_agentOscar.Load(QStringLiteral("Oscar.acs"), &m_agentOscar.m_lCharID);
        m_agentLeo.Load(QStringLiteral("Leo.acs"), &m_agentLeo.m_lCharID);
        m_agentOscar.SetLanguageID(0x409, -1);
        m_agentLeo.SetLanguageID(0x409, -1);
        m_agentLeo.Show(true, true, -1);
        m_agentOscar.Show(true, true, -1);
        // Uses the members as they stand, without reading the edits first as OnMoveCharacters
        // does.
        m_agentLeo.MoveTo(short(m_nX + kLeoDx), short(m_nY + kCompanionDy), kWalkSpeed, -1);
        m_agentOscar.MoveTo(short(m_nX + kOscarDx), short(m_nY + kCompanionDy), kWalkSpeed, -1);
    } catch (int* pErr) {
        ReportAgentError(pErr, "Show\\Hide err");
    }
    // A failed loading is not tried again.
    m_bCompanionsLoaded = true;
}

void CVimbloDlg::OnPlay()
{
    // The list allows one selection at most; none selected does nothing.
    const QList<QListWidgetItem*> selected =
        m_listAnimations ? m_listAnimations->selectedItems() : QList<QListWidgetItem*>();
    if (selected.isEmpty())
        return;
    // The list holds the animation names exactly as OnInitDialog got them from the character, so
    // the text can go straight to Play.
    const QString strAnimations = selected.first()->text();
    try {
        m_agentMerlin.Play(strAnimations, -1);
    } catch (int* pErr) {
        ReportAgentError(pErr, "Play err");
    }
}

void CVimbloDlg::OnDblclkAnimations()
{
    OnPlay();
}

void CVimbloDlg::OnStop()
{
    try {
        m_agentMerlin.StopAll(1, -1);
    } catch (int* pErr) {
        ReportAgentError(pErr, "Stop err");
    }
}

void CVimbloDlg::OnGesture()
{
    // Reads the same edits as the walk, so the character points at the spot OnMoveCharacters would
    // send it to.
    UpdateData(true);
    try {
        m_agentMerlin.GestureAt(short(m_nX), short(m_nY), -1);
    } catch (int* pErr) {
        ReportAgentError(pErr, "GestureAt err");
    }
}

void CVimbloDlg::OnShowTip()
{
    UpdateData(true);
    // A positive time is passed on as it is; zero or a negative number in the edit becomes -1.
    const int n = m_nTipHideTime > 0 ? m_nTipHideTime : -1;
    try {
        // A null tip window means there is nothing to show and is not reported as an error.
        if (CTipWnd* pTip = m_agentMerlin.GetTipWnd(-1))
            pTip->ShowTip(true, n);
    } catch (int* pErr) {
        ReportAgentError(pErr, "ShowTip err");
    }
}
