#pragma once
// The multi-line edit control: without ES_WANTRETURN, Enter belongs to the dialog (it gives
// IDOK); with it, Enter starts a new line. Tab always moves the focus on.
#include <QPlainTextEdit>

namespace ui {

class MultiLineEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit MultiLineEdit(bool wantReturn, QWidget* parent = nullptr);
    bool wantReturn() const { return m_wantReturn; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_wantReturn;
};

} // namespace ui
