#include "ado/jetfilecheck.h"

#include "ado/propertyblobcheck.h"
#include "jet/headermask.h"
#include "jet/jetformat.h"

#include <algorithm>

namespace ado {

namespace {

constexpr int kPageSize = static_cast<int>(jet::kPageSize);
constexpr int kRowCountOffset = static_cast<int>(jet::data::kRowCountOffset);
constexpr unsigned kMaxRowIndex = 1000; // libmdb does not look at rows past this one
constexpr unsigned kMaxColumns = 255;
constexpr std::uint32_t kMaxIndexes = 32;
constexpr int kIndexEntrySize = 12; // per real index, before the column entries
constexpr int kRealIndexSize = 52;  // per real index, after the column names
constexpr int kIndexSize = 28;      // per index, after those
constexpr int kMaxNameBytes = 128;  // 64 characters, Jet's longest name
constexpr int kMaxTextBytes = 510;  // 255 characters, Jet's longest text value
constexpr int kNameBufferSize = 256; // libmdb's buffer for a catalog entry's name
constexpr std::uint32_t kCatalogTableType = 1;

// Column type codes (as stored in a table definition).
constexpr std::uint8_t kByte = 0x02;
constexpr std::uint8_t kInt = 0x03;
constexpr std::uint8_t kLong = 0x04;
constexpr std::uint8_t kText = 0x0A;
constexpr std::uint8_t kOle = 0x0B;
constexpr std::uint8_t kMemo = 0x0C;

using Span = JetPages::Span;

std::uint32_t get16(const std::uint8_t* p, int offset)
{
    return JetPages::get16(p, offset);
}

std::uint32_t get32(const std::uint8_t* p, int offset)
{
    return JetPages::get32(p, offset);
}

// libmdb finds columns by name comparing ASCII letters only without regard to case.
bool sameAsciiName(const QString& name, const char* wanted)
{
    const QLatin1String target(wanted);
    if (name.size() != target.size())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t a = name[i].unicode();
        const char16_t b = static_cast<unsigned char>(target[i].toLatin1());
        const auto lower = [](char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; };
        if (lower(a) != lower(b))
            return false;
    }
    return true;
}

bool isWholeNumber(std::uint8_t type)
{
    return type == kByte || type == kInt || type == kLong;
}

// A catalog number as libmdb reads it (formatted and parsed back, so signed).
std::int32_t catalogNumber(const std::uint8_t* page, int start, std::uint8_t type)
{
    if (type == kByte)
        return page[start];
    if (type == kInt)
        return static_cast<std::int16_t>(get16(page, start));
    return static_cast<std::int32_t>(get32(page, start));
}

} // namespace

JetFileCheck::JetFileCheck(const QByteArray& file)
    : m_pages(file)
    , m_fileSize(file.size())
{
}

QString JetFileCheck::problem()
{
    m_problem.clear();
    m_tablePages.clear();
    if (m_fileSize % kPageSize != 0 || m_pages.pageCount() <= jet::kCatalogPage) {
        fail(QStringLiteral("the file is not a whole number of pages"));
        return m_problem;
    }

    // libmdb would decrypt every page with a key from the header; the checks below read pages as
    // stored, so encoded files are refused.
    jet::Page header;
    std::copy_n(m_pages.page(0), header.size(), header.begin());
    jet::toggleHeaderMask(header);
    if (get32(header.data(), static_cast<int>(jet::header::kEncodingKeyOffset)) != 0) {
        fail(QStringLiteral("encoded databases are not supported"));
        return m_problem;
    }

    Table catalog;
    if (!readTable(jet::kCatalogPage, &catalog) || !checkRows(catalog, true))
        return m_problem;
    for (std::uint32_t tablePage : m_tablePages) {
        if (tablePage == jet::kCatalogPage)
            continue;
        Table table;
        if (!readTable(tablePage, &table) || !checkRows(table, false))
            return m_problem;
    }
    return QString();
}

