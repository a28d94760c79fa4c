#pragma once
// The connection object: opens a Jet 4 file with libmdb after checking its database password and
// its structure.
#include "ado/connectioninterface.h"
#include "ado/jetsession.h"

#include <QByteArray>
#include <atomic>

namespace ado {

class JetConnection final : public _Connection, public JetSession {
public:
    // Starts with one reference, owned by the caller.
    JetConnection() = default;

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;

    void PutConnectionTimeout(long seconds) override;
    long GetConnectionTimeout() override;
    void Open(const QString& connectionString, const QString& userId, const QString& password,
              long options) override;
    long GetState() override;
    void Close() override;

    MdbHandle* database() override;
    const QByteArray& databaseBytes() override;

private:
    ~JetConnection();

    std::atomic<ULONG> m_refs{1};
    long m_timeout = 15;
    QByteArray m_file; // the database's bytes, which libmdb reads while open
    MdbHandle* m_database = nullptr;
};

} // namespace ado
