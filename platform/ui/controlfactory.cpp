/*
 * Keeps one process-wide map from class key to factory; registration, removal and lookup share
 * keyOf, so case and surrounding blanks make no difference.
 */
#include "ui/controlfactory.h"

#include <QHash>

namespace ui {
namespace {

QHash<QString, ControlFactory>& registry()
{
    static QHash<QString, ControlFactory> factories;
    return factories;
}

QString keyOf(const QString& className) { return className.trimmed().toUpper(); }

} // namespace

void registerControlFactory(const QString& className, ControlFactory factory)
{
    if (className.trimmed().isEmpty())
        return;
    // An empty std::function is never stored: passing one removes the entry for that key.
    if (factory)
        registry().insert(keyOf(className), std::move(factory));
    else
        registry().remove(keyOf(className));
}

void unregisterControlFactory(const QString& className) { registry().remove(keyOf(className)); }

ControlFactory controlFactory(const QString& className)
{
    return registry().value(keyOf(className));
}

} // namespace ui
