/*
 * Describes the database's tables as rows of a StoredTable, so the catalog can be written the same
 * way as user tables. The "Tables" container comes first, then the catalog itself, then the user
 * tables in the order given, each pointing to the container by ParentId. Definition pages must be
 * assigned beforehand, since they serve as Ids.
 */
#include "catalog.h"

#include "jet/jetformat.h"

namespace jetwrite {
namespace {

constexpr std::int32_t kTablesContainerId = 0x0F000001;
constexpr std::int32_t kDatabasesContainerId = 0x0F000000;
constexpr std::int32_t kTypeTable = 1;
constexpr std::int32_t kTypeContainer = 3;
// The top bit is set, so the signed column holds a negative number, here -2147483646.
constexpr auto kSystemObjectFlags = static_cast<std::int32_t>(0x80000002u);
constexpr auto kContainerFlags = static_cast<std::int32_t>(0x80000000u);

std::vector<Cell> row(std::int32_t id, std::int32_t parent, const std::u16string& name, std::int32_t type,
                      std::int32_t flags)
{
    // The cells must follow the column order set in `build`; the last one, LvProp, is left empty.
    return {Cell{id}, Cell{parent}, Cell{name}, Cell{type}, Cell{flags}, Cell{}};
}

}  // namespace

StoredTable Catalog::build(const std::vector<Entry>& userTables)
{
    StoredTable t;
    t.name = u"MSysObjects";
    t.system = true;
    t.columns = {
        {u"Id", StoredType::Long},   {u"ParentId", StoredType::Long}, {u"Name", StoredType::Text},
        {u"Type", StoredType::Int}, {u"Flags", StoredType::Long}, {u"LvProp", StoredType::Ole},
    };
    t.rows.push_back(row(kTablesContainerId, kDatabasesContainerId, u"Tables", kTypeContainer, kContainerFlags));
    t.rows.push_back(row(static_cast<std::int32_t>(jet::kCatalogPage), kTablesContainerId, u"MSysObjects", kTypeTable,
                         kSystemObjectFlags));
    for (const Entry& e : userTables)
        t.rows.push_back(row(static_cast<std::int32_t>(e.definitionPage), kTablesContainerId, e.name, kTypeTable, 0));
    return t;
}

}  // namespace jetwrite
