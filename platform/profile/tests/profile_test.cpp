// The profile functions against real files in a private temporary directory.
#include "profile/profile.h"
#include "profile/profilefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One file that brings the awkward cases together: a key above any section, blanks round a value,
// an empty value, quotes, a doubled key, a line without '=' and a comment after the last entry.
// The read table and the tests that rewrite the file depend on its exact text.
const std::string kSample =
    "; Korvello settings\n"
    "; kept between runs\n"
    "\n"
    "top=above any section\n"
    "[changge]\n"
    "; the song switch\n"
    "bPlay = 1 \n"
    "empty=\n"
    "[xuanci]\n"
    "iCount=  7x  \n"
    "quoted=\"  two words  \"\n"
    "single='x'\n"
    "dup=first\n"
    "dup=second\n"
    "junk line without equals\n"
    "[Mixed Case]\n"
    "Key=v\n"
    "; the end\n";

// gtest builds a new fixture for each test, so each one has its own directory, which QTemporaryDir
// deletes with the fixture.
class ProfileTest : public ::testing::Test
{
protected:
    std::string path(const char* name) const { return QFile::encodeName(m_dir.filePath(name)).toStdString(); }

    // Returns the full path, ready to pass to the profile functions. The QFile closes on return,
    // which flushes its buffer before the caller reads the file. EXPECT is used because gtest's
    // ASSERT macros work only in functions returning void.
    std::string write(const char* name, const std::string& text) const
    {
        const std::string p = path(name);
        QFile f(QString::fromStdString(p));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.data(), static_cast<qint64>(text.size()));
        return p;
    }

    // The marker "<missing>" keeps a file that cannot be opened apart from an empty one, which
    // gives "".
    static std::string contents(const std::string& p)
    {
        QFile f(QString::fromStdString(p));
        if (!f.open(QIODevice::ReadOnly))
            return "<missing>";
        return f.readAll().toStdString();
    }

    // Reads one value and checks on the way that the returned count is the string's length without
    // its NUL. `size` is what the function is told, so it must not exceed the 128 bytes of the
    // buffer. It must not be 0 either: the buffer would keep "untouched", nine characters against
    // a count of 0.
    static std::string read(const char* section, const char* key, const std::string& file,
                            const char* def = "<default>", DWORD size = 128)
    {
        char buffer[128] = "untouched";
        const DWORD n = GetPrivateProfileStringA(section, key, def, buffer, size, file.c_str());
        EXPECT_EQ(n, std::strlen(buffer));
        return buffer;
    }

    QTemporaryDir m_dir;
};

// One call and its result. A null `def` is passed on as NULL, `size` is the buffer size claimed,
// and `what` is printed when the row fails.
struct ReadCase
{
    const char* what;
    const char* section;
    const char* key;
    const char* def;
    DWORD size;
    const char* expected;
};

// Each row reads from kSample. The size includes the NUL, so a size of 6 leaves five characters of
// the quoted value, its two leading blanks and "two", and a size of 4 leaves "abc". The table is
// run again after a write, to show that the other entries survived.
const ReadCase kReadCases[] = {
    {"value trimmed of blanks", "changge", "bPlay", nullptr, 128, "1"},
    {"text after the number kept", "xuanci", "iCount", nullptr, 128, "7x"},
    {"names without regard to case", "XUANCI", "ICOUNT", nullptr, 128, "7x"},
    {"names trimmed", " xuanci ", " iCount ", nullptr, 128, "7x"},
    {"enclosing double quotes dropped", "xuanci", "quoted", nullptr, 128, "  two words  "},
    {"enclosing single quotes dropped", "xuanci", "single", nullptr, 128, "x"},
    {"first of a doubled key", "xuanci", "dup", nullptr, 128, "first"},
    {"empty value is not missing", "changge", "empty", "dflt", 128, ""},
    {"mixed-case section", "mixed case", "KEY", nullptr, 128, "v"},
    {"missing section gives the default", "nosuch", "bPlay", "dflt", 128, "dflt"},
    {"missing key gives the default", "xuanci", "nosuch", "dflt", 128, "dflt"},
    {"line without '=' is no key", "xuanci", "junk line without equals", "dflt", 128, "dflt"},
    {"NULL default reads as empty", "xuanci", "nosuch", nullptr, 128, ""},
    {"default loses trailing blanks", "xuanci", "nosuch", "dflt \t ", 128, "dflt"},
    {"value cut to the buffer", "xuanci", "quoted", nullptr, 6, "  two"},
    {"default cut to the buffer", "xuanci", "nosuch", "abcdef", 4, "abc"},
    {"buffer of one holds the NUL only", "xuanci", "iCount", nullptr, 1, ""},
};

