/*
 * Splits the list at commas, takes the type after the colon and stops at the first bad entry;
 * spaces are not trimmed and type names are case-sensitive.
 */
#include "columnlist.h"

#include <sstream>

namespace jetwrite {

std::optional<std::vector<Column>> ColumnList::parse(const std::string& list, std::string* error)
{
    std::vector<Column> columns;
    std::stringstream in(list);
    std::string item;
    auto fail = [&](const std::string& why) -> std::optional<std::vector<Column>> {
        if (error)
            *error = "column list \"" + list + "\": " + why;
        return std::nullopt;
    };
    while (std::getline(in, item, ',')) {
        // Searching from the right lets a name hold colons: "a:b:text" is a text column called
        // "a:b".
        const auto colon = item.rfind(':');
        if (colon == std::string::npos || colon == 0)
            return fail("\"" + item + "\" is not Name:text, Name:memo or Name:bool");
        const std::string name = item.substr(0, colon);
        const std::string type = item.substr(colon + 1);
        if (type == "text")
            columns.push_back({name, ColumnType::Text});
        else if (type == "memo")
            columns.push_back({name, ColumnType::Memo});
        else if (type == "bool")
            columns.push_back({name, ColumnType::Bool});
        else
            return fail("unknown type \"" + type + "\" (text, memo or bool)");
    }
    // getline yields no item after a final comma, so "A:text," would pass as one column without
    // the second test.
    if (columns.empty() || (!list.empty() && list.back() == ','))
        return fail("no columns or an empty entry");
    return columns;
}

}  // namespace jetwrite
