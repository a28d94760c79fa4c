// Files written by jetwrite read back exactly through libmdb, libmdbsql, mdb-export and mdb-sql.
#include "jetwrite.h"
#include "libmdbreader.h"
#include "testdata.h"
#include "toolrun.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace jetwrite;
using namespace jetwrite::test;

namespace {

// The name becomes part of the test's name, so it must be unique and consist of letters and
// digits.
struct RoundTripCase {
    std::string name;
    Table table;
};

// Builds rows whose values all follow from the row number, so a misplaced or swapped row shows up
// in the comparison. Row 50 gets 601 copies of the two-character note, 2404 bytes in UTF-16; the n
// % 7 varies that length from one long note to the next.
Table numberedRows(const std::string& name, std::size_t count)
{
    Table t{name, {{"Word", ColumnType::Text}, {"Chinese", ColumnType::Text}, {"Note", ColumnType::Memo},
                   {"NotAnWord", ColumnType::Bool}}, {}};
    for (std::size_t n = 0; n < count; ++n) {
        // Every 50th note is long enough for LVAL pages, a few are NULL.
        Value note = n % 50 == 0 ? Value{repeat("注释", 600 + n % 7)} : Value{"note " + std::to_string(n)};
        // Comes after the long note and overrides it: row 0 is a multiple of both 50 and 97 and
        // ends up NULL, as does row 4850 in the larger table.
        if (n % 97 == 0)
            note = std::monostate{};
        t.rows.push_back({"word" + std::to_string(n), "词" + std::to_string(n), note, n % 3 == 0});
    }
    return t;
}

std::vector<RoundTripCase> cases()
{
    std::vector<RoundTripCase> c;
    // No rows at all: the table must still be listed and read back with its columns.
    c.push_back({"EmptyTable", {"Empty", {{"Word", ColumnType::Text}, {"Flag", ColumnType::Bool}}, {}}});
    c.push_back({"OneRow", {"One", {{"Word", ColumnType::Text}, {"Flag", ColumnType::Bool}}, {{"apple", true}}}});
    c.push_back({"Rows3001", numberedRows("Many", 3001)});
    c.push_back({"Rows6000", numberedRows("WordTable", 6000)});
    // The last row fills each column with 255 characters, the most a Jet text column holds. The
    // limit counts characters, not UTF-8 bytes, of which the Chinese value has 765.
    c.push_back({"ChineseAndIpa",
                 {"SynTable",
                  {{"Chinese", ColumnType::Text}, {"English", ColumnType::Text}, {"Phonetic", ColumnType::Text}},
                  {{"苹果", "apple", "ˈæpəl"},
                   {"你好，世界", "hello", "həˈləʊ"},
                   {"音标", "naïve café", "ʃ ʒ θ ð ŋ ɑː ɜː"},  // Latin-1 only: stored compressed
                   {"", "", ""},
                   {repeat("汉", 255), repeat("é", 255), repeat("ˈ", 255)}}}});
    // Lengths chosen around the ways a memo can be stored. The 2500 Chinese characters take 5000
    // bytes in UTF-16, more than a page, and the last memo has 21,000 characters or 42,000 bytes,
    // so it must be chained over more than ten pages. The pair of 4078 and 4079 letters sits on
    // either side of the limit for a single page.
    c.push_back({"LongMemos",
                 {"Memos",
                  {{"Id", ColumnType::Text}, {"Body", ColumnType::Memo}},
                  {{"inline", "short memo"},
                   {"empty", ""},
                   {"over 2 KB", repeat("abcdefghij", 210)},
                   {"chinese 5000 bytes", repeat("长", 2500)},
                   {"one page exactly", repeat("x", 4078)},  // 4080 stored bytes
                   {"one byte more", repeat("x", 4079)},
                   {"many pages", repeat("ˈæ词", 7000)}}}});
    // NULL and the empty string are different values here, and the rows mix them within one row.
    // The comparison with readTable can tell them apart; the one with mdb-export cannot.
    c.push_back({"Nulls",
                 {"Nulls",
                  {{"A", ColumnType::Text}, {"B", ColumnType::Memo}, {"C", ColumnType::Text}},
                  {{std::monostate{}, std::monostate{}, std::monostate{}},
                   {"", "", ""},
                   {std::monostate{}, "memo", ""},
                   {"text", std::monostate{}, std::monostate{}}}}});
    Table bools{"Bools", {}, {}};
    for (int n = 0; n < 10; ++n)  // two bytes of null mask
        bools.columns.push_back({"B" + std::to_string(n), ColumnType::Bool});
    bools.columns.push_back({"Label", ColumnType::Text});
    // Column Bn is bit n of the row number, so row 5 has B0 and B2 set. Ten bits have 1024
    // combinations, and 1100 rows go through all of them.
    for (int r = 0; r < 1100; ++r) {
        std::vector<Value> row;
        for (int n = 0; n < 10; ++n)
            row.emplace_back(((r >> n) & 1) != 0);
        row.emplace_back("r" + std::to_string(r));
        bools.rows.push_back(std::move(row));
    }
    c.push_back({"Bools", bools});
    // Two rows a page: the table spans more pages than an inline usage map covers.
    Table wide{"Wide", {{"A", ColumnType::Text}, {"B", ColumnType::Text}, {"C", ColumnType::Text},
                        {"D", ColumnType::Text}}, {}};
    // Each value is 250 + 5 = 255 characters, since 10000 + r keeps five digits up to 12499. Four
    // of them take 2040 bytes in UTF-16, so 2500 rows need over 1200 pages, while the 128 bytes
    // allowed for an inline map have only 1024 bits. This is the case that reaches the map of
    // bitmap pages.
    for (int r = 0; r < 2500; ++r) {
        const std::string v = repeat("宽", 250) + std::to_string(10000 + r);
        wide.rows.push_back({v, v, v, v});
    }
    c.push_back({"WideRowsManyPages", wide});
    return c;
}

// Builds the text mdb-export should print when called without header or quoting: tabs between
// cells, a newline after each row, nothing for NULL. With no quoting, a tab or newline inside a
// cell could not be told from a separator, so the test data has none.
std::string exportText(const std::vector<Cells>& rows)
{
    std::string out;
    for (const Cells& row : rows) {
        for (std::size_t n = 0; n < row.size(); ++n)
            out += (n ? "\t" : "") + row[n].value_or("");
        out += "\n";
    }
    return out;
}

class RoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// Checks one table from the outside in: the catalog, the column names, each cell through the
// library, then the same rows through the command-line tool.
TEST_P(RoundTrip, ReadsBackExactly)
{
    const Table& table = GetParam().table;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath("t.mdb").toStdString();
    std::string error;
    // The file has a password, yet the readers below are not given one; the tables must be
    // readable through libmdb all the same.
    ASSERT_TRUE(write(Database{"384kfw", {table}}, path, &error)) << error;

    const auto tables = LibmdbReader::userTables(path);
    ASSERT_TRUE(tables);
    // Exactly one name, so a system table listed as a user table would fail here.
    EXPECT_EQ(std::vector<std::string>{table.name}, *tables);

    const auto read = LibmdbReader::readTable(path, table.name);
    ASSERT_TRUE(read);
    EXPECT_EQ(columnNames(table), read->columns);
    const auto expected = expectedCells(table);
    // Fatal on a mismatch, because the loop below indexes both lists with the same n.
    ASSERT_EQ(expected.size(), read->rows.size());
    for (std::size_t n = 0; n < expected.size(); ++n)
        ASSERT_EQ(expected[n], read->rows[n]) << "row " << n + 1;

    // mdb-export prints NULL and "" alike.
    const auto exported = ToolRun::run("MDB_EXPORT", {"-H", "-Q", "-d", "\t", path, table.name});
    ASSERT_EQ(0, exported.exitCode) << exported.err;
    EXPECT_EQ(exportText(expected), exported.out);
    // A warning on the error stream counts as a failure even when the rows are right.
    EXPECT_EQ("", exported.err);
}

// The lambda replaces the numeric suffix with the case name, as in
// Tables/RoundTrip.ReadsBackExactly/OneRow.
INSTANTIATE_TEST_SUITE_P(Tables, RoundTrip, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return info.param.name; });

