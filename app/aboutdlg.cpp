/*
 * Builds the About box from its shared template; the skin is prepared during construction and
 * applied only after the base class has initialised the window.
 */
#include "aboutdlg.h"

#include "dialogtemplates.h"
#include "resource.h"
#include "resources.h"
#include "skin/skin.h"

CAboutDlg::CAboutDlg()
    : ui::Dialog(AboutDialogTemplate(), nullptr)
{
    skin::skinPrepareDialog();
}

CAboutDlg::~CAboutDlg() = default;

bool CAboutDlg::OnInitDialog()
{
    ui::Dialog::OnInitDialog();
    const QIcon icon = LoadAppIcon(IDR_MAINFRAME);
    Q_ASSERT(!icon.isNull());
    if (!icon.isNull())
        setWindowIcon(icon);
    skin::skinWindow(this);
    return true;
}
