/*
 * Reads a file line by line, checks each line that is not skipped for valid UTF-8, splits it at
 * the tabs and turns the fields into values by column type. The header must match the column list
 * before a row is accepted. The first error ends the read with a message that gives the line.
 */
#include "tsvreader.h"

#include "utf8.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace jetwrite {
namespace {

// Empty fields are kept, so "a", two tabs and "b" give three fields, and a trailing tab gives a
// last empty one. The field count can therefore be checked against the columns.
std::vector<std::string> splitTabs(const std::string& line)
{
    std::vector<std::string> fields;
    std::size_t from = 0;
    while (true) {
        const auto tab = line.find('\t', from);
        fields.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
        if (tab == std::string::npos)
            return fields;
        from = tab + 1;
    }
}

// Changes ASCII letters only and does not depend on the locale.
std::string lower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

}  // namespace

bool TsvReader::read(const std::string& path, const std::vector<Column>& columns,
                     std::vector<std::vector<Value>>& rows, std::string* error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error)
            *error = path + ": cannot open: " + std::strerror(errno);
        return false;
    }
    // Emptied only once the file is open. After a later error it holds the rows read up to that
    // point.
    rows.clear();
    std::string line;
    std::size_t lineNumber = 0;
    bool haveHeader = false;
    auto fail = [&](const std::string& why) {
        if (error)
            *error = path + ":" + std::to_string(lineNumber) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so messages give the line as an
        // editor shows it.
        ++lineNumber;
        if (lineNumber == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0)
            line.erase(0, 3);  // byte order mark
        // The file is opened in binary mode, so the carriage return of a CRLF ending is still
        // there and would become part of the last field.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line.front() == '#')
            continue;
        // Only a check: the converted text is dropped and the values stay UTF-8.
        if (!utf8ToUtf16(line))
            return fail("not valid UTF-8");
        auto fields = splitTabs(line);
        if (!haveHeader) {
            haveHeader = true;
            bool same = fields.size() == columns.size();
            // Names must agree in order, spelling and case.
            for (std::size_t n = 0; same && n < fields.size(); ++n)
                same = fields[n] == columns[n].name;
            if (!same) {
                std::string expected;
                for (const Column& c : columns)
                    expected += (expected.empty() ? "" : "\\t") + c.name;
                return fail("header does not match the column list (expected \"" + expected + "\")");
            }
            continue;
        }
        if (fields.size() != columns.size())
            return fail(std::to_string(fields.size()) + " fields, expected " + std::to_string(columns.size()));
        std::vector<Value> row;
        row.reserve(fields.size());
        for (std::size_t n = 0; n < fields.size(); ++n) {
            if (columns[n].type == ColumnType::Bool) {
                const std::string v = lower(fields[n]);
                if (v == "1" || v == "true")
                    row.emplace_back(true);
                else if (v == "0" || v == "false")
                    row.emplace_back(false);
                else
                    return fail("column \"" + columns[n].name + "\": \"" + fields[n] + "\" is not 0, 1, true or false");
            } else {
                row.emplace_back(std::move(fields[n]));
            }
        }
        rows.push_back(std::move(row));
    }
    if (!haveHeader) {
        lineNumber = 0;
        return fail("no header line");
    }
    return true;
}

}  // namespace jetwrite
