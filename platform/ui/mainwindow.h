#pragma once
// The application's main window: the owner of dialogs and message boxes run without a parent.
class QWidget;

namespace ui {

void AfxSetMainWnd(QWidget* window);  // nullptr clears it
QWidget* AfxGetMainWnd();

} // namespace ui
