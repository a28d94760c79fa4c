// The movie control on a real web engine under a virtual X server: movies play and their frames
// advance, Stop/Play/StopPlay, the control's initial state, no network, and a missing player.
#include "flash/flashcontrol.h"
#include "flash/flashplayer.h"
#include "flash/playerfiles.h"
#include "flash/playerprofile.h"
#include "html/offlineinterceptor.h"
#include "testswf.h"
#include "ui/dialog.h"
#include "ui/dialogtemplate.h"
#include "ui/styles.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTcpServer>
#include <QWebEnginePage>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using flash::ControlState;
using flash::FlashPlayer;

// The state the main dialog's record gives its movie control.
ControlState dialogState()
{
    // These values reach the player through createFlashControl. The tests below measure two of
    // them: the scale mode and the background colour.
    ControlState s;
    s.windowMode = QStringLiteral("Window");
    s.quality = QStringLiteral("High");
    // ExactFit scales each axis by itself: at 480 x 396 a 320 x 240 movie grows 1.5 times across
    // and 1.65 times down.
    s.scaleMode = QStringLiteral("ExactFit");
    s.backgroundColor = QStringLiteral("00FF00");
    return s;
}

// Records the frame numbers the test movies report.
class FrameLog : public QObject
{
public:
    explicit FrameLog(FlashPlayer* player)
    {
        // With this as the context object, the connection ends when the log is destroyed, so no
        // later report writes into a list that is gone.
        connect(player, &FlashPlayer::FSCommand, this, [this](const QString& command, const QString& args) {
            // Other commands are ignored. The argument arrives as text, and toInt gives 0 when it
            // is not a number, a value the frame numbering from 1 never produces.
            if (command == QLatin1String("frame"))
                frames.append(args.toInt());
        });
    }
    // Waits until n more frames than now have been reported.
    bool waitForMore(int n, int timeoutMs = 30000)
    {
        // The target is fixed from the count at the call: with 5 frames already logged and n = 3,
        // the wait ends at 8. Frames seen earlier never satisfy it.
        const int target = frames.size() + n;
        // qWaitFor keeps the event loop running, which is how the reports get here. The result is
        // false when the time runs out first.
        return QTest::qWaitFor([&] { return frames.size() >= target; }, timeoutMs);
    }
    // In order of arrival and never cleared during a test, so tests compare sizes before and after
    // instead of absolute counts.
    QList<int> frames;
};

// Gives each test its own visible player, a temporary directory for its movies and a log of the
// frames they report.
class FlashPlayerTest : public ::testing::Test
{
protected:
    // A failed ASSERT here makes GoogleTest skip the test body, so the tests may use m_player and
    // m_log without checking them.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Checked before the control is made, so an incomplete player install is reported with its
        // directory and not just as a null control.
        ASSERT_TRUE(flash::PlayerFiles::available()) << qPrintable(flash::PlayerFiles::directory());
        m_player.reset(flash::createFlashControl(dialogState(), nullptr));
        ASSERT_NE(m_player, nullptr);
        m_player->resize(480, 396);
        m_player->show();
        // Connected before a test sets any movie, so the first frame's report cannot be missed.
        m_log = std::make_unique<FrameLog>(m_player.get());
    }

    // The file is closed when f goes out of scope, so the movie is complete on disk before the
    // caller hands the path to the player. Reusing a name overwrites the earlier movie.
    QString writeMovie(const flashtest::TestMovie& movie, const QString& name = QStringLiteral("movie.swf"))
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(flashtest::makeSwf(movie));
        return path;
    }

    // The answer comes later through a callback, so this waits up to 10 seconds for it. With no
    // answer the optional stays empty and equals neither true nor false, which fails either
    // comparison in the tests.
    std::optional<bool> playingNow()
    {
        std::optional<bool> answer;
        m_player->queryPlaying([&](bool playing) { answer = playing; });
        QTest::qWaitFor([&] { return answer.has_value(); }, 10000);
        return answer;
    }

    // Frames reported during a quiet period after a pause; one may already be on its way.
    int framesDuring(int ms)
    {
        QTest::qWait(300);
        // Reports from the first 300 ms are already in this count and drop out of the result. A
        // movie still playing at 12 frames per second would add about 14 in 1200 ms.
        const int before = int(m_log->frames.size());
        QTest::qWait(ms);
        return int(m_log->frames.size()) - before;
    }

    // Members are destroyed in reverse order: the log first, then the player, and last the
    // directory holding the movies the player had open to it.
    QTemporaryDir m_dir;
    std::unique_ptr<FlashPlayer> m_player;
    std::unique_ptr<FrameLog> m_log;
};

