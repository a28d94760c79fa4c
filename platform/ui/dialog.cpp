/*
 * Builds a Qt dialog from a resource-style template and runs it modally or modelessly with Win32
 * semantics. DoModal and Create both go through createWindow, OnInitDialog and placement; DoModal
 * then runs a ModalLoop that EndDialog leaves. Button clicks, Enter, Escape, the caption's close
 * button, accept and reject lead to OnCommand, which passes IDOK to OnOK and IDCANCEL to OnCancel.
 * m_created marks a built window and m_ended a decided result. Controls outlive destroyWindowNow
 * and are replaced by the next createWindow.
 */
#include "ui/dialog.h"
#include "ui/topmost.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMoveEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <QWindow>
#include <QtDebug>

#include "ui/controlbuilder.h"
#include "ui/dataexchange.h"
#include "ui/dialoggroup.h"
#include "ui/mainwindow.h"
#include "ui/modalloop.h"
#include "ui/quitmessage.h"
#include "ui/systemmenu.h"
#include "ui/windowstyle.h"

namespace ui {
namespace {

// All bits must be present, which matters for multi-bit styles such as WS_CAPTION: a border alone
// is no caption.
bool has(quint32 style, quint32 bit) { return (style & bit) == bit; }

QScreen* screenFor(const QWidget* widget)
{
    if (widget && widget->screen())
        return widget->screen();
    return QGuiApplication::primaryScreen();
}

// The lower bound is applied last, so a window larger than the screen keeps its top left corner on
// it. With an area spanning x 0 to 1919, a window 400 wide wanted at 1700 moves to 1520.
QPoint clampedTopLeft(const QRect& wanted, const QScreen* screen)
{
    if (!screen)
        return wanted.topLeft();
    const QRect area = screen->availableGeometry();
    int x = qMin(wanted.x(), area.right() + 1 - wanted.width());
    int y = qMin(wanted.y(), area.bottom() + 1 - wanted.height());
    return QPoint(qMax(x, area.x()), qMax(y, area.y()));
}

// A radio button of an exclusive group refuses to be cleared directly; the classic check
// message clears it anyway.
void setButtonCheck(QAbstractButton* button, int check)
{
    if (auto box = qobject_cast<QCheckBox*>(button); box && box->isTristate()) {
        box->setCheckState(check == 2 ? Qt::PartiallyChecked : check ? Qt::Checked : Qt::Unchecked);
        return;
    }
    QButtonGroup* group = button->group();
    const bool exclusive = group && group->exclusive();
    if (exclusive && check == 0)
        group->setExclusive(false);
    button->setChecked(check != 0);
    if (exclusive && check == 0)
        group->setExclusive(true);
}

} // namespace

Dialog::Dialog(const DialogTemplate& tpl, QWidget* parent) : QDialog(parent), m_template(tpl)
{
    setWindowTitle(m_template.caption);
    KeepTopmostWindowsAbove();
}

Dialog::~Dialog()
{
    if (m_loop)
        m_loop->exit(-1);
}

// --- creation ---------------------------------------------------------------------------------

bool Dialog::createWindow(QWidget* owner)
{
    // A window built before (an earlier DoModal) leaves its controls behind; start afresh.
    qDeleteAll(m_radioGroups);
    m_radioGroups.clear();
    // The QPointer of a control that was already deleted elsewhere is null, and deleting null does
    // nothing, so no control is freed twice.
    for (const QPointer<QWidget>& control : std::as_const(m_createdControls))
        delete control.data();
    m_createdControls.clear();
    m_controls.clear();
    m_shownOnce = false;
    // No real position matches this, so the new window's first move event gets through to OnMove.
    m_lastMove = QPoint(INT_MIN, INT_MIN);

    const quint32 style = m_template.style;
    Qt::WindowFlags flags = has(m_template.exStyle, WS_EX_APPWINDOW) ? Qt::Window : Qt::Dialog;
    flags |= Qt::CustomizeWindowHint;
    if (has(style, WS_CAPTION))
        flags |= Qt::WindowTitleHint;
    else
        flags |= Qt::FramelessWindowHint;
    if (has(style, WS_SYSMENU))
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (has(style, WS_MINIMIZEBOX))
        flags |= Qt::WindowMinimizeButtonHint;
    if (has(style, WS_MAXIMIZEBOX))
        flags |= Qt::WindowMaximizeButtonHint;
    // Qt hides a visible widget when its flags change, so this has to come before any show().
    setWindowFlags(flags);
    setWindowTitle(m_template.caption);

    const QFont font = dialogFont(m_template.fontFace, m_template.pointSize);
    setFont(font);
    // The template measures in dialog units, which depend on the font; the font must be settled
    // before the window size or a control's geometry is computed.
    m_baseUnits = dialogBaseUnits(font);
    const QSize clientSize =
        mapDialogRect(QRect(0, 0, m_template.cx, m_template.cy), m_baseUnits).size();
    if (has(style, WS_THICKFRAME))
        resize(clientSize);
    else
        setFixedSize(clientSize);

    // Set before OnCreate because destroyWindowNow does nothing on a window not marked as created;
    // this way a -1 from OnCreate or a failed control still leads to OnDestroy.
    m_created = true;
    if (OnCreate() == -1 || !createControls()) {
        destroyWindowNow();
        return false;
    }
    if (has(style, WS_SYSMENU)) {
        GetSystemMenu();
        // The shortcut survives destroyWindowNow, so a rebuilt window reuses it. A second one on
        // the same keys would be ambiguous, and Qt then does not emit activated.
        if (!m_systemMenuShortcut) {
            auto shortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), this);
            shortcut->setContext(Qt::WindowShortcut);
            connect(shortcut, &QShortcut::activated, this,
                    [this] { showSystemMenu(geometry().topLeft()); });
            m_systemMenuShortcut = shortcut;
        }
    }
    placeBeforeInit(owner);
    return true;
}

