#pragma once
// A program started without a shell and held by a pidfd: a handle that names this one process
// for as long as it is open, so ending it can never hit a process that got its pid later.
#include <QString>
#include <QStringList>

#include <sys/types.h>

namespace process {

class ChildProcess
{
public:
    ChildProcess() = default;
    ~ChildProcess();  // closes the handle; a running program goes on running
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;

    // Runs `program` (a path; no search, no shell) with argv[0] = `arg0` and the arguments
    // after it, in `workDir` (empty: the caller's current directory), in a session of its own,
    // with no descriptor of ours but 0, 1 and 2. False, with errno's text in *error, when the
    // program cannot be run; this object is left empty then.
    bool start(const QString& program, const QString& arg0, const QStringList& args,
               const QString& workDir = QString(), QString* error = nullptr);

    bool isHeld() const { return m_pidfd >= 0; }
    pid_t pid() const { return m_pid; }  // for diagnostics only: never signal by pid
    int handle() const { return m_pidfd; }

    // Kills the program through the handle and waits briefly until it has ended. False when
    // there is nothing to end (no handle, or it has ended by itself).
    bool terminate();
    // True when the held program has ended (or nothing is held).
    bool hasEnded() const;
    // Gives the handle up. The program is reaped when it ends, so it leaves no zombie.
    void close();

private:
    pid_t m_pid = -1;
    int m_pidfd = -1;
};

} // namespace process
