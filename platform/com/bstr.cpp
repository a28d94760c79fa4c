/*
 * Keeps each BSTR in one malloc block, with the byte count just in front of the characters the
 * pointer leads to. allocate() lays the block out, the length functions read the count back, and
 * SysFreeString steps back to the start of the block to free it, so these accept no pointer made
 * in another way. Bstr adds ownership that can be moved but not copied.
 */
#include "com/bstr.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

namespace {

using Prefix = std::uint32_t;

// Only for a non-null BSTR; the callers check that first.
Prefix* prefixOf(BSTR text)
{
    return reinterpret_cast<Prefix*>(reinterpret_cast<char*>(text) - sizeof(Prefix));
}

// Allocates prefix, byteLength bytes of text and a two-byte terminator (a whole character even
// when byteLength is odd).
BSTR allocate(std::size_t byteLength)
{
    // Leaves room for the prefix, the terminator and the padding byte, so the sum below cannot
    // overflow even a 32-bit size.
    if (byteLength > std::numeric_limits<Prefix>::max() - sizeof(Prefix) - sizeof(OLECHAR) - 1)
        return nullptr;
    // Three bytes of text take 4 + 3 + 2 + 1 = 10 bytes, and so do two characters: 4 + 4 + 2.
    const std::size_t size = sizeof(Prefix) + byteLength + sizeof(OLECHAR) + (byteLength & 1);
    auto* block = static_cast<char*>(std::malloc(size));
    if (!block)
        return nullptr;
    // The zeros serve as terminator, and as contents when no text is copied in.
    std::memset(block, 0, size);
    const auto prefix = static_cast<Prefix>(byteLength);
    std::memcpy(block, &prefix, sizeof prefix);
    return reinterpret_cast<BSTR>(block + sizeof(Prefix));
}

} // namespace

BSTR SysAllocString(LPCOLESTR text)
{
    if (!text)
        return nullptr;
    std::size_t length = 0;
    while (text[length] != 0)
        ++length;
    if (length > std::numeric_limits<UINT>::max())
        return nullptr;
    return SysAllocStringLen(text, static_cast<UINT>(length));
}

BSTR SysAllocStringLen(const OLECHAR* text, UINT length)
{
    BSTR result = allocate(static_cast<std::size_t>(length) * sizeof(OLECHAR));
    if (result && text)
        std::memcpy(result, text, static_cast<std::size_t>(length) * sizeof(OLECHAR));
    return result;
}

void SysFreeString(BSTR text)
{
    if (text)
        std::free(prefixOf(text));
}

UINT SysStringLen(BSTR text)
{
    // An odd byte count is rounded down to whole characters.
    return SysStringByteLen(text) / sizeof(OLECHAR);
}

UINT SysStringByteLen(BSTR text)
{
    if (!text)
        return 0;
    Prefix prefix;
    std::memcpy(&prefix, prefixOf(text), sizeof prefix);
    return prefix;
}

namespace com {

QString fromBstr(BSTR text)
{
    if (!text)
        return QString();
    return QString(reinterpret_cast<const QChar*>(text), static_cast<qsizetype>(SysStringLen(text)));
}

BSTR toBstr(const QString& text)
{
    static_assert(sizeof(QChar) == sizeof(OLECHAR));
    return SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.utf16()),
                             static_cast<UINT>(text.size()));
}

Bstr::Bstr(Bstr&& other) noexcept
    : m_text(std::exchange(other.m_text, nullptr))
{
}

Bstr& Bstr::operator=(Bstr&& other) noexcept
{
    if (this != &other)
        attach(std::exchange(other.m_text, nullptr));
    return *this;
}

Bstr::~Bstr()
{
    SysFreeString(m_text);
}

BSTR* Bstr::receive() noexcept
{
    // The slot is null when it is handed out, so a call that stores nothing leaves this object
    // empty.
    attach(nullptr);
    return &m_text;
}

void Bstr::attach(BSTR text) noexcept
{
    // The text must not be the one already held, which would be freed while still stored.
    SysFreeString(std::exchange(m_text, text));
}

BSTR Bstr::detach() noexcept
{
    return std::exchange(m_text, nullptr);
}

} // namespace com
