/*
 * Ties the message box's text control to m_strMessage through data exchange, and sets the window
 * icon once the base class has initialised the dialog.
 */
#include "message.h"

#include "dialogtemplates.h"
#include "resource.h"
#include "resources.h"
#include "skin/skin.h"

CMessage::CMessage(QWidget* pParent)
    : ui::Dialog(MessageDialogTemplate(), pParent)
{
    skin::skinPrepareDialog();
}

CMessage::~CMessage() = default;

bool CMessage::Create(QWidget* pParentWnd)
{
    return ui::Dialog::Create(pParentWnd);
}

void CMessage::DoDataExchange(ui::DataExchange& dx)
{
    ui::Dialog::DoDataExchange(dx);
    dx.Text(IDC_MESSAGETEXT, m_strMessage);
}

bool CMessage::OnInitDialog()
{
    ui::Dialog::OnInitDialog();
    const QIcon icon = LoadAppIcon(IDR_MAINFRAME);
    // LoadAppIcon returns an empty icon when the resource is absent; the window then keeps its
    // current one.
    if (!icon.isNull())
        setWindowIcon(icon);
    return true;
}
