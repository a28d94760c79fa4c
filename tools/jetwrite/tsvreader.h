#pragma once
#include "jetwrite.h"

#include <string>
#include <vector>

namespace jetwrite {

// Reads the rows of one table from a UTF-8 file of tab-separated fields. The first line that is
// neither blank nor a '#' comment names the columns; every later such line is a row. Yes/no fields
// are 0, 1, true or false; an empty text field is an empty string.
class TsvReader {
public:
    // False with "FILE:LINE: why" on any error.
    static bool read(const std::string& path, const std::vector<Column>& columns,
                     std::vector<std::vector<Value>>& rows, std::string* error);
};

}  // namespace jetwrite
