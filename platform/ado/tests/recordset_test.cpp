/*
 * Runs the ADO-style recordset against a real Jet database that is written afresh for each fixture
 * test. The fixture opens a connection and creates a closed recordset; the tests then open a
 * SELECT through it and check rows, cursor state or the HRESULT that errorOf takes from a raised
 * _com_error. Expected values and row counts come from the rows in wordDatabase, so a change to
 * that data has to be matched here. The last test needs no database and checks how the table name
 * is found in a statement.
 */
#include "testdatabase.h"

#include "ado/statementtable.h"

namespace {

using adotest::errorOf;

class RecordsetTest : public adotest::ProviderTest {
protected:
    void SetUp() override
    {
        // The base registers the provider, so it has to run before the connection and the
        // recordset are created.
        ProviderTest::SetUp();
        connection = openConnection(files.writeDatabase("words.mdb", adotest::wordDatabase()));
        // A fatal failure in SetUp keeps the test body from running, so no test dereferences a
        // recordset that was not created.
        ASSERT_EQ(recordset.CreateInstance("ADODB.Recordset"), S_OK);
    }

    // Raises _com_error on failure, so tests that expect an error wrap the call in errorOf.
    void open(const QString& sql)
    {
        recordset->Open(sql, connection, adOpenDynamic, adLockPessimistic, adCmdText);
    }

    // Every row's values of the named fields, read the way the word loader reads them.
    std::vector<std::vector<QVariant>> readAll(const QStringList& fields)
    {
        std::vector<std::vector<QVariant>> rows;
        // Both flags together mean that there are no rows; MoveFirst would raise
        // adErrNoCurrentRecord on such a result.
        if (recordset->GetEOF() && recordset->GetBOF())
            return rows;
        // Rewinding makes the result complete wherever the cursor stood; the loop then leaves it
        // at EOF.
        recordset->MoveFirst();
        while (!recordset->GetEOF()) {
            std::vector<QVariant> row;
            for (const QString& field : fields)
                row.push_back(recordset->GetCollect(field));
            rows.push_back(row);
            recordset->MoveNext();
        }
        return rows;
    }

    _ConnectionPtr connection;
    _RecordsetPtr recordset;
};

TEST_F(RecordsetTest, ReadsAllRowsInStoredOrderWithTheirTypes)
{
    open("SELECT * FROM OrdTable");
    EXPECT_EQ(recordset->GetState(), adStateOpen);
    EXPECT_FALSE(recordset->GetBOF());
    const auto rows = readAll({"Chinese", "English", "NotAnWord"});
    // ASSERT, because the indexing below would run past the vector if rows were missing.
    ASSERT_EQ(rows.size(), 3u);

    EXPECT_EQ(rows[0][0].toString(), QStringLiteral("早上好"));
    EXPECT_EQ(rows[0][1].toString(), QStringLiteral("  good morning")); // blanks kept as stored
    // The type is checked too, since a numeric 0 would also convert to false.
    EXPECT_EQ(rows[0][2].typeId(), QMetaType::Bool);
    EXPECT_FALSE(rows[0][2].toBool());

    EXPECT_EQ(rows[1][0].toString(), QStringLiteral("苹果"));
    EXPECT_EQ(rows[1][1].toString(), QStringLiteral("apple"));
    EXPECT_TRUE(rows[1][2].toBool());

    EXPECT_FALSE(rows[2][0].isValid()) << "NULL reads as a null value";
    EXPECT_EQ(rows[2][1].typeId(), QMetaType::QString) << "an empty text is not NULL";
    EXPECT_TRUE(rows[2][1].toString().isEmpty());
}

TEST_F(RecordsetTest, ConditionKeepsOnlyMatchingRows)
{
    // Of the four rows only big and quick have Rem 'z'. glad has 'x', and the Rem of nil is NULL,
    // which equals nothing, so that row drops out as well.
    open("SELECT * FROM SynTable WHERE Rem='z'");
    const auto rows = readAll({"English", "EnglishSyn", "EG"});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0].toString(), "big");
    EXPECT_EQ(rows[0][1].toString(), "large,huge");
    EXPECT_EQ(rows[0][2].toString(), "a big house"); // memo field
    EXPECT_EQ(rows[1][0].toString(), "quick");
    EXPECT_FALSE(rows[1][2].isValid());
}

TEST_F(RecordsetTest, EmptyResultIsBothEofAndBof)
{
    // A table without rows and a condition that matches none must look the same to the caller.
    for (const char* sql : {"SELECT * FROM AntTable", "SELECT * FROM SynTable WHERE Rem='q'"}) {
        open(sql);
        EXPECT_TRUE(recordset->GetEOF()) << sql;
        EXPECT_TRUE(recordset->GetBOF()) << sql;
        EXPECT_EQ(errorOf([&] { recordset->MoveFirst(); }), ado::errorCode(adErrNoCurrentRecord));
        EXPECT_EQ(errorOf([&] { recordset->MoveNext(); }), ado::errorCode(adErrNoCurrentRecord));
        EXPECT_EQ(errorOf([&] { recordset->GetCollect("English"); }), ado::errorCode(adErrNoCurrentRecord));
        // Opening a recordset that is still open is an error, so the second round depends on this
        // Close.
        recordset->Close();
    }
}

TEST_F(RecordsetTest, FieldsAreFoundByNameInAnyCase)
{
    open("SELECT * FROM OrdTable");
    EXPECT_EQ(recordset->GetCollect("chinese").toString(), QStringLiteral("早上好"));
    EXPECT_EQ(errorOf([&] { recordset->GetCollect("Pinyin"); }), ado::errorCode(adErrItemNotFound));
}

