// LoadWords on a database filled past every capacity, against mdb-export of the same tables.
// Prints both times (median of several runs), their ratio, and whether the goals hold:
// the loader under 100 ms and within 1.5 times mdb-export's time.
#include "benchstats.h"
#include "wordstore.h"

#include "ado/ado.h"
#include "worddb.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using bench::median;

constexpr int kRuns = 9;

double timeLoader()
{
    _ConnectionPtr connection;
    connection.CreateInstance("ADODB.Connection");
    connection->Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=wordinfo.mdb;"
                                    "Jet OLEDB:Database Password=384kfw"),
                     QString(), QString(), 0);
    auto store = std::make_unique<CWordStore>();
    _RecordsetPtr recordset;
    QElapsedTimer t;
    t.start();
    LoadWordTables(*store, recordset, connection);
    const double ms = t.nsecsElapsed() / 1e6;
    if (store->m_nOrdCount != ORD_CAPACITY || store->m_nSynCount != SYN_CAPACITY
        || store->m_nAntCount != ANT_CAPACITY)
        std::fprintf(stderr, "unexpected counts %d %d %d\n", store->m_nOrdCount, store->m_nSynCount,
                     store->m_nAntCount);
    return ms;
}

// mdb-export of the three tables, one process each, as a user would read the same rows.
double timeMdbExport()
{
    QElapsedTimer t;
    t.start();
    for (const char* table : {"OrdTable", "SynTable", "AntTable"}) {
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        p.start(QStringLiteral("mdb-export"), {QStringLiteral("wordinfo.mdb"), QString::fromLatin1(table)});
        p.waitForFinished(-1);
    }
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ado::registerProvider();
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    // 500 rows past each capacity: the loader must stop, mdb-export reads them all.
    worddb::write(worddb::standard(ORD_CAPACITY + 500, SYN_CAPACITY + 500, ANT_CAPACITY + 500),
                  "wordinfo.mdb");

    std::vector<double> loader, exporter;
    for (int i = 0; i < kRuns; ++i) {
        loader.push_back(timeLoader());
        exporter.push_back(timeMdbExport());
    }
    const double l = median(loader);
    const double e = median(exporter);
    std::printf("LoadWords:  %.2f ms (median of %d)\n", l, kRuns);
    std::printf("mdb-export: %.2f ms (median of %d, three tables)\n", e, kRuns);
    std::printf("ratio:      %.2f (goal <= 1.5)\n", l / e);
    std::printf("goal under 100 ms: %s; goal within 1.5x: %s\n", l < 100 ? "met" : "MISSED",
                l <= 1.5 * e ? "met" : "MISSED");
    return 0;
}
