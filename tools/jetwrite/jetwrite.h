#pragma once
// A small writer of Jet 4 (Access 2000) database files: tables of text, memo and yes/no columns,
// the MSysObjects catalog that readers need to find them, and a database password in the header.
#include <string>
#include <variant>
#include <vector>

namespace jetwrite {

enum class ColumnType { Text, Memo, Bool };

struct Column {
    std::string name;
    ColumnType type;
};

using Value = std::variant<std::monostate /*NULL*/, std::string /*UTF-8 text*/, bool>;

struct Table {
    std::string name;
    std::vector<Column> columns;
    std::vector<std::vector<Value>> rows;
};

struct Database {
    std::string password; /* UTF-8, may be empty, at most 20 chars */
    std::vector<Table> tables;
};

// Writes db to path (replacing it). False, with a message in *error, when the database cannot be
// stored: bad names, a row of the wrong width, a value of the wrong type, text over 255 characters,
// a NULL yes/no value, invalid UTF-8, characters outside the Basic Multilingual Plane, or an I/O error.
// On failure a file already at path is left as it was.
bool write(const Database& db, const std::string& path, std::string* error);

}  // namespace jetwrite
