// jetread.py, a reader written from the format notes alone, sees the same tables and rows.
#include "jetwrite.h"
#include "testdata.h"
#include "toolrun.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace jetwrite;
using namespace jetwrite::test;

namespace {

// jetread.py prints "TABLE name", then one line per row: fields joined by TAB, NULL as \N.
std::string dump(const std::vector<Table>& tables)
{
    std::string out;
    for (const Table& t : tables) {
        out += "TABLE " + t.name + "\n";
        // Works from the cells the input should give, so the expected text never passes through
        // the writer.
        for (const Cells& row : expectedCells(t)) {
            for (std::size_t n = 0; n < row.size(); ++n)
                out += (n ? "\t" : "") + row[n].value_or("\\N");
            out += "\n";
        }
    }
    return out;
}

// Compares a whole database, read back by the script, with text built from the input tables. The
// sizes are chosen to fill many pages and to mix inline, chained, empty and NULL values.
TEST(IndependentReader, SeesTheSameRows)
{
    Table words{"WordTable",
                {{"Chinese", ColumnType::Text}, {"English", ColumnType::Text}, {"Note", ColumnType::Memo},
                 {"NotAnWord", ColumnType::Bool}},
                {}};
    for (int n = 0; n < 6000; ++n) {
        // Every 40th note has at least 4500 characters, or 9000 bytes, and needs a chain; n % 3
        // varies its length by three characters a step.
        Value note = n % 40 == 0 ? Value{repeat("ˈæ长", 1500 + n % 3)} : Value{"n" + std::to_string(n)};
        // This overrides some long notes as well: n = 0, 440, 880 and so on become NULL.
        if (n % 11 == 0)
            note = std::monostate{};
        words.rows.push_back({"词" + std::to_string(n), n % 13 == 0 ? "" : "word" + std::to_string(n), note, n % 2 == 1});
    }
    Table wide{"Wide", {{"A", ColumnType::Text}, {"B", ColumnType::Text}, {"C", ColumnType::Text}, {"D", ColumnType::Text}}, {}};
    // Three values of at least 500 bytes each let at most two rows share a 4096-byte page, so this
    // table needs 1100 data pages or more.
    for (int n = 0; n < 2200; ++n) {
        const std::string v = repeat("宽", 250) + std::to_string(n);
        wide.rows.push_back({v, v, v, std::monostate{}});
    }
    const std::vector<Table> tables{words, {"Empty", {{"X", ColumnType::Text}}, {}}, wide,
                                    {"Latin", {{"T", ColumnType::Text}}, {{"naïve café"}, {""}, {std::monostate{}}}}};
    QTemporaryDir dir;
    const std::string path = dir.filePath("independent.mdb").toStdString();
    std::string error;
    ASSERT_TRUE(write(Database{"384kfw", tables}, path, &error)) << error;

    const auto r = ToolRun::run("PYTHON3", {ToolRun::envOrEmpty("JETREAD_PY"), "--password", path});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("PASSWORD 384kfw\n" + dump(tables), r.out);
}

TEST(IndependentReader, RefusesAForeignFile)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("foreign.mdb").toStdString();
    // At 15000 bytes the file spans several pages, so it is not refused merely for being short.
    writeFile(path, repeat("not a database ", 1000));
    const auto r = ToolRun::run("PYTHON3", {ToolRun::envOrEmpty("JETREAD_PY"), path});
    EXPECT_NE(0, r.exitCode);
    EXPECT_NE(std::string::npos, r.err.find("not a Jet 4"));
}

}  // namespace
