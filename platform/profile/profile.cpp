/*
 * Reads and writes single settings, loading the file anew into a local ProfileFile, so nothing is
 * cached between calls. Names are trimmed before the lookup, and stored values lose their quotes
 * only on the way out. A write changes the loaded document and then saves it whole. Reading turns
 * a failed load into the default value, while writing gives up on an unreadable file. writeString
 * passes through WritePrivateProfileStringA, but readString does its own lookup, as it has no
 * buffer that could cut the value.
 */
#include "profile.h"

#include "profilefile.h"
#include "profilepath.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

using profile::ProfileFile;

namespace {

constexpr char kBlanks[] = " \t";

std::string trimmed(const char* text)
{
    const std::string s = text;
    const size_t first = s.find_first_not_of(kBlanks);
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

// One pair of matching quotes around a stored value is not part of it.
std::string unquoted(const char* value)
{
    std::string s = value;
    // The length check keeps a lone quote from counting as both ends. '"x"' becomes "x", losing
    // only the outer pair, and "abc without a closing quote stays as it is.
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
        return s.substr(1, s.size() - 2);
    return s;
}

std::string withoutTrailingBlanks(const char* text)
{
    std::string s = text ? text : "";
    // For text of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so everything
    // is erased.
    s.erase(s.find_last_not_of(kBlanks) + 1);
    return s;
}

// `size` must be at least 1, since size - 1 would wrap around for 0; the caller returns early in
// that case.
DWORD copyText(const std::string& text, char* buffer, DWORD size)
{
    const size_t n = std::min<size_t>(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<DWORD>(n);
}

// Names one after another, each ended by a NUL, the list by one more.
DWORD copyList(const std::vector<std::string>& names, char* buffer, DWORD size)
{
    std::string list;
    for (const auto& name : names) {
        list += name;
        list += '\0';
    }
    // The names "a" and "bc" make 5 bytes with their NULs and need a size of 6. With size 5, the
    // cut below keeps 3 bytes, "a", NUL, "b", adds two NULs and returns 3.
    if (list.size() + 1 <= size) {
        std::memcpy(buffer, list.data(), list.size());
        buffer[list.size()] = '\0';
        // An empty list has no name to supply the first of the two closing NULs.
        if (list.empty() && size > 1)
            buffer[1] = '\0';
        return static_cast<DWORD>(list.size());
    }
    // There is no room for two NULs, and size - 2 would wrap around.
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    std::memcpy(buffer, list.data(), size - 2);
    buffer[size - 2] = '\0';
    buffer[size - 1] = '\0';
    return size - 2;
}

// A line break would end the line early and the rest would read as something else; a key with
// "=" or a section with "]" could never be read back.
bool writable(const char* section, const char* key, const char* value)
{
    const auto hasBreak = [](const char* s) { return s && std::strpbrk(s, "\r\n"); };
    if (hasBreak(section) || hasBreak(key) || hasBreak(value))
        return false;
    if (std::strchr(section, ']') || (key && std::strchr(key, '=')))
        return false;
    // A key line without a name is not read as an entry, and an empty section name would mean the
    // keys above the first header.
    return !trimmed(section).empty() && (!key || !trimmed(key).empty());
}

} // namespace

DWORD GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue,
                               char* buffer, DWORD size, const char* fileName)
{
    if (!buffer || size == 0)
        return 0;
    try {
        ProfileFile file;
        const std::string path = profile::resolveProfilePath(fileName, false);
        // When the path is empty or the load fails, the document stays empty, so the lookups below
        // find nothing.
        if (!path.empty())
            file.load(path);

        // Tested before the key, so a null section lists the sections whatever the key is.
        if (!section)
            return copyList(file.sectionNames(), buffer, size);
        const std::string sectionName = trimmed(section);
        if (!key)
            return copyList(file.keyNames(sectionName.c_str()), buffer, size);

        // The pointer belongs to `file`; unquoted() copies the text while `file` is still alive.
        if (const char* value = file.value(sectionName.c_str(), trimmed(key).c_str()))
            return copyText(unquoted(value), buffer, size);
    } catch (const std::bad_alloc&) {
        // Out of memory reading the file: the value counts as missing.
    }
    return copyText(withoutTrailingBlanks(defaultValue), buffer, size);
}

BOOL WritePrivateProfileStringA(const char* section, const char* key, const char* value,
                                const char* fileName)
{
    if (!section || !writable(section, key, value))
        return FALSE;
    const std::string path = profile::resolveProfilePath(fileName, true);
    if (path.empty())
        return FALSE;

    try {
        ProfileFile file;
        // A missing file is no obstacle: the document starts empty and save() creates the file.
        if (file.load(path) == ProfileFile::State::Unreadable)
            return FALSE; // rewriting it would lose what it holds

        const std::string sectionName = trimmed(section);
        bool changed = false;
        // The null key is tested first, so the whole section goes even if a value was passed.
        if (!key)
            changed = file.removeSection(sectionName.c_str());
        else if (!value)
            changed = file.removeKey(sectionName.c_str(), trimmed(key).c_str());
        else
            changed = file.setValue(sectionName.c_str(), trimmed(key).c_str(), value);

        // Removing something absent or setting an equal value succeeds without touching the file.
        // The comparison uses the stored text, so writing abc over a quoted "abc" does save.
        if (!changed)
            return TRUE;
        return file.save(path) ? TRUE : FALSE;
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
}

namespace profile {

QString readString(const QString& section, const QString& key, const QString& defaultValue,
                   const QString& fileName)
{
    const QByteArray path = QFile::encodeName(fileName);
    ProfileFile file;
    try {
        const std::string resolved = resolveProfilePath(path.constData(), false);
        if (!resolved.empty() && file.load(resolved) == ProfileFile::State::Loaded) {
            const std::string s = trimmed(section.toUtf8().constData());
            const std::string k = trimmed(key.toUtf8().constData());
            if (const char* value = file.value(s.c_str(), k.c_str()))
                return QString::fromStdString(unquoted(value));
        }
    } catch (const std::bad_alloc&) {
    }
    return QString::fromStdString(withoutTrailingBlanks(defaultValue.toUtf8().constData()));
}

bool writeString(const QString& section, const QString& key, const QString& value,
                 const QString& fileName)
{
    // constData() is not null even for a null QString, so this cannot ask for a removal: a null
    // value is stored as empty, and a null key is refused. The temporary byte arrays live until
    // the call has returned.
    return WritePrivateProfileStringA(section.toUtf8().constData(), key.toUtf8().constData(),
                                      value.toUtf8().constData(), QFile::encodeName(fileName).constData())
        == TRUE;
}

} // namespace profile
