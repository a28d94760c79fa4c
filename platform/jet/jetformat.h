#pragma once
// Layout constants of Jet 4 (Access 2000) database files.
#include <array>
#include <cstddef>
#include <cstdint>

namespace jet {

inline constexpr std::size_t kPageSize = 4096;
using Page = std::array<std::uint8_t, kPageSize>;

// First byte of every page.
enum class PageType : std::uint8_t {
    Header = 0x00,
    Data = 0x01,
    TableDefinition = 0x02,
    IndexIntermediate = 0x03,
    IndexLeaf = 0x04,
    UsageBitmap = 0x05,
};

// Column type codes as stored in a table definition.
enum class ColumnCode : std::uint8_t {
    Bool = 0x01,
    Byte = 0x02,
    Int = 0x03,
    Long = 0x04,
    Money = 0x05,
    Float = 0x06,
    Double = 0x07,
    DateTime = 0x08,
    Binary = 0x09,
    Text = 0x0A,
    Ole = 0x0B,
    Memo = 0x0C,
    Guid = 0x0F,
    Numeric = 0x10,
};

// Page 0.
namespace header {
inline constexpr std::size_t kSignatureOffset = 0x04;
inline constexpr char kSignature[] = "Standard Jet DB";  // stored with its terminating NUL
inline constexpr std::size_t kSignatureSize = sizeof(kSignature);
inline constexpr std::size_t kVersionOffset = 0x14;
inline constexpr std::uint8_t kVersionJet4 = 0x01;
// The masked area: RC4 with the fixed key below over these bytes.
inline constexpr std::size_t kMaskedOffset = 0x18;
inline constexpr std::size_t kMaskedSize = 128;
inline constexpr std::uint32_t kMaskKey = 0x6b39dac7;  // used as its 4 little-endian bytes
// Inside the masked area.
inline constexpr std::size_t kCodePageOffset = 0x3C;
inline constexpr std::size_t kEncodingKeyOffset = 0x3E;  // 0 = pages not encrypted
inline constexpr std::size_t kPasswordOffset = 0x42;
inline constexpr std::size_t kPasswordSize = 40;  // 20 UTF-16 code units
inline constexpr std::size_t kPasswordMaxChars = kPasswordSize / 2;
inline constexpr std::size_t kSortOrderOffset = 0x6E;
inline constexpr std::size_t kCreationDateOffset = 0x72;  // double, days since 1899-12-30
}  // namespace header

// Data pages (rows, usage maps, long values).
namespace data {
inline constexpr std::size_t kFreeSpaceOffset = 0x02;
inline constexpr std::size_t kOwnerOffset = 0x04;  // table definition page, or "LVAL"
inline constexpr std::size_t kRowCountOffset = 0x0C;
inline constexpr std::size_t kRowOffsetsOffset = 0x0E;
inline constexpr std::uint16_t kRowOffsetMask = 0x1FFF;
inline constexpr std::uint16_t kRowLookupFlag = 0x8000;
inline constexpr std::uint16_t kRowDeletedFlag = 0x4000;
inline constexpr std::uint32_t kLongValueOwner = 0x4C41564C;  // "LVAL" read little-endian
inline constexpr std::size_t kMaxRowsPerPage = 255;           // a row reference keeps the row in one byte
}  // namespace data

// Table definition pages.
namespace tdef {
inline constexpr std::size_t kNextPageOffset = 4;
inline constexpr std::size_t kLengthOffset = 8;
inline constexpr std::size_t kRowCountOffset = 16;
inline constexpr std::size_t kTableTypeOffset = 40;
inline constexpr std::size_t kMaxColumnsOffset = 41;
inline constexpr std::size_t kVarColumnsOffset = 43;
inline constexpr std::size_t kColumnsOffset = 45;
inline constexpr std::size_t kIndexesOffset = 47;
inline constexpr std::size_t kRealIndexesOffset = 51;
inline constexpr std::size_t kUsedPagesOffset = 55;  // row number byte + 3-byte page
inline constexpr std::size_t kFreePagesOffset = 59;
inline constexpr std::size_t kHeaderSize = 63;
inline constexpr std::uint8_t kUserTable = 0x4E;
inline constexpr std::uint8_t kSystemTable = 0x53;
// One column entry.
inline constexpr std::size_t kColumnEntrySize = 25;
inline constexpr std::size_t kColumnTypeOffset = 0;
inline constexpr std::size_t kColumnNumberOffset = 5;
inline constexpr std::size_t kColumnVarIndexOffset = 7;
inline constexpr std::size_t kColumnRowNumberOffset = 9;
inline constexpr std::size_t kColumnSortOrderOffset = 11;
inline constexpr std::size_t kColumnFlagsOffset = 15;
inline constexpr std::size_t kColumnExtFlagsOffset = 16;
inline constexpr std::size_t kColumnFixedOffsetOffset = 21;
inline constexpr std::size_t kColumnLengthOffset = 23;
inline constexpr std::uint8_t kFlagFixed = 0x01;
inline constexpr std::uint8_t kFlagUpdatable = 0x02;
inline constexpr std::uint8_t kExtFlagCompressedUnicode = 0x01;
inline constexpr std::uint16_t kGeneralSortOrder = 1033;
}  // namespace tdef

// The 12-byte reference a memo column keeps in its row.
namespace memo {
inline constexpr std::size_t kReferenceSize = 12;
inline constexpr std::uint32_t kInlineFlag = 0x80000000;
inline constexpr std::uint32_t kSinglePageFlag = 0x40000000;
inline constexpr std::uint32_t kMaxLength = 0x00FFFFFF;
}  // namespace memo

// Usage maps are rows on a data page: type 0 holds the bitmap itself, type 1 lists bitmap pages.
namespace usagemap {
inline constexpr std::uint8_t kInline = 0x00;
inline constexpr std::uint8_t kReference = 0x01;
inline constexpr std::size_t kInlineHeaderSize = 5;                  // type + first page
inline constexpr std::size_t kBitmapPageHeaderSize = 4;               // on a type 0x05 page
inline constexpr std::size_t kPagesPerBitmapPage = (kPageSize - kBitmapPageHeaderSize) * 8;
}  // namespace usagemap

inline constexpr std::uint32_t kCatalogPage = 2;  // MSysObjects' table definition

}  // namespace jet
