#include "ado/mdbquery.h"

#include "ado/adoerrors.h"
#include "ado/jetfilecheck.h"
#include "ado/statementtable.h"
#include "com/comerror.h"

#include <mdbsql.h>

#include <QDateTime>
#include <QTimeZone>
#include <vector>

namespace ado {

namespace {

constexpr int kRowOffsetMask = 0x1FFF; // a row offset's low bits; the high ones are flags

// Frees the statement's state but leaves the database open: the connection owns it.
class SqlSession {
public:
    explicit SqlSession(MdbHandle* database)
        : m_sql(mdb_sql_init())
    {
        m_sql->mdb = database;
    }
    ~SqlSession()
    {
        // libmdbsql moves the condition to the table and does not free it there.
        if (m_sql->cur_table && m_sql->cur_table->sarg_tree) {
            mdb_sql_free_tree(m_sql->cur_table->sarg_tree);
            m_sql->cur_table->sarg_tree = nullptr;
        }
        m_sql->mdb = nullptr;
        mdb_sql_exit(m_sql);
    }
    SqlSession(const SqlSession&) = delete;
    SqlSession& operator=(const SqlSession&) = delete;

    MdbSQL* get() const { return m_sql; }

private:
    MdbSQL* m_sql;
};

// libmdbsql leaves a condition's column unresolved when the table has no such column, and then
// treats the comparison as true; Jet refuses such a statement.
const char* unresolvedColumn(const MdbSargNode* node)
{
    if (!node)
        return nullptr;
    if (mdb_is_relational_op(node->op) && node->parent && !node->col)
        return static_cast<const char*>(node->parent);
    if (const char* name = unresolvedColumn(node->left))
        return name;
    return unresolvedColumn(node->right);
}

// libmdb compares numbers without looking whether the row holds the value at all; only text
// comparisons are safe on every row.
const MdbColumn* nonTextColumn(const MdbSargNode* node)
{
    if (!node)
        return nullptr;
    if (node->col && node->col->col_type != MDB_TEXT)
        return node->col;
    if (const MdbColumn* column = nonTextColumn(node->left))
        return column;
    return nonTextColumn(node->right);
}

QDateTime jetDate(double days)
{
    static const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0), QTimeZone::utc());
    return epoch.addMSecs(static_cast<qint64>(days * 86400000.0 + (days < 0 ? -0.5 : 0.5)));
}

} // namespace

MdbQuery::MdbQuery(MdbHandle* database, const QByteArray& file)
    : m_database(database)
    , m_file(file)
    , m_pages(file)
{
}

bool MdbQuery::tableExists(const QString& name) const
{
    const GPtrArray* catalog = mdb_read_catalog(m_database, MDB_TABLE);
    if (!catalog)
        return false;
    const QByteArray wanted = name.toUtf8();
    for (guint i = 0; i < catalog->len; ++i) {
        const auto* entry = static_cast<const MdbCatalogEntry*>(g_ptr_array_index(catalog, i));
        // The same comparison libmdb uses to find a table by name.
        if (entry->object_type == MDB_TABLE && g_ascii_strcasecmp(entry->object_name, wanted.constData()) == 0)
            return true;
    }
    return false;
}

const MdbColumn* MdbQuery::unusableConditionColumn(MdbTableDef* table, const MdbSargNode* node) const
{
    if (!node)
        return nullptr;
    if (node->col) {
        for (guint i = 0; i < table->num_cols; ++i) {
            if (g_ptr_array_index(table->columns, i) == node->col) {
                JetFileCheck check(m_file);
                if (!check.conditionColumnUsable(static_cast<std::uint32_t>(table->entry->table_pg), i))
                    return node->col;
                break;
            }
        }
    }
    if (const MdbColumn* column = unusableConditionColumn(table, node->left))
        return column;
    return unusableConditionColumn(table, node->right);
}

