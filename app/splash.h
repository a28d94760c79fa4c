#pragma once
#include <QWidget>

// A start-up splash window. It is switched off: nothing sets s_bEnabled, so ShowSplash
// returns at once and no splash window is ever made.
class CSplashWnd : public QWidget
{
public:
    static void ShowSplash(QWidget* pParentWnd = nullptr);
    static bool s_bEnabled;

private:
    CSplashWnd() = default;
};
