#pragma once
// Message boxes with the application title as caption and the classic type bits.
#include <QString>

class QWidget;

namespace ui {

enum {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_ABORTRETRYIGNORE = 0x2,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_TYPEMASK = 0xF,
    MB_ICONSTOP = 0x10,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_ICONMASK = 0xF0,
    MB_DEFBUTTON1 = 0x000,
    MB_DEFBUTTON2 = 0x100,
    MB_DEFBUTTON3 = 0x200,
    MB_DEFMASK = 0xF00
};

// The executable's file name without its extension.
QString applicationTitle();

// The framework's box: owner is the active modal window or the main window; an OK or OK/Cancel
// box without an icon style gets the exclamation icon, a Yes/No box the question icon.
int AfxMessageBox(const QString& text, unsigned type = MB_OK);

// Runs the box modally and returns the id of the button that ended it (IDOK, IDCANCEL, IDYES ...).
// An empty caption means the application title. When the quit message is pending, nothing is
// shown and 0 is returned; when it comes while the box is open, the box ends and 0 is returned.
int MessageBox(QWidget* owner, const QString& text, const QString& caption = QString(),
               unsigned type = MB_OK);

} // namespace ui
