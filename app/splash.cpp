/*
 * Defines the splash flag, false at start, which ShowSplash tests first.
 */
#include "splash.h"

bool CSplashWnd::s_bEnabled = false;

void CSplashWnd::ShowSplash(QWidget* pParentWnd)
{
    Q_UNUSED(pParentWnd);
    if (!s_bEnabled)
        return;
}