// One kind of movie file to try. The name becomes part of the test's name, so it must be unique
// and hold only letters and digits.
struct MovieCase {
    const char* name;
    int version;
    bool compressed;
};

class FlashMovieFormats : public FlashPlayerTest, public ::testing::WithParamInterface<MovieCase> {};

TEST_P(FlashMovieFormats, MovieStartsByItselfAndItsFramesAdvance)
{
    flashtest::TestMovie movie;
    movie.version = GetParam().version;
    movie.compressed = GetParam().compressed;
    // No call to play() follows: the movie must start by itself.
    m_player->setMovie(writeMovie(movie));

    // Two frames more than the movie has, 10 for the default 8, so the log is sure to include the
    // jump back to the start.
    ASSERT_TRUE(m_log->waitForMore(movie.frames + 2)) << "frames seen: " << m_log->frames.size();
    // The frames follow one another and the movie loops back to its first frame.
    const QList<int>& f = m_log->frames;
    // Frames count from 1: after 3 the formula gives 3 % 8 + 1 = 4, and after 8 it gives 0 + 1 =
    // 1.
    for (int i = 1; i < f.size(); ++i)
        EXPECT_EQ(f[i], f[i - 1] % movie.frames + 1) << "at " << i;
    EXPECT_EQ(playingNow(), std::optional<bool>(true));
}

INSTANTIATE_TEST_SUITE_P(Swf, FlashMovieFormats,
                         ::testing::Values(MovieCase{"Swf6Zlib", 6, true}, MovieCase{"Swf5Plain", 5, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FlashPlayerTest, StopAndStopPlayPauseAndPlayResumes)
{
    // The empty braces mean TestMovie's defaults: 8 frames at 12 per second, compressed, version
    // 6.
    m_player->setMovie(writeMovie({}));
    ASSERT_TRUE(m_log->waitForMore(3));

    // Each round ends with the movie playing again, which is the state the next round starts from.
    for (const char* how : {"Stop", "StopPlay"}) {
        SCOPED_TRACE(how);
        // Wrapped in a QByteArray so that the text is compared and not two pointers.
        if (QByteArray(how) == "Stop")
            m_player->stop();
        else
            m_player->stopPlay();
        // The requested state must change within the call itself, while what the page really does
        // is asked separately through playingNow().
        EXPECT_FALSE(m_player->isPlayRequested());
        EXPECT_EQ(framesDuring(1200), 0);
        EXPECT_EQ(playingNow(), std::optional<bool>(false));

        m_player->play();
        EXPECT_TRUE(m_player->isPlayRequested());
        EXPECT_TRUE(m_log->waitForMore(3));
        EXPECT_EQ(playingNow(), std::optional<bool>(true));
    }
}

TEST_F(FlashPlayerTest, StoppedBeforeThePageIsReadyTheMovieWaits)
{
    // As at the program's start with the song switch off: the movie is set and stopped at once.
    ASSERT_FALSE(m_player->isPageReady());
    // Both calls come before the page is ready, so the player has to remember the movie and the
    // stop until then.
    m_player->setMovie(writeMovie({}));
    m_player->stopPlay();
    QSignalSpy loaded(m_player.get(), &FlashPlayer::movieLoaded);
    // wait() only sees a signal emitted while it waits; the count covers one that was emitted
    // before.
    ASSERT_TRUE(loaded.wait(30000) || loaded.count() > 0);
    // A movie that ignored the early stop would report about 18 frames in 1500 ms at 12 per
    // second, far above the one allowed.
    EXPECT_LE(framesDuring(1500), 1);
    EXPECT_EQ(playingNow(), std::optional<bool>(false));

    m_player->play();
    EXPECT_TRUE(m_log->waitForMore(3));
}

TEST_F(FlashPlayerTest, ANewMovieReplacesTheOldOneAndStartsEvenAfterStop)
{
    m_player->setMovie(writeMovie({}));
    ASSERT_TRUE(m_log->waitForMore(2));
    // Stopping first shows that a new movie does not inherit the pause of the one before it.
    m_player->stop();

    flashtest::TestMovie longer;
    // Frame 15 can only come from this movie, since the first one ends at 8. That is what the last
    // line waits for.
    longer.frames = 20;
    m_player->setMovie(writeMovie(longer, QStringLiteral("second.swf")));
    EXPECT_EQ(m_player->movie(), m_dir.filePath(QStringLiteral("second.swf")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_log->frames.contains(15); }, 30000));
}

TEST_F(FlashPlayerTest, AMissingMovieFileShowsNothingAndReportsNoFrames)
{
    QSignalSpy errors(m_player.get(), &FlashPlayer::playerError);
    m_player->setMovie(m_dir.filePath(QStringLiteral("absent.swf")));
    // The path names a file that was never written. The log starts empty, so whatever is reported
    // here would be wrong.
    EXPECT_EQ(framesDuring(2000), 0);
    // The control still works with the next movie.
    m_player->setMovie(writeMovie({}));
    // The first frames this player ever reports must come from the movie set after the failure.
    EXPECT_TRUE(m_log->waitForMore(3));
}

TEST_F(FlashPlayerTest, NothingLeavesThePlayersPages)
{
    // A server on this machine that must never see a connection.
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    // listen() was given no port and picked a free one, so the address is built from the port
    // actually in use.
    const QString address = QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort());
    int connections = 0;
    QObject::connect(&server, &QTcpServer::newConnection, [&] { ++connections; });

    QSignalSpy ready(m_player.get(), &FlashPlayer::pageReady);
    ASSERT_TRUE(m_player->isPageReady() || ready.wait(30000));
    // Tries two ways out, a fetch and an image. The catch swallows the fetch's rejection so that
    // it does not end as an unhandled error in the page.
    m_player->view()->page()->runJavaScript(
        QStringLiteral("fetch('%1').catch(() => 0); new Image().src = '%1x.png'; 1").arg(address));

    // Even a page of the same profile that asks for the address outright is refused.
    html::OfflineInterceptor* interceptor = flash::PlayerProfile::interceptor();
    ASSERT_NE(interceptor, nullptr);
    // Requests may have been blocked already, so the test looks for a rise and not for a fixed
    // number.
    const int before = interceptor->blockedCount();
    QWebEnginePage other(flash::PlayerProfile::profile());
    QSignalSpy finished(&other, &QWebEnginePage::loadFinished);
    other.load(QUrl(address));
    // loadFinished is also emitted for a load that fails, with false as its argument, which the
    // next line reads.
    ASSERT_TRUE(finished.wait(15000));
    EXPECT_FALSE(finished.first().first().toBool());
    EXPECT_GT(interceptor->blockedCount(), before);
    // newConnection is only delivered while the event loop runs, so a late connection gets a
    // second to show up before the count is read.
    QTest::qWait(1000);
    EXPECT_EQ(connections, 0);
}

