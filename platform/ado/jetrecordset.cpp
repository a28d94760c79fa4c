/*
 * Runs a statement once, at Open, and then serves its rows from memory. Open borrows the session
 * behind the connection for the length of the query; MoveFirst, MoveNext and GetCollect afterwards
 * work on m_rows and m_position alone. Those calls, the BOF and EOF tests and Close need an open
 * recordset and raise an error otherwise. Close drops the rows, after which Open may be called
 * again.
 */
#include "ado/jetrecordset.h"

#include "ado/adoerrors.h"
#include "ado/jetsession.h"
#include "ado/mdbquery.h"
#include "com/comerror.h"

namespace ado {

namespace {

[[noreturn]] void raise(ErrorValueEnum error, const QString& description)
{
    throw _com_error(errorCode(error), description);
}

const QString kNoCurrentRecord = QStringLiteral(
    "Either BOF or EOF is True, or the current record has been deleted. Requested operation "
    "requires a current record.");

bool isKnownCursorType(CursorTypeEnum type)
{
    return type >= adOpenUnspecified && type <= adOpenStatic;
}

bool isKnownLockType(LockTypeEnum type)
{
    // The value between adLockUnspecified (-1) and adLockReadOnly (1) is no lock type, so one
    // range test would let 0 through.
    return type == adLockUnspecified || (type >= adLockReadOnly && type <= adLockBatchOptimistic);
}

// Our session behind a connection pointer (AddRef'ed), or nullptr.
JetSession* sessionOf(const _ConnectionPtr& connection)
{
    _Connection* object = connection.GetInterfacePtr();
    void* session = nullptr;
    // A connection object of another kind does not answer to this interface and ends up as
    // nullptr, like an empty pointer. On success the caller must Release the session.
    if (!object || FAILED(object->QueryInterface(JetSession::iid, &session)))
        return nullptr;
    return static_cast<JetSession*>(session);
}

} // namespace

HRESULT JetRecordset::QueryInterface(REFIID riid, void** ppvObject)
{
    if (!ppvObject)
        return E_POINTER;
    if (riid != IUnknown::iid && riid != _Recordset::iid) {
        *ppvObject = nullptr;
        return E_NOINTERFACE;
    }
    *ppvObject = static_cast<_Recordset*>(this);
    AddRef();
    return S_OK;
}

ULONG JetRecordset::AddRef()
{
    return ++m_refs;
}

ULONG JetRecordset::Release()
{
    // The count is kept in a local because m_refs is gone once the object has deleted itself.
    const ULONG left = --m_refs;
    if (left == 0)
        delete this;
    return left;
}

void JetRecordset::Open(const QString& source, const _ConnectionPtr& activeConnection,
                        CursorTypeEnum cursorType, LockTypeEnum lockType, long options)
{
    if (m_open)
        raise(adErrObjectOpen, QStringLiteral("Operation is not allowed when the object is open."));
    if (options != adCmdUnspecified && options != adCmdText && options != adCmdUnknown)
        raise(adErrInvalidArgument, QStringLiteral("Only SQL text commands are supported."));
    if (!isKnownCursorType(cursorType) || !isKnownLockType(lockType))
        raise(adErrInvalidArgument,
              QStringLiteral("Arguments are of the wrong type, are out of acceptable range, or are "
                             "in conflict with one another."));
    JetSession* session = sessionOf(activeConnection);
    MdbHandle* database = session ? session->database() : nullptr;
    // A session can exist while its database is closed. Its reference has to be given back before
    // raise, which does not return.
    if (!database) {
        if (session)
            session->Release();
        raise(adErrInvalidConnection,
              QStringLiteral("The connection cannot be used to perform this operation. It is either "
                             "closed or invalid in this context."));
    }
    // The session reference is held while the query uses the database and is released on both
    // paths. If run throws, m_open is still false, so the recordset stays closed and Open can be
    // tried again.
    try {
        m_rows = MdbQuery(database, session->databaseBytes()).run(source);
    } catch (...) {
        session->Release();
        throw;
    }
    session->Release();
    m_position = 0;
    m_open = true;
}

bool JetRecordset::GetEOF()
{
    requireOpen();
    return m_position >= m_rows.rowCount();
}

bool JetRecordset::GetBOF()
{
    // Only forward moves exist, so the position is before the first row only when there is none.
    requireOpen();
    return m_rows.rowCount() == 0;
}

void JetRecordset::MoveFirst()
{
    requireOpen();
    if (m_rows.rowCount() == 0)
        raise(adErrNoCurrentRecord, kNoCurrentRecord);
    // This works from past the end too, so the rows can be read again without running the
    // statement.
    m_position = 0;
}

void JetRecordset::MoveNext()
{
    requireOpen();
    // Moving off the last row is allowed: with two rows the position goes 0, 1, 2, and 2 is EOF. A
    // further move raises.
    if (m_position >= m_rows.rowCount())
        raise(adErrNoCurrentRecord, kNoCurrentRecord);
    ++m_position;
}

QVariant JetRecordset::GetCollect(const QString& fieldName)
{
    requireOpen();
    // The name is looked up before the position is tested, so an unknown field is reported as such
    // even at EOF.
    const int column = m_rows.columnIndex(fieldName);
    if (column < 0)
        raise(adErrItemNotFound,
              QStringLiteral("Item cannot be found in the collection corresponding to the requested "
                             "name or ordinal."));
    if (m_position >= m_rows.rowCount())
        raise(adErrNoCurrentRecord, kNoCurrentRecord);
    return m_rows.value(m_position, column);
}

long JetRecordset::GetState()
{
    // Unlike the other calls this one does not need an open recordset, so callers can use it to
    // decide whether to Close.
    return m_open ? adStateOpen : adStateClosed;
}

void JetRecordset::Close()
{
    // Closing twice raises an error.
    requireOpen();
    m_open = false;
    m_rows = Rowset();
    m_position = 0;
}

void JetRecordset::requireOpen() const
{
    if (!m_open)
        raise(adErrObjectClosed, QStringLiteral("Operation is not allowed when the object is closed."));
}

} // namespace ado
