#pragma once
// A modal message loop that the quit message ends. Every modal loop of the program runs
// through this class, so PostQuitMessage can end all of them, nested ones included.
#include <QEventLoop>

namespace ui {

class ModalLoop {
public:
    ModalLoop() = default;
    ModalLoop(const ModalLoop&) = delete;
    ModalLoop& operator=(const ModalLoop&) = delete;
    ~ModalLoop();

    // Runs until exit() or the quit message; returns the exit code, -1 for the quit message.
    // Returns -1 at once when a quit message is pending.
    int exec();
    void exit(int code);
    bool isRunning() const { return m_running; }

    // Ends every running modal loop with -1 (the quit message).
    static void exitAll();
    static int runningCount();

private:
    QEventLoop m_loop;
    bool m_running = false;
    bool m_exitRequested = false;
    int m_code = 0;
};

} // namespace ui
