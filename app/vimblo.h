#pragma once
#include "ado/ado.h"
#include "display/display.h"

#include <QString>

// The application object: opens the word database, sets up the skin and the display mode,
// runs the main dialog as the main loop and puts everything back at exit.
class CVimbloApp
{
public:
    CVimbloApp();
    ~CVimbloApp();

    bool InitInstance();
    int ExitInstance();

    _ConnectionPtr m_pConnection;
    QString m_strTempPath;
    DEVMODEA m_dmStart{};
    DEVMODEA m_dmWanted{};

private:
    void CheckResolution();
};

extern CVimbloApp theApp;

// Registers what the program creates by class id: the database provider, the character server
// and the movie control. main() calls it once; the tests call it before each start.
void RegisterProgramComponents();

// "Provider=...;Data Source=wordinfo.mdb;Jet OLEDB:Database Password=<setting>".
QString WordDatabaseConnectionString();
// The database password setting: KORVELLO_DB_PASSWORD, else the built-in default.
QString WordDatabasePassword();
