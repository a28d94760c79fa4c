#pragma once
// Reads files back through libmdb and libmdbsql, the way the program does.
#include <optional>
#include <string>
#include <vector>

namespace jetwrite::test {

// NULL is nullopt; yes/no values read as "1" and "0".
using Cells = std::vector<std::optional<std::string>>;

struct ReadTable {
    std::vector<std::string> columns;
    std::vector<Cells> rows;
};

class LibmdbReader {
public:
    // User tables in catalog order; nullopt if libmdb cannot open the file or its catalog.
    static std::optional<std::vector<std::string>> userTables(const std::string& path);
    // nullopt if the file or the table cannot be read.
    static std::optional<ReadTable> readTable(const std::string& path, const std::string& table);
    // Rows of a SELECT through libmdbsql (NULL reads as ""); nullopt with error text on failure.
    static std::optional<std::vector<std::vector<std::string>>> query(const std::string& path, const std::string& sql,
                                                                       std::string* error);
};

}  // namespace jetwrite::test
