#pragma once
// Dialog groups: a control with WS_GROUP (or the first control) starts a group that runs to
// the next control with WS_GROUP.
class QWidget;

namespace ui {

// The next (or previous) control of the same group in creation order, wrapping inside the
// group and skipping hidden and disabled controls; the control itself when no other qualifies;
// nullptr when control is not a control of that parent. Only widgets that carry a window style
// (setWindowStyle, or built from a template) take part.
QWidget* GetNextDlgGroupItem(QWidget* dialogOrParent, QWidget* control, bool previous = false);

} // namespace ui
