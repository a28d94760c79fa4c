/*
 * Turns a character name into the path of an existing file by walking an ordered list of folders,
 * built anew for each lookup, and gives an empty string where nothing fits.
 */
#include "characterlocator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace agentserver {

QStringList CharacterLocator::searchPath()
{
    QStringList dirs;
    const QString fromEnvironment = qEnvironmentVariable("KORVELLO_CHARACTER_DIR");
    if (!fromEnvironment.isEmpty())
        dirs << fromEnvironment;
    const QString userData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (!userData.isEmpty())
        dirs << userData + QStringLiteral("/characters");
    dirs << QStringLiteral(KORVELLO_INSTALLED_CHARACTER_DIR);
    const QString besideExecutable = QDir::cleanPath(QCoreApplication::applicationDirPath()
                                                     + QStringLiteral("/../share/korvello/characters"));
    // cleanPath() has resolved the "..", so an installed folder that is the same place can match
    // as text and is not searched twice.
    if (!dirs.contains(besideExecutable))
        dirs << besideExecutable;
    dirs << QStringLiteral(":/characters");
    return dirs;
}

QString CharacterLocator::locate(const QString& name)
{
    if (name.isEmpty())
        return QString();
    const QFileInfo given(name);
    // Must come before the check for slashes, which would refuse an absolute path. A folder or a
    // missing file gives an empty string, without a search.
    if (given.isAbsolute())
        return given.isFile() ? name : QString();
    // Only bare file names travel along the path: "../x" or "sub/x" would leave the folders.
    if (name.contains(QLatin1Char('/')) || name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    for (const QString& dir : searchPath()) {
        const QString candidate = dir + QLatin1Char('/') + name;
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return QString();
}

} // namespace agentserver
