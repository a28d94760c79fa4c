/*
 * Reads databases back through libmdb, so the tests can compare what was written with what another
 * implementation sees. Each call opens the file afresh and closes it before returning, with
 * library handles held by owners that release them on every path. Table reads fetch the text of
 * each column through bound buffers and then look at the raw row for NULLs, while query() goes
 * through the library's SQL layer.
 */
#include "libmdbreader.h"

#include <mdbsql.h>
#include <mdbtools.h>

#include <memory>

namespace jetwrite::test {
namespace {

constexpr std::size_t kBindSize = 1 << 20;  // long memo values come back whole

struct HandleCloser {
    void operator()(MdbHandle* h) const { mdb_close(h); }
};
struct TableFreer {
    void operator()(MdbTableDef* t) const { mdb_free_tabledef(t); }
};

}  // namespace

// An empty list means the catalog was read and has no user tables; nullopt means the file or its
// catalog could not be read.
std::optional<std::vector<std::string>> LibmdbReader::userTables(const std::string& path)
{
    std::unique_ptr<MdbHandle, HandleCloser> mdb(mdb_open(path.c_str(), MDB_NOFLAGS));
    if (!mdb || !mdb_read_catalog(mdb.get(), MDB_TABLE))
        return std::nullopt;
    std::vector<std::string> names;
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (mdb_is_user_table(entry))
            names.emplace_back(entry->object_name);
    }
    return names;
}

std::optional<ReadTable> LibmdbReader::readTable(const std::string& path, const std::string& name)
{
    std::unique_ptr<MdbHandle, HandleCloser> mdb(mdb_open(path.c_str(), MDB_NOFLAGS));
    if (!mdb)
        return std::nullopt;
    // Set before the columns are bound and equal to the size of each buffer, so the library does
    // not write past one.
    mdb_set_bind_size(mdb.get(), kBindSize);
    // Declared after the handle and therefore freed before it, as the table definition refers to
    // the open file.
    std::unique_ptr<MdbTableDef, TableFreer> table(
        mdb_read_table_by_name(mdb.get(), const_cast<gchar*>(name.c_str()), MDB_TABLE));
    if (!table || !mdb_read_columns(table.get()))
        return std::nullopt;

    ReadTable out;
    const unsigned count = table->num_cols;
    // The library keeps pointers into these buffers while rows are fetched, so they must not be
    // resized after binding.
    std::vector<std::vector<char>> buffers(count, std::vector<char>(kBindSize));
    std::vector<int> types;
    for (unsigned i = 0; i < count; ++i) {
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
        out.columns.emplace_back(col->name);
        types.push_back(col->col_type);
        // Bound columns are numbered from 1, while the column array starts at 0.
        mdb_bind_column(table.get(), static_cast<int>(i + 1), buffers[i].data(), nullptr);
    }
    mdb_rewind_table(table.get());
    std::vector<MdbField> fields(count);
    while (mdb_fetch_row(table.get())) {
        // The bound text cannot tell NULL from "", so crack the row just read for its null mask.
        int start = 0;
        size_t size = 0;
        // The fetch has already moved cur_row past the row it returned, hence the - 1. The upper
        // bits of the start value are flags, and the 0x1FFF mask below leaves the offset within
        // the page.
        mdb_find_row(mdb.get(), static_cast<int>(table->cur_row - 1), &start, &size);
        mdb_crack_row(table.get(), start & 0x1FFF, size, fields.data());
        Cells row;
        for (unsigned i = 0; i < count; ++i) {
            // A yes/no column keeps its value in the null mask, so false would look like NULL; its
            // bound text is used instead.
            if (types[i] != MDB_BOOL && fields[i].is_null)
                row.emplace_back(std::nullopt);
            else
                row.emplace_back(std::string(buffers[i].data()));
        }
        out.rows.push_back(std::move(row));
    }
    return out;
}

std::optional<std::vector<std::vector<std::string>>> LibmdbReader::query(const std::string& path,
                                                                          const std::string& text, std::string* error)
{
    MdbSQL* sql = mdb_sql_init();
    // Releases the SQL context on every return, including the early ones.
    std::unique_ptr<MdbSQL, void (*)(MdbSQL*)> guard(sql, [](MdbSQL* s) { mdb_sql_exit(s); });
    if (!mdb_sql_open(sql, const_cast<char*>(path.c_str()))) {
        if (error)
            *error = "mdb_sql_open failed";
        return std::nullopt;
    }
    mdb_sql_run_query(sql, text.c_str());
    if (mdb_sql_has_error(sql)) {
        // The message is copied into *error before the reset below.
        if (error)
            *error = mdb_sql_last_error(sql);
        mdb_sql_reset(sql);
        return std::nullopt;
    }
    std::vector<std::vector<std::string>> rows;
    while (mdb_sql_fetch_row(sql, sql->cur_table)) {
        std::vector<std::string> row;
        // Values are copied out as strings because the next fetch reuses the bound buffers.
        for (unsigned j = 0; j < sql->num_columns; ++j)
            row.emplace_back(static_cast<const char*>(g_ptr_array_index(sql->bound_values, j)));
        rows.push_back(std::move(row));
    }
    mdb_sql_reset(sql);
    return rows;
}

}  // namespace jetwrite::test
