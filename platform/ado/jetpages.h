#pragma once
// Read-only access to the pages of a Jet 4 file held in memory, with libmdb's rules for finding
// rows and long values, so that what is checked or read here is what libmdb sees.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace ado {

class JetPages {
public:
    // A row's bytes on its page.
    struct Span {
        int start = 0;
        int size = 0;
    };

    explicit JetPages(const QByteArray& file);

    std::uint32_t pageCount() const { return m_pageCount; }
    // nullptr past the end of the file.
    const std::uint8_t* page(std::uint32_t number) const;

    // Row `row` of a data page: from its entry in the offset table to the start of the row before
    // it. nullopt where libmdb refuses the entry too.
    std::optional<Span> findRow(const std::uint8_t* page, unsigned row, bool* deleted = nullptr) const;
    // The row a reference names (row number in the low byte, page above it).
    std::optional<Span> findPageRow(std::uint32_t pageRow, const std::uint8_t** page) const;

    // The bytes of a memo value from its 12-byte reference at `start` (the field is `size` bytes):
    // kept in the row, on one other page, or in a chain of pieces. Empty where libmdb gives an
    // empty text; nullopt for a chain that loops.
    std::optional<QByteArray> memoBytes(const std::uint8_t* page, int start, int size) const;

    // Jet 4 text: UTF-16LE, or "compressed" (FF FE, then runs of one-byte characters and, after
    // each 00 toggle, of two-byte ones).
    static QString text(const std::uint8_t* bytes, int size);

    static std::uint32_t get16(const std::uint8_t* p, int offset)
    {
        return static_cast<std::uint32_t>(p[offset]) | static_cast<std::uint32_t>(p[offset + 1]) << 8;
    }
    static std::uint32_t get32(const std::uint8_t* p, int offset)
    {
        return get16(p, offset) | get16(p, offset + 2) << 16;
    }

private:
    QByteArray m_file;
    std::uint32_t m_pageCount;
};

} // namespace ado
