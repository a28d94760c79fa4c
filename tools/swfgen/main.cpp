// swfgen: writes one of the program's movies from its reviewed source in res/movies.
//   swfgen --in <source.json> --out <movie.swf> [--preview <frame.png>] [--espeak <program>]
#include "songmovie.h"
#include "speechrenderer.h"
#include "wordmovie.h"

#include <QCommandLineParser>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <cstdio>
#include <exception>

// Reads the JSON source, builds a timeline from its "kind", and writes the movie and, if asked, a
// preview. Returns 0 on success, 2 for missing options and 1 for failures thrown inside the try
// block. The platform variable must be set before QGuiApplication is created, because the
// application reads it then; a value set by the user is kept.
int main(int argc, char **argv)
{
    // Text outlines need the font database, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QCommandLineParser cli;
    cli.addHelpOption();
    cli.addOption({QStringLiteral("in"), QStringLiteral("Movie source (JSON)."), QStringLiteral("file")});
    cli.addOption({QStringLiteral("out"), QStringLiteral("SWF file to write."), QStringLiteral("file")});
    cli.addOption({QStringLiteral("preview"), QStringLiteral("PNG of the middle frame."), QStringLiteral("file")});
    cli.addOption({QStringLiteral("espeak"), QStringLiteral("espeak-ng program."), QStringLiteral("program"),
                   QStringLiteral("espeak-ng")});
    // Handles --help and unknown options by itself and ends the program in those cases.
    cli.process(app);
    if (!cli.isSet(QStringLiteral("in")) || !cli.isSet(QStringLiteral("out"))) {
        std::fprintf(stderr, "swfgen: --in and --out are required\n");
        return 2;
    }

    try {
        QFile in(cli.value(QStringLiteral("in")));
        if (!in.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read " + in.fileName().toStdString());
        QJsonParseError err;
        const QJsonDocument doc = QJsonDocument::fromJson(in.readAll(), &err);
        // Catches both a syntax error and valid JSON whose top level is not an object.
        if (!doc.isObject())
            throw std::runtime_error(in.fileName().toStdString() + ": " + err.errorString().toStdString());
        const QJsonObject src = doc.object();
        // A missing or non-text "kind" yields an empty string and ends in the exception below.
        const QString kind = src.value(u"kind").toString();

        std::unique_ptr<Timeline> movie;
        if (kind == u"song")
            movie = SongMovie::build(src);
        else if (kind == u"words")
            movie = WordMovie::build(src, SpeechRenderer(cli.value(QStringLiteral("espeak"))));
        else
            throw std::runtime_error("\"kind\" must be \"song\" or \"words\"");

        // QSaveFile writes to a temporary file and replaces the target only in commit(), so a
        // failed run leaves an earlier movie intact.
        QSaveFile out(cli.value(QStringLiteral("out")));
        const QByteArray bytes = movie->toBytes();
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
            throw std::runtime_error("cannot write " + out.fileName().toStdString());
        // By now the movie is already in place, so a failed preview returns 1 but keeps the SWF
        // file.
        if (cli.isSet(QStringLiteral("preview")) && !movie->preview().save(cli.value(QStringLiteral("preview"))))
            throw std::runtime_error("cannot write the preview image");
        std::printf("%s: %d frames, %lld bytes\n", qPrintable(out.fileName()), movie->frameCount(),
                    static_cast<long long>(bytes.size()));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "swfgen: %s: %s\n", qPrintable(cli.value(QStringLiteral("in"))), e.what());
        return 1;
    }
    return 0;
}
