// Why a character file did not load.
#pragma once

#include <QString>

namespace agentchar {

enum class LoadErrorCode {
    None = 0,
    FileNotFound,
    ReadFailed,
    FileTooLarge,
    Truncated,          // the file ends before the data it announces
    BadMagic,           // not a character file
    UnsupportedVersion,
    BadChunkTable,      // overlapping, out-of-file or duplicate chunks
    MissingChunk,
    LimitExceeded,      // a count or length above the format's limits
    BadString,          // invalid UTF-8, a bad character in a name, an empty name
    BadNumber,          // not finite, or out of range
    BadValue,           // an unknown kind or flag, a broken order
    DuplicateName,
    DanglingReference,  // a part, animation or state that does not exist
    TrailingData,       // bytes after the data of a chunk or of the file
};

struct LoadError {
    LoadErrorCode code = LoadErrorCode::None;
    QString message;
    qint64 offset = -1; // where in the file the fault was found, when known

    bool ok() const { return code == LoadErrorCode::None; }
};

QString loadErrorCodeName(LoadErrorCode code);

} // namespace agentchar
