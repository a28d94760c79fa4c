#pragma once
// The skinning layer: a skin is a Qt style sheet kept as resource ":/SKIN/<name>"; its skin
// objects ("Dialog", "BLACKBOARD", "DESK" ...) are selectors on the dynamic property
// skinObject, e.g. [skinObject="BLACKBOARD"]. Every call is accepted in any order; a missing
// skin leaves the windows unskinned.
#include <QString>

class QWidget;

namespace skin {

// The dynamic property that names a widget's skin object.
extern const char* const kSkinObjectProperty;

int skinInit(const QString& appName);                               // returns 1
// 1 loaded; 0 when the resource is missing, empty or not a style sheet Qt can parse.
int skinLoadFromResource(const QString& name, const QString& type);
int skinSetDialogSkin(const QString& object);                       // 1 applied, 0 no skin loaded
int skinSetControlSkin(QWidget* control, const QString& object, const QString& dialogObject);
void skinPrepareDialog();      // nothing to prepare: dialogs are skinned when they are polished
void skinWindow(QWidget* window);  // skins one window with the dialog object, when one is set
void skinExit();               // removes the skin; accepted without skinInit

// State, for tests and diagnostics.
bool skinInitialised();
bool skinLoaded();
QString skinStyleSheet();
QString skinDialogObject();

} // namespace skin

// The operations are called unqualified, as the program calls its skin library.
using skin::skinExit;
using skin::skinInit;
using skin::skinLoadFromResource;
using skin::skinPrepareDialog;
using skin::skinSetControlSkin;
using skin::skinSetDialogSkin;
using skin::skinWindow;