TEST_F(FlashPlayerTest, ScreenshotShowsTheMovieStretchedOverTheControl)
{
    // A slow movie, so the square stands still while the picture is taken.
    flashtest::TestMovie movie;
    // At 4 frames per second each picture stands for 250 ms. Over 24 frames the square moves (320
    // - 80) / 23, about 10.4 movie pixels a step.
    movie.frames = 24;
    movie.frameRate = 4;
    m_player->setMovie(writeMovie(movie));
    ASSERT_TRUE(m_log->waitForMore(2));
    // Leaves time for painting, yet stays well inside the 250 ms of one frame.
    QTest::qWait(100);

    const QImage shot = m_player->grab().toImage();
    const QString dir = qEnvironmentVariable("KORVELLO_BINARY_DIR") + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    EXPECT_TRUE(shot.save(dir + QStringLiteral("/flash_movie.png")));

    // The control's background "00FF00" replaces the movie's own, as the classic control did.
    EXPECT_EQ(shot.pixelColor(2, 2), QColor(0x00, 0xFF, 0x00));
    // The square is centred vertically, between about 132 and 264 of the 396 rows, so it covers
    // neither corner at any step.
    EXPECT_EQ(shot.pixelColor(shot.width() - 3, shot.height() - 3), QColor(0x00, 0xFF, 0x00));

    // ExactFit stretches the 320 x 240 movie to the whole 480 x 396 control: the square of
    // 80 x 80 movie pixels becomes 120 x 132.
    QRect square;
    // Joins each pixel of the square's colour into one bounding rectangle. The expected sizes are
    // in picture pixels and so hold at a display scale of 1.
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            // Allows a small difference per channel; pixels at the edge that blend with the
            // background fall outside it, hence the margin of 4 below.
            if (qAbs(c.red() - movie.square.red()) < 12 && qAbs(c.green() - movie.square.green()) < 12
                && qAbs(c.blue() - movie.square.blue()) < 12)
                square |= QRect(x, y, 1, 1);
        }
    EXPECT_NEAR(square.width(), 120, 4);
    EXPECT_NEAR(square.height(), 132, 4);
}

