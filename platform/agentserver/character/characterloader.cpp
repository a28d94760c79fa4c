// loadCharacter and loadCharacterFromBytes: the only ways to make a Character.
#include "character.h"

#include "characterformat.h"
#include "characterparser.h"
#include "parsefailure.h"

#include <QFile>
#include <QFileInfo>

namespace agentchar {

namespace {

// Fills err only when the caller gave one, and returns null so that each failure path can report
// and return in one statement. The default offset of -1 stands for a failure tied to no byte of
// the file.
std::shared_ptr<const Character> failed(LoadError* err, LoadErrorCode code, const QString& message, qint64 offset = -1)
{
    if (err)
        *err = LoadError{code, message, offset};
    return nullptr;
}

} // namespace

std::shared_ptr<const Character> loadCharacterFromBytes(const QByteArray& bytes, LoadError* err)
{
    if (bytes.size() > format::kMaxFileSize)
        return failed(err, LoadErrorCode::FileTooLarge,
                      QStringLiteral("%1 bytes, at most %2 allowed").arg(bytes.size()).arg(format::kMaxFileSize));
    // The try block covers the Character constructor as well as the parser, so running out of
    // memory in either becomes a LoadError.
    try {
        CharacterData data = CharacterParser(bytes).parse();
        // Clears what an earlier failed load may have left in err; if the constructor below then
        // throws bad_alloc, failed() overwrites it.
        if (err)
            *err = LoadError{};
        // std::make_shared could not reach the private constructor; this function can, as a
        // friend.
        return std::shared_ptr<const Character>(new Character(std::move(data)));
    } catch (const ParseFailure& f) {
        return failed(err, f.code, f.message, f.offset);
    } catch (const std::bad_alloc&) {
        return failed(err, LoadErrorCode::LimitExceeded, QStringLiteral("out of memory"));
    }
}

std::shared_ptr<const Character> loadCharacter(const QString& path, LoadError* err)
{
    QFile file(path);
    if (!file.exists())
        return failed(err, LoadErrorCode::FileNotFound, QStringLiteral("%1 does not exist").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        return failed(err, LoadErrorCode::ReadFailed, QStringLiteral("%1: %2").arg(path, file.errorString()));
    if (file.size() > format::kMaxFileSize)
        return failed(err, LoadErrorCode::FileTooLarge,
                      QStringLiteral("%1 has %2 bytes, at most %3 allowed").arg(path).arg(file.size()).arg(format::kMaxFileSize));
    // Read one byte more than allowed so a file that grows, or a device, is still caught.
    const QByteArray bytes = file.read(format::kMaxFileSize + 1);
    // A read that breaks off can still return some bytes, which would otherwise be reported as a
    // truncated character file.
    if (file.error() != QFileDevice::NoError)
        return failed(err, LoadErrorCode::ReadFailed, QStringLiteral("%1: %2").arg(path, file.errorString()));
    // This applies the size limit again, which is what rejects the extra byte read above.
    std::shared_ptr<const Character> character = loadCharacterFromBytes(bytes, err);
    if (!character && err)
        err->message = QStringLiteral("%1: %2").arg(path, err->message);
    return character;
}

} // namespace agentchar
