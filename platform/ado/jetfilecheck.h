#pragma once
// Looks over a Jet 4 file before libmdb reads it. libmdb trusts the counts, sizes and offsets it
// finds in a file: a damaged one can make it read outside its buffers, loop without end, or end
// the process. This check walks what libmdb will walk -- the catalog, every table it lists, their
// page maps, rows and long values -- with libmdb's own rules for finding them, and refuses a
// file in which any of them is out of shape.
#include "ado/jetpages.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace ado {

class JetFileCheck {
public:
    explicit JetFileCheck(const QByteArray& file);

    // Empty when the file can be given to libmdb; otherwise what is wrong with it.
    QString problem();

    // Whether libmdb can test a condition on column `columnIndex` (in null-mask order) of the
    // table defined on `tablePage`. libmdb looks a condition's value up by the column's number
    // among the row's values; that finds the right value only where numbers have no gaps and every
    // row holds the column, and reads outside its buffers otherwise.
    bool conditionColumnUsable(std::uint32_t tablePage, unsigned columnIndex);

private:
    struct Column {
        QString name;
        std::uint8_t type = 0;
        std::uint8_t number = 0; // bit in the row's null mask
        std::uint16_t varIndex = 0;
        bool fixed = false;
        std::uint16_t fixedOffset = 0;
        std::uint16_t size = 0;
    };
    struct Table {
        std::uint32_t page = 0;
        unsigned varColumns = 0;
        std::vector<Column> columns; // in null-mask order, as libmdb keeps them
    };
    using Span = JetPages::Span;
    // Where libmdb finds a column's value in a row; absent columns read as NULL.
    struct Field {
        bool present = false;
        int start = 0;
        int size = 0;
    };
    // One live row, cracked.
    struct RowView {
        const std::uint8_t* page;
        Span row;
        int nullMask;              // page offset of the null mask
        std::uint32_t columnCount; // as the row states it
        const std::vector<Field>* fields;
    };
    using RowVisitor = std::function<bool(const RowView&)>;

    bool readTable(std::uint32_t definitionPage, Table* table);
    bool readDefinitionBytes(std::uint32_t definitionPage, int start, int count,
                             std::vector<std::uint8_t>* bytes);
    bool checkPageMaps(std::uint32_t owner, const std::uint8_t* definition);
    bool mapsOwnPages(const std::uint8_t* bits, int size, std::uint64_t firstPage, std::uint32_t owner) const;
    // Calls visit for every row libmdb would read from the table; false at the first damaged row
    // or when visit says so.
    bool forEachRow(const Table& table, const RowVisitor& visit);
    bool checkRows(const Table& table, bool catalog);
    bool crackRow(const Table& table, const std::uint8_t* page, Span row, std::vector<Field>* fields,
                  int* nullMask, std::uint32_t* columnCount);
    bool checkMemo(const std::uint8_t* page, const Field& field);
    bool readOle(const std::uint8_t* page, const Field& field, QByteArray* blob);
    bool checkCatalogRow(const Table& catalog, const RowView& view);
    bool isNull(const RowView& view, const Column& column, bool* known) const;

    bool fail(const QString& why);

    JetPages m_pages;
    qsizetype m_fileSize;
    QString m_problem;
    std::set<std::uint32_t> m_tablePages; // tables the catalog lists
};

} // namespace ado
