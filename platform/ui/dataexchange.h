#pragma once
// Dialog data exchange: copies bound members to their controls and back. After a failed
// validation the remaining exchanges of the same pass do nothing.
#include <QString>

class QWidget;

namespace ui {

class Dialog;

class DataExchange {
public:
    DataExchange(Dialog& dialog, bool saveAndValidate);

    bool saving() const { return m_saving; }  // true: controls -> members
    bool failed() const { return m_failed; }
    Dialog& dialog() const { return m_dialog; }

    void Text(int id, QString& value);  // edits, statics, button captions
    // Decimal text; when saving, text that is not an integer shows "请输入一个整数。" and fails.
    void Text(int id, int& value);
    void Check(int id, int& value);  // 0 clear, 1 checked, 2 indeterminate

    // Binds a widget pointer to the control (DDX_Control); nullptr when the id is missing or the
    // control is of another class.
    template <class W>
    void Control(int id, W*& widget)
    {
        if (m_failed)
            return;
        widget = dynamic_cast<W*>(controlFor(id));
    }

    // Marks the pass as failed and puts the focus on the control that failed.
    void Fail(int id);

private:
    QWidget* controlFor(int id) const;

    Dialog& m_dialog;
    bool m_saving;
    bool m_failed = false;
};

} // namespace ui
