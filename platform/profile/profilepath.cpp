/*
 * Turns a profile file name into a path, placing a bare name in the configuration directory Qt
 * reports.
 */
#include "profilepath.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cstring>

namespace profile {

std::string resolveProfilePath(const char* fileName, bool forWriting)
{
    if (!fileName || !*fileName)
        return {};
    // Any slash counts, so "./x.ini" stays relative to the working directory.
    if (std::strchr(fileName, '/'))
        return fileName;

    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (dir.isEmpty())
        return {};
    if (forWriting)
        QDir().mkpath(dir);
    return QFile::encodeName(dir + QLatin1Char('/')).toStdString() + fileName;
}

} // namespace profile
