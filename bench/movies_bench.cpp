// From a radio click to its movie on screen, and extracting the largest movie to its temp file.
// Run it on an X server (xvfb-run -a bench/bench_movies). Goals: under 300 ms and under 30 ms.
// "On screen" is the player's report that it has read the movie and starts it.
#include "benchstats.h"
#include "vimblo.h"
#include "vimblodlg.h"

#include "flash/flashplayer.h"
#include "flash/webenginesetup.h"
#include "process/temppath.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using bench::median;

int main(int argc, char** argv)
{
    flash::prepareWebEngine();
    QApplication app(argc, argv);
    theApp.m_strTempPath = GetTempPathA();

    // Extracting 221, the largest movie.
    auto dlg = std::make_unique<CVimbloDlg>();
    std::vector<double> extract;
    for (int i = 0; i < 15; ++i) {
        QElapsedTimer t;
        t.start();
        if (!dlg->ExtractMovie221())
            return 1;
        extract.push_back(t.nsecsElapsed() / 1e6);
    }

    // Loading each movie into a player that is up, as a radio click does.
    flash::FlashPlayer player;
    player.resize(480, 396);
    player.show();
    QSignalSpy ready(&player, &flash::FlashPlayer::pageReady);
    if (!player.isPageReady() && !ready.wait(30000))
        return 1;
    const std::pair<bool (CVimbloDlg::*)(), const char*> movies[] = {
        {&CVimbloDlg::ExtractMovie168, "/temp1234.sys"}, {&CVimbloDlg::ExtractMovie217, "/temp5678.sys"},
        {&CVimbloDlg::ExtractMovie218, "/temp9012.sys"}, {&CVimbloDlg::ExtractMovie220, "/temp3456.sys"},
        {&CVimbloDlg::ExtractMovie219, "/temp7890.sys"}, {&CVimbloDlg::ExtractMovie221, "/temp1234a.sys"},
    };
    std::vector<double> toScreen;
    for (int round = 0; round < 3; ++round) {
        for (const auto& [extractor, name] : movies) {
            QSignalSpy loaded(&player, &flash::FlashPlayer::movieLoaded);
            QElapsedTimer t;
            t.start();
            ((*dlg).*extractor)();
            player.setMovie(theApp.m_strTempPath + QString::fromLatin1(name));
            if (!loaded.wait(10000))
                return 1;
            toScreen.push_back(t.nsecsElapsed() / 1e6);
            QTest::qWait(300);
        }
    }
    std::printf("radio click to movie started: %.1f ms (median of %zu, goal < 300 ms)\n", median(toScreen),
                toScreen.size());
    std::printf("extracting movie 221: %.2f ms (median of %zu, goal < 30 ms)\n", median(extract), extract.size());
    return 0;
}
