// What Jet or its readers cannot hold is refused with a message that says where, and nothing is
// written over an existing file.
#include "jetwrite.h"
#include "testdata.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace jetwrite;
using namespace jetwrite::test;

namespace {

// A valid table that every bad case starts from, so that the single change made to it is what
// causes the refusal.
Table words()
{
    return {"WordTable", {{"English", ColumnType::Text}, {"Note", ColumnType::Memo}, {"Flag", ColumnType::Bool}},
            {{"cat", "a pet", true}}};
}

struct BadCase {
    const char* what;
    Database db;
    const char* message;  // part of the error text
};

std::vector<BadCase> badCases()
{
    std::vector<BadCase> c;
    // Builds a fresh database around words(), applies one change and returns it; cases therefore
    // never affect each other.
    auto with = [](auto change) {
        Database db{"", {words()}};
        change(db);
        return db;
    };
    c.push_back({"row too short", with([](Database& d) { d.tables[0].rows.push_back({"dog", "x"}); }),
                 "table \"WordTable\", row 2 has 2 values for 3 columns"});
    // The limit counts characters, not bytes: 256 of these take 768 bytes in UTF-8, yet the
    // message must say 256.
    c.push_back({"text over 255", with([](Database& d) { d.tables[0].rows[0][0] = repeat("词", 256); }),
                 "row 1, column \"English\": text longer than 255 characters (256)"});
    c.push_back({"NULL yes/no", with([](Database& d) { d.tables[0].rows[0][2] = std::monostate{}; }),
                 "column \"Flag\": a yes/no column cannot hold NULL"});
    c.push_back({"text in yes/no", with([](Database& d) { d.tables[0].rows[0][2] = std::string("1"); }),
                 "a yes/no column needs a bool value"});
    c.push_back({"bool in text", with([](Database& d) { d.tables[0].rows[0][0] = true; }),
                 "a text column needs text or NULL"});
    // 0xC3 opens a two-byte sequence, but 0x28 is no continuation byte.
    c.push_back({"bad UTF-8", with([](Database& d) { d.tables[0].rows[0][1] = std::string("\xC3\x28"); }),
                 "column \"Note\": text is not valid UTF-8"});
    // These four bytes are U+1F600, which UTF-16 can hold only as a surrogate pair.
    c.push_back({"outside the BMP", with([](Database& d) { d.tables[0].rows[0][0] = std::string("\xF0\x9F\x98\x80"); }),
                 "outside the Basic Multilingual Plane"});
    // The explicit length keeps the zero byte and the b after it; without it the string would end
    // after the a.
    c.push_back({"NUL in text", with([](Database& d) { d.tables[0].rows[0][0] = std::string("a\0b", 3); }),
                 "NUL"});
    // EF BB BF is U+FEFF in UTF-8, here at the start of a value rather than of a file.
    c.push_back({"leading BOM", with([](Database& d) { d.tables[0].rows[0][0] = std::string("\xEF\xBB\xBFx"); }),
                 "U+FEFF"});
    c.push_back({"duplicate table", with([](Database& d) { d.tables.push_back(words()); }),
                 "table \"WordTable\" appears twice"});
    // Names that differ only in case count as the same table, and the next case expects the same
    // of columns.
    c.push_back({"table names differ in case only", with([](Database& d) {
                     d.tables.push_back(words());
                     d.tables[1].name = "WORDTABLE";
                 }),
                 "appears twice"});
    c.push_back({"duplicate column", with([](Database& d) { d.tables[0].columns[1].name = "english"; }),
                 "column \"english\" appears twice"});
    c.push_back({"empty table name", with([](Database& d) { d.tables[0].name = ""; }), "is empty"});
    c.push_back({"bracket in name", with([](Database& d) { d.tables[0].columns[0].name = "a[b]"; }),
                 "column name \"a[b]\" contains a character"});
    // One over the limit; AcceptsTheLimits covers a name of exactly 64.
    c.push_back({"name too long", with([](Database& d) { d.tables[0].name = repeat("n", 65); }),
                 "longer than 64"});
    c.push_back({"system prefix", with([](Database& d) { d.tables[0].name = "MSysObjects"; }), "MSys"});
    // The rows go too, so that their width cannot be what gets reported.
    c.push_back({"no columns", with([](Database& d) { d.tables[0].columns.clear(); d.tables[0].rows.clear(); }),
                 "has no columns"});
    c.push_back({"password over 20", with([](Database& d) { d.password = repeat("p", 21); }),
                 "password longer than 20"});
    // Each value is within the 255-character limit, but eight of them at 510 bytes make 4080,
    // already above the 4060 bytes a row may take. Columns and values grow by the same number, so
    // the row width stays right.
    c.push_back({"row too large", with([](Database& d) {
                     for (int n = 0; n < 8; ++n)
                         d.tables[0].columns.push_back({"T" + std::to_string(n), ColumnType::Text});
                     for (int n = 0; n < 8; ++n)
                         d.tables[0].rows[0].push_back(repeat("大", 255));
                 }),
                 "row 1 is too large"});
    return c;
}

TEST(InputCheck, RefusesWhatJetCannotHold)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("kept.mdb").toStdString();
    // Existing contents show that a refused write leaves the old file alone, which a missing file
    // could not prove.
    writeFile(path, "previous contents");
    for (const BadCase& c : badCases()) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(write(c.db, path, &error));
        EXPECT_NE(std::string::npos, error.find(c.message)) << error;
        // Checked after every case, since all of them aim at the same path.
        EXPECT_EQ("previous contents", readFile(path));
    }
}

// The other side of the limits above: a password of 20 characters, a name of 64, a text of 255,
// and a table without rows must all be accepted.
TEST(InputCheck, AcceptsTheLimits)
{
    QTemporaryDir dir;
    Database db{repeat("p", 20), {words()}};
    db.tables[0].name = repeat("名", 64);
    db.tables[0].rows[0][0] = repeat("词", 255);
    db.tables.push_back({"NoRows", {{"X", ColumnType::Bool}}, {}});
    std::string error;
    EXPECT_TRUE(write(db, dir.filePath("ok.mdb").toStdString(), &error)) << error;
}

// The temporary file is created beside the target, so a missing directory already fails there. Its
// name begins with the target path, which is why the message contains it.
TEST(InputCheck, ReportsAnUnwritablePath)
{
    std::string error;
    EXPECT_FALSE(write(Database{"", {words()}}, "/nonexistent-dir/x.mdb", &error));
    EXPECT_NE(std::string::npos, error.find("/nonexistent-dir/x.mdb")) << error;
}

}  // namespace
