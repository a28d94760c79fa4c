#include "resources.h"

#include <QFile>

QIcon LoadAppIcon(int id)
{
    const QString path = QStringLiteral(":/ICON/%1").arg(id);
    if (!QFile::exists(path))
        return {};
    return QIcon(path);
}

QString LoadResString(int id)
{
    // The string table is small and fixed; it lives in the code like the templates.
    switch (id) {
    case 101:
        return QString::fromUtf8("关于Korvello(&A)...");
    default:
        return {};
    }
}
