// Starting and ending a program through a pidfd, with the stand-in updater as the program.
#include "process/childprocess.h"
#include "standinlog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>

#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString kStandIn = QStringLiteral(KORVELLO_STANDIN_UPDATER);

// An ended process keeps its /proc entry until it is reaped, so this is still true for a zombie.
bool processExists(pid_t pid)
{
    return QFile::exists(QStringLiteral("/proc/%1").arg(pid));
}

// Polls for up to about 5 s (500 times 10 ms). Because a zombie still counts as existing, success
// proves that the process was reaped and not merely that it ended.
bool waitUntilGone(pid_t pid)
{
    for (int i = 0; i < 500 && processExists(pid); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return !processExists(pid);
}

class ChildProcessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        log = dir.filePath(QStringLiteral("runs.log"));
        qputenv("KORVELLO_STANDIN_LOG", log.toLocal8Bit());
        qputenv("KORVELLO_STANDIN_SECONDS", "60");
    }
    void TearDown() override
    {
        qunsetenv("KORVELLO_STANDIN_LOG");
        qunsetenv("KORVELLO_STANDIN_SECONDS");
    }

    QTemporaryDir dir;
    QString log;
};

TEST_F(ChildProcessTest, RunsTheProgramWithItsArgumentsAsTheyAreAndNoShell)
{
    // A shell would split the first argument, run the two touch commands in the second and expand
    // the third to file names.
    const QStringList args{QStringLiteral("a b"), QStringLiteral("$(touch x); touch y"), QStringLiteral("*")};
    process::ChildProcess child;
    ASSERT_TRUE(child.start(kStandIn, QStringLiteral("Update.exe"), args, dir.path()));
    EXPECT_TRUE(child.isHeld());
    const QList<StandInRun> runs = waitForStandInRuns(log, 1);
    ASSERT_EQ(runs.size(), 1);
    // Equal pids show that the program itself is the child, with no process in between.
    EXPECT_EQ(runs[0].pid, child.pid());
    EXPECT_EQ(runs[0].cwd, QDir(dir.path()).canonicalPath());
    EXPECT_EQ(runs[0].argv, QStringList{QStringLiteral("Update.exe")} + args);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("x"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("y"))));
    EXPECT_TRUE(child.terminate());
}

TEST_F(ChildProcessTest, WithoutAWorkingDirectoryItRunsInOurs)
{
    process::ChildProcess child;
    ASSERT_TRUE(child.start(kStandIn, QStringLiteral("Update.exe"), {}));
    const QList<StandInRun> runs = waitForStandInRuns(log, 1);
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].cwd, QDir::current().canonicalPath());
    child.terminate();
}

// The paths come from functions because the cases are built before a fixture, and so its temporary
// directory, exists.
struct BadStart
{
    const char* name;
    QString (*program)(const QTemporaryDir&);
    QString (*workDir)(const QTemporaryDir&);
};

class ChildProcessFailure : public ChildProcessTest, public ::testing::WithParamInterface<BadStart> {};