TEST_F(ProfileTest, ReadsLikeTheProfileFunctions)
{
    const std::string file = write("sample.ini", kSample);
    for (const ReadCase& c : kReadCases)
        EXPECT_EQ(read(c.section, c.key, file, c.def, c.size), c.expected) << c.what;
}

TEST_F(ProfileTest, FileThatCannotBeReadGivesTheDefault)
{
    // A directory exists but is not a regular file, so it takes another path through the loader
    // than a missing file; the caller gets the default either way.
    QDir(m_dir.path()).mkdir("adirectory.ini");
    EXPECT_EQ(read("xuanci", "iCount", path("missing.ini")), "<default>");
    EXPECT_EQ(read("xuanci", "iCount", path("adirectory.ini")), "<default>");
    EXPECT_EQ(read("xuanci", "iCount", ""), "<default>");
    EXPECT_EQ(read("xuanci", "iCount", "/no/such/dir/x.ini"), "<default>");

    // With a size of 0 there is no room even for the NUL, so the buffer must stay as it was. This
    // calls the function directly because the helper compares the count with the string found in
    // the buffer.
    char buffer[8] = "x";
    EXPECT_EQ(GetPrivateProfileStringA("xuanci", "iCount", "d", buffer, 0, path("m.ini").c_str()), 0u);
    EXPECT_STREQ(buffer, "x");
}

TEST_F(ProfileTest, ListsSectionsAndKeysInFileOrder)
{
    const std::string file = write("sample.ini", kSample);
    char buffer[128];

    // A null section lists the section names, each ended by a NUL, with one more NUL closing the
    // list. The count leaves out that last one: 8 + 7 + 11 = 26 here. The 27 characters compared
    // take in the literal's own final NUL. The key "top" above the first section adds no name to
    // the list.
    DWORD n = GetPrivateProfileStringA(nullptr, nullptr, nullptr, buffer, sizeof buffer, file.c_str());
    EXPECT_EQ(std::string(buffer, n + 1), std::string("changge\0xuanci\0Mixed Case\0", 27));
    EXPECT_EQ(buffer[n], '\0');

    // A null key lists the keys of one section. The doubled "dup" appears once and the line
    // without '=' not at all, so the count is 7 + 7 + 7 + 4 = 25.
    n = GetPrivateProfileStringA("xuanci", nullptr, nullptr, buffer, sizeof buffer, file.c_str());
    EXPECT_EQ(std::string(buffer, n + 1), std::string("iCount\0quoted\0single\0dup\0\0", 26));

    // Too small: cut, ended by two NULs, size - 2 returned.
    n = GetPrivateProfileStringA(nullptr, nullptr, nullptr, buffer, 12, file.c_str());
    // The ten characters are "changge", its NUL and "xu"; the second name is cut in the middle.
    EXPECT_EQ(n, 10u);
    EXPECT_EQ(std::string(buffer, 12), std::string("changge\0xu\0\0", 12));
}

