#pragma once
// Whether a table's property blob (the catalog's LvProp value) has the shape libmdb's property
// parser assumes: a "KKD" or "MR2" header, then records whose lengths all fit, a list of property
// names before any property block, and property entries that name a listed property and carry a
// value of their type's size and of a size and place libmdb copes with.
#include <QByteArray>

namespace ado {

class PropertyBlobCheck {
public:
    static bool isWellFormed(const QByteArray& blob);

private:
    // The names record; false if malformed. *count gets the number of names.
    static bool checkNames(const unsigned char* data, int size, int* count);
    static bool checkBlock(const unsigned char* data, int size, int nameCount);
};

} // namespace ado
