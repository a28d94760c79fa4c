// jetwrite --out FILE.mdb [--password PW] --table NAME COLUMNS SOURCE.tsv [--table ...]
#include "columnlist.h"
#include "jetwrite.h"
#include "tsvreader.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

const char kUsage[] =
    "usage: jetwrite --out FILE.mdb [--password PW] --table NAME COLUMNS SOURCE.tsv [--table ...]\n"
    "  COLUMNS     Name:text|memo|bool[,...]   e.g. Chinese:text,English:text,NotAnWord:bool\n"
    "  SOURCE.tsv  UTF-8, tab-separated; first line names the columns; '#' lines and blank lines skipped\n";

// Gives exit code 2 for a bad command line; unreadable sources and failed writes give 1.
int usageError(const std::string& why)
{
    std::fprintf(stderr, "jetwrite: %s\n%s", why.c_str(), kUsage);
    return 2;
}

}  // namespace

// Handles the arguments from left to right and reads each source as soon as its --table is met,
// but writes nothing until all of them have been accepted. A repeated --out or --password replaces
// the earlier value, while each --table adds one more table.
int main(int argc, char** argv)
{
    std::string out;
    jetwrite::Database db;
    for (int n = 1; n < argc; ++n) {
        const std::string arg = argv[n];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--out") {
            if (n + 1 >= argc)
                return usageError("--out needs a file name");
            out = argv[++n];
        } else if (arg == "--password") {
            if (n + 1 >= argc)
                return usageError("--password needs a value");
            db.password = argv[++n];
        } else if (arg == "--table") {
            // Three values must follow. With --table at n = 3 and argc = 6 only two do, and 3 + 3
            // >= 6 refuses it.
            if (n + 3 >= argc)
                return usageError("--table needs NAME COLUMNS SOURCE.tsv");
            jetwrite::Table table;
            table.name = argv[n + 1];
            std::string error;
            auto columns = jetwrite::ColumnList::parse(argv[n + 2], &error);
            if (!columns)
                return usageError("table " + table.name + ": " + error);
            // The columns must be in place before the source is read, because the reader takes
            // them along with the rows to fill.
            table.columns = std::move(*columns);
            if (!jetwrite::TsvReader::read(argv[n + 3], table.columns, table.rows, &error)) {
                std::fprintf(stderr, "jetwrite: %s\n", error.c_str());
                return 1;
            }
            db.tables.push_back(std::move(table));
            n += 3;
        } else {
            return usageError("unknown argument \"" + arg + "\"");
        }
    }
    // This also catches an --out whose value is an empty string.
    if (out.empty())
        return usageError("--out is required");

    std::string error;
    if (!jetwrite::write(db, out, &error)) {
        std::fprintf(stderr, "jetwrite: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