bool Dialog::createControls()
{
    QButtonGroup* radioGroup = nullptr;
    QWidget* previousFocusable = nullptr;
    for (int i = 0; i < m_template.controls.size(); ++i) {
        const ControlTemplate& tpl = m_template.controls[i];
        if (i == 0 || has(tpl.style, WS_GROUP))
            radioGroup = nullptr;  // a new dialog group starts here

        QWidget* control = createControl(tpl, this, m_baseUnits);
        if (!control) {
            qWarning("Warning: CreateDlgControls failed during dialog init.");
            return false;
        }
        // One entry per template control, in template order: focusFirstTabStop pairs both lists by
        // index.
        m_createdControls.append(control);
        // With duplicate ids the first control keeps the map entry; later ones are still created,
        // grouped and connected.
        if (!m_controls.contains(tpl.id))
            m_controls.insert(tpl.id, control);

        if (auto radio = qobject_cast<QRadioButton*>(control)) {
            // The group is made on the first radio button after a boundary. With radio buttons at
            // 1, 2 and 4 and WS_GROUP on 3, buttons 1 and 2 exclude each other and 4 gets its own
            // group.
            if (!radioGroup) {
                radioGroup = new QButtonGroup(this);
                radioGroup->setExclusive(true);
                m_radioGroups.append(radioGroup);
            }
            radioGroup->addButton(radio);
        }
        // Tab order follows the template, linking each focusable control to the previous one and
        // passing over those that take no focus.
        if (control->focusPolicy() != Qt::NoFocus) {
            if (previousFocusable)
                QWidget::setTabOrder(previousFocusable, control);
            previousFocusable = control;
        }
        connectControl(control, tpl);
    }
    return true;
}

void Dialog::connectControl(QWidget* control, const ControlTemplate& tpl)
{
    const int id = tpl.id;
    if (auto button = qobject_cast<QAbstractButton*>(control)) {
        // clicked comes from the user or click(), not from setChecked, so changing a check state
        // by code does not raise a command.
        connect(button, &QAbstractButton::clicked, this, [this, id] { OnCommand(id); });
    } else if (auto list = qobject_cast<QListWidget*>(control)) {
        if (has(tpl.style, LBS_NOTIFY))
            connect(list, &QListWidget::doubleClicked, this, [this, id] { OnListDblClk(id); });
    }
}

