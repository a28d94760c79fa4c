/*
 * Drives the connection object through the class registry, as a program would: by name, then Open,
 * state checks and Close. Failures are compared as HRESULTs, which errorOf makes from the
 * _com_error a call raises. The databases are written into the fixture's own directory, some
 * intact and some damaged on purpose. One test changes the shared class registry and another the
 * current directory, and both put them back before they end.
 */
#include "testdatabase.h"

#include "com/classregistry.h"
#include "jet/headermask.h"

#include <QDir>
#include <algorithm>
#include <unistd.h>

namespace {

using adotest::connectionString;
using adotest::errorOf;
using adotest::kPassword;

class ConnectionTest : public adotest::ProviderTest {
protected:
    // EXPECT is used because gtest's ASSERT macros return without a value and so do not compile in
    // a function that returns one.
    _ConnectionPtr newConnection()
    {
        _ConnectionPtr connection;
        EXPECT_EQ(connection.CreateInstance("ADODB.Connection"), S_OK);
        return connection;
    }

    // The error Open raises on a fresh connection (S_OK when it opens); a failed Open leaves
    // the connection closed.
    HRESULT openError(const QString& text, _com_error* raised = nullptr)
    {
        _ConnectionPtr connection = newConnection();
        const HRESULT hr = errorOf([&] { connection->Open(text, QString(), QString(), 0); }, raised);
        EXPECT_EQ(connection->GetState(), FAILED(hr) ? adStateClosed : adStateOpen);
        return hr;
    }
};

TEST_F(ConnectionTest, OpensAndClosesLikeAdo)
{
    const QString file = files.writeDatabase("words.mdb", adotest::wordDatabase());
    _ConnectionPtr connection = newConnection();
    EXPECT_EQ(connection->GetState(), adStateClosed);
    EXPECT_EQ(connection->GetConnectionTimeout(), 15);
    connection->PutConnectionTimeout(8);
    EXPECT_EQ(connection->GetConnectionTimeout(), 8);

    connection->Open(connectionString(file), QString(), QString(), 0);
    EXPECT_EQ(connection->GetState(), adStateOpen);
    // A second Open is refused even with the very same string; the caller has to Close first.
    EXPECT_EQ(errorOf([&] { connection->Open(connectionString(file), QString(), QString(), 0); }),
              ado::errorCode(adErrObjectOpen));
    // The timeout can be set only while the connection is closed. The value 3 is valid in itself,
    // so the refusal comes from the state alone.
    EXPECT_EQ(errorOf([&] { connection->PutConnectionTimeout(3); }), ado::errorCode(adErrObjectOpen));

    connection->Close();
    EXPECT_EQ(connection->GetState(), adStateClosed);
    EXPECT_EQ(errorOf([&] { connection->Close(); }), ado::errorCode(adErrObjectClosed));

    // Closed connections open again.
    connection->Open(connectionString(file), QString(), QString(), adConnectUnspecified);
    EXPECT_EQ(connection->GetState(), adStateOpen);
    connection = nullptr; // releasing an open connection closes it
}

TEST_F(ConnectionTest, DataSourceIsRelativeToTheCurrentDirectory)
{
    files.writeDatabase("wordinfo.mdb", adotest::wordDatabase());
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(files.dirPath()));
    _ConnectionPtr connection = newConnection();
    const HRESULT hr = errorOf([&] {
        connection->Open(connectionString("wordinfo.mdb"), QString(), QString(), 0);
    });
    // The current directory belongs to the whole process, so it is restored before the checks.
    // errorOf has already turned a raised error into a return value, so this line is reached when
    // Open fails too.
    QDir::setCurrent(previous);
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(connection->GetState(), adStateOpen);
}

TEST_F(ConnectionTest, TimeoutCannotBeNegative)
{
    _ConnectionPtr connection = newConnection();
    EXPECT_EQ(errorOf([&] { connection->PutConnectionTimeout(-1); }), ado::errorCode(adErrInvalidArgument));
    // A refused value leaves the earlier setting alone, here the initial 15.
    EXPECT_EQ(connection->GetConnectionTimeout(), 15);
}

