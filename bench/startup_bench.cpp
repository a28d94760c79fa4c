// Start-up: from launching the program (exec, library loading and all) to the main dialog on
// the screen with Merlin greeting, against the floor of our toolkit, a minimal Qt program with
// one web view (bench_minimal_webview) launched and watched the same way. Run it on an X server
// without a window manager (xvfb-run -a -s "-screen 0 1280x1024x24" bench/bench_startup [-n RUNS] [-v]).
// Goal: the program's start-up within 1.5 times the floor, judged on the main dialog and Merlin
// both on the screen with his greeting begun; the time until his "Greet" animation starts is
// printed as well, with the part of it that his scripted Show animation and walk take.
//
// Both programs are the real executables, watched from outside through the X server's own
// notifications of their top-level windows; nothing in them is changed for it.
// - The program: "Greet starts" is his Greet request starting. Merlin's requests run one after
//   the other: Show, the walk to the platform, Greet, then the word balloon "Welcome!". The walk
//   ends with the move of his window to the platform, and the server starts Greet in the same
//   step, so the last move of his window before the balloon is the start of Greet. The
//   balloon's mapping is printed too, with a check that the two lie one Greet apart.
// - The floor: its window mapped and its page loaded (its title then ends in " - loaded"),
//   whichever comes later.
// Each run ends with its main window closed, as a child closing it would.
#include "benchstats.h"
#include "topwindowwatcher.h"

#include "character/character.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

using bench::median;
using bench::maxOf;
using bench::minOf;

constexpr double kGoalRatio = 1.5;
constexpr int kWalkMs = 1000;   // the program walks Merlin to the platform in one second
constexpr int kTimeoutMs = 60000;

// Starts the program in its own process group, in dir, its output into log.
pid_t launch(const char* program, const QString& dir, const QString& log)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray dirBytes = QFile::encodeName(dir);
    const QByteArray logBytes = QFile::encodeName(log);
    posix_spawn_file_actions_addchdir_np(&actions, dirBytes.constData());
    posix_spawn_file_actions_addopen(&actions, 1, logBytes.constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    char* argv[] = {const_cast<char*>(program), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, program, &actions, &attributes, argv, environ) != 0)
        pid = -1;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

bool hasEnded(pid_t pid, int waitMs)
{
    for (int waited = 0;; waited += 10) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return true;
        if (waited >= waitMs)
            return false;
        usleep(10000);
    }
}

