/*
 * Builds small in-memory tables with numbered rows and passes them to jetwrite. The values of a
 * row follow the order of its table's columns, and standard() puts the tables in the order
 * ordinary, synonym, antonym; tests that edit rows by index rely on both.
 */
#include "worddb.h"

#include <gtest/gtest.h>

namespace worddb {

using jetwrite::Column;
using jetwrite::ColumnType;

jetwrite::Table ordTable(int rows)
{
    jetwrite::Table t{"OrdTable",
                      {{"Chinese", ColumnType::Text}, {"English", ColumnType::Text},
                       {"NotAnWord", ColumnType::Bool}},
                      {}};
    // With 0 rows the table still has its columns, which is how an empty table is made.
    for (int i = 0; i < rows; ++i)
        t.rows.push_back({"中文" + std::to_string(i), "word" + std::to_string(i) + " [wɜːd] n.", false});
    return t;
}

// Synonym and antonym tables differ only in the table's name and the name of the second column.
static jetwrite::Table pairTable(const char* name, const char* other, int rows, const char* rem)
{
    jetwrite::Table t{name,
                      {{"English", ColumnType::Text}, {other, ColumnType::Text},
                       {"EG", ColumnType::Memo}, {"Rem", ColumnType::Text}},
                      {}};
    for (int i = 0; i < rows; ++i)
        t.rows.push_back({"word" + std::to_string(i), "other" + std::to_string(i),
                          "Example " + std::to_string(i) + ".", std::string(rem)});
    return t;
}

jetwrite::Table synTable(int rows, const char* rem)
{
    return pairTable("SynTable", "EnglishSyn", rows, rem);
}

jetwrite::Table antTable(int rows, const char* rem)
{
    return pairTable("AntTable", "EnglishAnt", rows, rem);
}

jetwrite::Database standard(int ordRows, int synRows, int antRows)
{
    return {"384kfw", {ordTable(ordRows), synTable(synRows), antTable(antRows)}};
}

void write(const jetwrite::Database& db, const std::string& path)
{
    std::string error;
    // ASSERT_TRUE returns from the function it stands in, so that function has to return void.
    ASSERT_TRUE(jetwrite::write(db, path, &error)) << error;
}

} // namespace worddb
