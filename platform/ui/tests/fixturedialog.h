#pragma once
// A small dialog template with one control of each kind and two dialog groups, and a dialog
// that records which handlers ran.
#include <functional>

#include <QStringList>

#include "ui/dataexchange.h"
#include "ui/dialog.h"

namespace fixture {

enum Ids {
    kPush = 10,
    kRadio1 = 11,
    kRadio2 = 12,
    kLabel = 13,  // starts the second group
    kRadio3 = 14,
    kRadio4 = 15,
    kResult = 16,     // multi-line, Enter belongs to the dialog
    kSpeak = 17,      // multi-line with ES_WANTRETURN
    kNumber = 18,     // ES_NUMBER
    kCheck = 19,
    kHidden = 20,
    kLines = 21,
    kIcon = 22,       // icon 141, which exists
    kNoIcon = 23,     // icon 128, which does not
    kText = 24,       // plain edit
    kDisabled = 25,
};

ui::DialogTemplate fixtureTemplate();

class RecordingDialog : public ui::Dialog {
public:
    explicit RecordingDialog(const ui::DialogTemplate& tpl = fixtureTemplate(), QWidget* parent = nullptr)
        : ui::Dialog(tpl, parent)
    {
    }

    QStringList events;
    QList<int> commands;
    QList<unsigned> sysCommands;
    std::function<void()> onShown;     // runs from the modal loop once the dialog shows
    std::function<void()> duringInit;  // runs inside OnInitDialog

    // Bound members
    QString text = "hello";
    QString speak;
    int number = 300;
    int checked = 1;

    void command(int id) { OnCommand(id); }

protected:
    int OnCreate() override;
    bool OnInitDialog() override;
    void DoDataExchange(ui::DataExchange& dx) override;
    void OnDestroy() override;
    void OnShowWindow(bool show) override;
    void OnMove(int x, int y) override;
    void OnCommand(int id) override;
    void OnSysCommand(unsigned id, qintptr param) override;
};

} // namespace fixture
