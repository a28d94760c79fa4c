// The song switch, the word-order mode and the quiz positions kept between runs.
#include "vimblodlg.h"

#include "profile/profile.h"

#include <cstdio>
#include <cstdlib>

namespace {

const char kSettingsFile[] = "./Zepta.ini";
constexpr int kReadBufferSize = 128;

// A missing key comes back as empty text, which atoi turns into 0, so callers cannot tell an
// absent setting from a stored 0.
int readNumber(const char* section, const char* key)
{
    char strTemp[kReadBufferSize];
    GetPrivateProfileStringA(section, key, nullptr, strTemp, kReadBufferSize, kSettingsFile);
    return std::atoi(strTemp);
}

void writeNumber(const char* section, const char* key, int value)
{
    // Sixteen bytes hold the longest 32-bit value, "-2147483648", with its terminator.
    char strTemp[16];
    std::snprintf(strTemp, sizeof strTemp, "%d", value);
    WritePrivateProfileStringA(section, key, strTemp, kSettingsFile);
}

// Falls back to the first entry instead of clamping: with capacity 3000, 2999 is kept, while 3000
// and -1 both give 0.
int positionInRange(int value, int capacity)
{
    return (value < 0 || value >= capacity) ? 0 : value;
}

} // namespace

void CVimbloDlg::LoadSettings()
{
    m_bPlay = readNumber("changge", "bPlay") == 1 ? 1 : 0;

    m_nSavedOrderMode = readNumber("xuanci", "intRandom");
    if (m_nSavedOrderMode < 0 || m_nSavedOrderMode > 2)
        m_nSavedOrderMode = 0;
    m_nSavedOrdIndex = positionInRange(readNumber("xuanci", "iCount"), ORD_CAPACITY);
    m_nSavedSynIndex = positionInRange(readNumber("xuanci", "iCountSyn"), SYN_CAPACITY);
    m_nSavedAntIndex = positionInRange(readNumber("xuanci", "iCountAnt"), ANT_CAPACITY);
    m_bSettingsRead = true;
}

void CVimbloDlg::SaveSettings()
{
    writeNumber("changge", "bPlay", m_bPlay);
    // The mode and positions written are the live ones, not the m_nSaved copies that LoadSettings
    // fills.
    writeNumber("xuanci", "intRandom", m_nOrderMode);
    writeNumber("xuanci", "iCount", m_words.m_nOrdIndex);
    writeNumber("xuanci", "iCountSyn", m_words.m_nSynIndex);
    writeNumber("xuanci", "iCountAnt", m_words.m_nAntIndex);
}
