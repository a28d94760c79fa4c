// The three characters shown and idling: the process's CPU time per minute, and the cost of
// drawing one character frame. Run it on an X server (xvfb-run -a bench/bench_characters).
// Goals: at most 2 % of one core while idling, and under 2 ms a frame.
//
// A frame is every frame of every animation drawn from the character's parts, nothing kept; the
// figure is the average of the fastest of three such passes (other processes only ever add
// time). The server draws its frames ahead on a thread of Qt's pool (FrameCache), so that is
// where the goal is measured; on the GUI thread (a frame wanted at once) is shown beside it.
// Idling is measured over a whole minute: the idling animations come at random, every 6 to 10 s.
#include "agentserver/agentinterfaces.h"
#include "agentserver/agentserver.h"
#include "agentserver/character/character.h"
#include "com/comapi.h"
#include "com/variant.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QEventLoop>
#include <QSemaphore>
#include <QStandardPaths>
#include <QThreadPool>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <vector>

namespace {

double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double frameCostMs(const agentchar::Character& character)
{
    double best = -1;
    for (int pass = 0; pass < 3; ++pass) {
        int frames = 0;
        QElapsedTimer t;
        t.start();
        for (const QString& name : character.animationNames()) {
            const int count = int(character.animation(name)->frames.size());
            for (int f = 0; f < count; ++f, ++frames)
                character.renderFrame(name, f);
        }
        const double ms = frames ? double(t.nsecsElapsed()) / 1e6 / frames : -1;
        if (best < 0 || ms < best)
            best = ms;
    }
    return best;
}

// As the server draws its frames: on a thread of Qt's pool.
double frameCostOnPoolMs(const agentchar::Character& character)
{
    double ms = -1;
    QSemaphore done;
    QThreadPool::globalInstance()->start([&] {
        ms = frameCostMs(character);
        done.release();
    });
    done.acquire();
    return ms;
}

// What the process holds in memory, in MiB (the frames kept are the price of idling cheaply).
double residentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

// Runs the event loop for ms, sleeping in it as the server would (QTest::qWait instead wakes
// every 10 ms and would charge its own polling to the idling server).
void waitMs(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    agentserver::registerServer();

    const QStringList files{"Merlin.acs", "Leo.acs", "Oscar.acs"};
    for (const QString& f : files) {
        const auto character = agentchar::loadCharacter(QStringLiteral(":/characters/") + f);
        if (!character)
            return 1;
        const double pooled = frameCostOnPoolMs(*character);
        const double gui = frameCostMs(*character);
        std::printf("frame drawing, %s: %.3f ms a frame (goal < 2 ms); on the GUI thread %.3f ms\n", qPrintable(f),
                    pooled, gui);
    }

    const double beforeLoad = cpuSeconds();
    void* object = nullptr;
    if (FAILED(CoCreateInstance(agentserver::CLSID_AgentServer, nullptr, CLSCTX_SERVER, IID_IAgentEx, &object)))
        return 1;
    auto* agent = static_cast<IAgentEx*>(object);
    std::vector<IAgentCharacterEx*> shown;
    short x = 100;
    for (const QString& f : files) {
        long id = -1, req = 0;
        com::Variant key = com::Variant::fromString(f);
        IAgentCharacterEx* c = nullptr;
        if (FAILED(agent->Load(key.value(), &id, &req)) || FAILED(agent->GetCharacterEx(id, &c)))
            return 1;
        c->MoveTo(x, 300, 0, &req);
        c->Show(1, &req);
        x += 200;
        shown.push_back(c);
    }
    waitMs(3000);   // past the showing, into idling
    std::printf("loading and showing the three: %.2f s CPU\n", cpuSeconds() - beforeLoad);

    const int seconds = 60;
    const double before = cpuSeconds();
    waitMs(seconds * 1000);
    const double used = cpuSeconds() - before;
    std::printf("idling, three characters: %.2f s CPU per minute = %.2f %% of one core (goal <= 2 %%)\n",
                used * 60.0 / seconds, used * 100.0 / seconds);
    std::printf("memory after idling: %.0f MiB resident\n", residentMiB());

    for (IAgentCharacterEx* c : shown)
        c->Release();
    agent->Release();
    return 0;
}
