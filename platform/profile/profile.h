#pragma once
// The profile functions: settings kept as "key=value" lines under "[section]" headers.
//
// A file name with a directory part ("./Zepta.ini", "/etc/x.ini") is used as given, relative to the
// current directory. A bare name ("x.ini") lies in the user's configuration directory, which stands
// in for the system directory such names refer to.
#include <cstdint>

#include <QString>

using DWORD = std::uint32_t;
using BOOL = int;
#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Copies the value of `key` in `section` into `buffer` (at most size - 1 characters and a NUL) and
// returns the number of characters copied. The value is trimmed of surrounding blanks and of one
// pair of enclosing quotes. A missing file, section or key, or a file that cannot be read, gives
// `defaultValue` without its trailing blanks (NULL reads as "").
// With a NULL key the buffer receives the section's key names, with a NULL section the section
// names, each ended by a NUL and the list by another; a list that does not fit is cut and ended
// by two NULs, and size - 2 is returned.
DWORD GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue,
                               char* buffer, DWORD size, const char* fileName);

// Sets `key` in `section` to `value`, creating the file, the section or the key as needed and
// keeping every other section, key and comment. A NULL value removes the key, a NULL key the whole
// section. The file is replaced in one step, so a crash leaves either the old or the new file.
// Returns FALSE when the file cannot be read or written (a read-only directory, a file too large
// to be a settings file) or a name or value holds a line break.
BOOL WritePrivateProfileStringA(const char* section, const char* key, const char* value,
                                const char* fileName);

namespace profile {

// The same two operations on Qt strings (stored as UTF-8), without a buffer limit.
QString readString(const QString& section, const QString& key, const QString& defaultValue,
                   const QString& fileName);
bool writeString(const QString& section, const QString& key, const QString& value,
                 const QString& fileName);

} // namespace profile
