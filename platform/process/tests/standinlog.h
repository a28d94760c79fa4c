#pragma once
// Reads what the stand-in updater (standinupdater.cpp) recorded.
#include <QFile>
#include <QString>
#include <QStringList>

#include <chrono>
#include <thread>

struct StandInRun
{
    int pid = 0;
    QString cwd;
    QStringList argv;
};

inline QList<StandInRun> readStandInLog(const QString& path)
{
    QList<StandInRun> runs;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return runs;
    for (const QByteArray& line : f.readAll().split('\n')) {
        // The line break that ends the last record leaves an empty piece after it.
        if (line.isEmpty())
            continue;
        QStringList fields = QString::fromLocal8Bit(line).split(QLatin1Char('\t'));
        StandInRun run;
        // Splitting gives at least one field, so this takeFirst() is valid; the next one needs the
        // check.
        run.pid = fields.takeFirst().toInt();
        run.cwd = fields.isEmpty() ? QString() : fields.takeFirst();
        run.argv = fields;
        runs.append(run);
    }
    return runs;
}

// The stand-in writes its record right after exec; waits until `count` records are there.
inline QList<StandInRun> waitForStandInRuns(const QString& path, int count)
{
    for (int i = 0; i < 500; ++i) {
        const QList<StandInRun> runs = readStandInLog(path);
        if (runs.size() >= count)
            return runs;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // After about 5 s the result may hold fewer than `count` runs, so callers check its size.
    return readStandInLog(path);
}
