#include "testdatabase.h"

#include <random>

namespace {

// Opens the file and reads every table it is meant to have; failures must be _com_errors.
void openAndReadEverything(const QString& file)
{
    _ConnectionPtr connection;
    ASSERT_EQ(connection.CreateInstance("ADODB.Connection"), S_OK);
    try {
        connection->Open(adotest::connectionString(file), QString(), QString(), 0);
        for (const char* sql : {"SELECT * FROM OrdTable", "SELECT * FROM SynTable WHERE Rem='z'",
                                "SELECT * FROM AntTable"}) {
            _RecordsetPtr recordset;
            ASSERT_EQ(recordset.CreateInstance("ADODB.Recordset"), S_OK);
            try {
                recordset->Open(sql, connection, adOpenDynamic, adLockPessimistic, adCmdText);
                while (!recordset->GetEOF()) {
                    recordset->GetCollect("English");
                    recordset->MoveNext();
                }
            } catch (const _com_error&) {
            }
        }
    } catch (const _com_error&) {
    }
}

class DamagedFileTest : public adotest::ProviderTest {
protected:
    QByteArray goodBytes()
    {
        jetwrite::Database db = adotest::wordDatabase();
        // Enough rows for several data pages and a memo outside its row.
        for (int i = 0; i < 400; ++i)
            db.tables[0].rows.push_back({std::string("字"), "word " + std::to_string(i), i % 2 == 0});
        db.tables[1].rows.push_back({std::string("long"), std::string("l"), std::string(3000, 'm'), std::string("z")});
        return adotest::Files::readBytes(files.writeDatabase("good.mdb", db));
    }
};

TEST_F(DamagedFileTest, TruncatedFilesNeverCrash)
{
    const QByteArray good = goodBytes();
    for (qsizetype size = 0; size < good.size(); size += 4096 / 2)
        openAndReadEverything(files.writeBytes("cut.mdb", good.left(size)));
}

TEST_F(DamagedFileTest, CorruptedBytesNeverCrash)
{
    const QByteArray good = goodBytes();
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<qsizetype> position(0, good.size() - 1);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int attempt = 0; attempt < 6000; ++attempt) {
        QByteArray bad = good;
        const int flips = 1 + attempt % 8;
        for (int i = 0; i < flips; ++i)
            bad[position(random)] = static_cast<char>(byte(random));
        { QFile f("/tmp/fuzzcase.mdb"); f.open(QIODevice::WriteOnly); f.write(bad); }
        openAndReadEverything(files.writeBytes("bad.mdb", bad));
    }
}

} // namespace