// Leaves the controls alive, so their contents can still be read after DoModal returns. A second
// call does nothing.
void Dialog::destroyWindowNow()
{
    if (!m_created)
        return;
    hide();
    OnDestroy();
    m_created = false;
    // The system menu belongs to the window: the next window starts with the standard one.
    delete m_systemMenu.data();
}

// --- placement --------------------------------------------------------------------------------

void Dialog::placeBeforeInit(QWidget* owner)
{
    // The flags are tested in order, so DS_ABSALIGN wins over both centring styles. Without any of
    // them the template offset counts from the owner's client corner, as geometry() excludes the
    // frame. Only the centred positions are clamped to the screen.
    const quint32 style = m_template.style;
    const QPoint offset = mapDialogRect(QRect(m_template.x, m_template.y, 0, 0), m_baseUnits).topLeft();
    QScreen* screen = screenFor(owner);
    if (has(style, DS_ABSALIGN)) {
        move(offset);
    } else if (has(style, DS_CENTER)) {
        QRect wanted(QPoint(), size());
        wanted.moveCenter(screen ? screen->availableGeometry().center() : QPoint());
        move(clampedTopLeft(wanted, screen));
    } else if (has(style, DS_CENTERMOUSE)) {
        QRect wanted(QPoint(), size());
        wanted.moveCenter(QCursor::pos());
        move(clampedTopLeft(wanted, screen));
    } else {
        const QPoint origin = owner ? owner->geometry().topLeft() : QPoint();
        move(origin + offset);
    }
}

void Dialog::centreWindow(QWidget* owner)
{
    QRect wanted(QPoint(), size());
    QScreen* screen = screenFor(owner);
    // A hidden or minimized owner has no useful place on screen, so the dialog is centred on the
    // available area instead.
    if (owner && owner->isVisible() && !owner->isMinimized())
        wanted.moveCenter(owner->frameGeometry().center());
    else if (screen)
        wanted.moveCenter(screen->availableGeometry().center());
    move(clampedTopLeft(wanted, screen));
}

QWidget* Dialog::ownerForModal() const
{
    if (parentWidget())
        return parentWidget()->window();
    QWidget* main = AfxGetMainWnd();
    // The main window stands in as owner when there is no parent; the comparison keeps a dialog
    // that is itself the main window from owning itself.
    return main && main != this ? main->window() : nullptr;
}

