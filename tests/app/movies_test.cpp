// The movie area of the main dialog on a real X server: the radios write their movies to the
// temp directory and load them, the song switch and the caption of 1012 follow, the toggle
// stops and plays, and a missing resource or an unwritable temp directory fail as they should.
#include "agentserver/agentserver.h"
#include "vimblo.h"
#include "vimblodlg.h"

#include "modalwatcher.h"
#include "resource.h"
#include "scopedworkdir.h"
#include "shockwaveflash.h"
#include "worddb.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class MovieArea : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterProgramComponents();
        ui::resetQuit();
        worddb::write(worddb::standard(), work.file(QStringLiteral("wordinfo.mdb")).toStdString());
        ASSERT_TRUE(temp.isValid());
        theApp.m_strTempPath = temp.path() + QLatin1Char('/');  // with its trailing separator

        dlg = std::make_unique<CVimbloDlg>();
        {
            // The start-up may report what it lacks here (the characters); that is not ours.
            ModalWatcher watcher(&ModalWatcher::dismiss);
            ASSERT_TRUE(dlg->Create());
            for (const QString& seen : watcher.seen())
                qInfo("start-up showed: %s", qPrintable(seen));
        }
        ui::resetQuit();
        flash = dynamic_cast<CShockwaveFlash*>(dlg->GetDlgItem(IDC_FLASH));
        ASSERT_NE(flash, nullptr);
        frames = 0;
        QObject::connect(flash, &CShockwaveFlash::FSCommand, [this](const QString& c, const QString&) {
            if (c == QLatin1String("frame"))
                ++frames;
        });
    }
    void TearDown() override
    {
        if (dlg)
            dlg->EndDialog(ui::IDCANCEL);
        dlg.reset();
        ui::resetQuit();
    }

    void click(int id)
    {
        auto button = qobject_cast<QAbstractButton*>(dlg->GetDlgItem(id));
        ASSERT_NE(button, nullptr);
        button->click();
    }
    QString caption() const { return dlg->GetDlgItemText(IDC_TOGGLEMOVIE); }
    QString tempFile(const char* name) const { return theApp.m_strTempPath + QString::fromLatin1(name); }
    bool framesAdvance(int n = 3)
    {
        const int target = frames + n;
        return QTest::qWaitFor([&] { return frames >= target; }, 30000);
    }

    ScopedWorkDir work;
    QTemporaryDir temp;
    std::unique_ptr<CVimbloDlg> dlg;
    CShockwaveFlash* flash = nullptr;
    int frames = 0;
};

struct RadioCase {
    int radio;
    int resource;
    const char* tempName;
    bool resourcePresent;  // the test build leaves 218 and 221 out
    const char* caption;
};

const RadioCase kRadios[] = {
    {IDC_MOVIE1049, 168, "/temp1234.sys", true, "讨厌唱歌"},
    {IDC_MOVIE1050, 217, "/temp5678.sys", true, "讨厌动画"},
    {IDC_MOVIE1051, 218, "/temp9012.sys", false, "讨厌动画"},
    {IDC_MOVIE1054, 219, "/temp7890.sys", true, "讨厌动画"},
    {IDC_MOVIE1052, 221, "/temp1234a.sys", false, "讨厌唱歌"},
};

TEST_F(MovieArea, EachRadioWritesItsMovieLoadsItAndSetsSwitchAndCaption)
{
    for (const RadioCase& c : kRadios) {
        SCOPED_TRACE(c.radio);
        dlg->m_bPlay = 0;
        const QString before = flash->movie();
        // The temp path keeps the doubled separator between directory and name.
        const QString path = tempFile(c.tempName);
        ASSERT_TRUE(path.contains(QStringLiteral("//temp")));

        for (int round = 0; round < 2; ++round) {  // a second click writes and loads again
            click(c.radio);
            EXPECT_EQ(dlg->m_bPlay, 1);
            EXPECT_EQ(caption(), QString::fromUtf8(c.caption));
            if (c.resourcePresent) {
                EXPECT_EQ(readAll(path), readAll(QStringLiteral(":/Flash/%1").arg(c.resource)));
                EXPECT_EQ(flash->movie(), path);
                EXPECT_TRUE(flash->isPlayRequested());
            } else {
                EXPECT_FALSE(QFile::exists(path));
                EXPECT_EQ(flash->movie(), before);  // the control keeps its movie
            }
            QFile::remove(path);
        }
    }
}

