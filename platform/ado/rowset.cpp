#include "ado/rowset.h"

#include <iterator>

namespace ado {

Rowset::Rowset(const QStringList& columnNames)
    : m_columnNames(columnNames)
{
    for (int i = 0; i < columnNames.size(); ++i) {
        // A name given twice (SELECT a, a) answers with its first column.
        if (!m_columnByName.contains(columnNames[i]))
            m_columnByName.insert(columnNames[i], i);
    }
}

int Rowset::columnIndex(const QString& name) const
{
    // Callers mostly spell the name as the table does; any other case is found by comparison.
    const auto exact = m_columnByName.constFind(name);
    if (exact != m_columnByName.constEnd())
        return exact.value();
    for (int i = 0; i < m_columnNames.size(); ++i) {
        if (m_columnNames[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void Rowset::appendRow(std::vector<QVariant>&& values)
{
    values.resize(static_cast<std::size_t>(columnCount()));
    m_values.insert(m_values.end(), std::make_move_iterator(values.begin()),
                    std::make_move_iterator(values.end()));
    ++m_rowCount;
}

const QVariant& Rowset::value(int row, int column) const
{
    return m_values[static_cast<std::size_t>(row) * static_cast<std::size_t>(columnCount())
                    + static_cast<std::size_t>(column)];
}

} // namespace ado
