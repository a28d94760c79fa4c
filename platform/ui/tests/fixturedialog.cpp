/*
 * Builds the dialog template the tests share and implements a dialog that logs its handlers. The
 * overrides write to events, commands or sysCommands before passing the call to Dialog, so the
 * lists show the order of arrival even if the base handler triggers further calls. OnCreate is the
 * exception and answers by itself. OnInitDialog also starts the test hooks and a time limit for
 * the modal loop.
 */
#include "fixturedialog.h"

#include <QTimer>

#include "ui/styles.h"

using namespace ui;

namespace fixture {

// The order of the controls matters, because a group runs from one WS_GROUP control to the next.
// kPush, kRadio1 and kRadio2 come before the first WS_GROUP and form one group; kLabel opens the
// next, which holds kRadio3 and kRadio4.
DialogTemplate fixtureTemplate()
{
    // Shared by the controls that start visible; kHidden and the IDOK button leave it out.
    constexpr quint32 V = WS_VISIBLE;
    DialogTemplate tpl{102, QString::fromUtf8(" Fixture"), 0, 0, 220, 160,
                       WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME | DS_SETFONT,
                       WS_EX_APPWINDOW, QString::fromUtf8("宋体"), 9, {}};
    tpl.controls = {
        {kPush, ControlKind::PushButton, "Push", 150, 3, 60, 20, V | WS_TABSTOP},
        {kRadio1, ControlKind::AutoRadioButton, "r1", 150, 30, 40, 10, V},
        {kRadio2, ControlKind::AutoRadioButton, "r2", 150, 42, 40, 10, V},
        {kLabel, ControlKind::Static, "label", 150, 56, 40, 8, V | WS_GROUP},
        {kRadio3, ControlKind::AutoRadioButton, "r3", 150, 66, 40, 10, V},
        {kRadio4, ControlKind::AutoRadioButton, "r4", 150, 78, 40, 10, V},
        {kResult, ControlKind::Edit, "", 0, 0, 100, 60, V | ES_MULTILINE | WS_VSCROLL | WS_BORDER | WS_TABSTOP,
         WS_EX_ACCEPTFILES},
        {kSpeak, ControlKind::Edit, "", 0, 64, 60, 20,
         V | ES_MULTILINE | ES_WANTRETURN | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
        {kNumber, ControlKind::Edit, "", 64, 64, 30, 12, V | ES_NUMBER | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
        {kCheck, ControlKind::AutoCheckBox, "check", 100, 90, 40, 10, V | WS_TABSTOP},
        {kHidden, ControlKind::Static, "secret", 5, 100, 30, 8, WS_GROUP},
        {kLines, ControlKind::Static, "one\ntwo", 5, 110, 40, 20, V | WS_GROUP},
        {kIcon, ControlKind::Icon, "", 50, 110, 20, 20, V | SS_ICON | SS_SUNKEN,
         WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME, {}, 141},
        {kNoIcon, ControlKind::Icon, "", 75, 110, 20, 20, V | SS_ICON | SS_SUNKEN,
         WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME, {}, 128},
        {kText, ControlKind::Edit, "", 100, 110, 40, 12, V | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
        {kDisabled, ControlKind::PushButton, "off", 100, 125, 40, 12, V | WS_DISABLED},
        {IDOK, ControlKind::PushButton, QString::fromUtf8("退出"), 150, 140, 50, 14, WS_TABSTOP},
    };
    return tpl;
}

int RecordingDialog::OnCreate()
{
    events << "create";
    return 0;
}

bool RecordingDialog::OnInitDialog()
{
    events << "init";
    // The base runs before duringInit, so the hook sees the dialog after the base initialization.
    // Its result is kept and returned whatever the hooks do.
    const bool result = Dialog::OnInitDialog();
    if (duringInit)
        duringInit();
    // A zero timer fires only once control is back in an event loop, so onShown runs after this
    // handler has returned. The lambda reads the member at that moment, so it must still be set
    // then.
    if (onShown)
        QTimer::singleShot(0, this, [this] { onShown(); });
    // A failed expectation inside onShown must not leave the loop running forever.
    QTimer::singleShot(20000, this, [this] {
        // The dialog may have ended already or may have been created without a modal loop; then
        // there is nothing to end. The result -2 differs from the button ids.
        if (isInModalLoop())
            EndDialog(-2);
    });
    return result;
}

void RecordingDialog::DoDataExchange(DataExchange& dx)
{
    Dialog::DoDataExchange(dx);
    // Text serves both QString members and the int number, so the type of the bound member selects
    // the conversion.
    dx.Text(kText, text);
    dx.Text(kNumber, number);
    dx.Text(kSpeak, speak);
    dx.Check(kCheck, checked);
}

void RecordingDialog::OnDestroy()
{
    events << "destroy";
    Dialog::OnDestroy();
}

void RecordingDialog::OnShowWindow(bool show)
{
    events << (show ? "show" : "hide");
    Dialog::OnShowWindow(show);
}

void RecordingDialog::OnMove(int x, int y)
{
    // Consecutive moves collapse into one entry: move, move, show, move is logged as move, show,
    // move. The empty check comes first because last() must not be called on an empty list.
    if (events.isEmpty() || events.last() != "move")
        events << "move";
    Dialog::OnMove(x, y);
}

void RecordingDialog::OnCommand(int id)
{
    commands << id;
    Dialog::OnCommand(id);
}

void RecordingDialog::OnSysCommand(unsigned id, qintptr param)
{
    sysCommands << id;
    Dialog::OnSysCommand(id, param);
}

} // namespace fixture