void Dialog::focusFirstTabStop()
{
    for (int i = 0; i < m_template.controls.size(); ++i) {
        const ControlTemplate& tpl = m_template.controls[i];
        QWidget* control = m_createdControls.value(i).data();
        // isHidden() rather than !isVisible(): the dialog is not shown yet, so isVisible() would
        // be false for every control.
        if (control && has(tpl.style, WS_TABSTOP) && !control->isHidden() && control->isEnabled()) {
            control->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

// --- running ----------------------------------------------------------------------------------

int Dialog::DoModal()
{
    // A nested call leaves the result and state of the running one untouched.
    if (m_inDoModal)
        return -1;
    m_inDoModal = true;
    m_result = -1;
    m_ended = false;

    QWidget* owner = ownerForModal();
    // A dialog without a parent borrows the owner for the length of the call, since window
    // modality blocks the parent's window. Passing the current flags keeps it a top-level window;
    // a plain setParent would embed it in the owner.
    const bool reparent = owner && !parentWidget();
    if (reparent)
        setParent(owner, windowFlags());

    int result = -1;
    if (m_created || createWindow(owner)) {
        // Remembered to see whether OnInitDialog moved the dialog. If it did, that position
        // stands; if not, and no placement style is set, the dialog is centred on the owner in
        // place of the template offset.
        const QPoint before = pos();
        if (OnInitDialog())
            focusFirstTabStop();
        if (!(m_template.style & (DS_CENTER | DS_CENTERMOUSE | DS_ABSALIGN)) && pos() == before)
            centreWindow(owner);

        // OnInitDialog may already have called EndDialog; the dialog is then never shown and that
        // result is returned. A pending quit skips the loop as well.
        if (!m_ended && !quitPosted()) {
            setWindowModality(owner ? Qt::WindowModal : Qt::NonModal);
            show();
            activateWindow();
            ModalLoop loop;
            // Points at a local, so it is set only around exec() and cleared before the loop
            // object goes away.
            m_loop = &loop;
            loop.exec();
            m_loop = nullptr;
        }
        // The loop's own exit code is not used: leaving it without EndDialog gives -1.
        result = m_ended ? m_result : -1;
        destroyWindowNow();
    }

    // Handing the parent back matters for ownership too, as a Qt parent deletes its children.
    if (reparent)
        setParent(nullptr, windowFlags());
    m_inDoModal = false;
    return result;
}

bool Dialog::Create(QWidget* parent)
{
    if (m_created)
        return true;
    if (parent && parent != parentWidget())
        setParent(parent, windowFlags());
    m_ended = false;
    // Unlike DoModal, this does not fall back to the main window as owner.
    QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (!createWindow(owner))
        return false;
    const QPoint before = pos();
    if (OnInitDialog())
        focusFirstTabStop();
    if (!(m_template.style & (DS_CENTER | DS_CENTERMOUSE | DS_ABSALIGN)) && pos() == before)
        centreWindow(owner);
    // Without WS_VISIBLE the dialog is built and initialised but stays hidden until the caller
    // shows it.
    if (has(m_template.style, WS_VISIBLE))
        show();
    return true;
}

void Dialog::DestroyWindow() { destroyWindowNow(); }

void Dialog::EndDialog(int result)
{
    // Stored before the loop is left, because DoModal reads these members afterwards. When called
    // from OnInitDialog inside DoModal there is no loop yet and neither branch runs; m_ended alone
    // stops the show. A modeless dialog stays created until DestroyWindow.
    m_result = result;
    m_ended = true;
    if (m_loop) {
        hide();
        m_loop->exit(result);
    } else if (!m_inDoModal) {
        hide();  // a modeless dialog only hides
    }
}

// --- controls ---------------------------------------------------------------------------------

QWidget* Dialog::GetDlgItem(int id) const
{
    if (QWidget* control = m_controls.value(id).data())
        return control;
    // Controls added by code with an id of their own.
    for (QObject* child : children()) {
        // Child windows such as menus and nested dialogs are passed over, as are widgets that
        // never had an id set.
        auto widget = qobject_cast<QWidget*>(child);
        if (widget && !widget->isWindow() && widget->property(kControlIdProperty).isValid() &&
            controlId(widget) == id)
            return widget;
    }
    return nullptr;
}

bool Dialog::UpdateData(bool saveAndValidate)
{
    DataExchange dx(*this, saveAndValidate);
    DoDataExchange(dx);
    return !dx.failed();
}

void Dialog::SetDlgItemText(int id, const QString& text)
{
    if (QWidget* control = GetDlgItem(id))
        setControlText(control, text);
}

QString Dialog::GetDlgItemText(int id) const
{
    const QWidget* control = GetDlgItem(id);
    return control ? controlText(control) : QString();
}

void Dialog::CheckRadioButton(int firstId, int lastId, int checkId)
{
    // Walks the created controls rather than the id map, so controls sharing an id are cleared
    // too. For 10, 12 and 11, buttons 10 and 12 are cleared first, then 11 is checked.
    for (const QPointer<QWidget>& control : std::as_const(m_createdControls)) {
        const int id = controlId(control);
        auto button = qobject_cast<QAbstractButton*>(control);
        if (button && id >= firstId && id <= lastId && id != checkId)
            setButtonCheck(button, 0);
    }
    if (auto button = qobject_cast<QAbstractButton*>(GetDlgItem(checkId)))
        setButtonCheck(button, 1);
}

void Dialog::CheckRadioButton(int id, int check)
{
    auto button = qobject_cast<QAbstractButton*>(GetDlgItem(id));
    if (!button)
        return;
    // A QButtonGroup clears the other buttons by itself. A button outside any group has its
    // neighbours cleared by hand, walking the dialog group until it comes round to the button or
    // ends.
    if (check != 0 && !button->group()) {
        for (QWidget* other = GetNextDlgGroupItem(this, button); other && other != button;
             other = GetNextDlgGroupItem(this, other))
            if (auto radio = qobject_cast<QRadioButton*>(other))
                setButtonCheck(radio, 0);
    }
    setButtonCheck(button, check);
}

void Dialog::CheckDlgButton(int id, int check)
{
    if (auto button = qobject_cast<QAbstractButton*>(GetDlgItem(id)))
        setButtonCheck(button, check);
}

int Dialog::IsDlgButtonChecked(int id) const
{
    auto button = qobject_cast<const QAbstractButton*>(GetDlgItem(id));
    if (!button)
        return 0;
    if (auto box = qobject_cast<const QCheckBox*>(button); box && box->isTristate())
        return box->checkState() == Qt::PartiallyChecked ? 2 : box->checkState() == Qt::Checked;
    return button->isChecked() ? 1 : 0;
}

// --- system menu ------------------------------------------------------------------------------

void Dialog::buildSystemMenu()
{
    auto menu = new QMenu(this);
    AppendMenu(menu, MF_STRING, SC_RESTORE, QString::fromUtf8("还原(&R)"));
    AppendMenu(menu, MF_STRING, SC_MOVE, QString::fromUtf8("移动(&M)"));
    AppendMenu(menu, MF_STRING, SC_MINIMIZE, QString::fromUtf8("最小化(&N)"));
    AppendMenu(menu, MF_SEPARATOR);
    AppendMenu(menu, MF_STRING, SC_CLOSE, QString::fromUtf8("关闭(&C)\tAlt+F4"));
    // One connection on the menu also serves entries appended later through GetSystemMenu; actions
    // without a command id are ignored.
    connect(menu, &QMenu::triggered, this, [this](QAction* action) {
        unsigned id = 0;
        if (menuCommandId(action, &id))
            OnSysCommand(id, 0);
    });
    m_systemMenu = menu;
}

QMenu* Dialog::GetSystemMenu()
{
    if (!has(m_template.style, WS_SYSMENU))
        return nullptr;
    // Built on first use, and again after destroyWindowNow has deleted it, which resets the
    // guarded pointer.
    if (!m_systemMenu)
        buildSystemMenu();
    return m_systemMenu;
}

void Dialog::showSystemMenu(const QPoint& globalPos)
{
    QMenu* menu = GetSystemMenu();
    if (!menu)
        return;
    // Refreshed on each opening because the window state changes in between; entries with other
    // ids keep the state they have.
    const bool minimized = isMinimized();
    for (QAction* action : menu->actions()) {
        unsigned id = 0;
        if (!menuCommandId(action, &id))
            continue;
        switch (id) {
        case SC_RESTORE:
            action->setEnabled(minimized || isMaximized());
            break;
        case SC_MOVE:
            action->setEnabled(!minimized);
            break;
        case SC_MINIMIZE:
            action->setEnabled(has(m_template.style, WS_MINIMIZEBOX) && !minimized);
            break;
        default:
            break;
        }
    }
    // popup() returns at once; the chosen command arrives later through the triggered connection.
    menu->popup(globalPos);
}

// --- keys and window events -------------------------------------------------------------------

int Dialog::defaultCommandId() const
{
    // The first default button in template order wins; with none, Enter means IDOK.
    for (const ControlTemplate& tpl : m_template.controls)
        if (tpl.kind == ControlKind::DefPushButton)
            return tpl.id;
    return IDOK;
}

void Dialog::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool alt = event->modifiers() & Qt::AltModifier;
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !alt) {
        // A focused, enabled push button takes Enter ahead of the default button, and click()
        // sends its own id through OnCommand.
        if (auto button = qobject_cast<QPushButton*>(focusWidget());
            button && button->isEnabled() && isAncestorOf(button)) {
            button->click();
            return;
        }
        const int id = defaultCommandId();
        auto target = qobject_cast<QAbstractButton*>(GetDlgItem(id));
        // An id without a button still gets its command, so Enter works in a dialog that has no OK
        // button.
        if (!target || target->isEnabled())  // a disabled default button takes nothing
            OnCommand(id);
        return;
    }
    if (key == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        auto cancel = qobject_cast<QAbstractButton*>(GetDlgItem(IDCANCEL));
        if (!cancel || cancel->isEnabled())
            OnCommand(IDCANCEL);
        return;
    }
    if (key == Qt::Key_Space && alt && has(m_template.style, WS_SYSMENU)) {
        showSystemMenu(geometry().topLeft());
        return;
    }
    // QDialog's handler is not called at any point, as it has its own treatment of Enter and
    // Escape that would bypass OnCommand.
    event->ignore();
}

void Dialog::closeEvent(QCloseEvent* event)
{
    // Qt must not close the window itself: whether it goes away is decided by the handlers, and an
    // OnCancel that does not end the dialog keeps it open.
    event->ignore();
    if (!m_created)
        return;
    // The caption's close button is the system command; a close() by code is the close message.
    if (event->spontaneous())
        OnSysCommand(SC_CLOSE, 0);
    else
        OnCommand(IDCANCEL);
}

void Dialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, for instance on restoring a minimized window,
    // and are not reported; OnShowWindow runs once per built window.
    if (!event->spontaneous() && !m_shownOnce) {
        m_shownOnce = true;
        OnShowWindow(true);
    }
}

