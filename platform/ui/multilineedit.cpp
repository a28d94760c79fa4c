#include "ui/multilineedit.h"

#include <QKeyEvent>

namespace ui {

MultiLineEdit::MultiLineEdit(bool wantReturn, QWidget* parent)
    : QPlainTextEdit(parent), m_wantReturn(wantReturn)
{
    setTabChangesFocus(true);
}

void MultiLineEdit::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool plainEnter = enter && !(event->modifiers() & Qt::ControlModifier);
    if ((plainEnter && !m_wantReturn) || event->key() == Qt::Key_Escape) {
        event->ignore();  // on to the dialog
        return;
    }
    if (enter && (event->modifiers() & Qt::ControlModifier) && !isReadOnly()) {
        // Ctrl+Enter always starts a new line, as in the classic edit.
        insertPlainText(QStringLiteral("\n"));
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

} // namespace ui
