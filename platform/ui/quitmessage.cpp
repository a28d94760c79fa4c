/*
 * Keeps the quit flag and code. The flag is set before the loops are ended, so a loop started
 * while they unwind refuses to run.
 */
#include "ui/quitmessage.h"

#include "ui/modalloop.h"

namespace ui {
namespace {
bool s_posted = false;
int s_code = 0;
} // namespace

void PostQuitMessage(int exitCode)
{
    s_posted = true;
    s_code = exitCode;
    ModalLoop::exitAll();
    emit QuitNotifier::instance()->posted(exitCode);
}

bool quitPosted() { return s_posted; }
int quitCode() { return s_code; }

void resetQuit()
{
    s_posted = false;
    s_code = 0;
}

QuitNotifier* QuitNotifier::instance()
{
    static QuitNotifier notifier;
    return &notifier;
}

} // namespace ui
