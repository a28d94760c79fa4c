/*
 * Keeps stay-on-top windows above the program's other windows by raising them again after another
 * window is shown or activated. An event filter on the application notices such events and queues
 * one pass on the event loop. The pass reads the stacking order from the X server and raises the
 * marked windows from the bottom up, so their order among themselves survives.
 */
#include "ui/topmost.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <qguiapplication_platform.h>
#include <QHash>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

#include <memory>
#include <vector>

namespace ui {
namespace {

bool isTopmost(const QWidget* w)
{
    return w->isWindow() && w->isVisible() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

// The visible stay-on-top windows, bottom-most first as the X server stacks them; in the
// application's order where there is no X server (offscreen).
std::vector<QWidget*> topmostWindowsInStackingOrder()
{
    std::vector<QWidget*> windows;
    QHash<WId, QWidget*> byId;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // winId() would create a native window for a widget that has none yet, so the attribute is
        // tested first.
        if (isTopmost(w) && w->testAttribute(Qt::WA_WState_Created))
            byId.insert(w->winId(), w);
    }
    if (byId.isEmpty())
        return windows;

    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (connection) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        // xcb allocates the reply with malloc, so free releases it; a failed query gives null.
        const std::unique_ptr<xcb_query_tree_reply_t, decltype(&free)> tree(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, screen->root), nullptr), &free);
        if (tree) {
            const xcb_window_t* children = xcb_query_tree_children(tree.get());
            const int count = xcb_query_tree_children_length(tree.get());
            for (int i = 0; i < count; ++i) {  // bottom to top
                // Taking the entry out leaves in byId just the windows not yet placed; ids that
                // are not ours give null.
                if (QWidget* w = byId.take(children[i]))
                    windows.push_back(w);
            }
        }
    }
    for (QWidget* w : byId)  // not found among the root's children (reparented, or no X)
        windows.push_back(w);
    return windows;
}

class TopmostKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if ((event->type() == QEvent::Show || event->type() == QEvent::WindowActivate) && watched->isWidgetType()) {
            const auto* w = static_cast<QWidget*>(watched);
            if (w->isWindow() && !w->windowFlags().testFlag(Qt::WindowStaysOnTopHint)
                && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip && !m_pending) {
                // After the window has been mapped or raised by the code that showed it.
                m_pending = true;
                QTimer::singleShot(0, this, [this] {
                    // Cleared before raising, so an event that arrives during the pass can queue
                    // the next one.
                    m_pending = false;
                    RaiseTopmostWindows();
                });
            }
        }
        return false;
    }

private:
    bool m_pending = false;
};

} // namespace

void RaiseTopmostWindows()
{
    // Raising puts a window on top: A and then B leaves B above A, as before.
    for (QWidget* w : topmostWindowsInStackingOrder())
        w->raise();
}

void KeepTopmostWindowsAbove()
{
    static TopmostKeeper* keeper = nullptr;
    // Without an application nothing is stored, so a later call can still install the filter.
    if (keeper || !qApp)
        return;
    keeper = new TopmostKeeper(qApp);
    qApp->installEventFilter(keeper);
}

} // namespace ui
