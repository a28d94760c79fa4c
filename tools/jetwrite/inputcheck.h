#pragma once
#include "jetwrite.h"
#include "storedtable.h"

#include <string>
#include <vector>

namespace jetwrite {

// Checks a Database against what Jet 4 and its readers accept and converts it to the stored form.
class InputCheck {
public:
    static constexpr std::size_t kNameMaxChars = 64;
    static constexpr std::size_t kPasswordMaxChars = 20;

    // False with a message naming the table, row and column at fault.
    static bool convert(const Database& db, std::u16string& password, std::vector<StoredTable>& tables,
                        std::string* error);

private:
    static bool checkName(const std::string& utf8, std::u16string& name, std::string& why);
    static bool convertText(const std::string& utf8, StoredType type, std::u16string& text, std::string& why);
};

}  // namespace jetwrite
