/*
 * Ties menu actions to command ids: AppendMenu stores the id as the action's data and
 * menuCommandId reads it back.
 */
#include "ui/systemmenu.h"

#include <QAction>
#include <QMenu>

namespace ui {

bool AppendMenu(QMenu* menu, unsigned flags, unsigned id, const QString& text)
{
    if (!menu)
        return false;
    if (flags & MF_SEPARATOR) {
        menu->addSeparator();
        return true;
    }
    if (text.isEmpty())
        return false;
    QAction* action = menu->addAction(text);
    action->setData(id);
    // An action has one disabled state, so both flags have the same effect here.
    action->setEnabled(!(flags & (MF_GRAYED | MF_DISABLED)));
    if (flags & MF_CHECKED) {
        action->setCheckable(true);
        action->setChecked(true);
    }
    return true;
}

bool menuCommandId(const QAction* action, unsigned* id)
{
    if (!action || action->isSeparator() || !action->data().isValid())
        return false;
    bool ok = false;
    // Data that isn't a number leaves *id untouched.
    const unsigned value = action->data().toUInt(&ok);
    if (ok && id)
        *id = value;
    return ok;
}

} // namespace ui
