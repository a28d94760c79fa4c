#pragma once
// Views hosted inside a dialog in place of placeholder controls, kept by the placeholder's id.
#include <QHash>
#include <QPointer>
#include <QRect>
#include <QWidget>

namespace ui {
class Dialog;
}

struct CRuntimeClass;

// What a new view is made with: only its class; no document, template, last view or frame.
struct CCreateContext
{
    const CRuntimeClass* m_pNewViewClass = nullptr;
    void* m_pCurrentDoc = nullptr;
    void* m_pNewDocTemplate = nullptr;
    QWidget* m_pLastView = nullptr;
    QWidget* m_pCurrentFrame = nullptr;
};

// A view class as CreateView needs it: a name, a way to make an object (still without its
// window) and a way to make the object's window.
struct CRuntimeClass
{
    const char* m_lpszClassName;
    QWidget* (*m_pfnCreateObject)();  // nullptr result: no object could be made
    // Makes pView's window as a child of pParent. On failure the view has freed itself.
    bool (*m_pfnCreateWindow)(QWidget* pView, QWidget* pParent, quint32 dwStyle, const QRect& rect,
                              unsigned nID, CCreateContext* pContext);

    QWidget* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
};

// The page area's view class (CHtmlView).
const CRuntimeClass* HtmlViewRuntimeClass();

class CDialogViewManager
{
public:
    static constexpr const char* kRuntimeClassName = "CDialogViewManager";
    static CDialogViewManager* CreateObject() { return new CDialogViewManager; }

    CDialogViewManager() = default;
    // Frees the records only: by now the views went with their dialog's window.
    virtual ~CDialogViewManager();
    CDialogViewManager(const CDialogViewManager&) = delete;
    CDialogViewManager& operator=(const CDialogViewManager&) = delete;

    virtual const char* GetRuntimeClass() const { return kRuntimeClassName; }

    void SetDialog(ui::Dialog* pDlg);
    // Makes a view of pViewClass in place of the dialog's control nID and maps nID to it.
    bool CreateView(unsigned nID, const CRuntimeClass* pViewClass);
    QWidget* GetView(unsigned nID) const;
    // Closes every hosted view that still exists and frees all records.
    void DestroyAllViews();
    void RemoveAll();

private:
    struct _DVMITEM
    {
        QPointer<QWidget> pView;
    };

    QHash<unsigned, _DVMITEM*> m_mapViews;
    QPointer<ui::Dialog> m_pDlg;
};
