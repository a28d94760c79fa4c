// The process: Qt's application object, then the program's own start-up and exit.
#include "vimblo.h"
#include "flash/webenginesetup.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // The characters and their balloons are windows placed at screen positions, which a program
    // may do on X11 but not on Wayland; a Wayland session runs the program through XWayland.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    flash::prepareWebEngine();   // before the application object, as the web engine needs
    QApplication app(argc, argv);
    RegisterProgramComponents();
    theApp.InitInstance();
    return theApp.ExitInstance();
}
