#include "temppath.h"

#include <QByteArray>
#include <QDir>

#include <cstdlib>
#include <unistd.h>

namespace {

QString& runDirectory()
{
    static QString dir;
    return dir;
}

// XDG_RUNTIME_DIR is private to the user already; elsewhere the system temp directory,
// where mkdtemp gives us a directory nobody else can enter.
QString baseDirectory()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(QString::fromLocal8Bit(runtime)).exists())
        return QString::fromLocal8Bit(runtime);
    return QDir::tempPath();
}

} // namespace

QString GetTempPathA()
{
    QString& dir = runDirectory();
    if (dir.isEmpty()) {
        QByteArray pattern = QDir(baseDirectory()).filePath(QStringLiteral("korvello-XXXXXX")).toLocal8Bit();
        if (::mkdtemp(pattern.data()) != nullptr)   // mkdtemp makes it with mode 0700
            dir = QString::fromLocal8Bit(pattern) + QLatin1Char('/');
    }
    return dir;
}

void RemoveTempPathIfEmpty()
{
    QString& dir = runDirectory();
    if (!dir.isEmpty() && QDir().rmdir(dir))
        dir.clear();
}
