#pragma once
// Creates the widget for one control of a dialog template.
#include "ui/dialogtemplate.h"
#include "ui/dialogunits.h"

class QWidget;

namespace ui {

// Dynamic property "ctrlKind": the control's kind by name ("PushButton", "Icon" ...), for skins.
extern const char* const kControlKindProperty;
QString controlKindName(ControlKind kind);

// The widget with its id, style, geometry (from dialog units), visibility, enabled state and
// focus policy set; nullptr when a Custom control's factory is missing or fails.
QWidget* createControl(const ControlTemplate& tpl, QWidget* parent, BaseUnits units);

// The path of an icon resource: ":/ICON/<id>".
QString iconResourcePath(int iconId);

} // namespace ui
