// The program's six movies, as the build writes them, played in the movie control on a real web
// engine under a virtual X server: each one loads, draws its pictures and keeps moving.
#include "shockwaveflash.h"

#include "flash/flashcontrol.h"

#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

const QColor kControlBackground(0x00, 0xFF, 0x00);  // the main dialog's state for control 1011

// Share of the picture that is not the control's background.
double drawnShare(const QImage& picture)
{
    qsizetype drawn = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            drawn += picture.pixelColor(x, y) != kControlBackground;
    return picture.isNull() ? 0 : double(drawn) / (qsizetype(picture.width()) * picture.height());
}

// One control for all six movies, loaded one after another as the radios do in the main dialog.
class MoviePlayback : public ::testing::TestWithParam<int>
{
protected:
    static void SetUpTestSuite()
    {
        s_dir = std::make_unique<QTemporaryDir>();
        s_flash.reset(static_cast<CShockwaveFlash*>(flash::createFlashControl(
            MainDialogFlashState(), nullptr, [](QWidget* parent) { return new CShockwaveFlash(parent); })));
        if (!s_flash)
            return;
        s_flash->resize(480, 396);  // control 1011's size in the main dialog
        s_flash->show();
        QObject::connect(s_flash.get(), &flash::FlashPlayer::playerError,
                         [](const QString& message) { s_errors.append(message); });
    }
    static void TearDownTestSuite()
    {
        s_flash.reset();
        s_dir.reset();
    }
    void SetUp() override
    {
        ASSERT_NE(s_flash, nullptr) << "the movie player is not installed";
        s_errors.clear();
    }

    // Writes resource ":/Flash/<id>" to a file, as the radios' extractors do.
    static QString writeMovie(int id)
    {
        QFile resource(QStringLiteral(":/Flash/%1").arg(id));
        if (!resource.open(QIODevice::ReadOnly))
            return QString();
        const QString path = s_dir->filePath(QStringLiteral("%1.swf").arg(id));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(resource.readAll()) != resource.size())
            return QString();
        return path;
    }

    // Without a script in the movies, a new picture is the sign of a new frame: nothing else
    // (no mouse, no host call) changes what a movie shows. Counts the changes between pictures
    // taken a little apart, until `wanted` of them are seen or the time runs out.
    static int pictureChanges(int wanted, QImage* last, int timeoutMs = 10000)
    {
        int changes = 0;
        QImage previous = s_flash->grab().toImage();
        (void)QTest::qWaitFor([&] {
            QTest::qWait(120);
            QImage now = s_flash->grab().toImage();
            if (now != previous)
                ++changes;
            previous = std::move(now);
            return changes >= wanted;
        }, timeoutMs);
        *last = previous;
        return changes;
    }

    static inline std::unique_ptr<QTemporaryDir> s_dir;
    static inline std::unique_ptr<CShockwaveFlash> s_flash;
    static inline QStringList s_errors;
};

TEST_P(MoviePlayback, LoadsDrawsAndItsFramesAdvance)
{
    const int id = GetParam();
    const QString path = writeMovie(id);
    ASSERT_FALSE(path.isEmpty()) << "movie " << id << " is not in the resources or could not be written out";

    QSignalSpy loaded(s_flash.get(), &flash::FlashPlayer::movieLoaded);
    s_flash->SetMovie(path);
    ASSERT_TRUE(loaded.wait(30000)) << "movie " << id << " did not load; player errors: "
                                    << qPrintable(s_errors.join(QStringLiteral("; ")));

    // The first change may be the movie's first picture over the bare control.
    QImage picture;
    EXPECT_GE(pictureChanges(4, &picture), 4) << "movie " << id << " stands still";
    EXPECT_GT(drawnShare(picture), 0.5) << "movie " << id << " leaves most of the control bare";
    EXPECT_TRUE(s_errors.isEmpty()) << "movie " << id << ": " << qPrintable(s_errors.join(QStringLiteral("; ")));

    std::optional<bool> playing;
    s_flash->queryPlaying([&](bool answer) { playing = answer; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return playing.has_value(); }, 10000)) << "movie " << id;
    EXPECT_TRUE(*playing) << "movie " << id << " is not playing";
}

INSTANTIATE_TEST_SUITE_P(GeneratedMovies, MoviePlayback, ::testing::Values(168, 217, 218, 219, 220, 221),
                         [](const ::testing::TestParamInfo<int>& info) { return "Movie" + std::to_string(info.param); });

} // namespace
