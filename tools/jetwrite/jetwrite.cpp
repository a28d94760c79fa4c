/*
 * Writes a whole Jet database: checks and converts the input, builds the pages in a PageFile and
 * saves it at the end. Definition pages are reserved before their contents are known, because the
 * catalog lists them as Ids. Each table's data is then written ahead of its definition, which
 * needs the usage maps made from the data pages. `path` goes only to the final save, so a failure
 * before that returns without using it.
 */
#include "jetwrite.h"

#include "catalog.h"
#include "columnlayout.h"
#include "inputcheck.h"
#include "jet/headerpage.h"
#include "jet/jetformat.h"
#include "pagefile.h"
#include "tabledefwriter.h"
#include "tablewriter.h"
#include "usagemapwriter.h"

#include <cstdlib>
#include <ctime>

namespace jetwrite {
namespace {

// Jet dates count days from 1899-12-30. SOURCE_DATE_EPOCH pins the date for reproducible builds.
double creationDate()
{
    std::time_t now = std::time(nullptr);
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH")) {
        char* end = nullptr;
        const long long v = std::strtoll(epoch, &end, 10);
        // The first test refuses a value with no number in it, the second one with trailing text
        // such as "123x"; both fall back to the clock.
        if (end != epoch && *end == '\0')
            now = static_cast<std::time_t>(v);
    }
    // 25569 days lie between 1899-12-30 and 1970-01-01, so 86400 seconds gives 25570.0.
    return static_cast<double>(now) / 86400.0 + 25569.0;
}

// `table` is borrowed: the converted tables and the catalog must stay where they are until the
// page loop is done.
struct Placed {
    const StoredTable* table;
    std::uint32_t definitionPage;
    std::string name;  // as the caller spelled it, for messages
};

}  // namespace

bool write(const Database& db, const std::string& path, std::string* error)
{
    std::u16string password;
    std::vector<StoredTable> tables;
    if (!InputCheck::convert(db, password, tables, error))
        return false;

    PageFile file;
    const std::uint32_t headerPage = file.reserve();
    const std::uint32_t firstMapPage = file.reserve();
    const std::uint32_t catalogPage = file.reserve();  // always page 2: readers start there

    std::vector<Catalog::Entry> entries;
    std::vector<Placed> placed;
    for (std::size_t n = 0; n < tables.size(); ++n) {
        entries.push_back({tables[n].name, file.reserve()});
        placed.push_back({&tables[n], entries.back().definitionPage, db.tables[n].name});
    }
    const StoredTable catalog = Catalog::build(entries);
    // The catalog joins the list so that the loop below writes it like any other table, ahead of
    // the user tables.
    placed.insert(placed.begin(), Placed{&catalog, catalogPage, "MSysObjects"});

    UsageMapWriter maps(file, firstMapPage);
    for (const Placed& p : placed) {
        const std::string& tableName = p.name;
        const ColumnLayout layout(p.table->columns);
        TableWriter::Result written;
        std::string why;
        if (!TableWriter(file, p.definitionPage).write(*p.table, layout, written, &why)) {
            if (error)
                *error = "table \"" + tableName + "\": " + why;
            return false;
        }
        TableDefWriter::Counts counts;
        counts.rows = static_cast<std::uint32_t>(p.table->rows.size());
        counts.usedPagesMap = maps.add(written.dataPages, p.definitionPage);
        counts.freePagesMap = maps.add(written.pagesWithRoom, p.definitionPage);
        jet::Page definition{};
        if (!TableDefWriter::build(*p.table, layout, counts, definition, &why)) {
            if (error)
                *error = "table \"" + tableName + "\": " + why;
            return false;
        }
        file.set(p.definitionPage, definition);
    }
    // Has to follow the loop, since each table adds two maps there.
    maps.finish();

    jet::HeaderFields fields;
    fields.password = password;
    fields.creationDate = creationDate();
    jet::Page header{};
    if (!jet::HeaderPage::build(fields, header, error))
        return false;
    file.set(headerPage, header);
    return file.save(path, error);
}

}  // namespace jetwrite
