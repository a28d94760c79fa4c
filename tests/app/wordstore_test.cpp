// The word loader: how entries are cut and chosen, and how the tables are read.
#include "wordstore.h"

#include "ado/ado.h"
#include "scopedworkdir.h"
#include "worddb.h"

#include <gtest/gtest.h>

namespace {

// One entry text with its flag and the answer expected from it.
struct OrdCase
{
    const char* english;
    // When true the trimmed text is kept whole; when false it is cut after its first blank.
    bool notAWord;
    const char* answer;
};

class OrdAnswer : public ::testing::TestWithParam<OrdCase> {};

// Leading blanks go first, then the text is cut just after the next blank, which stays in the
// answer: "  good morning" becomes "good morning" and then "good ". Text without a blank after the
// word, such as "good", gives an empty answer. With the flag set nothing is cut, and even a
// trailing blank survives, as in "ice cream ".
TEST_P(OrdAnswer, IsCutAfterTheFirstBlankUnlessAPhrase)
{
    const OrdCase& c = GetParam();
    EXPECT_EQ(OrdAnswerFromEnglish(QString::fromUtf8(c.english), c.notAWord), QString::fromUtf8(c.answer));
}

INSTANTIATE_TEST_SUITE_P(Cases, OrdAnswer, ::testing::Values(
    OrdCase{"  good morning", false, "good "},
    OrdCase{"  good morning", true, "good morning"},
    OrdCase{"good", false, ""},
    OrdCase{"apple [ˈæpl] n.", false, "apple "},
    OrdCase{"\t\r\napple [ˈæpl] n.", false, "apple "},
    OrdCase{"ice cream ", true, "ice cream "},
    OrdCase{"", false, ""},
    OrdCase{"   ", false, ""}));

struct SynCase
{
    const char* text;
    // What the random source returns; its remainder by the number of usable pieces selects the
    // piece.
    int random;
    const char* answer;
};

class SynAnswer : public ::testing::TestWithParam<SynCase> {};

TEST_P(SynAnswer, PicksOnePieceOfAList)
{
    const SynCase& c = GetParam();
    // Static, so that the lambda can read it without a capture and still be passed where a plain
    // function is expected.
    static int randomValue;
    randomValue = c.random;
    EXPECT_EQ(SynAnswerFromList(QString::fromUtf8(c.text), [] { return randomValue; }),
              QString::fromUtf8(c.answer));
}

// Empty pieces are not counted, so index 1 of ",,a,,b" is "b". A list of nothing but commas comes
// back unchanged. Leading blanks of a piece are dropped but trailing ones stay: "glad ," has one
// piece, 5 % 1 is 0, and the answer is "glad ". With fourteen pieces the divisor is still 12, so
// 12 wraps round to "a" and 11 gives "l".
INSTANTIATE_TEST_SUITE_P(Cases, SynAnswer, ::testing::Values(
    SynCase{"big, large,huge", 0, "big"},
    SynCase{"big, large,huge", 1, "large"},
    SynCase{"big, large,huge", 2, "huge"},
    SynCase{"big, large,huge", 32767, "large"},     // 32767 % 3 == 1
    SynCase{",,,", 0, ",,,"},
    SynCase{" glad", 0, "glad"},
    SynCase{"glad ,", 5, "glad "},
    SynCase{",,a,,b", 1, "b"},
    // Only the first twelve pieces can be chosen.
    SynCase{"a,b,c,d,e,f,g,h,i,j,k,l,m,n", 12, "a"},
    SynCase{"a,b,c,d,e,f,g,h,i,j,k,l,m,n", 11, "l"}));

TEST(TrimLeft, RemovesBlankTabAndLineBreaksOnly)
{
    EXPECT_EQ(TrimLeftBlanks(QString::fromUtf8(" \t\n\v\f\rword ")), QStringLiteral("word "));
    // The ideographic space is not among the trimmed characters, so it stays in front of the word.
    EXPECT_EQ(TrimLeftBlanks(QString::fromUtf8("\u3000word")), QString::fromUtf8("\u3000word"));
}

// Tables read from a real database file.
class LoadTables : public ::testing::Test
{
protected:
    void SetUp() override { ado::registerProvider(); }

    // Opens `db` as the program does and loads it into `store`.
    WordLoadResult load(const jetwrite::Database& db)
    {
        // The data source below is a bare file name, which works because `work` has made its
        // directory the current one. The password there must match the one the database was built
        // with.
        worddb::write(db, work.file(QStringLiteral("wordinfo.mdb")).toStdString());
        connection.CreateInstance("ADODB.Connection");
        connection->Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=wordinfo.mdb;"
                                        "Jet OLEDB:Database Password=384kfw"),
                         QString(), QString(), 0);
        return LoadWordTables(*store, recordset, connection);
    }

    // Declared first and so destroyed last: the recordset and the connection are released before
    // the directory with the database is removed.
    ScopedWorkDir work;
    std::unique_ptr<CWordStore> store = std::make_unique<CWordStore>();
    _ConnectionPtr connection;
    _RecordsetPtr recordset;
};

