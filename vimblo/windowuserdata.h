#pragma once
// A window's user data: one integer any code can read from the window alone, without knowing
// the window's class (the balloon reads its buttons' kinds this way).
#include <QVariant>
#include <QWidget>

inline constexpr const char* kWindowUserDataProperty = "windowUserData";

inline void SetWindowUserData(QWidget* window, qintptr value)
{
    if (window)
        window->setProperty(kWindowUserDataProperty, QVariant::fromValue<qlonglong>(value));
}

// 0 when the window never got user data.
inline qintptr GetWindowUserData(const QWidget* window)
{
    return window ? qintptr(window->property(kWindowUserDataProperty).toLongLong()) : 0;
}