TEST_F(MovieArea, ExtractorsReportAMissingResource)
{
    EXPECT_TRUE(dlg->ExtractMovie168());
    EXPECT_FALSE(dlg->ExtractMovie218());
    EXPECT_FALSE(dlg->ExtractMovie221());
    EXPECT_TRUE(QFile::exists(tempFile("/temp1234.sys")));
    EXPECT_FALSE(QFile::exists(tempFile("/temp9012.sys")));
}

TEST_F(MovieArea, StartupMovieWithTheSwitchOffIsLoadedStoppedAndTheToggleStartsIt)
{
    dlg->m_bPlay = 0;
    EXPECT_TRUE(dlg->LoadStartupMovie());
    EXPECT_EQ(flash->movie(), tempFile("/temp3456.sys"));
    EXPECT_FALSE(flash->isPlayRequested());
    ASSERT_TRUE(QTest::qWaitFor([&] { return flash->isPageReady(); }, 30000));
    QTest::qWait(1500);
    EXPECT_LE(frames, 1);

    click(IDC_TOGGLEMOVIE);
    EXPECT_EQ(dlg->m_bPlay, 1);
    EXPECT_EQ(caption(), QString::fromUtf8("讨厌动画"));
    EXPECT_TRUE(framesAdvance());
}

TEST_F(MovieArea, SongRadioThenToggleStopsAndPlaysWithTheAnimationCaptions)
{
    click(IDC_MOVIE1049);
    EXPECT_EQ(caption(), QString::fromUtf8("讨厌唱歌"));
    ASSERT_TRUE(framesAdvance());

    click(IDC_TOGGLEMOVIE);
    EXPECT_EQ(dlg->m_bPlay, 0);
    EXPECT_EQ(caption(), QString::fromUtf8("动画开始"));
    QTest::qWait(300);
    const int stoppedAt = frames;
    QTest::qWait(1200);
    EXPECT_EQ(frames, stoppedAt);

    click(IDC_TOGGLEMOVIE);
    EXPECT_EQ(dlg->m_bPlay, 1);
    EXPECT_EQ(caption(), QString::fromUtf8("讨厌动画"));
    EXPECT_TRUE(framesAdvance());

    // The movie area as the child sees it.
    QTest::qWait(200);
    const QImage shot = dlg->grab().toImage();
    const QString dir = qEnvironmentVariable("KORVELLO_BINARY_DIR") + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    EXPECT_TRUE(shot.save(dir + QStringLiteral("/app_movie_area.png")));
    const QImage area = flash->grab().toImage();
    EXPECT_EQ(area.pixelColor(2, 2), QColor(0x00, 0xFF, 0x00));
}

TEST_F(MovieArea, Radio1053UsesTheStartupFileEvenWhenItWasNeverWritten)
{
    dlg->m_bPlay = 0;
    click(IDC_MOVIE1053);
    EXPECT_EQ(flash->movie(), tempFile("/temp3456.sys"));
    EXPECT_FALSE(QFile::exists(tempFile("/temp3456.sys")));
    EXPECT_EQ(dlg->m_bPlay, 1);
    EXPECT_EQ(caption(), QString::fromUtf8("讨厌唱歌"));
}

TEST_F(MovieArea, AnUnwritableTempDirectoryIsReportedAndEndsTheHandler)
{
    // A temp "directory" that is a plain file: nothing can be created under it, even as root.
    QFile blocker(temp.filePath(QStringLiteral("not-a-dir")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    theApp.m_strTempPath = blocker.fileName() + QLatin1Char('/');
    dlg->m_bPlay = 0;
    dlg->SetDlgItemText(IDC_TOGGLEMOVIE, QStringLiteral("before"));

    ModalWatcher watcher;
    click(IDC_MOVIE1050);
    ASSERT_EQ(watcher.seen().size(), 1);
    EXPECT_TRUE(watcher.seen().first().contains(QStringLiteral("temp5678.sys"))) << qPrintable(watcher.seen().first());
    // The rest of the handler did not run.
    EXPECT_EQ(dlg->m_bPlay, 0);
    EXPECT_EQ(caption(), QStringLiteral("before"));
    EXPECT_TRUE(flash->movie().isEmpty());

    EXPECT_FALSE(dlg->LoadStartupMovie());
    EXPECT_EQ(watcher.seen().size(), 2);
    EXPECT_TRUE(flash->movie().isEmpty());
}

} // namespace