Rowset MdbQuery::run(const QString& statement)
{
    // Checked here first because libmdbsql reports a missing table on stderr.
    const QString table = statementTable(statement);
    if (!table.isEmpty() && !tableExists(table)) {
        throw _com_error(kNoSuchTable,
                         QStringLiteral("The database engine cannot find the input table or query '%1'.")
                             .arg(table));
    }

    SqlSession session(m_database);
    MdbSQL* sql = session.get();
    const QByteArray text = statement.toUtf8();
    if (!mdb_sql_run_query(sql, text.constData()) || !sql->cur_table) {
        throw _com_error(kErrorsInCommand,
                         QStringLiteral("The statement could not be run: %1")
                             .arg(QString::fromUtf8(mdb_sql_last_error(sql))));
    }
    MdbTableDef* tableDef = sql->cur_table;
    if (const char* column = unresolvedColumn(tableDef->sarg_tree)) {
        throw _com_error(kParameterMissing,
                         QStringLiteral("No value given for one or more required parameters (%1).")
                             .arg(QString::fromUtf8(column)));
    }

    if (const MdbColumn* column = nonTextColumn(tableDef->sarg_tree)) {
        throw _com_error(kTypeMismatch,
                         QStringLiteral("Data type mismatch in criteria expression (%1).")
                             .arg(QString::fromUtf8(column->name)));
    }
    if (const MdbColumn* column = unusableConditionColumn(tableDef, tableDef->sarg_tree)) {
        throw _com_error(kErrorsInCommand,
                         QStringLiteral("The column %1 cannot be used in a condition: not every row holds it.")
                             .arg(QString::fromUtf8(column->name)));
    }

    // The statement's columns and the table column behind each.
    QStringList names;
    std::vector<int> resultColumnOf(tableDef->num_cols, -1);
    for (guint i = 0; i < sql->num_columns; ++i) {
        const auto* sqlColumn = static_cast<const MdbSQLColumn*>(g_ptr_array_index(sql->columns, i));
        names.append(QString::fromUtf8(sqlColumn->name));
        for (guint c = 0; c < tableDef->num_cols; ++c) {
            const auto* column = static_cast<const MdbColumn*>(g_ptr_array_index(tableDef->columns, c));
            if (resultColumnOf[c] < 0 && g_ascii_strcasecmp(column->name, sqlColumn->name) == 0) {
                resultColumnOf[c] = static_cast<int>(i);
                break;
            }
        }
    }
    // Values are read from the cracked row below; binding would convert every text twice.
    for (guint c = 0; c < tableDef->num_cols; ++c) {
        auto* column = static_cast<MdbColumn*>(g_ptr_array_index(tableDef->columns, c));
        column->bind_ptr = nullptr;
        column->len_ptr = nullptr;
    }

    Rowset rows(names);
    std::vector<MdbField> fields(tableDef->num_cols);
    while (mdb_sql_fetch_row(sql, tableDef)) {
        // The row just accepted is the one before cur_row on the page in pg_buf.
        int start = 0;
        size_t size = 0;
        if (tableDef->cur_row == 0 || mdb_find_row(m_database, static_cast<int>(tableDef->cur_row - 1), &start, &size) != 0)
            continue;
        if (mdb_crack_row(tableDef, start & kRowOffsetMask, size, fields.data()) < 0)
            continue; // cannot happen: libmdb has just cracked this row itself
        std::vector<QVariant> values(static_cast<std::size_t>(names.size()));
        for (guint f = 0; f < tableDef->num_cols; ++f) {
            const int c = fields[f].colnum;
            if (c < 0 || c >= static_cast<int>(tableDef->num_cols) || resultColumnOf[c] < 0)
                continue;
            const auto* column = static_cast<const MdbColumn*>(g_ptr_array_index(tableDef->columns, c));
            values[static_cast<std::size_t>(resultColumnOf[c])] = fieldValue(*column, fields[f]);
        }
        rows.appendRow(std::move(values));
    }
    return rows;
}

QVariant MdbQuery::fieldValue(const MdbColumn& column, const MdbField& field) const
{
    // A yes/no value is kept in the row's null mask: set means yes.
    if (column.col_type == MDB_BOOL)
        return QVariant(!field.is_null);
    if (field.is_null)
        return QVariant();

    const int pageSize = static_cast<int>(m_database->fmt->pg_size);
    if (field.start < 0 || field.siz < 0 || field.start + field.siz > pageSize)
        return QVariant(); // damaged row: no value rather than a read outside the page
    unsigned char* page = m_database->pg_buf;

    auto hasBytes = [&](int needed) { return field.siz >= needed; };
    switch (column.col_type) {
    case MDB_TEXT:
        return JetPages::text(page + field.start, field.siz);
    case MDB_MEMO: {
        const QByteArray bytes = m_pages.memoBytes(page, field.start, field.siz).value_or(QByteArray());
        return JetPages::text(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                              static_cast<int>(bytes.size()));
    }
    case MDB_MONEY:
    case MDB_REPID: {
        char* text = mdb_col_to_string(m_database, page, field.start, column.col_type, field.siz);
        const QString value = QString::fromUtf8(text);
        g_free(text);
        return value;
    }
    case MDB_BYTE:
        return hasBytes(1) ? QVariant(static_cast<int>(mdb_get_byte(page, field.start))) : QVariant();
    case MDB_INT:
        return hasBytes(2) ? QVariant(static_cast<int>(static_cast<qint16>(mdb_get_int16(page, field.start))))
                           : QVariant();
    case MDB_LONGINT:
        return hasBytes(4) ? QVariant(static_cast<int>(static_cast<qint32>(mdb_get_int32(page, field.start))))
                           : QVariant();
    case MDB_FLOAT:
        return hasBytes(4) ? QVariant(static_cast<double>(mdb_get_single(page, field.start))) : QVariant();
    case MDB_DOUBLE:
        return hasBytes(8) ? QVariant(mdb_get_double(page, field.start)) : QVariant();
    case MDB_DATETIME:
        return hasBytes(8) ? QVariant(jetDate(mdb_get_double(page, field.start))) : QVariant();
    case MDB_BINARY:
        return QByteArray(reinterpret_cast<const char*>(page + field.start), field.siz);
    default:
        // OLE objects, exact numerics and newer types are not read.
        return QVariant();
    }
}

} // namespace ado
