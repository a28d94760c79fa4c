#pragma once
// Where the server looks for character files, in order (the first file found wins, even when it
// turns out to be damaged): the folder named by KORVELLO_CHARACTER_DIR, the user's data folder
// (<AppDataLocation>/characters), the installed data folder, the data folder beside the
// executable (../share/korvello/characters), then the copies built into the program
// (":/characters").
#include <QString>
#include <QStringList>

namespace agentserver {

class CharacterLocator {
public:
    static QStringList searchPath();

    // The file to load for a name as a client gives it ("Merlin.acs"): an absolute path is taken
    // as it is, a bare name is looked up along the search path. Empty when nothing exists.
    static QString locate(const QString& name);
};

} // namespace agentserver
