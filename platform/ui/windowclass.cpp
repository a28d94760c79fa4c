/*
 * Keeps a process-wide table of window classes, keyed by case-folded name, for registering,
 * looking up and unregistering them.
 */
#include "ui/windowclass.h"

#include <QHash>

namespace ui {
namespace {

struct Entry {
    WindowClass windowClass;
    quint16 atom;
};

QHash<QString, Entry>& classes()
{
    static QHash<QString, Entry> registry;
    return registry;
}

quint16 nextAtom = 0xC000;

QString keyOf(const QString& name) { return name.toCaseFolded(); }

} // namespace

quint16 RegisterClassEx(const WindowClass& windowClass)
{
    if (windowClass.name.isEmpty() || classes().contains(keyOf(windowClass.name)))
        return 0;
    if (nextAtom == 0)  // every atom handed out
        return 0;
    // Counts from 0xC000 to 0xFFFF and then wraps to 0, which the test above reads as used up.
    // Unregistering gives no atom back, so 16384 registrations is the limit.
    const quint16 atom = nextAtom++;
    classes().insert(keyOf(windowClass.name), Entry{windowClass, atom});
    return atom;
}

bool GetClassInfoEx(const QString& name, WindowClass* out)
{
    const auto it = classes().constFind(keyOf(name));
    if (it == classes().constEnd())
        return false;
    if (out)
        *out = it->windowClass;
    return true;
}

bool UnregisterClass(const QString& name) { return classes().remove(keyOf(name)) > 0; }

} // namespace ui
