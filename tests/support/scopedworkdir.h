#pragma once
#include <QString>
#include <QTemporaryDir>

// Makes a fresh temporary directory the current directory for one test, and goes back after.
class ScopedWorkDir
{
public:
    ScopedWorkDir();
    ~ScopedWorkDir();
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QString m_previous;
};
