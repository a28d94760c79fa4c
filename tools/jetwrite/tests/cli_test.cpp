// The jetwrite command: tables from TSV files, and clear failures for bad input.
#include "jet/databasepassword.h"
#include "libmdbreader.h"
#include "testdata.h"
#include "toolrun.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace jetwrite::test;

namespace {

// Gives each test its own temporary directory, which is removed with its contents when the test
// ends. No test can see another's output file.
class Cli : public ::testing::Test {
protected:
    // Returns the full path so that a call can stand directly in an argument list.
    std::string file(const std::string& name, const std::string& contents)
    {
        const std::string path = dir.filePath(QString::fromStdString(name)).toStdString();
        writeFile(path, contents);
        return path;
    }
    std::string out() const { return dir.filePath("out.mdb").toStdString(); }

    QTemporaryDir dir;
};

TEST_F(Cli, WritesTablesFromTsv)
{
    // One source covers the forms the reader has to accept: a comment before the header, a blank
    // line, a comment between rows, both line endings, an empty first field, and yes/no values as
    // digits and as words in either case.
    const std::string words = file("words.tsv",
                                   "# the word list\n"
                                   "Chinese\tEnglish\tNotAnWord\r\n"
                                   "\n"
                                   "苹果\tapple\t0\r\n"
                                   "# skipped\n"
                                   "\tˈæpəl\ttrue\n"
                                   "香蕉\tbanana\tFALSE\n"
                                   "错\twrng\t1\n");
    // 3000 characters of two bytes each in UTF-16 make 6000 bytes, more than a 4096-byte Jet 4
    // page, so this memo has to be split into a chain.
    const std::string notes = file("notes.tsv", "Key\tText\n" "k\t" + repeat("长", 3000) + "\n");
    // A header with no rows is valid input and must give an empty table.
    const std::string empty = file("empty.tsv", "Word\n");
    const auto r = ToolRun::run("JETWRITE_EXE", {"--out", out(), "--password", "384kfw",
                                                 "--table", "SynTable", "Chinese:text,English:text,NotAnWord:bool", words,
                                                 "--table", "Notes", "Key:text,Text:memo", notes,
                                                 "--table", "AntTable", "Word:text", empty});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("", r.err);

    // The tables must come back in the order of the command line.
    EXPECT_EQ((std::vector<std::string>{"SynTable", "Notes", "AntTable"}), LibmdbReader::userTables(out()));
    const auto syn = LibmdbReader::readTable(out(), "SynTable");
    ASSERT_TRUE(syn);
    // The empty field reads back as an empty string, not NULL, and true and FALSE come back as 1
    // and 0.
    EXPECT_EQ((std::vector<Cells>{{"苹果", "apple", "0"}, {"", "ˈæpəl", "1"}, {"香蕉", "banana", "0"},
                                  {"错", "wrng", "1"}}),
              syn->rows);
    const auto noteRows = LibmdbReader::readTable(out(), "Notes");
    ASSERT_TRUE(noteRows);
    EXPECT_EQ((std::vector<Cells>{{"k", repeat("长", 3000)}}), noteRows->rows);
    EXPECT_TRUE(LibmdbReader::readTable(out(), "AntTable")->rows.empty());
    EXPECT_EQ(u"384kfw", jet::readDatabasePassword(out(), nullptr));
}

// Runs the command once per case and expects a failing exit code, a message that names the place,
// and no output file. Most cases stop while arguments or sources are read; the overlong text and
// password are refused later, by write().
TEST_F(Cli, FailsClearlyOnBadInput)
{
    const std::string good = file("good.tsv", "A\tB\nx\t1\n");
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string message;
    } const cases[] = {
        {"wrong field count", {"--out", out(), "--table", "T", "A:text,B:bool", file("short.tsv", "A\tB\nx\t1\n# c\ny\n")},
         "short.tsv:4: 1 fields, expected 2"},
        {"extra field", {"--out", out(), "--table", "T", "A:text,B:bool", file("long.tsv", "A\tB\nx\t1\t\n")},
         "long.tsv:2: 3 fields, expected 2"},
        {"header mismatch", {"--out", out(), "--table", "T", "A:text,C:bool", good}, "good.tsv:1: header does not match"},
        {"bad bool", {"--out", out(), "--table", "T", "A:text,B:bool", file("bool.tsv", "A\tB\nx\tyes\n")},
         "bool.tsv:2: column \"B\": \"yes\" is not 0, 1, true or false"},
        {"bad UTF-8", {"--out", out(), "--table", "T", "A:text,B:bool", file("latin1.tsv", "A\tB\ncaf\xE9\t1\n")},
         "latin1.tsv:2: not valid UTF-8"},
        {"unknown type", {"--out", out(), "--table", "T", "A:text,B:number", good}, "unknown type \"number\""},
        {"missing source", {"--out", out(), "--table", "T", "A:text,B:bool", "/nonexistent/x.tsv"},
         "/nonexistent/x.tsv: cannot open"},
        {"no --out", {"--table", "T", "A:text,B:bool", good}, "--out is required"},
        {"incomplete --table", {"--out", out(), "--table", "T", "A:text"}, "--table needs NAME COLUMNS SOURCE.tsv"},
        {"unknown option", {"--out", out(), "--verbose"}, "unknown argument \"--verbose\""},
        {"text too long", {"--out", out(), "--table", "T", "A:text,B:bool", file("big.tsv", "A\tB\n" + repeat("x", 256) + "\t1\n")},
         "table \"T\", row 1, column \"A\": text longer than 255"},
        {"password too long", {"--out", out(), "--password", repeat("p", 21), "--table", "T", "A:text,B:bool", good},
         "password longer than 20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = ToolRun::run("JETWRITE_EXE", c.args);
        // Any nonzero code passes, since usage errors exit with 2 and the other failures with 1.
        EXPECT_NE(0, r.exitCode);
        EXPECT_NE(std::string::npos, r.err.find(c.message)) << r.err;
        // All cases share one output path, so a file left by one case would make the later ones
        // fail too.
        EXPECT_FALSE(QFile::exists(QString::fromStdString(out())));
    }
}

}  // namespace