TEST_F(RecordsetTest, MovingPastTheEndIsRefused)
{
    open("SELECT * FROM SynTable WHERE Rem='z'");
    // Two rows match: the first move reaches quick, the second steps past it to EOF without an
    // error. Only a third move is refused.
    recordset->MoveNext();
    recordset->MoveNext();
    EXPECT_TRUE(recordset->GetEOF());
    // BOF stays false, which tells a result that was read to its end from an empty one.
    EXPECT_FALSE(recordset->GetBOF());
    EXPECT_EQ(errorOf([&] { recordset->GetCollect("English"); }), ado::errorCode(adErrNoCurrentRecord));
    EXPECT_EQ(errorOf([&] { recordset->MoveNext(); }), ado::errorCode(adErrNoCurrentRecord));
    recordset->MoveFirst();
    EXPECT_EQ(recordset->GetCollect("English").toString(), "big");
}

TEST_F(RecordsetTest, StatementErrorsLeaveTheRecordsetClosedAndQuiet)
{
    // An unknown column is taken for a parameter without a value, hence kParameterMissing. A Bool
    // column compared with the number 1 is a type mismatch.
    const struct {
        const char* sql;
        HRESULT expected;
    } cases[] = {
        {"SELECT * FROM NoSuchTable", ado::kNoSuchTable},
        {"SELECT * FROM [No Such Table]", ado::kNoSuchTable},
        {"SELECT * FROM SynTable WHERE Nope='z'", ado::kParameterMissing},
        {"SELECT * FROM OrdTable WHERE NotAnWord=1", ado::kTypeMismatch},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        // errorOf overwrites this with the error it caught, so that the description can be checked
        // below.
        _com_error raised(S_OK);
        EXPECT_EQ(errorOf([&] { open(c.sql); }, &raised), c.expected) << c.sql;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.sql;
        EXPECT_FALSE(raised.Description().isEmpty());
        EXPECT_EQ(recordset->GetState(), adStateClosed);
    }
    open("SELECT * FROM AntTable"); // still usable
    EXPECT_EQ(recordset->GetState(), adStateOpen);
}

TEST_F(RecordsetTest, CloseAndReopen)
{
    open("SELECT * FROM OrdTable");
    // A second Open does not replace the rows of the first; the caller has to close in between.
    EXPECT_EQ(errorOf([&] { open("SELECT * FROM SynTable"); }), ado::errorCode(adErrObjectOpen));
    recordset->Close();
    EXPECT_EQ(recordset->GetState(), adStateClosed);
    const HRESULT closed = ado::errorCode(adErrObjectClosed);
    EXPECT_EQ(errorOf([&] { recordset->Close(); }), closed);
    EXPECT_EQ(errorOf([&] { recordset->GetEOF(); }), closed);
    EXPECT_EQ(errorOf([&] { recordset->GetBOF(); }), closed);
    EXPECT_EQ(errorOf([&] { recordset->MoveFirst(); }), closed);
    EXPECT_EQ(errorOf([&] { recordset->GetCollect("English"); }), closed);

    open("SELECT * FROM SynTable");
    EXPECT_EQ(readAll({"English"}).size(), 4u);
}

TEST_F(RecordsetTest, NeedsAnOpenConnection)
{
    const HRESULT invalid = ado::errorCode(adErrInvalidConnection);
    EXPECT_EQ(errorOf([&] { recordset->Open("SELECT * FROM OrdTable", _ConnectionPtr(), adOpenDynamic,
                                            adLockPessimistic, adCmdText); }),
              invalid);
    connection->Close();
    EXPECT_EQ(errorOf([&] { open("SELECT * FROM OrdTable"); }), invalid);
    // The connection is closed by now, yet the error is the one for the command type, so that has
    // to be checked before the connection.
    EXPECT_EQ(errorOf([&] { recordset->Open("SELECT * FROM OrdTable", connection, adOpenDynamic,
                                            adLockPessimistic, adCmdTable); }),
              ado::errorCode(adErrInvalidArgument));
}

TEST_F(RecordsetTest, RowsOutliveTheConnection)
{
    // The recordset has to hold its rows itself: they must still be readable after the connection
    // is closed and the fixture's pointer to it is dropped.
    open("SELECT * FROM OrdTable");
    connection->Close();
    connection = nullptr;
    EXPECT_EQ(readAll({"English"}).size(), 3u);
}

TEST_F(RecordsetTest, EmptyPointerRaisesEPointer)
{
    _RecordsetPtr empty;
    EXPECT_EQ(errorOf([&] { empty->Open("SELECT * FROM OrdTable", connection, adOpenDynamic,
                                        adLockPessimistic, adCmdText); }),
              E_POINTER);
    EXPECT_EQ(errorOf([&] { empty->GetEOF(); }), E_POINTER);
    EXPECT_EQ(errorOf([&] { empty->GetCollect("English"); }), E_POINTER);
}

TEST(StatementTable, IsTheWordAfterFrom)
{
    // Covers the keyword in either case, a tab as separator, a trailing semicolon, and brackets,
    // which are stripped so that a name may contain blanks. FROMAGE must not be read as FROM and a
    // table AGE; without a FROM the name is empty.
    const struct {
        const char* sql;
        const char* table;
    } cases[] = {
        {"SELECT * FROM OrdTable", "OrdTable"},
        {"select * from SynTable WHERE Rem='z'", "SynTable"},
        {"SELECT * FROM [Word List] WHERE x=1", "Word List"},
        {"SELECT * FROM\tAntTable;", "AntTable"},
        {"SELECT 'from x' FROM T2", "T2"}, // FROM inside a literal does not count
        {"SELECT * FROMAGE", ""},
        {"SELECT 1", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ado::statementTable(c.sql).toStdString(), c.table) << c.sql;
}

} // namespace