TEST(FlashControlWithoutMovie, ShowsTheBackgroundOfItsState)
{
    std::unique_ptr<FlashPlayer> player(flash::createFlashControl(dialogState(), nullptr));
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->state().scaleMode, QStringLiteral("ExactFit"));
    EXPECT_TRUE(player->movie().isEmpty());
    player->resize(200, 160);
    player->show();
    QSignalSpy ready(player.get(), &FlashPlayer::pageReady);
    ASSERT_TRUE(ready.wait(30000));
    // The page being ready does not mean it has been painted, so the picture is taken a little
    // later.
    QTest::qWait(300);
    const QImage shot = player->grab().toImage();
    const QString dir = qEnvironmentVariable("KORVELLO_BINARY_DIR") + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    shot.save(dir + QStringLiteral("/flash_empty.png"));
    // With no movie set, even the middle of the control must have the state's background colour.
    EXPECT_EQ(shot.pixelColor(shot.width() / 2, shot.height() / 2), QColor(0x00, 0xFF, 0x00));
}

// --- paths of the player's files and the requests that may leave the page ---------------------

TEST(PlayerFiles, OnlyPlainFileNamesOfThePlayerAreServed)
{
    EXPECT_FALSE(flash::PlayerFiles::filePath(QStringLiteral("ruffle.js")).isEmpty());
    // Covers an empty name, a step to the parent, a subdirectory with either kind of slash and a
    // hidden file.
    for (const char* name : {"", "../package.json", "a/b.js", ".hidden", "..", "x\\y.js"})
        EXPECT_TRUE(flash::PlayerFiles::filePath(QString::fromLatin1(name)).isEmpty()) << name;
}

TEST(PlayerProfile, AllowsOnlyThePlayersOwnAddresses)
{
    const html::OfflineInterceptor* interceptor = flash::PlayerProfile::interceptor();
    ASSERT_NE(interceptor, nullptr);
    struct Case { const char* url; bool allowed; };
    const Case cases[] = {
        {"korvello-flash://player/player.html", true},
        {"data:text/plain,x", true},
        {"blob:korvello-flash://player/1234", true},
        {"http://127.0.0.1/", false},
        {"https://example.com/ruffle.js", false},
        {"ws://localhost:1/", false},
        {"file:///etc/passwd", false},
        {"ftp://example.com/", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(interceptor->allows(QUrl(QString::fromLatin1(c.url))), c.allowed) << c.url;
}

// --- a missing player -------------------------------------------------------------------------

class MissingPlayer : public ::testing::Test
{
protected:
    // Points the player at an empty directory, so that it finds none of its files.
    void SetUp() override
    {
        ASSERT_TRUE(m_empty.isValid());
        qputenv("KORVELLO_RUFFLE_DIR", m_empty.path().toUtf8());
    }
    // Runs after a failed test too. The variable and the registration belong to the whole process
    // and would otherwise carry over into later tests.
    void TearDown() override
    {
        qunsetenv("KORVELLO_RUFFLE_DIR");
        flash::unregisterFlashControl();
    }
    QTemporaryDir m_empty;
};

TEST_F(MissingPlayer, CreationFailsAndSoDoesTheDialogThatHoldsTheControl)
{
    EXPECT_FALSE(flash::PlayerFiles::available());
    EXPECT_EQ(flash::createFlashControl(dialogState(), nullptr), nullptr);

    // The dialog makes custom controls by class name, so the name has to be registered for it to
    // get as far as trying to create the player.
    flash::registerFlashControl(dialogState());
    ui::DialogTemplate tpl;
    tpl.id = 1;
    tpl.caption = QStringLiteral("movie");
    tpl.x = tpl.y = 0;
    tpl.cx = 200;
    tpl.cy = 150;
    tpl.style = ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME;
    ui::ControlTemplate movie{1011, ui::ControlKind::Custom, QString(), 10, 10, 180, 130, ui::WS_VISIBLE | ui::WS_TABSTOP};
    // This must be the registered class name; it is what ties the template's control to the movie
    // control.
    movie.className = QString::fromLatin1(flash::kFlashClsid);
    tpl.controls.append(movie);

    ui::Dialog dlg(tpl);
    // -1 means the dialog could not be created, so one control that fails is enough to stop the
    // whole dialog.
    EXPECT_EQ(dlg.DoModal(), -1);
}

TEST_F(MissingPlayer, AWasmlessInstallCountsAsMissing)
{
    QFile js(m_empty.filePath(QStringLiteral("ruffle.js")));
    ASSERT_TRUE(js.open(QIODevice::WriteOnly));
    js.write("// no WebAssembly beside it\n");
    // Closed first, so the script is really on disk and only the WebAssembly file is lacking when
    // the check runs.
    js.close();
    EXPECT_FALSE(flash::PlayerFiles::available());
}

} // namespace
