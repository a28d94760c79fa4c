// chargen: builds the program's character files from their sources in res/characters.
//   chargen --out DIR                      Merlin.acs, Leo.acs, Oscar.acs into DIR
//   chargen --sheet PNG --character NAME [--animations A,B,...] [--columns N] [--scale S]
//   chargen --corpus DIR                   the fuzzer's seed files
#include "characters.h"
#include "contactsheet.h"
#include "seedcorpus.h"

#include "character/character.h"
#include "character/characterwriter.h"

#include <QCommandLineParser>
#include <QDir>
#include <QSaveFile>
#include <QGuiApplication>

#include <cstdio>
#include <stdexcept>

namespace {

constexpr int kFrameMs = 40; // 25 frames a second

// Writes to a temporary file that commit() puts in place of the target. If opening, writing or
// committing fails, an existing target keeps its old contents, the reason goes to stderr and the
// caller gets false.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile f(path); // a build stopped halfway leaves no half-written file
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        std::fprintf(stderr, "chargen: cannot write %s: %s\n", qPrintable(path), qPrintable(f.errorString()));
        return false;
    }
    return true;
}

// Encodes a character and loads the bytes again, throwing if the loader rejects them. Every mode
// of the tool gets its character bytes here, so a character that can't be loaded is never written;
// main catches the exception and exits with 1.
QByteArray encodeChecked(const QString& name)
{
    const QByteArray bytes = agentchar::CharacterWriter::encode(characters::build(name, kFrameMs));
    agentchar::LoadError err;
    if (!agentchar::loadCharacterFromBytes(bytes, &err))
        throw std::runtime_error(QStringLiteral("%1 does not load back: %2 (%3)")
                                     .arg(name, err.message, agentchar::loadErrorCodeName(err.code))
                                     .toStdString());
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before the QGuiApplication, which picks its platform plugin when constructed.
    // Offscreen needs no display; a platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // fonts, for the contact sheets' labels

    QCommandLineParser cli;
    cli.addOption({"out", "Write the character files into <dir>.", "dir"});
    cli.addOption({"sheet", "Write a contact sheet to <png>.", "png"});
    cli.addOption({"character", "The character of the contact sheet.", "name"});
    cli.addOption({"animations", "Comma-separated animations of the sheet.", "list"});
    cli.addOption({"columns", "Frames per row of the sheet.", "n", "8"});
    cli.addOption({"scale", "Scale of the sheet's frames.", "s", "1"});
    cli.addOption({"corpus", "Write the fuzzer's seed files into <dir>.", "dir"});
    cli.addHelpOption();
    // Exits the program itself on --help or an unknown option.
    cli.process(app);

    // The modes aren't exclusive: those given run in the order out, corpus, sheet. The first
    // failure ends the run with 1, and files already written stay.
    try {
        if (cli.isSet("out")) {
            const QDir dir(cli.value("out"));
            // Also creates missing parent directories, and succeeds if the directory exists.
            if (!dir.mkpath("."))
                throw std::runtime_error("cannot create " + dir.path().toStdString());
            // The bytes are complete before writeFile opens anything, so a character that fails to
            // build leaves its old file alone.
            for (const QString& name : characters::names())
                if (!writeFile(dir.filePath(name + ".acs"), encodeChecked(name)))
                    return 1;
        }
        if (cli.isSet("corpus")) {
            const QDir dir(cli.value("corpus"));
            dir.mkpath(".");
            for (const chargen::SeedFile& seed : chargen::seedCorpus(encodeChecked("Merlin")))
                if (!writeFile(dir.filePath(seed.name), seed.bytes))
                    return 1;
        }
        if (cli.isSet("sheet")) {
            const QString name = cli.value("character");
            // encodeChecked has already loaded these same bytes or thrown, so the result is used
            // without a null test.
            const auto character = agentchar::loadCharacterFromBytes(encodeChecked(name));
            // Skipping empty parts makes an absent option give an empty list, which then means all
            // animations; "A,,B" gives two names.
            QStringList animations = cli.value("animations").split(',', Qt::SkipEmptyParts);
            if (animations.isEmpty())
                animations = character->animationNames();
            const QImage sheet = chargen::contactSheet(*character, animations, cli.value("columns").toInt(),
                                                       cli.value("scale").toDouble());
            // Qt chooses the image format from the file name's suffix.
            if (!sheet.save(cli.value("sheet")))
                throw std::runtime_error("cannot save " + cli.value("sheet").toStdString());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "chargen: %s\n", e.what());
        return 1;
    }
    return 0;
}
