#pragma once
#include "jet/jetformat.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace jetwrite {

// The pages of the file being written, numbered from 0, kept in memory until save().
class PageFile {
public:
    std::uint32_t reserve();  // a new zero-filled page at the end
    void set(std::uint32_t number, const jet::Page& page);
    std::uint32_t pageCount() const { return static_cast<std::uint32_t>(pages_.size()); }
    // Writes to a temporary file beside path and renames it into place.
    bool save(const std::string& path, std::string* error) const;

private:
    std::vector<std::unique_ptr<jet::Page>> pages_;
};

}  // namespace jetwrite