bool JetFileCheck::readTable(std::uint32_t definitionPage, Table* table)
{
    const std::uint8_t* definition = m_pages.page(definitionPage);
    if (!definition || definition[0] != static_cast<std::uint8_t>(jet::PageType::TableDefinition))
        return fail(QStringLiteral("page %1 is not a table definition").arg(definitionPage));

    const std::uint32_t varColumns = get16(definition, jet::tdef::kVarColumnsOffset);
    const std::uint32_t columns = get16(definition, jet::tdef::kColumnsOffset);
    const std::uint32_t indexes = get32(definition, jet::tdef::kIndexesOffset);
    const std::uint32_t realIndexes = get32(definition, jet::tdef::kRealIndexesOffset);
    if (columns > kMaxColumns || varColumns > columns || indexes > kMaxIndexes || realIndexes > kMaxIndexes)
        return fail(QStringLiteral("the table defined on page %1 has impossible counts").arg(definitionPage));
    if (!checkPageMaps(definitionPage, definition))
        return false;

    // Column entries, then their names, as libmdb reads them across continuation pages.
    int position = static_cast<int>(jet::tdef::kHeaderSize) + static_cast<int>(realIndexes) * kIndexEntrySize;
    std::vector<std::uint8_t> bytes;
    const int entrySize = static_cast<int>(jet::tdef::kColumnEntrySize);
    if (!readDefinitionBytes(definitionPage, position, static_cast<int>(columns) * entrySize, &bytes))
        return false;
    position += static_cast<int>(columns) * entrySize;

    table->page = definitionPage;
    table->varColumns = varColumns;
    table->columns.clear();
    for (std::uint32_t i = 0; i < columns; ++i) {
        const std::uint8_t* entry = bytes.data() + i * entrySize;
        Column c;
        c.type = entry[jet::tdef::kColumnTypeOffset];
        c.number = entry[jet::tdef::kColumnNumberOffset];
        c.varIndex = static_cast<std::uint16_t>(get16(entry, jet::tdef::kColumnVarIndexOffset));
        c.fixed = (entry[jet::tdef::kColumnFlagsOffset] & jet::tdef::kFlagFixed) != 0;
        c.fixedOffset = static_cast<std::uint16_t>(get16(entry, jet::tdef::kColumnFixedOffsetOffset));
        c.size = static_cast<std::uint16_t>(get16(entry, jet::tdef::kColumnLengthOffset));
        table->columns.push_back(c);
    }
    for (Column& c : table->columns) {
        std::vector<std::uint8_t> length;
        if (!readDefinitionBytes(definitionPage, position, 2, &length))
            return false;
        position += 2;
        const int nameSize = static_cast<int>(get16(length.data(), 0));
        // libmdb converts names into fixed buffers.
        if (nameSize > kMaxNameBytes)
            return fail(QStringLiteral("a column name of the table on page %1 is too long").arg(definitionPage));
        std::vector<std::uint8_t> name;
        if (!readDefinitionBytes(definitionPage, position, nameSize, &name))
            return false;
        position += nameSize;
        c.name = JetPages::text(name.data(), nameSize);
    }

    // The index names, after the index entries libmdb reads and the real indexes' column lists.
    position += static_cast<int>(realIndexes) * kRealIndexSize + static_cast<int>(indexes) * kIndexSize;
    for (std::uint32_t i = 0; i < indexes; ++i) {
        std::vector<std::uint8_t> length;
        if (!readDefinitionBytes(definitionPage, position, 2, &length))
            return false;
        const int nameSize = static_cast<int>(get16(length.data(), 0));
        if (nameSize > kMaxNameBytes)
            return fail(QStringLiteral("an index name of the table on page %1 is too long").arg(definitionPage));
        position += 2 + nameSize;
    }

    // libmdb sorts by null-mask position; equal positions would leave the order to chance.
    std::sort(table->columns.begin(), table->columns.end(),
              [](const Column& a, const Column& b) { return a.number < b.number; });
    for (std::size_t i = 1; i < table->columns.size(); ++i) {
        if (table->columns[i].number == table->columns[i - 1].number)
            return fail(QStringLiteral("the table defined on page %1 numbers two columns alike").arg(definitionPage));
    }
    return true;
}

// A definition continues on the page its first page names at offset 4, from offset 8 on.
// `start` counts from the beginning of the first page, continuation bytes included.
bool JetFileCheck::readDefinitionBytes(std::uint32_t definitionPage, int start, int count,
                                       std::vector<std::uint8_t>* bytes)
{
    const int continuationData = kPageSize - 8;
    const std::uint8_t* current = m_pages.page(definitionPage);
    int position = start;
    auto advance = [&]() {
        current = m_pages.page(get32(current, jet::tdef::kNextPageOffset));
        return current != nullptr;
    };
    // Same steps as libmdb's reader, which also moves on when a piece ends exactly at a page end.
    while (position >= kPageSize) {
        if (!advance())
            return fail(QStringLiteral("the table definition on page %1 breaks off").arg(definitionPage));
        position -= continuationData;
    }
    bytes->clear();
    int left = count;
    while (position + left >= kPageSize) {
        const int piece = kPageSize - position;
        bytes->insert(bytes->end(), current + position, current + kPageSize);
        left -= piece;
        if (!advance())
            return fail(QStringLiteral("the table definition on page %1 breaks off").arg(definitionPage));
        position = 8;
    }
    bytes->insert(bytes->end(), current + position, current + position + left);
    return true;
}

