#pragma once
// Runs one SQL statement on an open database with libmdbsql and reads every row it returns.
#include "ado/jetpages.h"
#include "ado/rowset.h"

#include <mdbtools.h>

#include <QString>
#include <QVariant>

namespace ado {

class MdbQuery {
public:
    // file: the bytes libmdb reads the database from.
    MdbQuery(MdbHandle* database, const QByteArray& file);

    // The statement's rows in the table's stored order. Raises _com_error: kNoSuchTable,
    // kErrorsInCommand, kParameterMissing (an unknown column in the condition), kTypeMismatch (a
    // condition on a column that is not text).
    Rowset run(const QString& statement);

private:
    bool tableExists(const QString& name) const;
    // A column of the condition that libmdb cannot test safely, or nullptr.
    const MdbColumn* unusableConditionColumn(MdbTableDef* table, const MdbSargNode* node) const;
    // A field of the row libmdb holds in its page buffer, as a QVariant.
    QVariant fieldValue(const MdbColumn& column, const MdbField& field) const;

    MdbHandle* m_database;
    QByteArray m_file;
    JetPages m_pages;
};

} // namespace ado
