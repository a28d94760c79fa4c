/*
 * Finds the neighbour of a control inside its dialog group. The styled child widgets are put in
 * creation order, the group's bounds are found by scanning for WS_GROUP on both sides of the
 * control, and the search then goes once round that range. Nothing is cached, so each call works
 * from the current children and styles.
 */
#include "ui/dialoggroup.h"

#include <algorithm>

#include <QList>
#include <QWidget>

#include "ui/styles.h"
#include "ui/windowstyle.h"

namespace ui {
namespace {

QList<QWidget*> controlsInCreationOrder(QWidget* parent)
{
    QList<QWidget*> controls;
    for (QObject* child : parent->children()) {
        auto widget = qobject_cast<QWidget*>(child);
        if (widget && !widget->isWindow() && hasWindowStyle(widget))
            controls.append(widget);
    }
    // Raising or lowering a widget reorders children(), so the order comes from the creation
    // sequence instead.
    std::stable_sort(controls.begin(), controls.end(), [](QWidget* a, QWidget* b) {
        return creationSequence(a) < creationSequence(b);
    });
    return controls;
}

bool startsGroup(const QWidget* control) { return (windowStyle(control) & WS_GROUP) != 0; }

bool qualifies(const QWidget* control)
{
    return (windowStyle(control) & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE;
}

} // namespace

QWidget* GetNextDlgGroupItem(QWidget* dialogOrParent, QWidget* control, bool previous)
{
    if (!dialogOrParent || !control)
        return nullptr;
    const QList<QWidget*> controls = controlsInCreationOrder(dialogOrParent);
    const int index = int(controls.indexOf(control));
    if (index < 0)
        return nullptr;

    int first = index;
    while (first > 0 && !startsGroup(controls[first]))
        --first;
    int last = index + 1;
    while (last < controls.size() && !startsGroup(controls[last]))
        ++last;
    --last;

    const int size = last - first + 1;
    for (int step = 1; step < size; ++step) {
        // With a group at indexes 2 to 4, next from 4 gives (4-2+1)%3 = 0, index 2. Going back
        // from 2, the added size keeps the dividend positive: (2-2-1+3)%3 = 2, index 4.
        const int offset = previous ? (index - first - step + size) % size
                                    : (index - first + step) % size;
        QWidget* candidate = controls[first + offset];
        if (qualifies(candidate))
            return candidate;
    }
    return control;
}

} // namespace ui