// The map of the table's data pages and of its free pages, which libmdb reads to open a table.
bool JetFileCheck::checkPageMaps(std::uint32_t owner, const std::uint8_t* definition)
{
    const std::uint8_t* mapPage = nullptr;
    const std::optional<Span> freeMap = m_pages.findPageRow(get32(definition, jet::tdef::kFreePagesOffset), &mapPage);
    const std::optional<Span> usedMap = m_pages.findPageRow(get32(definition, jet::tdef::kUsedPagesOffset), &mapPage);
    if (!freeMap || !usedMap || usedMap->size < 1)
        return fail(QStringLiteral("a table's page map is missing"));

    const std::uint8_t* map = mapPage + usedMap->start;
    const QString foreignPages = QStringLiteral("a table's page map names pages that are not the table's");
    if (map[0] == jet::usagemap::kInline) {
        // First page, then one bit per page from it on.
        const int header = static_cast<int>(jet::usagemap::kInlineHeaderSize);
        if (usedMap->size < header)
            return fail(QStringLiteral("a table's page map is cut short"));
        if (!mapsOwnPages(map + header, usedMap->size - header, get32(map, 1), owner))
            return fail(foreignPages);
    } else if (map[0] == jet::usagemap::kReference) {
        // A list of bitmap pages, each covering the next stretch of pages. libmdb ends the
        // process when a bitmap page cannot be read.
        const int header = static_cast<int>(jet::usagemap::kBitmapPageHeaderSize);
        const std::uint64_t pagesPerBitmap = std::uint64_t(kPageSize - header) * 8;
        for (int i = 0; i < (usedMap->size - 1) / 4; ++i) {
            const std::uint32_t bitmapPage = get32(map, 1 + 4 * i);
            if (bitmapPage == 0)
                continue;
            const std::uint8_t* bitmap = m_pages.page(bitmapPage);
            if (!bitmap || !mapsOwnPages(bitmap + header, kPageSize - header, pagesPerBitmap * std::uint64_t(i), owner))
                return fail(foreignPages);
        }
    } else {
        return fail(QStringLiteral("a table's page map has an unknown kind"));
    }
    return true;
}

// Every page a map marks as used must be one of the table's data pages: a truncated file is
// refused here rather than read in part.
bool JetFileCheck::mapsOwnPages(const std::uint8_t* bits, int size, std::uint64_t firstPage,
                                std::uint32_t owner) const
{
    for (int byte = 0; byte < size; ++byte) {
        if (bits[byte] == 0)
            continue;
        for (int bit = 0; bit < 8; ++bit) {
            if ((bits[byte] & (1 << bit)) == 0)
                continue;
            const std::uint64_t number = firstPage + std::uint64_t(byte) * 8 + bit;
            const std::uint8_t* p = number < m_pages.pageCount() ? m_pages.page(static_cast<std::uint32_t>(number)) : nullptr;
            if (!p || p[0] != static_cast<std::uint8_t>(jet::PageType::Data) || get32(p, jet::data::kOwnerOffset) != owner)
                return false;
        }
    }
    return true;
}

bool JetFileCheck::forEachRow(const Table& table, const RowVisitor& visit)
{
    std::vector<Field> fields;
    for (std::uint32_t number = 1; number < m_pages.pageCount(); ++number) {
        const std::uint8_t* p = m_pages.page(number);
        if (p[0] != static_cast<std::uint8_t>(jet::PageType::Data)
            || get32(p, jet::data::kOwnerOffset) != table.page)
            continue;
        const unsigned rows = std::min<unsigned>(get16(p, kRowCountOffset), kMaxRowIndex + 1);
        for (unsigned r = 0; r < rows; ++r) {
            bool deleted = false;
            const std::optional<Span> row = m_pages.findRow(p, r, &deleted);
            if (!row || row->size == 0 || deleted)
                continue; // libmdb passes over these rows
            RowView view{p, *row, 0, 0, &fields};
            if (!crackRow(table, p, *row, &fields, &view.nullMask, &view.columnCount) || !visit(view))
                return false;
        }
    }
    return true;
}

