#pragma once
// The connection object ("ADODB.Connection"). Every failure raises _com_error.
#include "com/comptr.h"
#include "com/unknown.h"

#include <QString>

class _Connection : public IUnknown {
public:
    static constexpr IID iid = com::guid("{00001550-0000-0010-8000-00AA006D2EA4}");

    // Seconds to wait for the database; 15 until set. Negative: adErrInvalidArgument;
    // while open: adErrObjectOpen.
    virtual void PutConnectionTimeout(long seconds) = 0;
    virtual long GetConnectionTimeout() = 0;

    // Opens "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=<file>;Jet OLEDB:Database Password=<pw>".
    // userId and password are accepted and not used (Jet's database password is in the string);
    // options: adConnectUnspecified or 0 (synchronous).
    // Failures: adErrObjectOpen when open; adErrInvalidArgument for a malformed string or options;
    // adErrProviderNotFound for another or no provider; E_FAIL when the file is missing, unreadable,
    // damaged, not a Jet 4 database, or the password is refused.
    virtual void Open(const QString& connectionString, const QString& userId, const QString& password,
                      long options) = 0;

    // adStateClosed or adStateOpen.
    virtual long GetState() = 0;
    // adErrObjectClosed when not open.
    virtual void Close() = 0;

protected:
    ~_Connection() = default;
};

using _ConnectionPtr = _com_ptr_t<_Connection>;
