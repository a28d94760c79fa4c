#pragma once
// Registry of factories for controls named by a class key (e.g. a CLSID text) in templates.
#include <functional>

#include <QString>

class QWidget;

namespace ui {

struct ControlTemplate;

// Returns nullptr when the control cannot be created.
using ControlFactory = std::function<QWidget*(const ControlTemplate&, QWidget* parent)>;

void registerControlFactory(const QString& className, ControlFactory factory);
void unregisterControlFactory(const QString& className);
// The factory for a class key; empty when none is registered. Keys compare without case.
ControlFactory controlFactory(const QString& className);

} // namespace ui