void Dialog::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    // geometry() leaves out the frame, so OnMove receives the client area's corner.
    const QPoint client = geometry().topLeft();
    if (m_lastMove == client)
        return;  // the window manager confirming a position is no move
    m_lastMove = client;
    OnMove(client.x(), client.y());
}

void Dialog::contextMenuEvent(QContextMenuEvent* event)
{
    // Only the dialog's bare background opens the menu; a click over a child control is left
    // alone.
    if (has(m_template.style, WS_SYSMENU) && !childAt(event->pos())) {
        showSystemMenu(event->globalPos());
        return;
    }
    event->ignore();
}

// Routed through the command path so that accept() validates in OnOK instead of closing directly.
void Dialog::accept() { OnCommand(IDOK); }
void Dialog::reject() { OnCommand(IDCANCEL); }

// --- default handlers -------------------------------------------------------------------------

int Dialog::OnCreate() { return 0; }

bool Dialog::OnInitDialog()
{
    UpdateData(false);
    // True lets the caller focus the first tab stop; an override that sets the focus itself
    // returns false.
    return true;
}

void Dialog::DoDataExchange(DataExchange&) {}

void Dialog::OnOK()
{
    // A failed exchange keeps the dialog open, with the focus already on the control that failed.
    if (!UpdateData(true))
        return;
    EndDialog(IDOK);
}

void Dialog::OnCancel() { EndDialog(IDCANCEL); }

void Dialog::OnDestroy() {}

void Dialog::OnSysCommand(unsigned id, qintptr)
{
    // Windows reserves the low four bits of a system command, so they are masked off: 0xF012 is
    // handled as 0xF010, SC_MOVE.
    switch (id & 0xFFF0) {
    case SC_CLOSE:
        OnCommand(IDCANCEL);
        break;
    case SC_MINIMIZE:
        showMinimized();
        break;
    case SC_RESTORE:
        showNormal();
        break;
    case SC_MAXIMIZE:
        if (has(m_template.style, WS_MAXIMIZEBOX))
            showMaximized();
        break;
    case SC_MOVE:
        // The handle is null until the native window exists.
        if (windowHandle())
            windowHandle()->startSystemMove();
        break;
    default:
        break;
    }
}

void Dialog::OnCommand(int id)
{
    // Every button's id arrives here, but the default acts on these two only; others need an
    // override.
    if (id == IDOK)
        OnOK();
    else if (id == IDCANCEL)
        OnCancel();
}

void Dialog::OnShowWindow(bool) {}
void Dialog::OnMove(int, int) {}
void Dialog::OnListDblClk(int) {}

} // namespace ui
