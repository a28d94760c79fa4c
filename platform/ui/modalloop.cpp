/*
 * Keeps the running loops in one list, so that a quit can end them together. A loop is listed only
 * while exec() runs.
 */
#include "ui/modalloop.h"

#include <QList>

#include "ui/quitmessage.h"

namespace ui {
namespace {
QList<ModalLoop*>& runningLoops()
{
    static QList<ModalLoop*> loops;
    return loops;
}
} // namespace

ModalLoop::~ModalLoop() { runningLoops().removeAll(this); }

int ModalLoop::exec()
{
    if (quitPosted() || m_running)
        return -1;
    m_running = true;
    m_exitRequested = false;
    m_code = 0;
    runningLoops().append(this);
    m_loop.exec(QEventLoop::DialogExec);
    runningLoops().removeAll(this);
    m_running = false;
    return m_code;
}

void ModalLoop::exit(int code)
{
    // The first exit code wins; a later call, even the -1 from exitAll(), can't replace it.
    if (!m_running || m_exitRequested)
        return;
    m_exitRequested = true;
    m_code = code;
    m_loop.exit(code);
}

void ModalLoop::exitAll()
{
    // Walks a copy, independent of changes to the list.
    const QList<ModalLoop*> loops = runningLoops();
    for (ModalLoop* loop : loops)
        loop->exit(-1);
}

int ModalLoop::runningCount() { return int(runningLoops().size()); }

} // namespace ui
