// The three characters shown and idling: the process's CPU time per minute, and the cost of
// drawing one character frame. Run it on an X server (xvfb-run -a bench/bench_characters).
// Goals: at most 2 % of one core while idling, and under 2 ms a frame.
#include "agentserver/agentinterfaces.h"
#include "agentserver/agentserver.h"
#include "agentserver/character/character.h"
#include "com/comapi.h"
#include "com/variant.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QEventLoop>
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

double frameCostMs(const QString& file)
{
    auto character = agentchar::loadCharacter(file);
    if (!character)
        return -1;
    int frames = 0;
    QElapsedTimer t;
    t.start();
    for (const QString& name : character->animationNames()) {
        const int count = int(character->animation(name)->frames.size());
        for (int f = 0; f < count; ++f, ++frames)
            character->renderFrame(name, f);
    }
    return frames ? double(t.nsecsElapsed()) / 1e6 / frames : -1;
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
    for (const QString& f : files)
        std::printf("frame drawing, %s: %.3f ms a frame (goal < 2 ms)\n", qPrintable(f),
                    frameCostMs(QStringLiteral(":/characters/") + f));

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

    const int seconds = 20;
    const double before = cpuSeconds();
    waitMs(seconds * 1000);
    const double used = cpuSeconds() - before;
    std::printf("idling, three characters: %.2f s CPU per minute = %.2f %% of one core (goal <= 2 %%)\n",
                used * 60.0 / seconds, used * 100.0 / seconds);

    for (IAgentCharacterEx* c : shown)
        c->Release();
    agent->Release();
    return 0;
}
