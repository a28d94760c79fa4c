/*
 * Adapts flash::FlashPlayer to the calls the main dialog makes and registers it as a control. One
 * saved state record serves both MainDialogFlashState and the registration, so the two cannot
 * disagree. RegisterProgramComponents runs the registration before the main dialog is built.
 */
#include "shockwaveflash.h"

#include "resource.h"
#include "flash/flashcontrol.h"
#include "flash/playerfiles.h"
#include "ui/styles.h"

namespace {

// The control-initialisation record of dialog IDD_VIMBLO_DIALOG: the state control 1011 was
// saved with. No movie; the movie is stretched over the whole control.
struct DialogInitRecord {
    int nDialogId;
    int nControlId;
    flash::ControlState state;
};

const DialogInitRecord& mainDialogInit()
{
    // The values are given by position, so their order must follow the declaration of
    // flash::ControlState.
    static const DialogInitRecord record{
        IDD_VIMBLO_DIALOG,
        IDC_FLASH,
        flash::ControlState{
            QStringLiteral("Window"),
            QStringLiteral("High"),
            QStringLiteral("ExactFit"),
            QStringLiteral("00FF00"),
            QString(),
        },
    };
    return record;
}

} // namespace

CShockwaveFlash::CShockwaveFlash(QWidget* parent)
    : flash::FlashPlayer(parent)
{
}

const QString& CShockwaveFlash::GetClsid()
{
    static const QString clsid = QString::fromLatin1(flash::kFlashClsid);
    return clsid;
}

bool CShockwaveFlash::Create(const QString&, const QString& windowName, quint32 style,
                             const QRect& rect, QWidget* parent, int)
{
    // Fails before the widget is touched, so an unsuccessful call leaves parent, title and
    // geometry as they were.
    if (!flash::PlayerFiles::available())
        return false;
    // setParent hides a widget and the geometry is relative to the parent, so both setGeometry and
    // setVisible have to follow it.
    setParent(parent);
    setWindowTitle(windowName);
    setGeometry(rect);
    setVisible((style & ui::WS_VISIBLE) != 0);
    return true;
}

void CShockwaveFlash::SetMovie(const QString& path) { setMovie(path); }
void CShockwaveFlash::Play() { play(); }
void CShockwaveFlash::Stop() { stop(); }
void CShockwaveFlash::StopPlay() { stopPlay(); }

flash::ControlState MainDialogFlashState() { return mainDialogInit().state; }

void RegisterShockwaveFlashControl()
{
    flash::registerFlashControl(mainDialogInit().state,
                                [](QWidget* parent) { return new CShockwaveFlash(parent); });
}
