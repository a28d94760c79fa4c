#pragma once
// Menu helpers for the dialogs' own system menus.
#include <QString>

class QAction;
class QMenu;

namespace ui {

constexpr unsigned MF_STRING = 0x0000;
constexpr unsigned MF_GRAYED = 0x0001;
constexpr unsigned MF_DISABLED = 0x0002;
constexpr unsigned MF_CHECKED = 0x0008;
constexpr unsigned MF_SEPARATOR = 0x0800;

// Appends a separator (MF_SEPARATOR) or a string item carrying the command id `id` (as the
// action's data). Returns false for a null menu or an empty string item.
bool AppendMenu(QMenu* menu, unsigned flags, unsigned id = 0, const QString& text = QString());

// The command id an action carries; false when it carries none.
bool menuCommandId(const QAction* action, unsigned* id);

} // namespace ui
