#pragma once
// The recordset object: runs its statement at Open, keeps the rows, and moves forward over them.
#include "ado/recordsetinterface.h"
#include "ado/rowset.h"

#include <atomic>

namespace ado {

class JetRecordset final : public _Recordset {
public:
    // Starts with one reference, owned by the caller.
    JetRecordset() = default;

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;

    void Open(const QString& source, const _ConnectionPtr& activeConnection, CursorTypeEnum cursorType,
              LockTypeEnum lockType, long options) override;
    bool GetEOF() override;
    bool GetBOF() override;
    void MoveFirst() override;
    void MoveNext() override;
    QVariant GetCollect(const QString& fieldName) override;
    long GetState() override;
    void Close() override;

private:
    ~JetRecordset() = default;

    void requireOpen() const;

    std::atomic<ULONG> m_refs{1};
    bool m_open = false;
    Rowset m_rows;
    int m_position = 0; // the current row; m_rows.rowCount() is past the end
};

} // namespace ado
