/*
 * Gives the classic style bits, command ids and system commands as typed constants. Window styles,
 * extended styles and class styles are separate words, so the same number can mean different
 * things in each. Within a style word the upper half holds the general WS_ bits, while the lower
 * half is reused by dialogs, buttons, edits, statics and list boxes. A bit can therefore be read
 * only when the kind of window is known.
 */
#pragma once
// Window, dialog and control style bits, command ids and system commands, with the values the
// dialog templates of the program were written against.
#include <QtGlobal>

namespace ui {

// Command ids
constexpr int IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7;
// Shared by controls that need no id of their own, so it can't single one out.
constexpr int IDC_STATIC = -1;

// Window styles
constexpr quint32 WS_OVERLAPPED = 0x00000000;
// Doesn't fit a signed 32-bit int, one reason the style words are quint32.
constexpr quint32 WS_POPUP = 0x80000000;
constexpr quint32 WS_CHILD = 0x40000000;
constexpr quint32 WS_MINIMIZE = 0x20000000;
constexpr quint32 WS_VISIBLE = 0x10000000;
constexpr quint32 WS_DISABLED = 0x08000000;
constexpr quint32 WS_CLIPSIBLINGS = 0x04000000;
constexpr quint32 WS_CLIPCHILDREN = 0x02000000;
constexpr quint32 WS_MAXIMIZE = 0x01000000;
// This is WS_BORDER | WS_DLGFRAME. Compare the masked value with WS_CAPTION itself, as a non-zero
// test also accepts a plain border.
constexpr quint32 WS_CAPTION = 0x00C00000;
constexpr quint32 WS_BORDER = 0x00800000;
constexpr quint32 WS_DLGFRAME = 0x00400000;
constexpr quint32 WS_VSCROLL = 0x00200000;
constexpr quint32 WS_HSCROLL = 0x00100000;
constexpr quint32 WS_SYSMENU = 0x00080000;
constexpr quint32 WS_THICKFRAME = 0x00040000;
// Has the same value as WS_MINIMIZEBOX, as WS_TABSTOP has the same value as WS_MAXIMIZEBOX;
// whether the style belongs to a control or a window decides the meaning.
constexpr quint32 WS_GROUP = 0x00020000;      // on controls
constexpr quint32 WS_TABSTOP = 0x00010000;    // on controls
constexpr quint32 WS_MINIMIZEBOX = 0x00020000; // on windows
constexpr quint32 WS_MAXIMIZEBOX = 0x00010000; // on windows

// Extended window styles
constexpr quint32 WS_EX_DLGMODALFRAME = 0x00000001;
constexpr quint32 WS_EX_NOPARENTNOTIFY = 0x00000004;
constexpr quint32 WS_EX_TOPMOST = 0x00000008;
constexpr quint32 WS_EX_ACCEPTFILES = 0x00000010;
constexpr quint32 WS_EX_TRANSPARENT = 0x00000020;
constexpr quint32 WS_EX_TOOLWINDOW = 0x00000080;
constexpr quint32 WS_EX_WINDOWEDGE = 0x00000100;
constexpr quint32 WS_EX_CLIENTEDGE = 0x00000200;
constexpr quint32 WS_EX_CONTROLPARENT = 0x00010000;
constexpr quint32 WS_EX_STATICEDGE = 0x00020000;
// In the ordinary style word this value is WS_THICKFRAME, so the two words must not be mixed.
constexpr quint32 WS_EX_APPWINDOW = 0x00040000;
constexpr quint32 WS_EX_LAYERED = 0x00080000;
constexpr quint32 WS_EX_NOACTIVATE = 0x08000000;

// Dialog styles
constexpr quint32 DS_ABSALIGN = 0x0001;
constexpr quint32 DS_SYSMODAL = 0x0002;
constexpr quint32 DS_3DLOOK = 0x0004;
constexpr quint32 DS_FIXEDSYS = 0x0008;
constexpr quint32 DS_NOFAILCREATE = 0x0010;
constexpr quint32 DS_LOCALEDIT = 0x0020;
constexpr quint32 DS_SETFONT = 0x0040;
// In the lower half, 0x0080 is also BS_BITMAP, ES_AUTOHSCROLL and SS_NOPREFIX.
constexpr quint32 DS_MODALFRAME = 0x0080;
constexpr quint32 DS_NOIDLEMSG = 0x0100;
constexpr quint32 DS_SETFOREGROUND = 0x0200;
constexpr quint32 DS_CONTROL = 0x0400;
constexpr quint32 DS_CENTER = 0x0800;
constexpr quint32 DS_CENTERMOUSE = 0x1000;
constexpr quint32 DS_CONTEXTHELP = 0x2000;

// Button styles
constexpr quint32 BS_PUSHBUTTON = 0x0000;
constexpr quint32 BS_DEFPUSHBUTTON = 0x0001;
constexpr quint32 BS_CHECKBOX = 0x0002;
constexpr quint32 BS_AUTOCHECKBOX = 0x0003;
constexpr quint32 BS_RADIOBUTTON = 0x0004;
constexpr quint32 BS_3STATE = 0x0005;
constexpr quint32 BS_AUTO3STATE = 0x0006;
constexpr quint32 BS_GROUPBOX = 0x0007;
constexpr quint32 BS_USERBUTTON = 0x0008;
constexpr quint32 BS_AUTORADIOBUTTON = 0x0009;
constexpr quint32 BS_OWNERDRAW = 0x000B;
// Button types are numbers, not flags. BS_AUTORADIOBUTTON (9) contains the bit of BS_DEFPUSHBUTTON
// (1), so mask first and compare for equality.
constexpr quint32 BS_TYPEMASK = 0x000F;
constexpr quint32 BS_LEFTTEXT = 0x0020;
constexpr quint32 BS_ICON = 0x0040;
constexpr quint32 BS_BITMAP = 0x0080;
constexpr quint32 BS_LEFT = 0x0100;
constexpr quint32 BS_RIGHT = 0x0200;
// Both BS_LEFT and BS_RIGHT set; BS_VCENTER combines BS_TOP and BS_BOTTOM in the same way.
constexpr quint32 BS_CENTER = 0x0300;
constexpr quint32 BS_TOP = 0x0400;
constexpr quint32 BS_BOTTOM = 0x0800;
constexpr quint32 BS_VCENTER = 0x0C00;
constexpr quint32 BS_PUSHLIKE = 0x1000;
constexpr quint32 BS_MULTILINE = 0x2000;
constexpr quint32 BS_NOTIFY = 0x4000;
constexpr quint32 BS_FLAT = 0x8000;

// Edit styles
constexpr quint32 ES_LEFT = 0x0000;
constexpr quint32 ES_CENTER = 0x0001;
constexpr quint32 ES_RIGHT = 0x0002;
constexpr quint32 ES_MULTILINE = 0x0004;
constexpr quint32 ES_UPPERCASE = 0x0008;
constexpr quint32 ES_LOWERCASE = 0x0010;
constexpr quint32 ES_PASSWORD = 0x0020;
constexpr quint32 ES_AUTOVSCROLL = 0x0040;
constexpr quint32 ES_AUTOHSCROLL = 0x0080;
constexpr quint32 ES_NOHIDESEL = 0x0100;
constexpr quint32 ES_READONLY = 0x0800;
constexpr quint32 ES_WANTRETURN = 0x1000;
constexpr quint32 ES_NUMBER = 0x2000;

// Static styles
constexpr quint32 SS_LEFT = 0x0000;
constexpr quint32 SS_CENTER = 0x0001;
constexpr quint32 SS_RIGHT = 0x0002;
constexpr quint32 SS_ICON = 0x0003;
constexpr quint32 SS_LEFTNOWORDWRAP = 0x000C;
constexpr quint32 SS_ETCHEDHORZ = 0x0010;
// SS_ICON (3) has the bits of SS_CENTER and SS_RIGHT, so the type needs this mask and an equality
// test too. SS_NOPREFIX and the bits above it lie outside the mask and can be combined with a
// type.
constexpr quint32 SS_TYPEMASK = 0x001F;
constexpr quint32 SS_NOPREFIX = 0x0080;
constexpr quint32 SS_NOTIFY = 0x0100;
constexpr quint32 SS_CENTERIMAGE = 0x0200;
constexpr quint32 SS_SUNKEN = 0x1000;

// List box styles
constexpr quint32 LBS_NOTIFY = 0x0001;
constexpr quint32 LBS_SORT = 0x0002;
constexpr quint32 LBS_MULTIPLESEL = 0x0008;
constexpr quint32 LBS_HASSTRINGS = 0x0040;
constexpr quint32 LBS_NOINTEGRALHEIGHT = 0x0100;
constexpr quint32 LBS_EXTENDEDSEL = 0x0800;
constexpr quint32 LBS_DISABLENOSCROLL = 0x1000;
constexpr quint32 LBS_NOSEL = 0x4000;

// Window class styles
constexpr quint32 CS_VREDRAW = 0x0001;
constexpr quint32 CS_HREDRAW = 0x0002;
constexpr quint32 CS_DBLCLKS = 0x0008;
constexpr quint32 CS_SAVEBITS = 0x0800;
constexpr quint32 CS_DROPSHADOW = 0x00020000;

// System commands (the low four bits are the platform's own; compare id & 0xFFF0)
constexpr unsigned SC_SIZE = 0xF000;
// With platform bits added, 0xF012 & 0xFFF0 still gives SC_MOVE. An appended command compared that
// way needs its low four bits clear: 0x13 would come out as 0x10.
constexpr unsigned SC_MOVE = 0xF010;
constexpr unsigned SC_MINIMIZE = 0xF020;
constexpr unsigned SC_MAXIMIZE = 0xF030;
constexpr unsigned SC_CLOSE = 0xF060;
constexpr unsigned SC_KEYMENU = 0xF100;
constexpr unsigned SC_RESTORE = 0xF120;

} // namespace ui