TEST_P(ChildProcessFailure, ReportsTheErrorAndHoldsNothing)
{
    process::ChildProcess child;
    QString error;
    // In these cases the new process is created and then fails in chdir or execve. It sends errno
    // through the pipe, and start() reaps it before returning false.
    EXPECT_FALSE(child.start(GetParam().program(dir), QStringLiteral("Update.exe"), {},
                             GetParam().workDir(dir), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(child.isHeld());
    EXPECT_FALSE(child.terminate());
    EXPECT_TRUE(readStandInLog(log).isEmpty());
}

// Each case breaks one thing only: the last uses a program that can run, so its error must come
// from chdir.
INSTANTIATE_TEST_SUITE_P(Cases, ChildProcessFailure, ::testing::Values(
    BadStart{"MissingProgram",
             [](const QTemporaryDir& d) { return d.filePath(QStringLiteral("Update.exe")); },
             [](const QTemporaryDir&) { return QString(); }},
    BadStart{"NotExecutable",
             [](const QTemporaryDir& d) {
                 const QString p = d.filePath(QStringLiteral("Update.exe"));
                 // A file made by ofstream has no execute bit, so execve refuses it. The temporary
                 // stream closes at the end of this statement, before the program is started.
                 std::ofstream(p.toStdString()) << "#!/bin/sh\n";
                 return p;
             },
             [](const QTemporaryDir&) { return QString(); }},
    BadStart{"MissingWorkingDirectory",
             [](const QTemporaryDir&) { return kStandIn; },
             [](const QTemporaryDir& d) { return d.filePath(QStringLiteral("gone")); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChildProcessTest, TerminateEndsItOnceAndThenHasNothingToEnd)
{
    process::ChildProcess child;
    ASSERT_TRUE(child.start(kStandIn, QStringLiteral("Update.exe"), {}));
    waitForStandInRuns(log, 1);
    EXPECT_FALSE(child.hasEnded());
    EXPECT_TRUE(child.terminate());
    EXPECT_TRUE(child.hasEnded());  // terminate waits for the end
    // The handle is still held, but its pidfd now polls as readable, so terminate() returns before
    // sending a signal.
    EXPECT_FALSE(child.terminate());
    // Must be read before close(), which resets the pid to -1.
    const pid_t pid = child.pid();
    child.close();
    EXPECT_TRUE(waitUntilGone(pid));  // reaped: no zombie left
}

TEST_F(ChildProcessTest, AProgramThatEndedByItselfHasNothingToEnd)
{
    // Replaces the 60 set in SetUp; the child gets the environment as it is when start() runs.
    qputenv("KORVELLO_STANDIN_SECONDS", "0");
    process::ChildProcess child;
    ASSERT_TRUE(child.start(kStandIn, QStringLiteral("Update.exe"), {}));
    for (int i = 0; i < 500 && !child.hasEnded(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(child.hasEnded());
    EXPECT_FALSE(child.terminate());
}

TEST_F(ChildProcessTest, ClosingLeavesItRunningAndReapsItWhenItEnds)
{
    process::ChildProcess child;
    ASSERT_TRUE(child.start(kStandIn, QStringLiteral("Update.exe"), {}));
    waitForStandInRuns(log, 1);
    const pid_t pid = child.pid();
    // A second pidfd, opened while the child is surely unreaped. After close() the object has no
    // handle left to end the program with.
    const int observer = int(::syscall(SYS_pidfd_open, pid, 0));
    ASSERT_GE(observer, 0);
    // The program is still running, so close() cannot reap it at once and leaves that to a
    // detached thread.
    child.close();
    EXPECT_FALSE(child.isHeld());
    EXPECT_TRUE(processExists(pid));
    ASSERT_EQ(::syscall(SYS_pidfd_send_signal, observer, SIGKILL, nullptr, 0), 0);
    ::close(observer);
    EXPECT_TRUE(waitUntilGone(pid));  // the waiter reaped it
}

// Once the held program has ended and its pid was freed, a new process with the same pid is
// out of the handle's reach.
TEST_F(ChildProcessTest, APidUsedAgainCannotBeSignalledThroughTheOldHandle)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "choosing the next pid (ns_last_pid) needs root";
    process::ChildProcess first;
    ASSERT_TRUE(first.start(kStandIn, QStringLiteral("Update.exe"), {}));
    const pid_t pid = first.pid();
    // Another party ends and reaps it, so the pid is free while we still hold the handle.
    ASSERT_EQ(::syscall(SYS_pidfd_send_signal, first.handle(), SIGKILL, nullptr, 0), 0);
    // Reaping frees the pid for reuse, while the pidfd in `first` stays open and still stands for
    // the old process.
    ASSERT_EQ(::waitpid(pid, nullptr, 0), pid);

    process::ChildProcess second;
    // The kernel gives out the pid after ns_last_pid: for pid 4242 the loop writes 4241. Another
    // process may take the number first, hence the retries. In the first round `second` is empty,
    // so its pid is -1 and both calls before the write do nothing.
    for (int attempt = 0; attempt < 50 && second.pid() != pid; ++attempt) {
        // Ending the program first lets close() reap it directly; otherwise close() would start a
        // waiter thread, which takes a pid of its own.
        second.terminate();
        second.close();
        std::ofstream("/proc/sys/kernel/ns_last_pid") << (pid - 1);
        ASSERT_TRUE(second.start(kStandIn, QStringLiteral("Update.exe"), {}));
    }
    if (second.pid() != pid) {
        second.terminate();
        GTEST_SKIP() << "other processes kept taking pid " << pid;
    }
    // The old pidfd polls as readable because its process is gone, so no signal is sent, although
    // the pid is in use again.
    EXPECT_FALSE(first.terminate());
    EXPECT_FALSE(second.hasEnded());
    EXPECT_TRUE(processExists(pid));
    EXPECT_TRUE(second.terminate());
}

} // namespace
