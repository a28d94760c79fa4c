/*
 * Runs the program around its modal main dialog: InitInstance opens the word database, loads the
 * skin, checks the screen size and shows the dialog, and ExitInstance undoes this.
 * RegisterProgramComponents must run before InitInstance. InitInstance returns false even after a
 * normal session, and main ignores the result, so ExitInstance also runs after a failed start and
 * must cope with a connection that never opened.
 */
#include "vimblo.h"

#include "vimblodlg.h"
#include "shockwaveflash.h"
#include "agentserver/agentserver.h"
#include "process/temppath.h"
#include "skin/skin.h"
#include "ui/ui.h"

#include <QByteArray>
#include <QString>

CVimbloApp theApp;

namespace {

constexpr long kConnectionTimeoutSeconds = 8;
const char kDefaultDatabasePassword[] = "384kfw";

} // namespace

// The environment variable takes precedence over the built-in default; an empty value counts as
// not set.
QString WordDatabasePassword()
{
    const QByteArray fromEnv = qgetenv("KORVELLO_DB_PASSWORD");
    if (!fromEnv.isEmpty())
        return QString::fromUtf8(fromEnv);
    return QString::fromLatin1(kDefaultDatabasePassword);
}

QString WordDatabaseConnectionString()
{
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=wordinfo.mdb;"
                          "Jet OLEDB:Database Password=")
           + WordDatabasePassword();
}

void RegisterProgramComponents()
{
    ado::registerProvider();
    agentserver::registerServer();
    RegisterShockwaveFlashControl();
}

CVimbloApp::CVimbloApp() = default;

CVimbloApp::~CVimbloApp() = default;

bool CVimbloApp::InitInstance()
{
    // The command line carries no option; any arguments are ignored.
    m_pConnection.CreateInstance("ADODB.Connection");
    try {
        m_pConnection->PutConnectionTimeout(kConnectionTimeoutSeconds);
        m_pConnection->Open(WordDatabaseConnectionString(), QString(), QString(), 0);
    } catch (const _com_error&) {
        ui::AfxMessageBox(QString::fromUtf8("数据库连接失败!"));
        return false;
    }

    // The chain stops at the first step that fails. A debug build then asserts, while a release
    // build carries on; Q_UNUSED avoids a warning where the assertion compiles to nothing.
    const bool skinOk = skin::skinInit(QStringLiteral("Demo")) == 1
                        && skin::skinLoadFromResource(QStringLiteral("SKIN1"), QStringLiteral("SKIN")) == 1
                        && skin::skinSetDialogSkin(QStringLiteral("Dialog")) == 1;
    Q_ASSERT(skinOk);
    Q_UNUSED(skinOk);

    m_strTempPath = GetTempPathA();

    CVimbloDlg dlg;
    // dlg is a local object, so the main window pointer may only refer to it inside this function.
    // CSink finds the dialog through this pointer.
    ui::AfxSetMainWnd(&dlg);
    CheckResolution();
    dlg.DoModal();
    ui::AfxSetMainWnd(nullptr);   // the dialog window is gone
    return false;
}

void CVimbloApp::CheckResolution()
{
    m_dmWanted.dmPelsWidth = 1024;
    m_dmWanted.dmPelsHeight = 768;

    m_dmStart.dmSize = sizeof(DEVMODEA);
    m_dmStart.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &m_dmStart);

    // One short side is enough: 1280 by 720 is also switched to 1024 by 768, because 720 is below
    // 768. If the switch fails, the null call returns to the mode stored in the registry.
    if (1024u > m_dmStart.dmPelsWidth || 768u > m_dmStart.dmPelsHeight) {
        m_dmWanted.dmSize = sizeof(DEVMODEA);
        m_dmWanted.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
        if (ChangeDisplaySettingsA(&m_dmWanted, 0) == DISP_CHANGE_SUCCESSFUL)
            ui::AfxMessageBox(QString::fromUtf8("为了更好地显示，分辩率至少为：1024*768"), ui::MB_ICONINFORMATION);
        else
            ChangeDisplaySettingsA(nullptr, 0);
    }
}

int CVimbloApp::ExitInstance()
{
    if (m_pConnection) {
        try {
            // Closing is skipped for a connection that is already closed, as after a failed Open.
            if (m_pConnection->GetState() != adStateClosed)
                m_pConnection->Close();
        } catch (const _com_error&) {
            // Closing at exit can only fail on a connection that is gone already.
        }
        m_pConnection = nullptr;
    }

    skin::skinExit();

    // The wanted size is 1024 by 768 whether or not the mode was switched, so a start at 1920 by
    // 1080 enters here too and simply sets its own mode again. The registry is written only after
    // the plain change has succeeded.
    if (m_dmWanted.dmPelsWidth != m_dmStart.dmPelsWidth
        || m_dmWanted.dmPelsHeight != m_dmStart.dmPelsHeight) {
        if (ChangeDisplaySettingsA(&m_dmStart, 0) == DISP_CHANGE_SUCCESSFUL)
            ChangeDisplaySettingsA(&m_dmStart, CDS_UPDATEREGISTRY);
        else
            ChangeDisplaySettingsA(nullptr, 0);
    }

    RemoveTempPathIfEmpty();
    return ui::quitPosted() ? ui::quitCode() : 0;
}
