// Every file of the fuzzer's corpus through the fuzzer's own function: good seeds load, broken
// seeds are refused with a reason, dice seeds build valid characters that load and draw, and
// what the fuzzer once found stays harmless.
#include "../fuzz/fuzzcharacter.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(CharacterCorpus, EveryFileBehaves)
{
    const QDir dir(QStringLiteral(CHARACTER_CORPUS_DIR));
    const QFileInfoList files = dir.entryInfoList(QDir::Files, QDir::Name);
    ASSERT_GE(files.size(), 6) << "corpus missing at " << dir.path().toStdString();
    int valid = 0;
    int invalid = 0;
    for (const QFileInfo& info : files) {
        SCOPED_TRACE(info.fileName().toStdString());
        QFile f(info.filePath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        const int loaded = agentchar::fuzzCharacterInput(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                                         std::size_t(bytes.size()));
        if (info.fileName().startsWith("valid-") || info.fileName().startsWith("dice-")) {
            EXPECT_EQ(loaded, 1);
            ++valid;
        } else if (info.fileName().startsWith("invalid-")) {
            EXPECT_EQ(loaded, 0);
            ++invalid;
        }
    }
    EXPECT_GE(valid, 2);
    EXPECT_GE(invalid, 4);
}

} // namespace
