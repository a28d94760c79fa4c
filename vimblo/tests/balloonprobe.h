/*
 * Turns protected members of both balloon classes public through using-declarations alone; the
 * probes add no state or behaviour, so a test drives the real balloon and reads its outline,
 * arrow, fonts and controls directly.
 */
#pragma once
// The balloons as the tests look at them: their protected fields made readable.
#include "balloonwnd.h"
#include "inputballoon.h"

class ProbeBalloon : public CBalloonWnd {
public:
    using CBalloonWnd::m_atomClass;
    using CBalloonWnd::m_crBack;
    using CBalloonWnd::m_crBorder;
    using CBalloonWnd::m_nArrowPosH;
    using CBalloonWnd::m_nArrowPosV;
    using CBalloonWnd::m_nArrowSide;
    using CBalloonWnd::m_rgn;
    using CBalloonWnd::m_wndOwner;
};

class ProbeInputBalloon : public CInputBalloon {
public:
    using CInputBalloon::m_arrButtons;
    using CInputBalloon::m_arrRadios;
    using CInputBalloon::m_fontBold;
    using CInputBalloon::m_fontNormal;
    using CInputBalloon::m_pCheck;
    using CInputBalloon::m_pEdit;
    using CBalloonWnd::m_nArrowSide;
};
