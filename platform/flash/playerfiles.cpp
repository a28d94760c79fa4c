/*
 * Finds the player's directory and maps plain file names into it; the directory is worked out
 * again on each call.
 */
#include "flash/playerfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace flash {
namespace {

bool holdsPlayer(const QString& dir)
{
    if (dir.isEmpty() || !QFileInfo(dir + QStringLiteral("/ruffle.js")).isFile())
        return false;
    return !QDir(dir).entryList({QStringLiteral("*.wasm")}, QDir::Files).isEmpty();
}

} // namespace

QString PlayerFiles::directory()
{
    // A set variable wins unchecked, even when empty; available() then reports false.
    if (qEnvironmentVariableIsSet("KORVELLO_RUFFLE_DIR"))
        return qEnvironmentVariable("KORVELLO_RUFFLE_DIR");
    const QString built = QStringLiteral(KORVELLO_RUFFLE_BUILD_DIR);
    if (holdsPlayer(built))
        return built;
    // The last choice is not checked here, so a returned directory may lack the player.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../share/korvello/ruffle");
}

bool PlayerFiles::available() { return holdsPlayer(directory()); }

QString PlayerFiles::filePath(const QString& name)
{
    // Refuses "../x", "a/b" and ".." alike, so the result stays directly inside the directory.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name.startsWith(QLatin1Char('.')))
        return {};
    return directory() + QLatin1Char('/') + name;
}

} // namespace flash
