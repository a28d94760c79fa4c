/*
 * Holds the output as a vector of pages whose index is the page number. reserve() gives out a
 * number before the content is known, set() fills the page later in any order, and save() writes
 * them all in sequence.
 */
#include "pagefile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace jetwrite {

std::uint32_t PageFile::reserve()
{
    pages_.push_back(std::make_unique<jet::Page>());
    return static_cast<std::uint32_t>(pages_.size() - 1);
}

void PageFile::set(std::uint32_t number, const jet::Page& page)
{
    *pages_.at(number) = page;
}

bool PageFile::save(const std::string& path, std::string* error) const
{
    const std::string temp = path + ".tmp" + std::to_string(::getpid());
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) {
        if (error)
            *error = "cannot create " + temp + ": " + std::strerror(errno);
        return false;
    }
    bool ok = true;
    for (const auto& page : pages_) {
        if (std::fwrite(page->data(), 1, page->size(), f) != page->size()) {
            ok = false;
            break;
        }
    }
    const int savedErrno = errno;
    if (std::fclose(f) != 0)
        ok = false;
    // The rename comes after every page is written and the file is closed, so an earlier failure
    // leaves the old file untouched.
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0)
        ok = false;
    if (!ok) {
        if (error)
            *error = "cannot write " + path + ": " + std::strerror(errno ? errno : savedErrno);
        std::remove(temp.c_str());
    }
    return ok;
}

}  // namespace jetwrite
