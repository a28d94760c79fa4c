// The database password the writer stores is the one jet::readDatabasePassword finds, and damaged
// or foreign files are refused with a message rather than misread.
#include "jet/databasepassword.h"
#include "jetwrite.h"
#include "testdata.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <random>

using namespace jetwrite;
using namespace jetwrite::test;

namespace {

// The 400 notes of 200 letters come to at least 80,000 bytes, so the file runs to some twenty
// pages of 4096 bytes. DamagedFile depends on that size to have enough to cut off.
Database smallDatabase(const std::string& password)
{
    Table t{"WordTable", {{"English", ColumnType::Text}, {"Note", ColumnType::Memo}}, {}};
    for (int n = 0; n < 400; ++n)
        t.rows.push_back({"word" + std::to_string(n), repeat("n", 200)});
    return {password, {t}};
}

TEST(Password, ReadsBackWhatWasWritten)
{
    // A plain password, none at all, one of twenty characters and one outside Latin-1, each as
    // UTF-8 for the writer and as UTF-16 for the reader.
    struct Case {
        std::string utf8;
        std::u16string expected;
    } const cases[] = {
        {"384kfw", u"384kfw"},
        {"", u""},
        {"abcdefghij0123456789", u"abcdefghij0123456789"},
        {"密码ˈæ", u"密码ˈæ"},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        // The cases share one path, so each write has to replace the previous file together with
        // its password.
        const std::string path = dir.filePath("p.mdb").toStdString();
        std::string error;
        ASSERT_TRUE(write(smallDatabase(c.utf8), path, &error)) << error;
        const auto pw = jet::readDatabasePassword(path, &error);
        // An empty password comes back as an optional holding an empty string; nullopt means the
        // read failed. Hence the check before the dereference.
        ASSERT_TRUE(pw) << error;
        EXPECT_EQ(c.expected, *pw);
    }
}

TEST(Password, MatchesExactlyAndAnyPasswordOpensAnUnprotectedFile)
{
    QTemporaryDir dir;
    const std::string locked = dir.filePath("locked.mdb").toStdString();
    const std::string open = dir.filePath("open.mdb").toStdString();
    ASSERT_TRUE(write(smallDatabase("384kfw"), locked, nullptr));
    ASSERT_TRUE(write(smallDatabase(""), open, nullptr));

    std::string error;
    EXPECT_TRUE(jet::passwordMatches(locked, u"384kfw", &error)) << error;
    // Letter case counts, and so does the trailing space tried below.
    EXPECT_FALSE(jet::passwordMatches(locked, u"384KFW", &error));
    EXPECT_NE(std::string::npos, error.find("wrong database password"));
    EXPECT_EQ(std::string::npos, error.find("384kfw"));  // never shown
    EXPECT_FALSE(jet::passwordMatches(locked, u"", &error));
    EXPECT_FALSE(jet::passwordMatches(locked, u"384kfw ", &error));
    EXPECT_TRUE(jet::passwordMatches(open, u"", &error));
    // An empty stored password means there is nothing to check, so a non-empty guess matches as
    // well.
    EXPECT_TRUE(jet::passwordMatches(open, u"anything", &error));
}

class DamagedFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        good = dir.filePath("good.mdb").toStdString();
        std::string error;
        ASSERT_TRUE(write(smallDatabase("384kfw"), good, &error)) << error;
        bytes = readFile(good);
        // More than 32,768 bytes, so the cuts at 100, 4096 and 8192 bytes all shorten the file.
        ASSERT_GT(bytes.size(), 8u * 4096);
    }

    // readDatabasePassword and passwordMatches both refuse the file and say so.
    void expectRefused(const std::string& contents, const std::string& why)
    {
        const std::string path = dir.filePath("bad.mdb").toStdString();
        writeFile(path, contents);
        std::string error;
        EXPECT_FALSE(jet::readDatabasePassword(path, &error)) << why;
        EXPECT_NE(std::string::npos, error.find("bad.mdb")) << why << ": " << error;
        // Cleared so that the message of the first call cannot satisfy the check on the second.
        error.clear();
        EXPECT_FALSE(jet::passwordMatches(path, u"384kfw", &error)) << why;
        EXPECT_FALSE(error.empty()) << why;
    }

    QTemporaryDir dir;
    std::string good;
    // Contents of the intact file; tests cut or patch copies of it.
    std::string bytes;
};

TEST_F(DamagedFile, TruncatedFilesAreRefused)
{
    expectRefused("", "empty");
    expectRefused(bytes.substr(0, 100), "cut to 100 bytes");
    expectRefused(bytes.substr(0, 4096), "header page only");
    expectRefused(bytes.substr(0, 2 * 4096), "no catalog page");
    // Half of a whole number of pages ends on a multiple of 2048, so 1000 bytes more never lands
    // on a page boundary: 20 pages give 41,960 bytes, which is 10 pages and 1000 bytes.
    expectRefused(bytes.substr(0, bytes.size() / 2 + 1000), "cut in the middle of a page");
    expectRefused(bytes.substr(0, bytes.size() - 1), "last byte missing");
}

TEST_F(DamagedFile, ForeignFilesAreRefused)
{
    // The fixed seed gives the same noise on every run, so a failure can be repeated.
    std::mt19937 random(7);
    // Three whole pages, so the length alone is no reason to refuse the file.
    std::string noise(3 * 4096, '\0');
    for (char& c : noise)
        c = static_cast<char>(random());
    expectRefused(noise, "random bytes");

    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(Qt::green);
    const QString png = dir.filePath("picture.png");
    ASSERT_TRUE(image.save(png, "PNG"));
    expectRefused(readFile(png.toStdString()), "a PNG");

    std::string jet3 = bytes;
    jet3[0x14] = 0;  // a Jet 3 (Access 97) file
    expectRefused(jet3, "Jet 3 version byte");
    // Only the signature differs from the good file, so the refusal has to come from reading those
    // 15 bytes.
    std::string ace = bytes;
    std::copy_n("Standard ACE DB", 15, ace.begin() + 4);
    expectRefused(ace, "ACE signature");
}

TEST(Password, MissingFileIsRefused)
{
    std::string error;
    EXPECT_FALSE(jet::readDatabasePassword("/nonexistent/wordinfo.mdb", &error));
    EXPECT_NE(std::string::npos, error.find("/nonexistent/wordinfo.mdb"));
    // A missing file must not pass for an unprotected one, where the empty password would match.
    EXPECT_FALSE(jet::passwordMatches("/nonexistent/wordinfo.mdb", u"", &error));
}

}  // namespace
