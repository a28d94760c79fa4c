/*
 * Checks that broken database files end in a _com_error or a normal read, never in a crash or an
 * endless loop. Each test starts from the same good file, which has several data pages and a long
 * memo, and damages a copy of its bytes. The copies are then opened through the provider, and the
 * cut and corrupted ones are also read table by table when they open.
 */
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
            // Each statement has its own try, so damage in one table does not keep the others from
            // being read.
            try {
                recordset->Open(sql, connection, adOpenDynamic, adLockPessimistic, adCmdText);
                while (!recordset->GetEOF()) {
                    // The value is dropped; fetching it is the point, since an unknown field or a
                    // bad row may raise here.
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
        // Enough rows for several data pages, and a memo kept in pieces on other pages.
        for (int i = 0; i < 400; ++i)
            db.tables[0].rows.push_back({std::string("字"), "word " + std::to_string(i), i % 2 == 0});
        // The 9000 characters cannot fit on one 4096-byte page, which forces the writer to split
        // the memo.
        db.tables[1].rows.push_back({std::string("long"), std::string("l"), std::string(9000, 'm'), std::string("z")});
        return adotest::Files::readBytes(files.writeDatabase("good.mdb", db));
    }
};

// A memo kept in pieces whose last piece points back at itself: libmdb would read it for ever.
TEST_F(DamagedFileTest, LoopingMemoIsRefused)
{
    QByteArray bytes = goodBytes();
    // Reads four bytes, lowest first. The quint8 casts keep bytes of 0x80 and above from being
    // sign-extended into the higher ones.
    const auto u32 = [&](qsizetype at) {
        return quint32(quint8(bytes[at])) | quint32(quint8(bytes[at + 1])) << 8 | quint32(quint8(bytes[at + 2])) << 16
            | quint32(quint8(bytes[at + 3])) << 24;
    };
    bool looped = false;
    for (qsizetype page = 1; page < bytes.size() / 4096 && !looped; ++page) {
        const qsizetype base = page * 4096;
        if (bytes[base] != 0x01 || u32(base + 4) != 0x4C41564Cu) // data page holding long values
            continue;
        const int rows = quint8(bytes[base + 12]) | quint8(bytes[base + 13]) << 8;
        for (int row = 0; row < rows; ++row) {
            // The row's offset within the page sits in a two-byte table that starts at byte 14;
            // the mask drops the flag bits above the offset.
            const int start = (quint8(bytes[base + 14 + 2 * row]) | quint8(bytes[base + 15 + 2 * row]) << 8) & 0x1FFF;
            if (u32(base + start) != 0)
                continue; // not the last piece of a chain
            // A piece is addressed by page number and row, the row in the low byte: page 5, row 2
            // gives 0x502, stored as 02 05 00 00.
            const quint32 self = quint32(page) << 8 | quint32(row);
            for (int i = 0; i < 4; ++i)
                bytes[base + start + i] = char((self >> (8 * i)) & 0xFF);
            looped = true;
            break;
        }
    }
    ASSERT_TRUE(looped) << "the fixture has no memo kept in pieces";
    _ConnectionPtr connection;
    ASSERT_EQ(connection.CreateInstance("ADODB.Connection"), S_OK);
    const QString file = files.writeBytes("loop.mdb", bytes);
    // Open itself has to refuse the file, before any recordset asks for the memo.
    EXPECT_EQ(adotest::errorOf([&] { connection->Open(adotest::connectionString(file), QString(), QString(), 0); }),
              E_FAIL);
}

TEST_F(DamagedFileTest, TruncatedFilesNeverCrash)
{
    const QByteArray good = goodBytes();
    // Steps of half a page cut the file in turn at a page boundary and in the middle of a page,
    // starting with an empty file.
    for (qsizetype size = 0; size < good.size(); size += 4096 / 2)
        openAndReadEverything(files.writeBytes("cut.mdb", good.left(size)));
}

TEST_F(DamagedFileTest, CorruptedBytesNeverCrash)
{
    const QByteArray good = goodBytes();
    // The fixed seed repeats the same damage on every run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937 random(20240601);
    std::uniform_int_distribution<qsizetype> position(0, good.size() - 1);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int attempt = 0; attempt < 500; ++attempt) {
        QByteArray bad = good;
        // Runs from 1 to 8 and starts over: attempt 7 gives 8, attempt 8 gives 1. Fewer bytes may
        // really change, as a position can repeat or a drawn byte can equal the old one.
        const int flips = 1 + attempt % 8;
        for (int i = 0; i < flips; ++i)
            bad[position(random)] = static_cast<char>(byte(random));
        openAndReadEverything(files.writeBytes("bad.mdb", bad));
    }
}

} // namespace