TEST_F(ConnectionTest, ConnectionStringIsChecked)
{
    const QString file = files.writeDatabase("words.mdb", adotest::wordDatabase());
    // The expected codes tell three kinds of mistake apart. A provider that is absent or not the
    // Jet 4.0 one is not found; a string that does not parse, through an open quote or a pair
    // without '=', is an invalid argument; a string that parses but names no file fails like a
    // file that cannot be opened.
    const struct {
        QString text;
        HRESULT expected;
    } cases[] = {
        {"Data Source=" + file, ado::errorCode(adErrProviderNotFound)},
        {"Provider=Microsoft.ACE.OLEDB.12.0;Data Source=" + file, ado::errorCode(adErrProviderNotFound)},
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\"" + file, ado::errorCode(adErrInvalidArgument)},
        {"Provider=Microsoft.Jet.OLEDB.4.0;" + file, ado::errorCode(adErrInvalidArgument)},
        {"Provider=Microsoft.Jet.OLEDB.4.0", E_FAIL}, // no file at all
        // Keys and the provider name match in any case.
        {"provider=MICROSOFT.JET.OLEDB.4.0;data source=" + file + ";JET OLEDB:DATABASE PASSWORD=" + kPassword, S_OK},
    };
    for (const auto& c : cases) {
        _ConnectionPtr connection = newConnection();
        EXPECT_EQ(errorOf([&] { connection->Open(c.text, QString(), QString(), 0); }), c.expected)
            << c.text.toStdString();
    }
    _ConnectionPtr connection = newConnection();
    // The string is the one that opens elsewhere, so it is the asynchronous option that is
    // refused; Open accepts 0 and adConnectUnspecified in the tests above.
    EXPECT_EQ(errorOf([&] { connection->Open(connectionString(file), QString(), QString(), adAsyncConnect); }),
              ado::errorCode(adErrInvalidArgument));
}

// A wrong password must look exactly like a missing file, and no message may show the password.
TEST_F(ConnectionTest, WrongPasswordLooksLikeAMissingFile)
{
    const QString file = files.path("words.mdb");
    _com_error missing(S_OK);
    // This has to run before the database is written: it records the message for a file that does
    // not exist, at the same path the wrong passwords are tried on later.
    EXPECT_EQ(openError(connectionString(file, "Secret1"), &missing), E_FAIL);

    files.writeDatabase("words.mdb", adotest::wordDatabase("Secret2"));
    // The stored password is Secret2. The tries are a different one, the right one in the wrong
    // case, its beginning without the last character, and none at all.
    for (const QString& given : {QStringLiteral("Secret1"), QStringLiteral("secret2"), QStringLiteral("Secret"),
                                 QString()}) {
        _com_error refused(S_OK);
        EXPECT_EQ(openError(connectionString(file, given), &refused), E_FAIL) << given.toStdString();
        EXPECT_EQ(refused.Description(), missing.Description());
        // Both the stored password and the non-empty tries contain this word, so one search in any
        // case covers them all.
        EXPECT_FALSE(refused.Description().contains(QLatin1String("Secret"), Qt::CaseInsensitive));
        EXPECT_FALSE(refused.Description().contains(QLatin1String("password"), Qt::CaseInsensitive));
    }
    // The right password opens the same file, which shows that the refusals above were due to the
    // password and not to a bad file.
    EXPECT_EQ(openError(connectionString(file, "Secret2")), S_OK);
}

TEST_F(ConnectionTest, FileWithoutPasswordAcceptsAnyGivenPassword)
{
    const QString file = files.writeDatabase("open.mdb", adotest::wordDatabase(""));
    EXPECT_EQ(openError(connectionString(file, "")), S_OK);
    EXPECT_EQ(openError(connectionString(file, kPassword)), S_OK);
}

TEST_F(ConnectionTest, FilesThatCannotBeReadAreRefused)
{
    EXPECT_EQ(openError(connectionString(files.dirPath())), E_FAIL); // a directory
    // Root reads files whatever their permission bits say, so the locked file would open. The
    // directory check stands before the skip because it holds for root as well.
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop root";
    const QString file = files.writeDatabase("locked.mdb", adotest::wordDatabase());
    // Empty permissions take away reading from the owner too, which is the user running the test.
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::Permissions()));
    EXPECT_EQ(openError(connectionString(file)), E_FAIL);
}

