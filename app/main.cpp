// The process: Qt's application object, then the program's own start-up and exit.
#include "vimblo.h"
#include "ado/ado.h"
#include "agentserver/agentserver.h"
#include "shockwaveflash.h"
#include "flash/webenginesetup.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    flash::prepareWebEngine();   // before the application object, as the web engine needs
    QApplication app(argc, argv);
    ado::registerProvider();
    agentserver::registerServer();
    RegisterShockwaveFlashControl();
    theApp.InitInstance();
    return theApp.ExitInstance();
}
