// Small character files, good and broken, to seed the fuzzer and to test the reader with.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace chargen {

struct SeedFile {
    QString name; // "valid-..." files must load, "invalid-..." files must not
    QByteArray bytes;
};

// `full` is a complete character; the seeds take its parts and one frame of each animation.
QList<SeedFile> seedCorpus(const QByteArray& full);

} // namespace chargen
