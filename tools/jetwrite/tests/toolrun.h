#pragma once
// Runs the command-line tools (mdb-export, mdb-sql, jetwrite, python3) without a shell.
#include <string>
#include <vector>

namespace jetwrite::test {

struct ToolResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

class ToolRun {
public:
    // program: an environment variable naming the executable (set by the test registration).
    static ToolResult run(const char* programVariable, const std::vector<std::string>& args,
                          const std::string& input = {});
    // The value of an environment variable, or "" when unset.
    static std::string envOrEmpty(const char* name);
};

}  // namespace jetwrite::test
