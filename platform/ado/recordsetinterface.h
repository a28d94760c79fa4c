#pragma once
// The recordset object ("ADODB.Recordset"). It reads the statement's rows when it opens and
// moves forward through them. Every failure raises _com_error.
#include "ado/adoenums.h"
#include "ado/connectioninterface.h"

#include <QString>
#include <QVariant>

class _Recordset : public IUnknown {
public:
    static constexpr IID iid = com::guid("{00001556-0000-0010-8000-00AA006D2EA4}");

    // Runs the SQL text on an open connection; the rows come in the table's stored order.
    // Cursor and lock types are accepted as given (the rows are read-only).
    // Failures: adErrObjectOpen when open; adErrInvalidConnection for an empty or closed
    // connection; adErrInvalidArgument for options other than adCmdText, adCmdUnknown or
    // adCmdUnspecified and for unknown cursor or lock types; ado::kNoSuchTable for a missing table;
    // ado::kErrorsInCommand for a statement the engine does not understand (or a condition on a
    // column some rows lack); ado::kParameterMissing for an unknown column in the condition;
    // ado::kTypeMismatch for a condition on a column that is not text.
    virtual void Open(const QString& source, const _ConnectionPtr& activeConnection,
                      CursorTypeEnum cursorType = adOpenUnspecified,
                      LockTypeEnum lockType = adLockUnspecified, long options = adCmdUnspecified) = 0;

    // Both true right after Open when there is no row. adErrObjectClosed when not open.
    virtual bool GetEOF() = 0;
    virtual bool GetBOF() = 0;
    // adErrNoCurrentRecord when there is no row at all.
    virtual void MoveFirst() = 0;
    // adErrNoCurrentRecord when already past the last row.
    virtual void MoveNext() = 0;

    // The current row's value of the field (name matched without regard to case): a QString for
    // text and memo fields, a bool for yes/no fields, an int or double for numbers, a QDateTime for
    // dates, and an invalid (null) QVariant for NULL.
    // adErrItemNotFound for an unknown field; adErrNoCurrentRecord at EOF or BOF.
    virtual QVariant GetCollect(const QString& fieldName) = 0;

    virtual long GetState() = 0;
    // Drops the rows; the recordset can be opened again. adErrObjectClosed when not open.
    virtual void Close() = 0;

protected:
    ~_Recordset() = default;
};

using _RecordsetPtr = _com_ptr_t<_Recordset>;
