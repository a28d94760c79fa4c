// Writes one small test movie per name into a directory: <dir>/<name>.swf.
#include "testswf.h"

#include <QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    // A directory and at least one name are required.
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <dir> <name>...\n", argv[0]);
        return 2;
    }
    // The first file that fails ends the run; those written before it stay.
    for (int i = 2; i < argc; ++i) {
        const QString name = QString::fromLocal8Bit(argv[i]);
        flashtest::TestMovie movie;
        // The name picks the format: "intro5" becomes an uncompressed version 5 movie, "intro" a
        // compressed version 6 one, as compression needs version 6.
        movie.version = name.endsWith(QLatin1Char('5')) ? 5 : 6;
        movie.compressed = movie.version == 6;
        QFile out(QString::fromLocal8Bit(argv[1]) + QLatin1Char('/') + name + QStringLiteral(".swf"));
        if (!out.open(QIODevice::WriteOnly) || out.write(flashtest::makeSwf(movie)) < 0) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(out.fileName()));
            return 1;
        }
    }
    return 0;
}
