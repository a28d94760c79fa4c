/*
 * Joins the bare name to one directory after another and stops at the first executable file.
 */
#include "programfinder.h"

#include <QDir>
#include <QFileInfo>

namespace process {

QString findProgram(const QString& name, const QStringList& dirs)
{
    // A slash could lead the search out of the listed directories.
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return QString();
    for (const QString& dir : dirs) {
        // QDir takes an empty path as the current directory, which the list did not ask for.
        if (dir.isEmpty())
            continue;
        const QFileInfo info(QDir(dir).filePath(name));
        if (info.isFile() && info.isExecutable())
            return info.absoluteFilePath();
    }
    return QString();
}

} // namespace process
