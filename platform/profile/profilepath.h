#pragma once
#include <string>

namespace profile {

// Where a profile file name points. A name without a directory part lies in the user's
// configuration directory; `forWriting` creates that directory when it is missing.
// Returns "" for an empty name.
std::string resolveProfilePath(const char* fileName, bool forWriting);

} // namespace profile
