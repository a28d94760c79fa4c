// A stand-in for the updater in tests: appends its pid, working directory and arguments to the
// file named by KORVELLO_STANDIN_LOG (one record per line, fields separated by tabs), then
// sleeps KORVELLO_STANDIN_SECONDS seconds (default 60) so that a test can end it.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include <unistd.h>

int main(int argc, char** argv)
{
    if (const char* log = std::getenv("KORVELLO_STANDIN_LOG")) {
        if (std::FILE* f = std::fopen(log, "a")) {
            char cwd[4096] = "";
            if (!::getcwd(cwd, sizeof cwd))
                cwd[0] = 0;
            std::fprintf(f, "%d\t%s", int(::getpid()), cwd);
            for (int i = 0; i < argc; ++i)
                std::fprintf(f, "\t%s", argv[i]);
            std::fprintf(f, "\n");
            std::fclose(f);
        }
    }
    int seconds = 60;
    if (const char* s = std::getenv("KORVELLO_STANDIN_SECONDS"))
        seconds = std::atoi(s);
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    return 0;
}
