#include "ado/propertyblobcheck.h"

#include <cstdint>
#include <cstring>

namespace ado {

namespace {

constexpr int kMaxTextBytes = 16000;
constexpr int kPageSize = 4096;

std::uint32_t get16(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8;
}

std::uint32_t get32(const unsigned char* p)
{
    return get16(p) | get16(p + 2) << 16;
}

// Jet column type codes a property value may have, and the least size of each.
bool valueSizeFits(unsigned type, std::uint32_t size)
{
    switch (type) {
    case 0x01: // yes/no
    case 0x02: // byte
        return size >= 1;
    case 0x03: // integer
        return size >= 2;
    case 0x04: // long
    case 0x06: // single
        return size >= 4;
    case 0x05: // currency
    case 0x07: // double
        return size >= 8;
    case 0x08: // date
        return size == 8;
    case 0x0F: // GUID
        return size >= 16;
    case 0x09: // binary
    case 0x0A: // text
    case 0x0B: // OLE
    case 0x0C: // memo
        return true;
    default:
        return false;
    }
}

} // namespace

bool PropertyBlobCheck::isWellFormed(const QByteArray& blob)
{
    const auto* data = reinterpret_cast<const unsigned char*>(blob.constData());
    const int size = static_cast<int>(blob.size());
    if (size < 4 || (std::memcmp(data, "KKD\0", 4) != 0 && std::memcmp(data, "MR2\0", 4) != 0))
        return false;

    int nameCount = -1; // no names record yet
    int pos = 4;
    while (pos < size) {
        if (size - pos < 6)
            return false;
        const std::uint32_t length = get32(data + pos);
        if (length < 6 || length > static_cast<std::uint32_t>(size - pos))
            return false;
        const std::uint32_t type = get16(data + pos + 4);
        const unsigned char* body = data + pos + 6;
        const int bodySize = static_cast<int>(length) - 6;
        if (type == 0x80) {
            if (!checkNames(body, bodySize, &nameCount))
                return false;
        } else if (type <= 0x02) {
            if (nameCount < 0 || !checkBlock(body, bodySize, nameCount))
                return false;
        } else {
            return false;
        }
        pos += static_cast<int>(length);
    }
    return true;
}

bool PropertyBlobCheck::checkNames(const unsigned char* data, int size, int* count)
{
    int names = 0;
    int pos = 0;
    while (pos < size) {
        if (size - pos < 2)
            return false;
        const std::uint32_t length = get16(data + pos);
        pos += 2;
        if (length > static_cast<std::uint32_t>(size - pos))
            return false;
        pos += static_cast<int>(length);
        ++names;
    }
    *count = names;
    return true;
}

bool PropertyBlobCheck::checkBlock(const unsigned char* data, int size, int nameCount)
{
    if (size < 6)
        return false;
    const std::uint32_t headerLength = get32(data);
    const std::uint32_t nameLength = get16(data + 4);
    if (nameLength > static_cast<std::uint32_t>(size - 6) || headerLength != 6 + nameLength)
        return false;

    int pos = 6 + static_cast<int>(nameLength);
    while (pos < size) {
        if (size - pos < 8)
            return false;
        const std::uint32_t length = get16(data + pos);
        const unsigned type = data[pos + 3];
        const std::uint32_t name = get16(data + pos + 4);
        const std::uint32_t valueSize = get16(data + pos + 6);
        if (name >= static_cast<std::uint32_t>(nameCount) || length != 8 + valueSize
            || length > static_cast<std::uint32_t>(size - pos) || !valueSizeFits(type, valueSize))
            return false;
        // libmdb turns text values into a buffer of 16384 bytes.
        if ((type == 0x0A || type == 0x0C) && valueSize > kMaxTextBytes)
            return false;
        // It formats currency and GUID values (a 16-byte binary value may be one) from its page
        // buffer at the value's offset in the block, so that offset must lie within a page.
        const bool readFromPageBuffer = type == 0x05 || type == 0x0F || (type == 0x09 && valueSize == 16);
        if (readFromPageBuffer && pos + 8 + 16 > kPageSize)
            return false;
        pos += static_cast<int>(length);
    }
    return true;
}

} // namespace ado
