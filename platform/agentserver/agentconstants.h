#pragma once
// Numbers the character server and its clients agree on: request-type masks, the causes of
// visibility changes and moves, and the key flags of mouse notifications.
namespace agentserver {

// StopAll masks. GestureAt counts as a play request: it plays an animation.
inline constexpr long STOP_TYPE_PLAY = 0x1;
inline constexpr long STOP_TYPE_MOVE = 0x2;
inline constexpr long STOP_TYPE_SPEAK = 0x4;
inline constexpr long STOP_TYPE_VISIBLE = 0x20; // Show and Hide
// Only the low 32 bits of a mask count, so -1 and 0xFFFFFFFF both mean everything.
inline constexpr long STOP_TYPE_ALL = -1;

// VisibleState causes.
inline constexpr long VSCAUSE_NEVERSHOWN = 0;
inline constexpr long VSCAUSE_USERHID = 1;
inline constexpr long VSCAUSE_USERSHOWED = 2;
inline constexpr long VSCAUSE_PROGRAMHID = 3;
inline constexpr long VSCAUSE_PROGRAMSHOWED = 4;
inline constexpr long VSCAUSE_OTHERPROGRAMHID = 5;
inline constexpr long VSCAUSE_OTHERPROGRAMSHOWED = 6;

// Move causes.
inline constexpr long MCAUSE_NEVERMOVED = 0;
inline constexpr long MCAUSE_USERMOVED = 1;
inline constexpr long MCAUSE_PROGRAMMOVED = 2;
inline constexpr long MCAUSE_OTHERPROGRAMMOVED = 3;

// fwKeys of Click, DblClick, DragStart and DragComplete: the button of the event and the
// modifier keys held.
inline constexpr short MK_LBUTTON = 0x0001;
inline constexpr short MK_RBUTTON = 0x0002;
inline constexpr short MK_SHIFT = 0x0004;
inline constexpr short MK_CONTROL = 0x0008;
inline constexpr short MK_MBUTTON = 0x0010;
inline constexpr short MK_ALT = 0x0020;

} // namespace agentserver
