/*
 * Holds one process-wide main window pointer, which turns null by itself when the window is
 * destroyed.
 */
#include "ui/mainwindow.h"

#include <QPointer>
#include <QWidget>

namespace ui {
namespace {
QPointer<QWidget>& mainWindow()
{
    static QPointer<QWidget> window;
    return window;
}
} // namespace

void AfxSetMainWnd(QWidget* window) { mainWindow() = window; }
QWidget* AfxGetMainWnd() { return mainWindow().data(); }

} // namespace ui
