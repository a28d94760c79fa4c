#pragma once
// The movie control as dialog templates name it: a control factory under the control's class id.
#include "flash/controlstate.h"

#include <QString>

#include <functional>

class QWidget;

namespace flash {

class FlashPlayer;

// The class id under which dialog templates name the control.
inline constexpr const char* kFlashClsid = "{D27CDB6E-AE6D-11CF-96B8-444553540000}";

// Makes the control object; lets a program create its own subclass of the player.
using PlayerMaker = std::function<FlashPlayer*(QWidget* parent)>;

// Registers the control under kFlashClsid. Each control made from a template starts with
// initial; a missing player makes creation fail (the factory returns nullptr), and so the
// dialog that holds the control.
void registerFlashControl(const ControlState& initial, PlayerMaker maker = {});
void unregisterFlashControl();

// Makes one control with the given state, or nullptr when the player's files are missing.
FlashPlayer* createFlashControl(const ControlState& initial, QWidget* parent,
                                const PlayerMaker& maker = {});

} // namespace flash
