// The server's settings file and the search path for character files.
#include "agentserver/characterlocator.h"
#include "agentserver/serversettings.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace agentserver;

// Each test starts and ends without a settings file. Test mode is switched on before the path is
// asked for, so that a path taken from QStandardPaths is not the user's own.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QStandardPaths::setTestModeEnabled(true);
        QFile::remove(ServerSettings::filePath());
    }
    void TearDown() override { QFile::remove(ServerSettings::filePath()); }
};

TEST_F(SettingsTest, StartsFromTheDefaultsAndKeepsWhatIsApplied)
{
    ServerSettings fresh;
    EXPECT_TRUE(fresh.spokenOutput());
    EXPECT_TRUE(fresh.wordBalloon());
    EXPECT_EQ(fresh.speechRate(), ServerSettings::kDefaultSpeechRate);

    QSignalSpy changed(&fresh, &ServerSettings::changed);
    // The rate lies above the maximum and is clamped, not refused. Two settings change in this
    // call, yet one signal is expected.
    fresh.apply(false, true, 9999);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(fresh.speechRate(), ServerSettings::kMaxSpeechRate);
    // Equals what the clamped call stored, so the comparison has to be made with stored values for
    // the signal to stay away.
    fresh.apply(false, true, ServerSettings::kMaxSpeechRate);
    EXPECT_EQ(changed.count(), 1) << "nothing differs";

    // A second object sees the values while the first still exists, so apply() itself must have
    // written them.
    ServerSettings reread;
    EXPECT_FALSE(reread.spokenOutput());
    EXPECT_TRUE(reread.wordBalloon());
    EXPECT_EQ(reread.speechRate(), ServerSettings::kMaxSpeechRate);
    EXPECT_TRUE(ServerSettings::filePath().endsWith("/agentserver.ini"));
}

TEST_F(SettingsTest, ANonsenseRateInTheFileGivesTheDefault)
{
    {
        // The enclosing block ends before the settings are read, because QSettings may hold back
        // its changes until it is destroyed.
        QDir().mkpath(QFileInfo(ServerSettings::filePath()).path());
        QSettings file(ServerSettings::filePath(), QSettings::IniFormat);
        file.setValue("Output/SpeechRate", "fast");
    }
    EXPECT_EQ(ServerSettings().speechRate(), ServerSettings::kDefaultSpeechRate);
}

TEST(CharacterLocator, LooksInTheNamedFolderFirstAndFallsBackOnTheBuiltInCopies)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile own(dir.filePath("Merlin.acs"));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.close();

    qputenv("KORVELLO_CHARACTER_DIR", dir.path().toUtf8());
    EXPECT_EQ(CharacterLocator::searchPath().first(), dir.path());
    EXPECT_EQ(CharacterLocator::searchPath().last(), ":/characters");
    EXPECT_EQ(CharacterLocator::locate("Merlin.acs"), dir.filePath("Merlin.acs"));
    EXPECT_EQ(CharacterLocator::locate("Leo.acs"), ":/characters/Leo.acs");
    EXPECT_EQ(CharacterLocator::locate(dir.filePath("Merlin.acs")), dir.filePath("Merlin.acs"));
    // Relative names with folder parts are refused even where the file exists, as with Leo.acs; an
    // absolute path is taken only if the file is there.
    for (const char* refused : {"Nobody.acs", "../Merlin.acs", "characters/Leo.acs", "", ".", "/no/such/file.acs"})
        EXPECT_EQ(CharacterLocator::locate(refused), QString()) << refused;

    // The same name now leads to the built-in copy, which shows that the variable is read at each
    // call. It also leaves the environment clear for later tests.
    qunsetenv("KORVELLO_CHARACTER_DIR");
    EXPECT_EQ(CharacterLocator::locate("Merlin.acs"), ":/characters/Merlin.acs");
}