// Rows 1, 3 and 4 have Rem 'z', with a non-matching row between them and another at the end, so a
// filter that stops early or lets everything through is noticed.
Table synonyms()
{
    return {"SynTable",
            {{"Word", ColumnType::Text}, {"Syn", ColumnType::Text}, {"Rem", ColumnType::Text},
             {"Checked", ColumnType::Bool}},
            {{"big", "large", "z", true},
             {"small", "little", "y", false},
             {"happy", "glad", "z", false},
             {"快", "迅速", "z", true},
             {"quick", "fast", "x", true}}};
}

TEST(Query, SelectWhereThroughLibmdbsqlAndMdbSql)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("syn.mdb").toStdString();
    std::string error;
    ASSERT_TRUE(write(Database{"", {synonyms()}}, path, &error)) << error;

    // In the order the rows were written, with yes/no values as text.
    const std::vector<std::vector<std::string>> zRows = {
        {"big", "large", "z", "1"}, {"happy", "glad", "z", "0"}, {"快", "迅速", "z", "1"}};
    auto rows = LibmdbReader::query(path, "SELECT * FROM SynTable WHERE Rem='z'", &error);
    ASSERT_TRUE(rows) << error;
    EXPECT_EQ(zRows, *rows);
    // A non-ASCII literal in the condition has to match the stored text, and the result has only
    // the selected column.
    rows = LibmdbReader::query(path, "SELECT Syn FROM SynTable WHERE Word='快'", &error);
    ASSERT_TRUE(rows) << error;
    EXPECT_EQ((std::vector<std::vector<std::string>>{{"迅速"}}), *rows);

    // mdb-sql takes its statements from standard input and runs them at the line "go". The options
    // turn off the table drawing, the header and the row count, leaving plain tab-separated rows.
    const auto cli = ToolRun::run("MDB_SQL", {"-P", "-H", "-F", "-d", "\t", path},
                                  "SELECT * FROM SynTable WHERE Rem='z'\ngo\n");
    ASSERT_EQ(0, cli.exitCode) << cli.err;
    const std::string out = cli.out.substr(cli.out.find_first_not_of('\n'));  // mdb-sql starts with a newline
    EXPECT_EQ("big\tlarge\tz\t1\nhappy\tglad\tz\t0\n快\t迅速\tz\t1\n", out);
}

