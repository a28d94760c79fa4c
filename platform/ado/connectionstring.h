#pragma once
// An OLE DB connection string: "key=value" pairs separated by ';'. Keys match without regard to
// case and surrounding blanks; "==" in a key stands for '='. A value may be quoted with " or '
// (a doubled quote inside stands for one); an unquoted value runs to the next ';' and loses its
// surrounding blanks. A key given twice keeps its last value.
#include <QHash>
#include <QString>
#include <optional>

namespace ado {

class ConnectionString {
public:
    // nullopt for a malformed string; *error then says why (never quoting a value).
    static std::optional<ConnectionString> parse(const QString& text, QString* error);

    bool contains(const QString& key) const;
    // The value of key; empty when absent.
    QString value(const QString& key) const;

private:
    static QString normalizedKey(const QString& key);

    QHash<QString, QString> m_values;
};

} // namespace ado
