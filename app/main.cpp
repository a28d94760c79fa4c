// The process: Qt's application object, then the program's own start-up and exit.
#include "vimblo.h"
#include "flash/webenginesetup.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    flash::prepareWebEngine();   // before the application object, as the web engine needs
    QApplication app(argc, argv);
    RegisterProgramComponents();
    theApp.InitInstance();
    return theApp.ExitInstance();
}