// Ends what is left of a run: its own process group, web engine helpers included.
void endRun(pid_t pid, int graceMs)
{
    if (!hasEnded(pid, graceMs)) {
        kill(-pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

// Milliseconds after the launch; -1 for what was not seen.
struct ProgramRun {
    double dialog = -1;     // the main dialog mapped
    double merlin = -1;     // Merlin's window mapped: his Show starts
    double walk = -1;       // his first move: Show is over, the walk starts
    double greet = -1;      // his last move before the balloon: the walk is over, Greet starts
    double balloon = -1;    // the word balloon ("Welcome!") mapped
};

struct FloorRun {
    double mapped = -1;
    double loaded = -1;
    double ready() const { return mapped < 0 || loaded < 0 ? -1 : std::max(mapped, loaded); }
};

struct Scripted {
    QSize merlinFrame;
    int showingMs = 0;
    int greetMs = 0;    // Greet and the animation that brings him back to rest
};

Scripted scriptedAnimations()
{
    Scripted s;
    auto merlin = agentchar::loadCharacter(QStringLiteral(":/characters/Merlin.acs"));
    if (!merlin)
        return s;
    s.merlinFrame = merlin->frameSize();
    if (const auto* showing = merlin->animation(merlin->stateAnimation(agentchar::State::Showing)))
        s.showingMs = showing->totalDurationMs();
    if (const auto* greet = merlin->animation(QStringLiteral("Greet"))) {
        s.greetMs = greet->totalDurationMs();
        if (const auto* back = merlin->animation(greet->returnAnimation))
            s.greetMs += back->totalDurationMs();
    }
    return s;
}

class Bench {
public:
    Bench(QString workDir, Scripted scripted, bool verbose)
        : m_workDir(std::move(workDir)), m_scripted(scripted), m_verbose(verbose)
    {
    }

    bool connected() const { return m_x.isConnected(); }

    ProgramRun runProgram()
    {
        ProgramRun run;
        m_x.drain();
        const QString log = m_workDir + QStringLiteral("/program.log");
        const double t0 = TopWindowWatcher::nowMs();
        const pid_t pid = launch(KORVELLO_PROGRAM, m_workDir, log);
        if (pid < 0)
            return run;
        xcb_window_t dialog = 0, merlin = 0;
        int lastX = 0, lastY = 0;
        while (run.balloon < 0 && TopWindowWatcher::nowMs() - t0 < kTimeoutMs) {
            const std::optional<TopWindowEvent> e = m_x.next(100);
            if (!e) {
                if (waitpid(pid, nullptr, WNOHANG) == pid)
                    return run;   // it ended by itself: a failed start
                continue;
            }
            const double at = e->ms - t0;
            trace("program", *e, at);
            if (e->kind == TopWindowEvent::Kind::Mapped) {
                const std::string title = m_x.titleOf(e->window);
                const std::string type = m_x.typeOf(e->window);
                if (!dialog && title.find("Korvello2.0") != std::string::npos) {
                    dialog = e->window;
                    run.dialog = at;
                } else if (!merlin && type == "_NET_WM_WINDOW_TYPE_UTILITY"
                           && QSize(e->width, e->height) == m_scripted.merlinFrame) {
                    merlin = e->window;
                    run.merlin = at;
                    lastX = e->x;
                    lastY = e->y;
                } else if (merlin && type == "_NET_WM_WINDOW_TYPE_TOOLTIP") {
                    run.balloon = at;
                }
            } else if (e->kind == TopWindowEvent::Kind::Moved && merlin && e->window == merlin
                       && (e->x != lastX || e->y != lastY)) {
                lastX = e->x;
                lastY = e->y;
                if (run.walk < 0)
                    run.walk = at;
                run.greet = at;
            }
        }
        if (run.balloon < 0)
            run.greet = -1;   // without the balloon the last move is not known to be the last
        if (dialog)
            m_x.askToClose(dialog);   // as a child closing the window; the program saves and ends
        endRun(pid, 15000);
        return run;
    }

    FloorRun runFloor()
    {
        FloorRun run;
        m_x.drain();
        const QString log = m_workDir + QStringLiteral("/floor.log");
        const double t0 = TopWindowWatcher::nowMs();
        const pid_t pid = launch(KORVELLO_MINIMAL_WEBVIEW, m_workDir, log);
        if (pid < 0)
            return run;
        xcb_window_t window = 0;
        while (run.ready() < 0 && TopWindowWatcher::nowMs() - t0 < kTimeoutMs) {
            const std::optional<TopWindowEvent> e = m_x.next(100);
            if (!e) {
                if (waitpid(pid, nullptr, WNOHANG) == pid)
                    return run;
                continue;
            }
            const double at = e->ms - t0;
            trace("floor", *e, at);
            if (e->kind == TopWindowEvent::Kind::Mapped && !window
                && m_x.titleOf(e->window).rfind("minimal webview", 0) == 0) {
                window = e->window;
                run.mapped = at;
            } else if (e->kind == TopWindowEvent::Kind::Retitled && run.loaded < 0
                       && m_x.titleOf(e->window).find(" - loaded") != std::string::npos) {
                run.loaded = at;
            }
        }
        if (window)
            m_x.askToClose(window);
        endRun(pid, 15000);
        return run;
    }

private:
    void trace(const char* who, const TopWindowEvent& e, double at)
    {
        if (!m_verbose)
            return;
        static const char* const kinds[] = {"mapped", "moved", "retitled"};
        std::printf("  %-8s %8.1f ms  %-8s 0x%08x %dx%d%+d%+d  %s  %s\n", who, at, kinds[int(e.kind)], e.window,
                    e.width, e.height, e.x, e.y, m_x.titleOf(e.window).c_str(), m_x.typeOf(e.window).c_str());
    }

    TopWindowWatcher m_x;
    QString m_workDir;
    Scripted m_scripted;
    bool m_verbose;
};

void printRow(const char* what, const std::vector<double>& v)
{
    std::printf("  %-58s %7.0f ms  (min %.0f, max %.0f)\n", what, median(v), minOf(v), maxOf(v));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int runs = 7;
    bool verbose = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "-n") && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "-v"))
            verbose = true;
    }

    const Scripted scripted = scriptedAnimations();
    if (scripted.merlinFrame.isEmpty()) {
        std::fprintf(stderr, "Merlin's character file could not be read\n");
        return 1;
    }
    QTemporaryDir work;
    if (!work.isValid() || !QFile::copy(QStringLiteral(KORVELLO_WORD_DATABASE), work.filePath(QStringLiteral("wordinfo.mdb")))) {
        std::fprintf(stderr, "cannot prepare a working directory with %s\n", KORVELLO_WORD_DATABASE);
        return 1;
    }
    Bench bench(work.path(), scripted, verbose);
    if (!bench.connected()) {
        std::fprintf(stderr, "no X server (run it under xvfb-run)\n");
        return 1;
    }

    // One of each first to warm the caches, then the two in turn so that drift hits both.
    bench.runProgram();
    bench.runFloor();
    std::vector<double> dialog, merlin, shown, walk, greet, balloon, floorReady, ratio, greetToBalloon, showing;
    for (int i = 0; i < runs; ++i) {
        const ProgramRun p = bench.runProgram();
        const FloorRun f = bench.runFloor();
        if (p.greet < 0 || f.ready() < 0) {
            std::fprintf(stderr, "run %d incomplete: program %.0f/%.0f/%.0f/%.0f/%.0f, floor %.0f/%.0f "
                                 "(see the logs in %s)\n",
                         i + 1, p.dialog, p.merlin, p.walk, p.greet, p.balloon, f.mapped, f.loaded,
                         qPrintable(work.path()));
            work.setAutoRemove(false);
            continue;
        }
        dialog.push_back(p.dialog);
        merlin.push_back(p.merlin);
        shown.push_back(std::max(p.dialog, p.merlin));
        walk.push_back(p.walk);
        greet.push_back(p.greet);
        balloon.push_back(p.balloon);
        floorReady.push_back(f.ready());
        ratio.push_back(p.greet / f.ready());
        greetToBalloon.push_back(p.balloon - p.greet);
        showing.push_back(p.walk - p.merlin);
    }
    if (greet.empty())
        return 1;

    std::printf("start-up, launch to the screen, %zu runs each (medians):\n", greet.size());
    printRow("program: main dialog shown", dialog);
    printRow("program: Merlin shown (his Show starts)", merlin);
    printRow("program: Merlin walks to the platform (Show over)", walk);
    printRow("program: Merlin greets (Greet starts)", greet);
    printRow("program: word balloon \"Welcome!\" shown", balloon);
    printRow("floor: minimal web view shown and its page loaded", floorReady);
    std::printf("  check: Greet start to balloon %.0f ms, Greet and its return animation %d ms\n",
                median(greetToBalloon), scripted.greetMs);

    const double floorMs = median(floorReady);
    // The goal is judged on the program's own start-up: the dialog and Merlin on the screen, his
    // greeting begun (its Show animation, the walk and Greet then follow at their scripted pace).
    const double own = median(shown) / floorMs;
    std::printf("start-up to the dialog and Merlin both on screen, his greeting begun: %.0f ms, floor %.0f ms, "
                "ratio %.2f; goal <= %.1f: %s\n",
                median(shown), floorMs, own, kGoalRatio, own <= kGoalRatio ? "met" : "missed");
    // Merlin's timers play the Show animation and walk him for a second before "Greet" starts.
    const int scriptedMs = scripted.showingMs + kWalkMs;
    std::printf("start-up to his \"Greet\" animation starting: %.0f ms, ratio %.2f (per run: median %.2f, max %.2f);\n"
                "  of it his Show animation %d ms (it took %.0f ms) and the walk %d ms: %d ms; the rest %.0f ms, "
                "ratio %.2f\n",
                median(greet), median(greet) / floorMs, median(ratio), maxOf(ratio), scripted.showingMs,
                median(showing), kWalkMs, scriptedMs, median(greet) - scriptedMs, (median(greet) - scriptedMs) / floorMs);
    return 0;
}
