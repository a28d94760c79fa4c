/*
 * Puts view widgets into a dialog where placeholder controls stand. CreateView makes the object
 * and then its window through the function pointers of a CRuntimeClass, and records the view under
 * the control's id for GetView and DestroyAllViews. SetDialog must come first and the dialog's
 * window must exist. Views and dialog are held by QPointer, which turns null when the object is
 * deleted elsewhere.
 */
#include "dlgview.h"

#include "html/htmlview.h"
#include "ui/dialog.h"
#include "ui/styles.h"

#include <QtDebug>

namespace {

QWidget* createHtmlViewObject()
{
    return new CHtmlView;
}

// Takes over pView on failure, whether it has the wrong type or its window cannot be made, so the
// caller must not delete it again.
bool createHtmlViewWindow(QWidget* pView, QWidget* pParent, quint32, const QRect& rect, unsigned,
                          CCreateContext*)
{
    auto* view = qobject_cast<CHtmlView*>(pView);
    if (!view || !view->Create(pParent, rect)) {
        delete pView;  // a view whose window failed frees itself
        return false;
    }
    return true;
}

const CRuntimeClass kHtmlViewClass = {"CHtmlView", &createHtmlViewObject, &createHtmlViewWindow};

} // namespace

const CRuntimeClass* HtmlViewRuntimeClass()
{
    return &kHtmlViewClass;
}

CDialogViewManager::~CDialogViewManager()
{
    qDeleteAll(m_mapViews);
    m_pDlg = nullptr;
    m_mapViews.clear();
}

void CDialogViewManager::SetDialog(ui::Dialog* pDlg)
{
    Q_ASSERT(pDlg);
    m_pDlg = pDlg;
}

bool CDialogViewManager::CreateView(unsigned nID, const CRuntimeClass* pViewClass)
{
    // An id stays taken while its record exists, even if the view itself has been deleted since.
    if (m_mapViews.contains(nID) || !m_pDlg || !m_pDlg->isWindowCreated())
        return false;

    CCreateContext context;
    context.m_pNewViewClass = pViewClass;

    QWidget* pView = pViewClass ? pViewClass->CreateObject() : nullptr;
    if (!pView) {
        qDebug().noquote() << QString::asprintf("cannot create a view in dialog(%llxd).",
                                                static_cast<unsigned long long>(reinterpret_cast<quintptr>(m_pDlg.data())));
        return false;
    }

    QWidget* placeholder = m_pDlg->GetDlgItem(int(nID));
    if (!placeholder) {
        delete pView;
        return false;
    }
    placeholder->hide();
    // The view becomes a child of the dialog, so the placeholder's position is converted to the
    // dialog's coordinates.
    const QRect rect(placeholder->mapTo(m_pDlg.data(), QPoint(0, 0)), placeholder->size());

    if (!pViewClass->m_pfnCreateWindow
        || !pViewClass->m_pfnCreateWindow(pView, m_pDlg.data(), ui::WS_CHILD | ui::WS_VISIBLE | ui::WS_BORDER,
                                          QRect(), 0, &context))
        return false;

    // The window was made with an empty rectangle; it gets the placeholder's place only here.
    pView->setGeometry(rect);
    pView->update();
    m_mapViews.insert(nID, new _DVMITEM{pView});
    return true;
}

QWidget* CDialogViewManager::GetView(unsigned nID) const
{
    const _DVMITEM* item = m_mapViews.value(nID, nullptr);
    return item ? item->pView.data() : nullptr;
}

void CDialogViewManager::DestroyAllViews()
{
    for (_DVMITEM* item : std::as_const(m_mapViews)) {
        if (QWidget* view = item->pView.data()) {
            view->hide();
            delete view;  // the view closes its window and goes
        }
        delete item;
    }
    m_mapViews.clear();
}

// After this, SetDialog is needed again before CreateView can succeed.
void CDialogViewManager::RemoveAll()
{
    DestroyAllViews();
    m_pDlg = nullptr;
}
