/*
 * Gives each load error a fixed English name, spelled like its enumerator, which the tests print
 * when a code is not the expected one. It is a plain lookup; the full reason is in
 * LoadError::message.
 */
#include "loaderror.h"

namespace agentchar {

QString loadErrorCodeName(LoadErrorCode code)
{
    // There is no default label, so a compiler can warn when a new code lacks a name.
    switch (code) {
    case LoadErrorCode::None: return QStringLiteral("None");
    case LoadErrorCode::FileNotFound: return QStringLiteral("FileNotFound");
    case LoadErrorCode::ReadFailed: return QStringLiteral("ReadFailed");
    case LoadErrorCode::FileTooLarge: return QStringLiteral("FileTooLarge");
    case LoadErrorCode::Truncated: return QStringLiteral("Truncated");
    case LoadErrorCode::BadMagic: return QStringLiteral("BadMagic");
    case LoadErrorCode::UnsupportedVersion: return QStringLiteral("UnsupportedVersion");
    case LoadErrorCode::BadChunkTable: return QStringLiteral("BadChunkTable");
    case LoadErrorCode::MissingChunk: return QStringLiteral("MissingChunk");
    case LoadErrorCode::LimitExceeded: return QStringLiteral("LimitExceeded");
    case LoadErrorCode::BadString: return QStringLiteral("BadString");
    case LoadErrorCode::BadNumber: return QStringLiteral("BadNumber");
    case LoadErrorCode::BadValue: return QStringLiteral("BadValue");
    case LoadErrorCode::DuplicateName: return QStringLiteral("DuplicateName");
    case LoadErrorCode::DanglingReference: return QStringLiteral("DanglingReference");
    case LoadErrorCode::TrailingData: return QStringLiteral("TrailingData");
    }
    // Reached by a number outside the enum; unlike the state names, it gives visible text and not
    // a null string.
    return QStringLiteral("Unknown");
}

} // namespace agentchar
