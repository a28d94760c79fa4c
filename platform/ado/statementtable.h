#pragma once
#include <QString>

namespace ado {

// The table a "SELECT ... FROM <table>" statement reads (a [bracketed] name without its brackets);
// empty when the text has no FROM outside its quoted literals.
QString statementTable(const QString& statement);

} // namespace ado
