#pragma once
// The framework's dialog: built from a template, run modally, with a message map of virtual
// handlers, data exchange and a system menu of its own.
#include <QDialog>
#include <QHash>
#include <QList>
#include <QPointer>

#include <climits>

#include "ui/dialogtemplate.h"
#include "ui/dialogunits.h"
#include "ui/styles.h"

class QButtonGroup;
class QMenu;
class QShortcut;

namespace ui {

class DataExchange;
class ModalLoop;

class Dialog : public QDialog {
    Q_OBJECT
public:
    explicit Dialog(const DialogTemplate& tpl, QWidget* parent = nullptr);
    ~Dialog() override;

    // Builds the window from the template (unless built), runs OnInitDialog, centres the dialog
    // unless the template's styles place it, shows it and runs the modal loop. Returns the
    // EndDialog code; -1 when the window or a control could not be created (OnInitDialog is then
    // not called, OnDestroy is) and -1 when the quit message ended the loop.
    int DoModal();
    // Modeless creation: builds, runs OnInitDialog and shows the window. False on failure.
    bool Create(QWidget* parent = nullptr);
    // Ends a modeless dialog's window (OnDestroy runs).
    void DestroyWindow();
    void EndDialog(int result);

    QWidget* GetDlgItem(int id) const;  // nullptr when missing
    template <class W>
    W* GetDlgItemAs(int id) const  // nullptr when missing or of another class
    {
        return qobject_cast<W*>(GetDlgItem(id));
    }
    bool UpdateData(bool saveAndValidate = true);
    void SetDlgItemText(int id, const QString& text);
    QString GetDlgItemText(int id) const;
    // Checks `checkId` and clears every other button whose id lies in [firstId, lastId].
    void CheckRadioButton(int firstId, int lastId, int checkId);
    // Sets one radio button; checking it clears the other radio buttons of its dialog group.
    void CheckRadioButton(int id, int check);
    void CheckDlgButton(int id, int check);  // 0 clear, 1 checked, 2 indeterminate
    int IsDlgButtonChecked(int id) const;
    // The dialog's own system menu (WS_SYSMENU only, else nullptr): "还原", "移动", "最小化",
    // a separator and "关闭". Every action whose data() holds a command id calls OnSysCommand.
    // It lives as long as the window: entries appended in OnInitDialog last until OnDestroy.
    QMenu* GetSystemMenu();
    bool IsIconic() const { return isMinimized(); }

    const DialogTemplate& dialogTemplate() const { return m_template; }
    BaseUnits baseUnits() const { return m_baseUnits; }
    QRect MapDialogRect(const QRect& dlu) const { return mapDialogRect(dlu, m_baseUnits); }
    // True between the creation of the window and its destruction.
    bool isWindowCreated() const { return m_created; }
    // The modal loop is running.
    bool isInModalLoop() const { return m_loop != nullptr; }

protected:
    virtual int OnCreate();  // before the controls exist; -1 fails the creation
    virtual bool OnInitDialog();  // base: UpdateData(false); returns true (focus to the first tab stop)
    virtual void DoDataExchange(DataExchange& dx);
    virtual void OnOK();      // base: UpdateData(true), then EndDialog(IDOK)
    virtual void OnCancel();  // base: EndDialog(IDCANCEL)
    virtual void OnDestroy();  // once per window, after the loop, also after a failed creation
    virtual void OnSysCommand(unsigned id, qintptr param);
    virtual void OnCommand(int id);  // BN_CLICKED; base: IDOK -> OnOK, IDCANCEL -> OnCancel
    virtual void OnShowWindow(bool show);  // once, when first shown
    virtual void OnMove(int x, int y);     // the client area's new screen position
    virtual void OnListDblClk(int id);     // LBN_DBLCLK of a list box with LBS_NOTIFY

    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

public slots:
    void accept() override;  // as IDOK
    void reject() override;  // as IDCANCEL

private:
    bool createWindow(QWidget* owner);
    bool createControls();
    void connectControl(QWidget* control, const ControlTemplate& tpl);
    void destroyWindowNow();
    void placeBeforeInit(QWidget* owner);
    void centreWindow(QWidget* owner);
    void focusFirstTabStop();
    void buildSystemMenu();
    void showSystemMenu(const QPoint& globalPos);
    int defaultCommandId() const;
    QWidget* ownerForModal() const;

    DialogTemplate m_template;
    BaseUnits m_baseUnits{0, 0};
    QHash<int, QPointer<QWidget>> m_controls;
    QList<QPointer<QWidget>> m_createdControls;  // template order
    QList<QButtonGroup*> m_radioGroups;
    QPointer<QMenu> m_systemMenu;
    QPointer<QShortcut> m_systemMenuShortcut;
    ModalLoop* m_loop = nullptr;
    int m_result = -1;
    bool m_ended = false;
    bool m_created = false;
    bool m_shownOnce = false;
    bool m_inDoModal = false;
    QPoint m_lastMove{INT_MIN, INT_MIN};
};

} // namespace ui
