/*
 * Remembers the current directory, moves into the temporary one, and moves back before m_dir is
 * destroyed and deletes it.
 */
#include "scopedworkdir.h"

#include <QDir>

ScopedWorkDir::ScopedWorkDir()
    : m_previous(QDir::currentPath())
{
    QDir::setCurrent(m_dir.path());
}

ScopedWorkDir::~ScopedWorkDir()
{
    QDir::setCurrent(m_previous);
}
