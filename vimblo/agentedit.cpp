/*
 * Prepares a text entry control in two stages: the constructor removes the frame and fill, and
 * Create, which succeeds once per object, turns the platform style bits into Qt settings and
 * places the control.
 */
#include "agentedit.h"

#include <QPalette>

#include "ui/styles.h"
#include "ui/windowstyle.h"

CAgentEdit::CAgentEdit()
    : ui::MultiLineEdit(false)
{
    // No frame and no fill: the text sits directly on the balloon.
    setFrameShape(QFrame::NoFrame);
    viewport()->setAutoFillBackground(false);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Window, Qt::transparent);
    setPalette(pal);
    setBackgroundVisible(false);
    document()->setDocumentMargin(1);
}

CAgentEdit::~CAgentEdit() = default;

bool CAgentEdit::Create(quint32 style, const CRectL& rect, QWidget* parent, int id)
{
    if (m_bCreated || !parent)
        return false;
    setParent(parent);
    ui::setControlId(this, id);
    // Visible and disabled are left out of the stored style because they are changing states,
    // applied by setEnabled and setVisible at the end.
    ui::setWindowStyle(this, style & ~(ui::WS_VISIBLE | ui::WS_DISABLED));
    // ES_AUTOHSCROLL: lines scroll sideways instead of wrapping.
    setLineWrapMode((style & ui::ES_AUTOHSCROLL) ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy((style & ui::WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy((style & ui::WS_HSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setReadOnly(style & ui::ES_READONLY);
    // Without WS_TABSTOP a click still gives the focus; only the Tab key skips the edit.
    setFocusPolicy((style & ui::WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    setGeometry(rect.toQRect());
    setEnabled(!(style & ui::WS_DISABLED));
    setVisible(style & ui::WS_VISIBLE);
    m_bCreated = true;
    return true;
}
