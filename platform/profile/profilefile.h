#pragma once
#include <memory>
#include <string>
#include <vector>

namespace profile {

// One settings file in memory, parsed by SimpleIni. Names of sections and keys compare without
// regard to ASCII case; of a key given twice in a section the first counts, and all are kept.
// SimpleIni ties each comment to the entry after it, so the comment lines after the last entry (or
// a file of nothing but comments) are held here verbatim and written back in their place.
class ProfileFile
{
public:
    enum class State { Missing, Loaded, Unreadable };

    // A settings file is small; anything larger is not one and is left alone.
    static constexpr long long kMaxFileSize = 16 * 1024 * 1024;

    ProfileFile();
    ~ProfileFile();
    ProfileFile(const ProfileFile&) = delete;
    ProfileFile& operator=(const ProfileFile&) = delete;

    // Reads the file. Its text ends at the first NUL byte; what follows is not read, but is
    // written back unchanged at the end.
    // Missing: no such file (the document is empty). Unreadable: not a regular file, too large,
    // or a read error (the document is empty and must not be saved over the file).
    State load(const std::string& path);

    // The value as SimpleIni trims it, or nullptr when the section or key is missing.
    const char* value(const char* section, const char* key) const;
    std::vector<std::string> sectionNames() const; // in file order
    std::vector<std::string> keyNames(const char* section) const; // in file order

    // Each returns whether the document changed.
    bool setValue(const char* section, const char* key, const char* value);
    bool removeKey(const char* section, const char* key);
    bool removeSection(const char* section);

    std::string text() const;
    // Replaces the file in one step: a temporary file in the same directory, renamed over it.
    bool save(const std::string& path) const;

private:
    void parse(std::string text);

    struct Document;
    std::unique_ptr<Document> m_doc;
    bool m_hasBom = false;
    std::string m_leading;  // a file without entries: all of it
    std::string m_trailing; // the lines after the last entry, and what follows a NUL
};

} // namespace profile