TEST_F(LoadTables, FillsEveryTableInOrderAndLeavesTheRestAsNone)
{
    jetwrite::Database db = worddb::standard(1, 2, 3);
    // The flag is true, so the answer is the whole trimmed phrase, while the full English text
    // keeps its leading blanks.
    db.tables[0].rows[0] = {"早上好", "  good morning", true};
    db.tables[1].rows[0] = {"big", " big, large,huge", "  It is big.", "z"};
    db.tables[2].rows[0] = {"hot", " cold, cool", "   It is hot.", "z"};
    ASSERT_EQ(load(db), WordLoadResult::Loaded);

    EXPECT_EQ(store->m_nOrdCount, 1);
    EXPECT_EQ(store->m_nSynCount, 2);
    EXPECT_EQ(store->m_nAntCount, 3);

    EXPECT_EQ(store->m_strOrdChinese[0], QString::fromUtf8("早上好"));
    EXPECT_EQ(*store->m_pszOrdTitle[0], QString::fromUtf8("早上好"));
    EXPECT_EQ(*store->m_pszOrdAnswer[0], QStringLiteral("good morning"));
    EXPECT_EQ(store->m_strOrdEnglishFull[0], QStringLiteral("  good morning"));
    EXPECT_EQ(*store->m_pszOrdQuestion[0], QString::fromUtf8("下面哪个单词的含义与此接近?"));
    // Only slot 0 was read, so these slots show what an unused entry holds.
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(*store->m_pszOrdAnswer[n], QStringLiteral("none"));
        EXPECT_EQ(store->m_strOrdEnglishFull[n], QString());
    }

    // The piece is drawn at random, so any of the three is right.
    EXPECT_TRUE(QStringList({"big", "large", "huge"}).contains(*store->m_pszSynAnswer[0]));
    EXPECT_EQ(store->m_strSynEG[0], QStringLiteral("It is big."));
    EXPECT_EQ(*store->m_pszSynQuestion[1], QString::fromUtf8("下面哪个单词的含义与此同义?"));
    // Two synonym rows fill slots 0 and 1; slot 2 is the first unused one.
    EXPECT_EQ(*store->m_pszSynTitle[2], QStringLiteral("none"));

    // Unlike a synonym, an antonym list is neither split nor trimmed.
    EXPECT_EQ(*store->m_pszAntAnswer[0], QStringLiteral(" cold, cool"));
    EXPECT_EQ(store->m_strAntEG[0], QStringLiteral("It is hot."));
    EXPECT_EQ(*store->m_pszAntQuestion[2], QString::fromUtf8("下面哪个单词的含义与此相反?"));

    // The recordset stays open on the antonyms.
    EXPECT_NE(recordset->GetState(), adStateClosed);
}

TEST_F(LoadTables, StopsAtEachCapacity)
{
    // One row more than each table can hold. The surplus row is dropped and the load still
    // succeeds; rows count from 0, so the last ordinary slot holds row 2999.
    ASSERT_EQ(load(worddb::standard(3001, 2001, 1001)), WordLoadResult::Loaded);
    EXPECT_EQ(store->m_nOrdCount, 3000);
    EXPECT_EQ(store->m_nSynCount, 2000);
    EXPECT_EQ(store->m_nAntCount, 1000);
    EXPECT_EQ(store->m_strOrdChinese[2999], QString::fromUtf8("中文2999"));
    EXPECT_EQ(*store->m_pszOrdAnswer[2999], QStringLiteral("word2999 "));
}

TEST_F(LoadTables, SkipsRowsNotMarkedZ)
{
    jetwrite::Database db = worddb::standard(2, 3, 3);
    // Value 3 of a pair row is its Rem column.
    db.tables[1].rows[1][3] = std::string("x");
    db.tables[2].rows[0][3] = std::string("");
    ASSERT_EQ(load(db), WordLoadResult::Loaded);
    EXPECT_EQ(store->m_nSynCount, 2);
    // Skipped rows leave no gap: row 1 is passed over, so slot 1 holds row 2.
    EXPECT_EQ(store->m_strSynEnglish[1], QStringLiteral("word2"));
    EXPECT_EQ(store->m_nAntCount, 2);
}

struct EmptyCase
{
    const char* name;
    int ord, syn, ant;
    // The mark given to each synonym row; anything but "z" makes a filled table count as empty.
    const char* synRem;
};

// The fixture already derives from ::testing::Test, so the parameter comes through the interface
// class; TestWithParam would bring in a second Test base.
class EmptyTable : public LoadTables, public ::testing::WithParamInterface<EmptyCase> {};

TEST_P(EmptyTable, IsReportedAndKeepsWhatWasRead)
{
    const EmptyCase& c = GetParam();
    jetwrite::Database db{"384kfw", {worddb::ordTable(c.ord), worddb::synTable(c.syn, c.synRem),
                                     worddb::antTable(c.ant)}};
    EXPECT_EQ(load(db), WordLoadResult::EmptyTable);
    // The ordinary words are read first, so their count stands even when a later table is empty.
    EXPECT_EQ(store->m_nOrdCount, c.ord);
    EXPECT_NE(recordset->GetState(), adStateClosed);
}

INSTANTIATE_TEST_SUITE_P(Cases, EmptyTable, ::testing::Values(
    EmptyCase{"EmptyOrd", 0, 5, 5, "z"},
    EmptyCase{"SynWithoutZ", 4, 5, 5, "y"},
    EmptyCase{"EmptyAnt", 4, 5, 0, "z"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoadTables, MissingTableRaisesComError)
{
    jetwrite::Database noAnt = worddb::standard();
    // Drops AntTable, the last of the three, so the synonyms are already loaded when the error
    // comes.
    noAnt.tables.pop_back();
    EXPECT_THROW(load(noAnt), _com_error);
    EXPECT_EQ(store->m_nSynCount, 10);
}

TEST_F(LoadTables, MissingFieldRaisesComError)
{
    jetwrite::Database noField = worddb::standard();
    noField.tables[0].columns.pop_back();   // OrdTable without NotAnWord
    // A row has one value per column, so each row loses its last value along with the column.
    for (auto& row : noField.tables[0].rows)
        row.pop_back();
    EXPECT_THROW(load(noField), _com_error);
}

} // namespace
