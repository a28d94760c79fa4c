/*
 * Builds property blobs byte by byte and checks which ones are accepted. The builders nest as the
 * format does: entries go into a block, a block or a name list into a record, and records follow
 * the header. The accepted blob uses each part once or more, and the refused ones each break a
 * rule.
 */
#include "ado/propertyblobcheck.h"

#include <QList>
#include <gtest/gtest.h>

namespace {

// Little builders for property blobs: "KKD\0", then records of (u32 length, u16 type, body).
QByteArray u16(unsigned v)
{
    return QByteArray(1, char(v & 0xFF)) + QByteArray(1, char((v >> 8) & 0xFF));
}

QByteArray u32(unsigned v)
{
    // The low half comes first, so 7 becomes 07 00 00 00.
    return u16(v & 0xFFFF) + u16(v >> 16);
}

QByteArray record(unsigned type, const QByteArray& body)
{
    // The length counts its own four bytes and the two of the type, so a record with an empty body
    // has length 6.
    return u32(6 + unsigned(body.size())) + u16(type) + body;
}

// The order matters: entries refer to a name by its place in this list, counted from 0. Lengths
// are in bytes, so kName counts 8 for its four letters.
QByteArray names(const QList<QByteArray>& list)
{
    QByteArray body;
    for (const QByteArray& n : list)
        body += u16(unsigned(n.size())) + n;
    return body;
}

// A property block: its header (u32 6 + name length, u16 name length, name), then entries of
// (u16 length, flags, type, u16 name index, u16 value size, value).
QByteArray block(const QByteArray& name, const QByteArray& entries)
{
    // The first length covers the header alone, without the entries: 14 for kName.
    return u32(6 + unsigned(name.size())) + u16(unsigned(name.size())) + name + entries;
}

QByteArray entry(unsigned type, unsigned nameIndex, const QByteArray& value)
{
    // The fixed part takes 2 + 1 + 1 + 2 + 2 = 8 bytes, so an entry with a four-byte number has
    // length 12.
    return u16(8 + unsigned(value.size())) + QByteArray(1, '\0') + QByteArray(1, char(type)) + u16(nameIndex)
        + u16(unsigned(value.size())) + value;
}

// The sizes are given because the data holds zero bytes; without them QByteArray would stop at the
// first one.
const QByteArray kKkd("KKD\0", 4);
const QByteArray kName = QByteArray("N\0a\0m\0e\0", 8);

TEST(PropertyBlobCheck, AcceptsWellFormedBlobs)
{
    const QByteArray good = kKkd + record(0x80, names({kName, QByteArray("X\0", 2)}))
        + record(0x00, block(QByteArray(), entry(0x0A, 0, QByteArray("a\0b\0", 4)) + entry(0x01, 1, QByteArray(1, '\1'))))
        + record(0x01, block(kName, entry(0x04, 1, u32(7))));
    EXPECT_TRUE(ado::PropertyBlobCheck::isWellFormed(good));
    // A header with no records after it is enough.
    EXPECT_TRUE(ado::PropertyBlobCheck::isWellFormed(QByteArray("MR2\0", 4)));
}

TEST(PropertyBlobCheck, RefusesBlobsThatWouldMisleadTheParser)
{
    // With one name listed, index 0 is valid and index 1 is the first that is not.
    const QByteArray list = record(0x80, names({kName}));
    // Where lengths are wrong the other parts still fit: the entry that claims 20 bytes really has
    // 12. In the last case an entry with a 4100-byte value pushes the GUID beyond the first 4096
    // bytes.
    const struct {
        const char* what;
        QByteArray blob;
    } cases[] = {
        {"empty", QByteArray()},
        {"unknown header", QByteArray("XYZ\0", 4) + list},
        {"record shorter than its header", kKkd + u32(3) + u16(0x80)},
        {"record longer than the blob", kKkd + u32(100) + u16(0x80) + names({kName})},
        {"unknown record type", kKkd + record(0x42, QByteArray())},
        {"block before the names", kKkd + record(0x00, block(QByteArray(), QByteArray()))},
        {"name longer than its list", kKkd + record(0x80, u16(50) + kName)},
        {"entry names an unlisted property", kKkd + list + record(0x00, block(QByteArray(), entry(0x04, 1, u32(1))))},
        {"entry length and value size disagree",
         kKkd + list + record(0x00, block(QByteArray(), u16(20) + QByteArray(1, '\0') + QByteArray(1, '\4') + u16(0) + u16(4) + u32(1)))},
        {"number too short for its type", kKkd + list + record(0x00, block(QByteArray(), entry(0x04, 0, u16(1))))},
        {"date of the wrong size", kKkd + list + record(0x00, block(QByteArray(), entry(0x08, 0, u32(1))))},
        {"block header length wrong", kKkd + list + record(0x00, u32(99) + u16(0))},
        {"truncated entry", kKkd + list + record(0x00, block(QByteArray(), QByteArray(5, '\0')))},
        // libmdb's own limits: text converted into a 16 KB buffer, GUIDs read from a page buffer.
        {"text value too long", kKkd + list + record(0x00, block(QByteArray(), entry(0x0A, 0, QByteArray(16002, 'a'))))},
        {"GUID past the first page of the block",
         kKkd + list + record(0x00, block(QByteArray(), entry(0x09, 0, QByteArray(4100, 'x')) + entry(0x0F, 0, QByteArray(16, 'g'))))},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(ado::PropertyBlobCheck::isWellFormed(c.blob)) << c.what;
}

} // namespace
