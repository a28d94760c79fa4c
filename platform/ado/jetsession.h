#pragma once
// Internal interface of our connection object: how a recordset reaches the open database.
#include "com/unknown.h"

#include <mdbtools.h>

#include <QByteArray>

namespace ado {

class JetSession : public IUnknown {
public:
    static constexpr IID iid = com::guid("{EFB76A84-948D-49FB-959E-BFDDBDF49EBB}");

    // The open database, or nullptr while the connection is closed.
    virtual MdbHandle* database() = 0;
    // The bytes libmdb reads the open database from.
    virtual const QByteArray& databaseBytes() = 0;

protected:
    ~JetSession() = default;
};

} // namespace ado