TEST(Catalog, ListsExactlyTheTablesWrittenAndMissesTheRest)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("some.mdb").toStdString();
    Database db{"pw", {synonyms(), {"WordTable", {{"English", ColumnType::Text}}, {{"cat"}}},
                       {"Empty", {{"X", ColumnType::Memo}}, {}}}};
    std::string error;
    ASSERT_TRUE(write(db, path, &error)) << error;

    // The names come back in the order written, not sorted. The extra parentheses keep the commas
    // in the braces from splitting the macro's arguments, and a nullopt compares unequal to the
    // list.
    EXPECT_EQ((std::vector<std::string>{"SynTable", "WordTable", "Empty"}), LibmdbReader::userTables(path));
    const auto listed = ToolRun::run("MDB_TABLES", {"-1", path});
    EXPECT_EQ("SynTable\nWordTable\nEmpty\n", listed.out);
    // With -S the system tables are listed too; the test looks for just one of them and leaves the
    // rest open.
    const auto system = ToolRun::run("MDB_TABLES", {"-1", "-S", path});
    EXPECT_NE(std::string::npos, system.out.find("MSysObjects\n"));

    // A table that does not exist must be reported as a failure by the library, the tool and the
    // SQL layer, not read as an empty table.
    EXPECT_FALSE(LibmdbReader::readTable(path, "AntTable"));
    EXPECT_NE(0, ToolRun::run("MDB_EXPORT", {path, "AntTable"}).exitCode);
    std::string sqlError;
    EXPECT_FALSE(LibmdbReader::query(path, "SELECT * FROM AntTable", &sqlError));
    // The other tables are unaffected by their neighbours.
    const auto words = LibmdbReader::readTable(path, "WordTable");
    ASSERT_TRUE(words);
    EXPECT_EQ((std::vector<Cells>{{"cat"}}), words->rows);
}

TEST(Output, IsReproducibleWithAFixedDate)
{
    QTemporaryDir dir;
    const std::string a = dir.filePath("a.mdb").toStdString();
    const std::string b = dir.filePath("b.mdb").toStdString();
    ::setenv("SOURCE_DATE_EPOCH", "1000000000", 1);
    std::string error;
    // 500 rows include long and NULL notes, so the pages for long values are compared as well.
    const Database db{"384kfw", {numberedRows("T", 500)}};
    ASSERT_TRUE(write(db, a, &error)) << error;
    ASSERT_TRUE(write(db, b, &error)) << error;
    ::unsetenv("SOURCE_DATE_EPOCH");
    // Both files are written under the same fixed time, so one differing byte means the output
    // depends on something besides the data.
    EXPECT_EQ(readFile(a), readFile(b));
    EXPECT_EQ(0u, readFile(a).size() % 4096);
}

}  // namespace
