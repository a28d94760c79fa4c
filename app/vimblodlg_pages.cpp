// The page area: made in place of control 1014, and the parents' notice and tips pages.
#include "vimblodlg.h"

#include "dlgview.h"
#include "resource.h"

void CVimbloDlg::CreatePageArea()
{
    // Lives until the process ends; its records outlive the dialog's views.
    static CDialogViewManager s_viewManager;
    s_viewManager.SetDialog(this);
    if (!s_viewManager.CreateView(IDC_PAGEAREA, HtmlViewRuntimeClass()))
        qDebug("the page area could not be made");
    m_pHtmlView = qobject_cast<CHtmlView*>(s_viewManager.GetView(IDC_PAGEAREA));
    ShowPage(170);
}

void CVimbloDlg::ShowPage(int nPage)
{
    if (m_pHtmlView)
        m_pHtmlView->LoadFromResource(nPage);
}

void CVimbloDlg::OnParentsNotice()
{
    ShowPage(170);
}

void CVimbloDlg::OnTips()
{
    ShowPage(186);
}
