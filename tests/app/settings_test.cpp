// The settings file Zepta.ini: what each stored value reads as, and what an exit writes.
#include "vimblodlg.h"

#include "scopedworkdir.h"

#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

// The name is relative, so a ScopedWorkDir must be alive before the call. Opening for writing
// drops any earlier content, and the file is closed on return, ready to be read.
void writeIni(const QByteArray& text)
{
    QFile f(QStringLiteral("Zepta.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

struct ReadCase
{
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    // Null means that no file is written at all.
    const char* ini;
    // The expected values of bPlay, intRandom, iCount, iCountSyn and iCountAnt, in that order.
    int play, mode, ord, syn, ant;
};

class SettingsRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(SettingsRead, BringsEachValueIntoItsRange)
{
    const ReadCase& c = GetParam();
    // A directory for each case, so that NoFile can't pick up a file left by another.
    ScopedWorkDir work;
    if (c.ini)
        writeIni(c.ini);
    auto dlg = std::make_unique<CVimbloDlg>();
    dlg->LoadSettings();
    EXPECT_EQ(dlg->m_bPlay, c.play);
    EXPECT_EQ(dlg->m_nSavedOrderMode, c.mode);
    EXPECT_EQ(dlg->m_nSavedOrdIndex, c.ord);
    EXPECT_EQ(dlg->m_nSavedSynIndex, c.syn);
    EXPECT_EQ(dlg->m_nSavedAntIndex, c.ant);
}

// A value out of range becomes 0 and is not clamped: iCount=2999 is kept, but 3000 gives 0, not
// 2999. In the same way bPlay=2 reads as 0, not as on. Leading digits count, so "7x" gives 7.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsRead, ::testing::Values(
    ReadCase{"NoFile", nullptr, 0, 0, 0, 0, 0},
    ReadCase{"AllSet", "[changge]\nbPlay=1\n[xuanci]\nintRandom=2\niCount=25\niCountSyn=7\niCountAnt=3\n", 1, 2, 25, 7, 3},
    ReadCase{"PlayTwo", "[changge]\nbPlay=2\n", 0, 0, 0, 0, 0},
    ReadCase{"PlayMinusOne", "[changge]\nbPlay=-1\n", 0, 0, 0, 0, 0},
    ReadCase{"PlayEmpty", "[changge]\nbPlay=\n", 0, 0, 0, 0, 0},
    ReadCase{"ModeFive", "[xuanci]\nintRandom=5\n", 0, 0, 0, 0, 0},
    ReadCase{"ModeMinusOne", "[xuanci]\nintRandom=-1\n", 0, 0, 0, 0, 0},
    ReadCase{"ModeOne", "[xuanci]\nintRandom=1\n", 0, 1, 0, 0, 0},
    ReadCase{"NegativeOrd", "[xuanci]\niCount=-3\n", 0, 0, 0, 0, 0},
    ReadCase{"OrdAtCapacity", "[xuanci]\niCount=3000\n", 0, 0, 0, 0, 0},
    ReadCase{"OrdLast", "[xuanci]\niCount=2999\n", 0, 0, 2999, 0, 0},
    ReadCase{"SynTooBig", "[xuanci]\niCountSyn=2500\n", 0, 0, 0, 0, 0},
    ReadCase{"AntLast", "[xuanci]\niCountAnt=999\n", 0, 0, 0, 0, 999},
    ReadCase{"AntAtCapacity", "[xuanci]\niCountAnt=1000\n", 0, 0, 0, 0, 0},
    ReadCase{"DigitsThenLetters", "[xuanci]\niCount=7x\n", 0, 0, 7, 0, 0},
    ReadCase{"Letters", "[xuanci]\niCount=x\n", 0, 0, 0, 0, 0},
    ReadCase{"Garbage", "\x01\x02\xff\xfe[[[\n===\n\n", 0, 0, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsWrite, StoresTheCurrentModeAndPositionsAndKeepsOtherText)
{
    ScopedWorkDir work;
    // The old iCount must be replaced by the save, while the key in the foreign section must
    // survive it.
    writeIni("; parents' note\n[other]\nkey=value\n[xuanci]\niCount=1\n");
    auto dlg = std::make_unique<CVimbloDlg>();
    dlg->m_bPlay = 1;
    dlg->m_nOrderMode = 2;
    dlg->m_nSavedOrdIndex = 99;    // the copies read at start-up are not what is saved
    dlg->m_words.m_nOrdIndex = 10;
    dlg->m_words.m_nSynIndex = 11;
    dlg->m_words.m_nAntIndex = 12;
    dlg->SaveSettings();

    // Read with QSettings and not with LoadSettings, so that an error shared by saving and loading
    // can't hide.
    QSettings ini(QStringLiteral("Zepta.ini"), QSettings::IniFormat);
    EXPECT_EQ(ini.value("changge/bPlay").toString(), "1");
    EXPECT_EQ(ini.value("xuanci/intRandom").toString(), "2");
    EXPECT_EQ(ini.value("xuanci/iCount").toString(), "10");
    EXPECT_EQ(ini.value("xuanci/iCountSyn").toString(), "11");
    EXPECT_EQ(ini.value("xuanci/iCountAnt").toString(), "12");
    EXPECT_EQ(ini.value("other/key").toString(), "value");

    // What was written reads back the same.
    auto next = std::make_unique<CVimbloDlg>();
    // A new dialog, so the values can only come from the file. They arrive in the saved copies:
    // the 10 taken from m_words.m_nOrdIndex comes back in m_nSavedOrdIndex.
    next->LoadSettings();
    EXPECT_EQ(next->m_bPlay, 1);
    EXPECT_EQ(next->m_nSavedOrderMode, 2);
    EXPECT_EQ(next->m_nSavedOrdIndex, 10);
    EXPECT_EQ(next->m_nSavedSynIndex, 11);
    EXPECT_EQ(next->m_nSavedAntIndex, 12);
}

} // namespace