bool JetFileCheck::checkRows(const Table& table, bool catalog)
{
    return forEachRow(table, [&](const RowView& view) {
        const std::vector<Field>& fields = *view.fields;
        for (std::size_t c = 0; c < table.columns.size(); ++c) {
            const Field& f = fields[c];
            if (!f.present)
                continue;
            // libmdb compares text in conditions through a 256-byte buffer.
            if (table.columns[c].type == kText && f.size > kMaxTextBytes)
                return fail(QStringLiteral("a text of the table on page %1 is too long").arg(table.page));
            if (table.columns[c].type == kMemo && !checkMemo(view.page, f))
                return false;
        }
        return !catalog || checkCatalogRow(table, view);
    });
}

bool JetFileCheck::conditionColumnUsable(std::uint32_t tablePage, unsigned columnIndex)
{
    m_problem.clear();
    Table table;
    if (!readTable(tablePage, &table) || columnIndex >= table.columns.size()
        || table.columns[columnIndex].number != columnIndex)
        return false;
    return forEachRow(table, [&](const RowView& view) {
        return columnIndex < view.columnCount && (*view.fields)[columnIndex].present;
    });
}

// The layout of a Jet 4 row: column count, fixed values, variable values, their end, their
// offsets (last column first), the number of variable columns, and the null mask at the end.
bool JetFileCheck::crackRow(const Table& table, const std::uint8_t* p, Span row, std::vector<Field>* fields,
                            int* nullMask, std::uint32_t* columnCount)
{
    auto damaged = [&]() { return fail(QStringLiteral("a row of the table on page %1 is damaged").arg(table.page)); };
    const int start = row.start;
    const int end = row.start + row.size - 1;
    if (row.size < 2)
        return damaged();
    const std::uint32_t rowColumns = get16(p, start);
    *columnCount = rowColumns;
    const int maskSize = static_cast<int>((rowColumns + 7) / 8);
    if (2 + maskSize > row.size)
        return damaged();
    *nullMask = end - maskSize + 1;

    std::uint32_t rowVarColumns = 0;
    std::vector<std::uint32_t> offsets;
    if (table.varColumns > 0) {
        if (2 + maskSize + 2 > row.size)
            return damaged();
        rowVarColumns = get16(p, end - maskSize - 1);
        const long lowest = long(end) - maskSize - 3 - 2 * long(rowVarColumns);
        if (lowest < start + 2)
            return damaged();
        for (std::uint32_t i = 0; i <= rowVarColumns; ++i)
            offsets.push_back(get16(p, end - maskSize - 3 - 2 * static_cast<int>(i)));
        // Each value ends where the next begins; libmdb takes a backwards step as a huge size.
        for (std::uint32_t i = 0; i < rowVarColumns; ++i) {
            if (offsets[i] > offsets[i + 1])
                return damaged();
        }
        if (offsets[rowVarColumns] > static_cast<std::uint32_t>(row.size))
            return damaged();
    }
    if (rowVarColumns > rowColumns)
        return damaged();

    const std::uint32_t rowFixedColumns = rowColumns - rowVarColumns;
    std::uint32_t fixedFound = 0;
    fields->assign(table.columns.size(), Field{});
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        const Column& c = table.columns[i];
        Field& f = (*fields)[i];
        if (c.fixed && fixedFound < rowFixedColumns) {
            f = Field{true, start + c.fixedOffset + 2, c.size};
            ++fixedFound;
        } else if (!c.fixed && c.varIndex < rowVarColumns) {
            f = Field{true, start + static_cast<int>(offsets[c.varIndex]),
                      static_cast<int>(offsets[c.varIndex + 1] - offsets[c.varIndex])};
        }
        if (f.present && f.start + f.size > start + row.size)
            return damaged();
    }
    return true;
}

// libmdb follows a memo's chain of pieces until one points nowhere, and would follow a loop of
// empty pieces for ever.
bool JetFileCheck::checkMemo(const std::uint8_t* p, const Field& field)
{
    if (!m_pages.memoBytes(p, field.start, field.size))
        return fail(QStringLiteral("a memo's pieces form a loop"));
    return true;
}

