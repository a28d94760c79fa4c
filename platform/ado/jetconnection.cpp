#include "ado/jetconnection.h"

#include "ado/adoenums.h"
#include "ado/adoerrors.h"
#include "ado/connectionstring.h"
#include "ado/jetfilecheck.h"
#include "com/comerror.h"
#include "jet/databasepassword.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <iconv.h>
#include <string>

namespace ado {

namespace {

const QString kJetProvider = QStringLiteral("Microsoft.Jet.OLEDB.4.0");

[[noreturn]] void raise(HRESULT hr, const QString& description)
{
    throw _com_error(hr, description);
}

[[noreturn]] void raise(ErrorValueEnum error, const char* description)
{
    raise(errorCode(error), QString::fromLatin1(description));
}

// The same failure for a missing or unreadable file and for a refused password, so the message
// never tells which one it was.
[[noreturn]] void cannotOpen(const QString& dataSource)
{
    raise(E_FAIL, QStringLiteral("Cannot open database '%1'.").arg(dataSource));
}

[[noreturn]] void unrecognizedFormat(const QString& dataSource)
{
    raise(E_FAIL, QStringLiteral("Unrecognized database format '%1'.").arg(dataSource));
}

// libmdb converts names and compared texts to the character set named in the environment
// (MDBICONV); table and column names must come out as UTF-8 whatever the environment says.
void useUtf8Text(MdbHandle* database)
{
    const iconv_t in = iconv_open("UTF-8", "UCS-2LE");
    const iconv_t out = iconv_open("UCS-2LE", "UTF-8");
    if (in == iconv_t(-1) || out == iconv_t(-1)) {
        if (in != iconv_t(-1))
            iconv_close(in);
        if (out != iconv_t(-1))
            iconv_close(out);
        return; // keep libmdb's own
    }
    mdb_iconv_close(database);
    database->iconv_in = in;
    database->iconv_out = out;
}

} // namespace

JetConnection::~JetConnection()
{
    if (m_database)
        mdb_close(m_database);
}

HRESULT JetConnection::QueryInterface(REFIID riid, void** ppvObject)
{
    if (!ppvObject)
        return E_POINTER;
    if (riid == IUnknown::iid || riid == _Connection::iid) {
        *ppvObject = static_cast<_Connection*>(this);
    } else if (riid == JetSession::iid) {
        *ppvObject = static_cast<JetSession*>(this);
    } else {
        *ppvObject = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG JetConnection::AddRef()
{
    return ++m_refs;
}

ULONG JetConnection::Release()
{
    const ULONG left = --m_refs;
    if (left == 0)
        delete this;
    return left;
}

void JetConnection::PutConnectionTimeout(long seconds)
{
    if (m_database)
        raise(adErrObjectOpen, "Operation is not allowed when the object is open.");
    if (seconds < 0)
        raise(adErrInvalidArgument, "The connection timeout cannot be negative.");
    // A local file answers at once; the value is kept for the caller to read back.
    m_timeout = seconds;
}

long JetConnection::GetConnectionTimeout()
{
    return m_timeout;
}

void JetConnection::Open(const QString& connectionString, const QString& /*userId*/,
                         const QString& /*password*/, long options)
{
    if (m_database)
        raise(adErrObjectOpen, "Operation is not allowed when the object is open.");
    if (options != adConnectUnspecified && options != 0)
        raise(adErrInvalidArgument, "Only synchronous connections are supported.");

    QString why;
    const std::optional<ConnectionString> parts = ConnectionString::parse(connectionString, &why);
    if (!parts)
        raise(errorCode(adErrInvalidArgument),
              QStringLiteral("The connection string is malformed: %1.").arg(why));
    if (parts->value(QStringLiteral("Provider")).compare(kJetProvider, Qt::CaseInsensitive) != 0)
        raise(adErrProviderNotFound, "Provider cannot be found. It may not be properly installed.");

    const QString dataSource = parts->value(QStringLiteral("Data Source"));
    const QFileInfo file(QDir::current(), dataSource);
    if (dataSource.isEmpty() || !file.isFile() || !file.isReadable())
        cannotOpen(dataSource);
    // An absolute path keeps libmdb from searching its MDBPATH directories.
    const std::string path = QFile::encodeName(file.absoluteFilePath()).toStdString();

    // The header check refuses files that are short, not whole pages, not Jet 4 or without a
    // catalog, before the password is looked at.
    std::string detail; // may name the file, never the password; not shown
    if (!jet::readDatabasePassword(path, &detail)) {
        if (!QFile(file.absoluteFilePath()).open(QIODevice::ReadOnly))
            cannotOpen(dataSource);
        unrecognizedFormat(dataSource);
    }
    const QString given = parts->value(QStringLiteral("Jet OLEDB:Database Password"));
    if (!jet::passwordMatches(path, given.toStdU16String(), &detail))
        cannotOpen(dataSource);

    // libmdb reads the very bytes that were checked, from memory.
    QFile in(file.absoluteFilePath());
    if (!in.open(QIODevice::ReadOnly))
        cannotOpen(dataSource);
    QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError)
        cannotOpen(dataSource);
    const QString problem = JetFileCheck(bytes).problem();
    if (!problem.isEmpty())
        raise(E_FAIL, QStringLiteral("Unrecognized database format '%1': %2.").arg(dataSource, problem));

    // Read-only: libmdb opens the buffer for reading and nothing here writes to m_file.
    m_file = std::move(bytes);
    MdbHandle* database = mdb_open_buffer(const_cast<char*>(m_file.constData()),
                                          static_cast<size_t>(m_file.size()), MDB_NOFLAGS);
    if (database) {
        useUtf8Text(database);
        if (mdb_read_catalog(database, MDB_TABLE)) {
            m_database = database;
            return;
        }
        mdb_close(database);
    }
    m_file.clear();
    unrecognizedFormat(dataSource);
}

long JetConnection::GetState()
{
    return m_database ? adStateOpen : adStateClosed;
}

void JetConnection::Close()
{
    if (!m_database)
        raise(adErrObjectClosed, "Operation is not allowed when the object is closed.");
    mdb_close(m_database);
    m_database = nullptr;
    m_file.clear();
}

MdbHandle* JetConnection::database()
{
    return m_database;
}

const QByteArray& JetConnection::databaseBytes()
{
    return m_file;
}

} // namespace ado
