#pragma once
// Finds a program by file name in a list of directories, in order, without consulting PATH.
#include <QString>
#include <QStringList>

namespace process {

// The absolute path of the first regular, executable file called `name` in `dirs`; empty when
// no directory has one.
QString findProgram(const QString& name, const QStringList& dirs);

} // namespace process
