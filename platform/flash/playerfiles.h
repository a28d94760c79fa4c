#pragma once
// Where the player's files (Ruffle's scripts and WebAssembly) were installed.
#include <QString>

namespace flash {

class PlayerFiles
{
public:
    // $KORVELLO_RUFFLE_DIR when set; otherwise the copy installed by the build, then the copy
    // installed beside the program (<prefix>/share/korvello/ruffle).
    static QString directory();
    // The directory holds ruffle.js and at least one WebAssembly module.
    static bool available();
    // The path of one of the player's files, or an empty text for a name that is not a plain
    // file name of the player (no directories, no "..").
    static QString filePath(const QString& name);
};

} // namespace flash
