/*
 * Turns the caller's UTF-8 database into UTF-16 tables of stored cells, refusing it at the first
 * problem. `convert` drives the work: the password, then each table's name, columns and rows, with
 * checkName for names and convertText for cell text. These helpers return only a reason, and
 * `convert` puts the place in front of it. Later steps can therefore count on at least one column
 * per table and on rows as wide as the column list. On failure the outputs may be partly filled,
 * so use them only when the result is true.
 */
#include "inputcheck.h"

#include "columnlayout.h"
#include "jet/jetformat.h"
#include "utf8.h"

#include <algorithm>
#include <set>

namespace jetwrite {
namespace {

// Makes names comparable without regard to ASCII case: "Names" and "NAMES" become equal, while "É"
// and "é" stay different.
std::u16string foldAscii(const std::u16string& s)
{
    std::u16string out = s;
    for (char16_t& c : out)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    return out;
}

const char* typeName(ColumnType type)
{
    switch (type) {
    case ColumnType::Text:
        return "text";
    case ColumnType::Memo:
        return "memo";
    case ColumnType::Bool:
        break;
    }
    return "yes/no";
}

StoredType storedType(ColumnType type)
{
    switch (type) {
    case ColumnType::Text:
        return StoredType::Text;
    case ColumnType::Memo:
        return StoredType::Memo;
    case ColumnType::Bool:
        break;
    }
    return StoredType::Bool;
}

}  // namespace

// `why` receives a phrase such as "is empty", because the caller puts the quoted name before it.
// The length is counted in UTF-16 units.
bool InputCheck::checkName(const std::string& utf8, std::u16string& name, std::string& why)
{
    auto converted = utf8ToUtf16(utf8);
    if (!converted) {
        why = "is not valid UTF-8";
        return false;
    }
    name = std::move(*converted);
    if (name.empty()) {
        why = "is empty";
        return false;
    }
    if (name.size() > kNameMaxChars) {
        why = "is longer than 64 characters";
        return false;
    }
    if (name.front() == u' ') {
        why = "starts with a space";
        return false;
    }
    for (char16_t c : name) {
        // A character beyond the Basic Multilingual Plane arrives as a surrogate pair, U+1F600 as
        // D83D DE00, so finding either half is enough to refuse it.
        if (c < 0x20 || c == u'.' || c == u'!' || c == u'`' || c == u'[' || c == u']' || (c >= 0xD800 && c <= 0xDFFF)) {
            why = "contains a character Jet does not allow in names (control characters, . ! ` [ ] or ones outside "
                  "the Basic Multilingual Plane)";
            return false;
        }
    }
    return true;
}

bool InputCheck::convertText(const std::string& utf8, StoredType type, std::u16string& text, std::string& why)
{
    auto converted = utf8ToUtf16(utf8);
    if (!converted) {
        why = "text is not valid UTF-8";
        return false;
    }
    text = std::move(*converted);
    // Exactly 255 characters still pass, as they fill the 510 bytes ColumnLayout gives a text
    // column.
    if (type == StoredType::Text && text.size() > ColumnLayout::kTextMaxChars) {
        why = "text longer than 255 characters (" + std::to_string(text.size()) + ")";
        return false;
    }
    // Stored as up to two bytes a character; the length field keeps 24 bits.
    if (type == StoredType::Memo && 2 * text.size() > jet::memo::kMaxLength) {
        why = "memo longer than " + std::to_string(jet::memo::kMaxLength / 2) + " characters";
        return false;
    }
    for (char16_t c : text) {
        if (c == 0) {
            why = "text contains a NUL character";
            return false;
        }
        if (c >= 0xD800 && c <= 0xDFFF) {
            why = "text contains a character outside the Basic Multilingual Plane (readers decode UCS-2 only)";
            return false;
        }
    }
    // Readers take a leading 0xFF 0xFE as the mark of compressed text.
    if (!text.empty() && text.front() == 0xFEFF) {
        // U+FEFF lies above U+00FF, so encodeJetText would store the text as plain UTF-16LE, low
        // byte first: FF FE, the same two bytes as its mark. Only the first position matters.
        why = "text starts with U+FEFF, which Jet readers mistake for the compression mark";
        return false;
    }
    return true;
}

bool InputCheck::convert(const Database& db, std::u16string& password, std::vector<StoredTable>& tables,
                         std::string* error)
{
    auto fail = [&](const std::string& text) {
        if (error)
            *error = text;
        return false;
    };

    auto pw = utf8ToUtf16(db.password);
    if (!pw)
        return fail("database password is not valid UTF-8");
    // Counted after conversion, so "é" counts once although it takes two bytes in UTF-8.
    if (pw->size() > kPasswordMaxChars)
        return fail("database password longer than 20 characters");
    if (std::find(pw->begin(), pw->end(), u'\0') != pw->end())
        return fail("database password contains a NUL character");
    password = std::move(*pw);

    std::set<std::u16string> tableNames;
    // Starts empty and gains one entry per input table in the same order, which lets `write` match
    // the two lists by index.
    tables.clear();
    for (const Table& in : db.tables) {
        StoredTable out;
        std::string why;
        if (!checkName(in.name, out.name, why))
            return fail("table name \"" + in.name + "\" " + why);
        // With position 0, rfind tests only the start of the name: "MSysX" is refused, "MyMSys" is
        // allowed.
        if (foldAscii(out.name).rfind(u"msys", 0) == 0)
            return fail("table name \"" + in.name + "\" uses the MSys prefix Jet keeps for its own tables");
        // Compared in folded form, so "Items" and "ITEMS" clash, while out.name keeps the caller's
        // spelling.
        if (!tableNames.insert(foldAscii(out.name)).second)
            return fail("table \"" + in.name + "\" appears twice");
        const std::string where = "table \"" + in.name + "\"";
        if (in.columns.empty())
            return fail(where + " has no columns");

        // A fresh set for each table, so different tables may share column names.
        std::set<std::u16string> columnNames;
        for (const Column& c : in.columns) {
            StoredColumn sc{u"", storedType(c.type)};
            if (!checkName(c.name, sc.name, why))
                return fail(where + ": column name \"" + c.name + "\" " + why);
            if (!columnNames.insert(foldAscii(sc.name)).second)
                return fail(where + ": column \"" + c.name + "\" appears twice");
            out.columns.push_back(std::move(sc));
        }

        out.rows.reserve(in.rows.size());
        for (std::size_t r = 0; r < in.rows.size(); ++r) {
            const auto& row = in.rows[r];
            const std::string rowWhere = where + ", row " + std::to_string(r + 1);
            // Must come before the cell loop, which uses one index for both the row and the column
            // list.
            if (row.size() != in.columns.size())
                return fail(rowWhere + " has " + std::to_string(row.size()) + " values for " +
                            std::to_string(in.columns.size()) + " columns");
            std::vector<Cell> cells;
            cells.reserve(row.size());
            for (std::size_t c = 0; c < row.size(); ++c) {
                const Column& column = in.columns[c];
                const std::string cellWhere = rowWhere + ", column \"" + column.name + "\": ";
                const Value& v = row[c];
                if (column.type == ColumnType::Bool) {
                    // A yes/no value is kept in the row's null mask itself, which leaves no way to
                    // mark it as NULL.
                    if (!std::holds_alternative<bool>(v))
                        return fail(cellWhere + (std::holds_alternative<std::monostate>(v)
                                                     ? "a yes/no column cannot hold NULL"
                                                     : "a yes/no column needs a bool value"));
                    cells.emplace_back(std::get<bool>(v));
                } else if (std::holds_alternative<std::monostate>(v)) {
                    cells.emplace_back(std::monostate{});
                } else if (const auto* s = std::get_if<std::string>(&v)) {
                    std::u16string text;
                    if (!convertText(*s, storedType(column.type), text, why))
                        return fail(cellWhere + why);
                    cells.emplace_back(std::move(text));
                } else {
                    // A bool given to a text or memo column ends up here.
                    return fail(cellWhere + "a " + typeName(column.type) + " column needs text or NULL");
                }
            }
            out.rows.push_back(std::move(cells));
        }
        tables.push_back(std::move(out));
    }
    return true;
}

}  // namespace jetwrite