TEST_F(ConnectionTest, DamagedAndForeignFilesAreRefused)
{
    const QByteArray good = adotest::Files::readBytes(files.writeDatabase("good.mdb", adotest::wordDatabase()));
    // The cases below write at the start of page 2 and cut the file after one and two pages. With
    // at least four pages those writes stay in range and the cuts really shorten the file.
    ASSERT_GE(good.size(), 4 * 4096);
    // Each of the next three copies differs from the good file in a single byte, so a refusal can
    // be traced to that byte.
    QByteArray jet3 = good;
    jet3[0x14] = 0x00;
    QByteArray noSignature = good;
    noSignature[5] = 'X';
    QByteArray noCatalog = good;
    noCatalog[2 * 4096] = 0x01;
    // An encoded file: libmdb would decrypt its pages with the key stored in the masked header.
    QByteArray encoded = good;
    jet::Page header;
    std::copy_n(reinterpret_cast<const std::uint8_t*>(good.constData()), header.size(), header.begin());
    // The same call takes the mask off and puts it back, so the key byte must be set between the
    // two calls. Set in the masked bytes directly, it would read back as some other value.
    jet::toggleHeaderMask(header);
    header[jet::header::kEncodingKeyOffset] = 0x5A;
    jet::toggleHeaderMask(header);
    std::copy(header.begin(), header.end(), reinterpret_cast<std::uint8_t*>(encoded.data()));
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"header only", good.left(4096)},
        {"two pages", good.left(2 * 4096)},
        {"cut inside a page", good.left(good.size() - 100)},
        {"garbage", QByteArray(8 * 4096, '\x5a')},
        {"text", QByteArray("Provider=Microsoft.Jet.OLEDB.4.0\n").repeated(1000)},
        {"jet 3 header", jet3},
        {"no signature", noSignature},
        {"no catalog page", noCatalog},
        {"encoded", encoded},
    };
    for (const auto& c : cases) {
        const QString file = files.writeBytes("damaged.mdb", c.bytes);
        _com_error raised(S_OK);
        // A refused file must not make the library print anything either. Each capture is closed
        // by GetCapturedStderr before the next case starts one; the EXPECT between them does not
        // leave the loop, so the pairs stay matched.
        testing::internal::CaptureStderr();
        EXPECT_EQ(openError(connectionString(file), &raised), E_FAIL) << c.name;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.name;
        EXPECT_FALSE(raised.Description().contains(kPassword)) << c.name;
    }
}

TEST_F(ConnectionTest, EmptyPointerRaisesEPointer)
{
    _ConnectionPtr connection;
    // The smart pointer itself raises the error when it is used empty, so no method is ever called
    // through a null interface.
    EXPECT_EQ(errorOf([&] { connection->PutConnectionTimeout(8); }), E_POINTER);
    EXPECT_EQ(errorOf([&] { connection->Open(connectionString("x.mdb"), QString(), QString(), 0); }), E_POINTER);
    EXPECT_EQ(errorOf([&] { connection->GetState(); }), E_POINTER);
}

TEST_F(ConnectionTest, UnregisteredOrFailingProviderLeavesThePointerEmpty)
{
    ado::unregisterProvider();
    _ConnectionPtr connection;
    // With the class gone the two ways to create it fail differently: the name can no longer be
    // turned into a CLSID, while a CLSID needs no lookup by name and fails for want of a
    // registered class.
    EXPECT_EQ(connection.CreateInstance("ADODB.Connection"), CO_E_CLASSSTRING);
    EXPECT_FALSE(connection);
    EXPECT_EQ(connection.CreateInstance(ado::CLSID_Connection), REGDB_E_CLASSNOTREG);
    EXPECT_FALSE(connection);

    // A factory that fails in its own way shows that its error code reaches the caller unchanged.
    com::ClassRegistry::instance().registerClass(ado::CLSID_Connection, "ADODB.Connection",
                                                 [](IUnknown*, REFIID, void**) { return E_OUTOFMEMORY; });
    EXPECT_EQ(connection.CreateInstance("ADODB.Connection"), E_OUTOFMEMORY);
    EXPECT_FALSE(connection);
    EXPECT_EQ(errorOf([&] { connection->PutConnectionTimeout(8); }), E_POINTER);

    // This replaces the failing factory with the real one. Without it the creation below would
    // still report E_OUTOFMEMORY.
    ado::registerProvider();
    EXPECT_EQ(connection.CreateInstance("ADODB.Connection"), S_OK);
    EXPECT_TRUE(connection);
    // Our objects cannot be aggregated.
    IUnknown* outer = connection.GetInterfacePtr();
    _RecordsetPtr recordset;
    EXPECT_EQ(recordset.CreateInstance(ado::CLSID_Recordset, outer), CLASS_E_NOAGGREGATION);
}

} // namespace