TEST_F(ProfileTest, WriteCreatesTheFile)
{
    const std::string file = path("Zepta.ini");
    EXPECT_EQ(WritePrivateProfileStringA("changge", "bPlay", "1", file.c_str()), TRUE);
    EXPECT_EQ(contents(file), "[changge]\nbPlay=1\n");

    EXPECT_EQ(WritePrivateProfileStringA("xuanci", "iCount", "10", file.c_str()), TRUE);
    EXPECT_EQ(read("changge", "bPlay", file), "1");
    EXPECT_EQ(read("xuanci", "iCount", file), "10");
    // Hidden files are listed too, so a leftover temporary file with a leading dot would also be
    // caught.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Zepta.ini"})
        << "no temporary file may be left behind";
}

// A changed value and a new section both rewrite the whole file, so everything not addressed has
// to come through the parser and back.
TEST_F(ProfileTest, WriteKeepsEverythingElse)
{
    const std::string file = write("sample.ini", kSample);
    ASSERT_EQ(WritePrivateProfileStringA("xuanci", "iCount", "42", file.c_str()), TRUE);
    ASSERT_EQ(WritePrivateProfileStringA("new", "k", "v", file.c_str()), TRUE);

    EXPECT_EQ(read("xuanci", "iCount", file), "42");
    EXPECT_EQ(read("new", "k", file), "v");
    for (const ReadCase& c : kReadCases) {
        // The three rows expecting "7x" read iCount, which is now 42. The row with a buffer of one
        // also reads iCount but still holds, since only the NUL fits.
        if (std::string(c.expected) != "7x") {
            EXPECT_EQ(read(c.section, c.key, file, c.def, c.size), c.expected) << c.what;
        }
    }
    // An empty section name addresses the keys above the first section header.
    EXPECT_EQ(read("", "top", file), "above any section");

    const std::string text = contents(file);
    for (const char* line : {"; Korvello settings\n", "; kept between runs\n", "; the song switch\n",
                             "dup=second\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " lost from:\n" << text;
    // The second search starts one character past the first hit, so a second "iCount=" line would
    // be found: the old entry must be replaced, not joined by another.
    EXPECT_EQ(text.find("iCount=", text.find("iCount=") + 1), std::string::npos) << text;
    // The closing comment belongs to no entry and must stay last, even after the added section
    // [new].
    EXPECT_TRUE(text.ends_with("; the end\n")) << text;
}

// A null value removes the key, unlike an empty one, which is a value of its own: "empty" still
// reads as "" and not as the default. A null key removes the whole section and leaves its
// neighbours.
TEST_F(ProfileTest, NullValueRemovesTheKeyAndNullKeyTheSection)
{
    const std::string file = write("sample.ini", kSample);
    EXPECT_EQ(WritePrivateProfileStringA("changge", "bPlay", nullptr, file.c_str()), TRUE);
    EXPECT_EQ(read("changge", "bPlay", file), "<default>");
    EXPECT_EQ(read("changge", "empty", file), "");

    EXPECT_EQ(WritePrivateProfileStringA("xuanci", nullptr, nullptr, file.c_str()), TRUE);
    EXPECT_EQ(read("xuanci", "quoted", file), "<default>");
    EXPECT_EQ(read("mixed case", "key", file), "v");

    // Removing from a file that does not exist changes nothing and creates nothing.
    EXPECT_EQ(WritePrivateProfileStringA("s", "k", nullptr, path("none.ini").c_str()), TRUE);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path("none.ini"))));
}