// An OLE value the way libmdb assembles it; false when libmdb would read past it or loop.
bool JetFileCheck::readOle(const std::uint8_t* p, const Field& field, QByteArray* blob)
{
    blob->clear();
    if (field.size < static_cast<int>(jet::memo::kReferenceSize))
        return fail(QStringLiteral("a catalog property value is cut short"));
    const std::uint32_t length = get32(p, field.start);
    const std::uint32_t pageRow = get32(p, field.start + 4);
    const auto* bytes = reinterpret_cast<const char*>(p);
    if (length & jet::memo::kInlineFlag) {
        const int start = field.start + static_cast<int>(jet::memo::kReferenceSize);
        blob->append(bytes + start, field.size - static_cast<int>(jet::memo::kReferenceSize));
        return true;
    }
    const std::uint8_t* piecePage = nullptr;
    if (length & jet::memo::kSinglePageFlag) {
        if (const std::optional<Span> piece = m_pages.findPageRow(pageRow, &piecePage))
            blob->append(reinterpret_cast<const char*>(piecePage) + piece->start, piece->size);
        return true;
    }
    if ((length & 0xF0000000u) != 0)
        return fail(QStringLiteral("a catalog property value has unknown flags"));
    std::set<std::uint32_t> seen;
    std::uint32_t next = pageRow;
    while (next != 0) {
        if (!seen.insert(next).second)
            return fail(QStringLiteral("a catalog property value's pieces form a loop"));
        const std::optional<Span> piece = m_pages.findPageRow(next, &piecePage);
        if (!piece || piece->size < 4)
            return true;
        blob->append(reinterpret_cast<const char*>(piecePage) + piece->start + 4, piece->size - 4);
        next = get32(piecePage, piece->start);
    }
    return true;
}

bool JetFileCheck::isNull(const RowView& view, const Column& column, bool* known) const
{
    const int at = view.nullMask + column.number / 8;
    *known = at < kPageSize;
    return *known && (view.page[at] & (1 << (column.number % 8))) == 0;
}

// libmdb copies a catalog entry's numbers and name into fixed buffers and parses its properties;
// a catalog row must fit them. It also names the tables this check must look at.
bool JetFileCheck::checkCatalogRow(const Table& catalog, const RowView& view)
{
    auto find = [&](const char* name) -> int {
        for (std::size_t i = 0; i < catalog.columns.size(); ++i) {
            if (sameAsciiName(catalog.columns[i].name, name))
                return static_cast<int>(i);
        }
        return -1;
    };
    const int id = find("Id");
    const int name = find("Name");
    const int type = find("Type");
    const int flags = find("Flags");
    const int properties = find("LvProp");
    if (id < 0 || name < 0 || type < 0 || flags < 0 || properties < 0 || !isWholeNumber(catalog.columns[id].type)
        || !isWholeNumber(catalog.columns[type].type) || !isWholeNumber(catalog.columns[flags].type)
        || catalog.columns[name].type != kText || catalog.columns[properties].type != kOle)
        return fail(QStringLiteral("the catalog has an unexpected layout"));

    const std::vector<Field>& fields = *view.fields;
    for (int column : {id, type, flags}) {
        const int needed = catalog.columns[column].type == kByte ? 1 : catalog.columns[column].type == kInt ? 2 : 4;
        if (fields[column].present && fields[column].size < needed)
            return fail(QStringLiteral("a catalog row is damaged"));
    }
    const Field& nameField = fields[name];
    if (nameField.present
        && JetPages::text(view.page + nameField.start, nameField.size).toUtf8().size() >= kNameBufferSize)
        return fail(QStringLiteral("a catalog name is too long"));

    if (fields[properties].present) {
        bool known = false;
        const bool null = isNull(view, catalog.columns[properties], &known);
        if (!known)
            return fail(QStringLiteral("a catalog row is damaged"));
        if (!null) {
            QByteArray blob;
            if (!readOle(view.page, fields[properties], &blob))
                return false;
            if (!PropertyBlobCheck::isWellFormed(blob))
                return fail(QStringLiteral("a catalog property value is damaged"));
        }
    }

    // A NULL number reads as 0 in libmdb.
    bool known = true;
    auto number = [&](int column) -> std::int32_t {
        if (!fields[column].present)
            return 0;
        bool bitKnown = false;
        const bool null = isNull(view, catalog.columns[column], &bitKnown);
        known = known && bitKnown;
        return null ? 0 : catalogNumber(view.page, fields[column].start, catalog.columns[column].type);
    };
    const std::int32_t objectType = number(type);
    const std::int32_t objectId = number(id);
    if (!known)
        return fail(QStringLiteral("a catalog row is damaged"));
    if ((static_cast<std::uint32_t>(objectType) & 0x7F) == kCatalogTableType)
        m_tablePages.insert(static_cast<std::uint32_t>(objectId) & 0x00FFFFFFu);
    return true;
}

bool JetFileCheck::fail(const QString& why)
{
    if (m_problem.isEmpty())
        m_problem = why;
    return false;
}

} // namespace ado
