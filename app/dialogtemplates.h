#pragma once
#include "ui/ui.h"

// The program's dialog templates, in dialog units.
const ui::DialogTemplate& MainDialogTemplate();     // 102
const ui::DialogTemplate& MessageDialogTemplate();  // 188
const ui::DialogTemplate& AboutDialogTemplate();    // 100

// The maker's lines shown in the caption and the small dialogs.
inline constexpr const char* MAKER_ADDRESS = "http://www.quorin.cn";
