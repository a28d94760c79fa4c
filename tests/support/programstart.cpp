/*
 * Resets the process-wide state that one start could hand on to the next, and installs a fake
 * display that offers a single size.
 */
#include "programstart.h"

#include "vimblo.h"

#include "display/display.h"
#include "display/fakedisplaybackend.h"
#include "ui/ui.h"

#include <memory>
#include <vector>

void PrepareProgramStart()
{
    RegisterProgramComponents();
    ui::resetQuit();
    theApp.m_dmStart = {};
    theApp.m_dmWanted = {};
    display::setDisplayBackend(std::make_unique<display::FakeDisplayBackend>(
        display::DisplayMode{1280, 1024, 24, 60}, std::vector<display::FakeDisplayBackend::Size>{{1280, 1024}}));
}
