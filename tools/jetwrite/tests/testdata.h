/*
 * Turns the Table given to the writer into the shape LibmdbReader returns, so that tests can
 * compare the two directly, and moves whole files between disk and strings without changing a
 * byte.
 */
#pragma once
// Shared helpers of the jetwrite tests: expected cells of a table and small file utilities.
#include "jetwrite.h"
#include "libmdbreader.h"

#include <fstream>
#include <iterator>
#include <string>

namespace jetwrite::test {

// A value that is neither text nor yes/no becomes nullopt, while an empty string stays an empty
// string, so the comparison keeps the two apart.
inline std::vector<Cells> expectedCells(const Table& table)
{
    std::vector<Cells> rows;
    for (const auto& row : table.rows) {
        Cells cells;
        for (const Value& v : row) {
            if (const auto* s = std::get_if<std::string>(&v))
                cells.emplace_back(*s);
            else if (const auto* b = std::get_if<bool>(&v))
                cells.emplace_back(*b ? "1" : "0");
            else
                cells.emplace_back(std::nullopt);
        }
        rows.push_back(std::move(cells));
    }
    return rows;
}

inline std::vector<std::string> columnNames(const Table& table)
{
    std::vector<std::string> names;
    for (const Column& c : table.columns)
        names.push_back(c.name);
    return names;
}

// A file that cannot be opened reads as an empty string.
inline std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream is destroyed at the end of the statement, which flushes and closes the file
// before the caller reads it.
inline void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// n copies of a UTF-8 string.
inline std::string repeat(const std::string& s, std::size_t n)
{
    std::string out;
    out.reserve(s.size() * n);
    for (std::size_t i = 0; i < n; ++i)
        out += s;
    return out;
}

}  // namespace jetwrite::test