// Saving renames a new file over the old one, and a rename brings the new file's mode with it. The
// old mode therefore has to be carried over, or a private file could become readable to others.
TEST_F(ProfileTest, WriteKeepsTheFilePermissions)
{
    const std::string file = write("private.ini", "[a]\nb=1\n");
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    ASSERT_EQ(WritePrivateProfileStringA("a", "b", "2", file.c_str()), TRUE);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also holds.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(ProfileTest, WriteFailsWhereTheFileCannotBeWritten)
{
    QDir(m_dir.path()).mkdir("adirectory.ini");
    QDir(m_dir.path()).mkdir("readonly");
    // The file goes in while the directory is still writable. Mode 0555 then blocks the creation
    // of a temporary file beside it, whatever the mode of the file itself. The write permission
    // comes back at the end so that the directory can be cleaned up.
    const std::string readOnlyFile = write("readonly/Zepta.ini", "[xuanci]\niCount=3\n");
    ::chmod(QFile::encodeName(m_dir.filePath("readonly")).constData(), 0555);
    const bool root = ::geteuid() == 0; // root writes into read-only directories anyway

    // `rootBypasses` marks a case that rests on permission bits alone; it is skipped for root. The
    // others fail for every user.
    struct Case { const char* what; std::string file; bool rootBypasses; };
    const Case cases[] = {
        {"read-only directory", readOnlyFile, true},
        {"directory of the system's own", "/proc/self/Zepta.ini", false},
        {"directory that does not exist", path("nodir/Zepta.ini"), false},
        {"a directory in the file's place", path("adirectory.ini"), false},
        {"no file name", "", false},
    };
    for (const Case& c : cases) {
        if (root && c.rootBypasses)
            continue;
        EXPECT_EQ(WritePrivateProfileStringA("xuanci", "iCount", "9", c.file.c_str()), FALSE) << c.what;
    }
    // A failed write must leave the old content in place.
    EXPECT_EQ(read("xuanci", "iCount", readOnlyFile), "3");
    ::chmod(QFile::encodeName(m_dir.filePath("readonly")).constData(), 0755);
}

// Each call would change the meaning of the file when read again: a line break in a value starts a
// new line and here even a section, '=' in a key ends the key early, and ']' ends a section name.
// A null section names no place to write. All are refused before the file is touched.
TEST_F(ProfileTest, RefusesTextThatCouldNotBeReadBack)
{
    const std::string file = write("s.ini", "[xuanci]\niCount=3\n");
    EXPECT_EQ(WritePrivateProfileStringA("xuanci", "iCount", "1\n[changge]\nbPlay=1", file.c_str()), FALSE);
    EXPECT_EQ(WritePrivateProfileStringA("xuanci", "a=b", "1", file.c_str()), FALSE);
    EXPECT_EQ(WritePrivateProfileStringA("x]y", "k", "1", file.c_str()), FALSE);
    EXPECT_EQ(WritePrivateProfileStringA(nullptr, "k", "1", file.c_str()), FALSE);
    EXPECT_EQ(contents(file), "[xuanci]\niCount=3\n");
}

TEST_F(ProfileTest, GarbageNeverHidesTheReadableRest)
{
    // The fixed seed gives the same bytes on each run, so a failure can be repeated. The values
    // run from 1 to 255.
    std::mt19937 random(1234);
    std::string junk;
    for (int i = 0; i < 65536; ++i)
        junk += static_cast<char>(1 + random() % 255); // NULs have a test of their own
    // The line break after the junk lets the section header start a line of its own. Junk follows
    // the section as well, so the write must cope with it on both sides.
    const std::string file = write("junk.ini", junk + "\n[xuanci]\niCount=5\n" + junk);

    EXPECT_EQ(read("xuanci", "iCount", file), "5");
    EXPECT_EQ(read("changge", "bPlay", file), "<default>");
    EXPECT_EQ(WritePrivateProfileStringA("changge", "bPlay", "1", file.c_str()), TRUE);
    EXPECT_EQ(read("changge", "bPlay", file), "1");
    EXPECT_EQ(read("xuanci", "iCount", file), "5");
}

TEST_F(ProfileTest, TextEndsAtTheFirstNulByteAndTheRestIsKept)
{
    // The length is given because the literal starts with NULs, where a plain C string would end:
    // 3 NULs, 10 characters of header line and 8 of key line make 21.
    const std::string unreadable("\0\0\0[changge]\nbPlay=1\n", 21);
    const std::string file = write("nul.ini", "[xuanci]\niCount=5\n" + unreadable);
    EXPECT_EQ(read("xuanci", "iCount", file), "5");
    EXPECT_EQ(read("changge", "bPlay", file), "<default>");

    // The new key has to land before the first NUL to be readable, while the bytes from that NUL
    // on stay at the end of the file.
    ASSERT_EQ(WritePrivateProfileStringA("xuanci", "iCountSyn", "8", file.c_str()), TRUE);
    EXPECT_EQ(read("xuanci", "iCountSyn", file), "8");
    EXPECT_TRUE(contents(file).ends_with(unreadable)) << "what cannot be read is not thrown away";
}

TEST_F(ProfileTest, FileTooLargeToBeSettingsIsLeftAlone)
{
    const std::string file = write("huge.ini", "[xuanci]\niCount=5\n");
    // Growing the file fills it with NULs, which by themselves would only end the text after
    // iCount=5. The default read below therefore comes from the size limit, passed by one byte.
    ASSERT_EQ(::truncate(file.c_str(), profile::ProfileFile::kMaxFileSize + 1), 0); // sparse
    EXPECT_EQ(read("xuanci", "iCount", file), "<default>");
    // A document that could not be loaded must not be saved over its file, so the write fails and
    // the size stays the same.
    EXPECT_EQ(WritePrivateProfileStringA("xuanci", "iCount", "6", file.c_str()), FALSE);
    EXPECT_EQ(QFileInfo(QString::fromStdString(file)).size(), profile::ProfileFile::kMaxFileSize + 1);
}

TEST_F(ProfileTest, ByteOrderMarkAndCrLfOfOtherEditorsAreKept)
{
    const std::string file = write("bom.ini", "\xEF\xBB\xBF[changge]\r\nbPlay=1\r\n; end\r\n");
    EXPECT_EQ(read("changge", "bPlay", file), "1");
    ASSERT_EQ(WritePrivateProfileStringA("changge", "bPlay", "0", file.c_str()), TRUE);
    const std::string text = contents(file);
    // Entries are written back with plain line feeds, while the comment after the last entry is
    // kept verbatim with its CR LF. Both endings can therefore occur in a rewritten file.
    EXPECT_TRUE(text.starts_with("\xEF\xBB\xBF[changge]\n")) << text;
    EXPECT_TRUE(text.ends_with("; end\r\n")) << text;
    EXPECT_EQ(read("changge", "bPlay", file), "0");
}

TEST_F(ProfileTest, BareNameLiesInTheConfigurationDirectory)
{
    // On Linux, QStandardPaths takes the configuration directory from this variable, which keeps
    // the test out of the user's real settings. The directory "config" does not exist yet, so the
    // write has to create it. A null QByteArray means the variable was unset, which is not the
    // same as empty, and it is restored accordingly.
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath("config")));
    EXPECT_EQ(WritePrivateProfileStringA("a", "b", "c", "korvello-test.ini"), TRUE);
    EXPECT_EQ(read("a", "b", "korvello-test.ini"), "c");
    EXPECT_EQ(contents(path("config/korvello-test.ini")), "[a]\nb=c\n");
    if (saved.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", saved);
}

TEST_F(ProfileTest, QtStringsRoundTripAsUtf8)
{
    const QString file = m_dir.filePath("utf8.ini");
    // Section, key and value all lie outside ASCII, so each must be encoded the same way for
    // writing and reading.
    EXPECT_TRUE(profile::writeString(QStringLiteral("角色"), QStringLiteral("名字"), QStringLiteral("梅林"), file));
    EXPECT_EQ(profile::readString(QStringLiteral("角色"), QStringLiteral("名字"), {}, file), QStringLiteral("梅林"));
    EXPECT_EQ(profile::readString(QStringLiteral("角色"), QStringLiteral("无"), QStringLiteral("缺省"), file),
              QStringLiteral("缺省"));
}

} // namespace
