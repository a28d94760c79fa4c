#include "profilefile.h"

#include <SimpleIni.h>

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace profile {

namespace {

constexpr char kBom[] = "\xEF\xBB\xBF";
constexpr size_t kBomLength = 3;

// Whether a line is one SimpleIni takes as a section header or a key, by SimpleIni's own rules:
// "[name]" with its closing bracket on the line, or "key=value" with a key that is not empty.
bool isEntryLine(const std::string& text, size_t begin, size_t end)
{
    const size_t first = text.find_first_not_of(" \t", begin);
    if (first >= end)
        return false;
    const char c = text[first];
    if (c == ';' || c == '#')
        return false;
    if (c == '[') {
        const size_t close = text.find(']', first);
        return close < end;
    }
    const size_t equals = text.find('=', first);
    return equals < end && equals > first;
}

// The offset just past the line break of the last entry line; 0 when there is no entry.
size_t endOfLastEntry(const std::string& text)
{
    size_t result = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t eol = std::min(text.find_first_of("\r\n", pos), text.size());
        size_t next = eol;
        if (next < text.size())
            next += (text[next] == '\r' && next + 1 < text.size() && text[next + 1] == '\n') ? 2 : 1;
        if (isEntryLine(text, pos, eol))
            result = next;
        pos = next;
    }
    return result;
}

// Reads a whole regular file of at most `limit` bytes. Opening without blocking keeps a FIFO
// under the settings name from hanging the caller.
ProfileFile::State readSmallFile(const std::string& path, long long limit, std::string& data)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return (errno == ENOENT || errno == ENOTDIR) ? ProfileFile::State::Missing
                                                      : ProfileFile::State::Unreadable;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > limit) {
        ::close(fd);
        return ProfileFile::State::Unreadable;
    }

    data.clear();
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 || static_cast<long long>(data.size()) + n > limit) {
            ::close(fd);
            data.clear();
            return ProfileFile::State::Unreadable;
        }
        if (n == 0)
            break;
        data.append(chunk, static_cast<size_t>(n));
    }
    ::close(fd);
    return ProfileFile::State::Loaded;
}

} // namespace

struct ProfileFile::Document
{
    // Multi-key, so that a key written twice keeps both lines when another key changes.
    CSimpleIniA ini{false, true, false};

    Document() { ini.SetSpaces(false); }
};

ProfileFile::ProfileFile() : m_doc(std::make_unique<Document>()) {}

ProfileFile::~ProfileFile() = default;

ProfileFile::State ProfileFile::load(const std::string& path)
{
    m_doc = std::make_unique<Document>();
    m_hasBom = false;
    m_leading.clear();
    m_trailing.clear();

    std::string data;
    const State state = readSmallFile(path, kMaxFileSize, data);
    if (state != State::Loaded)
        return state;

    // Past a NUL byte nothing is readable text; it is kept as it is, after everything else.
    std::string unreadable;
    const size_t nul = data.find('\0');
    if (nul != std::string::npos) {
        unreadable = data.substr(nul);
        data.resize(nul);
    }
    parse(std::move(data));
    m_trailing += unreadable;
    return State::Loaded;
}

void ProfileFile::parse(std::string text)
{
    if (text.compare(0, kBomLength, kBom) == 0) {
        m_hasBom = true;
        text.erase(0, kBomLength);
    }

    const size_t end = endOfLastEntry(text);
    if (end == 0) {
        m_leading = std::move(text);
        return;
    }
    m_trailing = text.substr(end);
    text.resize(end);
    if (m_doc->ini.LoadData(text) < 0)
        throw std::bad_alloc(); // SimpleIni's only load failure is running out of memory
}

const char* ProfileFile::value(const char* section, const char* key) const
{
    return m_doc->ini.GetValue(section, key, nullptr);
}

std::vector<std::string> ProfileFile::sectionNames() const
{
    CSimpleIniA::TNamesDepend names;
    m_doc->ini.GetAllSections(names);
    names.sort(CSimpleIniA::Entry::LoadOrder());
    std::vector<std::string> result;
    for (const auto& entry : names) {
        // Keys above the first header belong to the nameless section, which has no header.
        if (*entry.pItem)
            result.emplace_back(entry.pItem);
    }
    return result;
}

std::vector<std::string> ProfileFile::keyNames(const char* section) const
{
    CSimpleIniA::TNamesDepend names;
    m_doc->ini.GetAllKeys(section, names);
    names.sort(CSimpleIniA::Entry::LoadOrder());
    std::vector<std::string> result;
    for (const auto& entry : names)
        result.emplace_back(entry.pItem);
    return result;
}

bool ProfileFile::setValue(const char* section, const char* key, const char* value)
{
    const char* old = m_doc->ini.GetValue(section, key, nullptr);
    if (old && std::strcmp(old, value) == 0)
        return false;
    // Replacing keeps the place and the comment of the first line of that key.
    if (m_doc->ini.SetValue(section, key, value, nullptr, true) < 0)
        throw std::bad_alloc();
    return true;
}

bool ProfileFile::removeKey(const char* section, const char* key)
{
    return m_doc->ini.Delete(section, key);
}

bool ProfileFile::removeSection(const char* section)
{
    return m_doc->ini.Delete(section, nullptr);
}

std::string ProfileFile::text() const
{
    std::string entries;
    if (m_doc->ini.Save(entries) < 0)
        throw std::bad_alloc();

    std::string out;
    if (m_hasBom)
        out += kBom;
    out += m_leading;
    if (!m_leading.empty() && !entries.empty() && out.back() != '\n' && out.back() != '\r')
        out += '\n';
    out += entries;
    out += m_trailing;
    return out;
}

bool ProfileFile::save(const std::string& path) const
{
    const std::string data = text();
    QSaveFile file(QFile::decodeName(path.c_str()));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(data.data(), static_cast<qint64>(data.size())) != static_cast<qint64>(data.size())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace profile
