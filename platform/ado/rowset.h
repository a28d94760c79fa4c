#pragma once
// The rows a statement returned, held in memory: named columns, one value per field.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace ado {

class Rowset {
public:
    Rowset() = default;
    explicit Rowset(const QStringList& columnNames);

    int columnCount() const { return static_cast<int>(m_columnNames.size()); }
    int rowCount() const { return m_rowCount; }
    // The column of that name (any case), or -1.
    int columnIndex(const QString& name) const;

    // Adds a row of columnCount() values.
    void appendRow(std::vector<QVariant>&& values);
    const QVariant& value(int row, int column) const;

private:
    QStringList m_columnNames;
    QHash<QString, int> m_columnByName; // name as the table spells it -> column
    std::vector<QVariant> m_values;     // row after row
    int m_rowCount = 0;
};

} // namespace ado
