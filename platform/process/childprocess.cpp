#include "childprocess.h"

#include <QByteArray>
#include <QList>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <linux/close_range.h>
#include <linux/sched.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace process {

namespace {

#ifndef P_PIDFD
constexpr idtype_t P_PIDFD = idtype_t(3);
#endif

// How long terminate() waits for a killed program to be gone.
constexpr int kEndWaitMs = 5000;

int sendSignal(int pidfd, int sig)
{
    return int(::syscall(SYS_pidfd_send_signal, pidfd, sig, nullptr, 0));
}

bool readable(int pidfd, int timeoutMs)
{
    pollfd p{pidfd, POLLIN, 0};
    int r;
    do {
        r = ::poll(&p, 1, timeoutMs);
    } while (r < 0 && errno == EINTR);
    return r > 0;
}

// Reaps an ended child through its pidfd; true when it was reaped (or is no child of ours).
bool reap(int pidfd, bool block)
{
    siginfo_t info;
    std::memset(&info, 0, sizeof info);
    int r;
    do {
        r = ::waitid(P_PIDFD, id_t(pidfd), &info, WEXITED | (block ? 0 : WNOHANG));
    } while (r < 0 && errno == EINTR);
    if (r < 0)
        return true;  // ECHILD: someone reaped it already
    return info.si_pid != 0;
}

// Runs in the new process until exec: only async-signal-safe calls from here on.
[[noreturn]] void execChild(const char* path, char* const* argv, const char* dir, int errorFd)
{
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::signal(SIGPIPE, SIG_DFL);
    ::setsid();  // its own session, as a program with a console of its own
    ::syscall(SYS_close_range, 3u, ~0u, CLOSE_RANGE_CLOEXEC);  // inherit no descriptor of ours
    if (dir == nullptr || ::chdir(dir) == 0)
        ::execve(path, argv, environ);
    const int err = errno;
    ssize_t ignored = ::write(errorFd, &err, sizeof err);
    (void)ignored;
    ::_exit(127);
}

} // namespace

ChildProcess::~ChildProcess() { close(); }

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : m_pid(std::exchange(other.m_pid, -1))
    , m_pidfd(std::exchange(other.m_pidfd, -1))
{
}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept
{
    if (this != &other) {
        close();
        m_pid = std::exchange(other.m_pid, -1);
        m_pidfd = std::exchange(other.m_pidfd, -1);
    }
    return *this;
}

bool ChildProcess::start(const QString& program, const QString& arg0, const QStringList& args,
                         const QString& workDir, QString* error)
{
    close();
    auto fail = [error](int err) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(err));
        return false;
    };

    // Everything the child needs is made before it exists.
    const QByteArray path = program.toLocal8Bit();
    const QByteArray dir = workDir.toLocal8Bit();
    QList<QByteArray> argStore;
    argStore.append(arg0.toLocal8Bit());
    for (const QString& a : args)
        argStore.append(a.toLocal8Bit());
    QList<char*> argv;
    for (QByteArray& a : argStore)
        argv.append(a.data());
    argv.append(nullptr);

    int errorPipe[2];
    if (::pipe2(errorPipe, O_CLOEXEC) != 0)
        return fail(errno);

    // clone3 hands out the pidfd together with the new process: no moment in which only a pid
    // names it.
    int pidfd = -1;
    clone_args ca;
    std::memset(&ca, 0, sizeof ca);
    ca.flags = CLONE_PIDFD;
    ca.pidfd = quint64(reinterpret_cast<quintptr>(&pidfd));
    ca.exit_signal = SIGCHLD;
    const long pid = ::syscall(SYS_clone3, &ca, sizeof ca);
    if (pid == 0)
        execChild(path.constData(), argv.data(), workDir.isEmpty() ? nullptr : dir.constData(), errorPipe[1]);
    const int cloneErr = errno;
    ::close(errorPipe[1]);
    if (pid < 0) {
        ::close(errorPipe[0]);
        return fail(cloneErr);
    }

    // The pipe closes on a successful exec; a failure sends errno first.
    int childErr = 0;
    ssize_t n;
    do {
        n = ::read(errorPipe[0], &childErr, sizeof childErr);
    } while (n < 0 && errno == EINTR);
    ::close(errorPipe[0]);
    if (n == ssize_t(sizeof childErr)) {
        reap(pidfd, true);
        ::close(pidfd);
        return fail(childErr);
    }
    m_pid = pid_t(pid);
    m_pidfd = pidfd;
    return true;
}

bool ChildProcess::terminate()
{
    if (m_pidfd < 0 || readable(m_pidfd, 0))
        return false;
    if (sendSignal(m_pidfd, SIGKILL) != 0)
        return false;  // ESRCH: it ended in the meantime
    readable(m_pidfd, kEndWaitMs);
    return true;
}

bool ChildProcess::hasEnded() const
{
    return m_pidfd < 0 || readable(m_pidfd, 0);
}

void ChildProcess::close()
{
    if (m_pidfd < 0)
        return;
    const int fd = std::exchange(m_pidfd, -1);
    m_pid = -1;
    if (reap(fd, false)) {
        ::close(fd);
        return;
    }
    // Still running: it goes on by itself; a waiter reaps it when it ends.
    std::thread([fd] {
        reap(fd, true);
        ::close(fd);
    }).detach();
}

} // namespace process
