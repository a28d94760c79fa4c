/*
 * Writes one database with a table of 3001 short rows and a table of memos, then reads both
 * through a single recordset and compares each value with what was written.
 */
#include "testdatabase.h"

namespace {

using jetwrite::ColumnType;

// Many rows spread over many data pages, and long memo texts stored outside the row.
TEST(LargeTable, RowsComeBackCompleteAndInOrder)
{
    // A plain TEST has no fixture to set up the provider, and CreateInstance finds only registered
    // classes.
    ado::registerProvider();
    jetwrite::Database db;
    db.password = adotest::kPassword.toStdString();
    jetwrite::Table words{"OrdTable", {{"Chinese", ColumnType::Text}, {"English", ColumnType::Text},
                                       {"NotAnWord", ColumnType::Bool}}, {}};
    // Each row carries its own number, so a lost, repeated or swapped row shows at its position:
    // row 7 holds "word 7" and false, as 7 % 3 is 1.
    for (int i = 0; i < 3001; ++i)
        words.rows.push_back({"词" + std::to_string(i), "word " + std::to_string(i), i % 3 == 0});
    db.tables.push_back(words);

    const std::string longText(5000, 'x');
    // The third text is one character longer than the first, so the two long memos cannot be
    // mistaken for each other.
    db.tables.push_back({"Notes", {{"Body", ColumnType::Memo}},
                         {{longText}, {std::string("short")}, {longText + "y"}}});

    adotest::Files files;
    const QString file = files.writeDatabase("large.mdb", db);
    _ConnectionPtr connection;
    ASSERT_EQ(connection.CreateInstance("ADODB.Connection"), S_OK);
    connection->Open(adotest::connectionString(file), QString(), QString(), 0);

    _RecordsetPtr recordset;
    ASSERT_EQ(recordset.CreateInstance("ADODB.Recordset"), S_OK);
    recordset->Open("SELECT * FROM OrdTable", connection, adOpenDynamic, adLockPessimistic, adCmdText);
    int n = 0;
    for (recordset->MoveFirst(); !recordset->GetEOF(); recordset->MoveNext(), ++n) {
        ASSERT_EQ(recordset->GetCollect("English").toString(), QStringLiteral("word %1").arg(n));
        ASSERT_EQ(recordset->GetCollect("Chinese").toString(), QStringLiteral("词%1").arg(n));
        ASSERT_EQ(recordset->GetCollect("NotAnWord").toBool(), n % 3 == 0) << n;
    }
    // Rows missing at the end would only stop the loop early, so the count is checked as well.
    EXPECT_EQ(n, 3001);
    // Open refuses a recordset that is still open.
    recordset->Close();

    recordset->Open("SELECT * FROM Notes", connection, adOpenDynamic, adLockPessimistic, adCmdText);
    // Open already stands on the first row, so no MoveFirst is needed.
    EXPECT_EQ(recordset->GetCollect("Body").toString().toStdString(), longText);
    recordset->MoveNext();
    EXPECT_EQ(recordset->GetCollect("Body").toString(), "short");
    recordset->MoveNext();
    EXPECT_EQ(recordset->GetCollect("Body").toString().toStdString(), longText + "y");
}

} // namespace
