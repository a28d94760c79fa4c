#pragma once
#include "jetwrite.h"

#include <optional>
#include <string>
#include <vector>

namespace jetwrite {

// The command line's column list: "Name:text,Other:memo,Flag:bool".
class ColumnList {
public:
    static std::optional<std::vector<Column>> parse(const std::string& list, std::string* error);
};

}  // namespace jetwrite
