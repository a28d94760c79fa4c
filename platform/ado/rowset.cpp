#include "ado/rowset.h"

#include <iterator>

namespace ado {

Rowset::Rowset(const QStringList& columnNames)
    : m_columnNames(columnNames)
{
    for (int i = 0; i < columnNames.size(); ++i) {
        // A name given twice (SELECT a, a) answers with its first column.
        const QString key = columnNames[i].toCaseFolded();
        if (!m_columnByName.contains(key))
            m_columnByName.insert(key, i);
    }
}

int Rowset::columnIndex(const QString& name) const
{
    return m_columnByName.value(name.toCaseFolded(), -1);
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
