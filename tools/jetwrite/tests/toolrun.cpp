/*
 * Starts the program named by an environment variable, feeds it the input, waits for it and
 * collects exit code and output. When it cannot be started, the exit code stays -1 and err holds
 * the reason.
 */
#include "toolrun.h"

#include <QProcess>
#include <QStringList>

#include <cstdlib>

namespace jetwrite::test {

std::string ToolRun::envOrEmpty(const char* name)
{
    const char* v = std::getenv(name);
    return v ? v : "";
}

ToolResult ToolRun::run(const char* programVariable, const std::vector<std::string>& args, const std::string& input)
{
    ToolResult result;
    const std::string program = envOrEmpty(programVariable);
    if (program.empty()) {
        result.err = std::string(programVariable) + " is not set";
        return result;
    }
    QStringList list;
    for (const auto& a : args)
        list << QString::fromStdString(a);
    QProcess p;
    p.start(QString::fromStdString(program), list);
    if (!p.waitForStarted()) {
        result.err = "cannot start " + program;
        return result;
    }
    if (!input.empty())
        p.write(input.data(), static_cast<qint64>(input.size()));
    // Signals end of input; a tool that reads standard input to its end would otherwise keep
    // waiting.
    p.closeWriteChannel();
    p.waitForFinished(120000);
    // A crashed program has no meaningful exit code and is reported as -1.
    result.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    result.out = p.readAllStandardOutput().toStdString();
    result.err = p.readAllStandardError().toStdString();
    return result;
}

}  // namespace jetwrite::test
