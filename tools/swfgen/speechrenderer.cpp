/*
 * Gets spoken words as samples by running a speech program and decoding the WAV it writes to
 * standard output. say() waits for the program to end before handing the complete output to
 * parseWav(). That walks the chunks in file order, collects the samples and trims the quiet ends.
 * Failures in either step are thrown as std::runtime_error.
 */
#include "speechrenderer.h"

#include <QProcess>
#include <QtEndian>
#include <cstdlib>
#include <stdexcept>

Speech SpeechRenderer::say(const QString &words, const QString &voice, int wordsPerMinute) const
{
    QProcess p;
    // "--stdout" writes the WAV to standard output: no temporary file to clean up.
    p.start(m_program, {QStringLiteral("-v"), voice, QStringLiteral("-s"), QString::number(wordsPerMinute),
                        QStringLiteral("--stdout"), words});
    if (!p.waitForStarted(10000))
        throw std::runtime_error("cannot run " + m_program.toStdString() + " (is espeak-ng installed?)");
    p.closeWriteChannel();
    // The order matters: exit status and code mean something only once the process has finished.
    // Running past 60 seconds counts as a failure too.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error(m_program.toStdString() + " failed: " + p.readAllStandardError().toStdString());
    return parseWav(p.readAllStandardOutput());
}

Speech SpeechRenderer::parseWav(const QByteArray &wav)
{
    // Neither reader checks bounds, so the size must be tested before each use.
    auto u16 = [&](qsizetype at) { return qFromLittleEndian<quint16>(wav.constData() + at); };
    auto u32 = [&](qsizetype at) { return qFromLittleEndian<quint32>(wav.constData() + at); };
    if (wav.size() < 12 || !wav.startsWith("RIFF") || wav.mid(8, 4) != "WAVE")
        throw std::runtime_error("speech output is not a WAV file");
    Speech s;
    int channels = 0, bits = 0;
    qsizetype pos = 12;
    while (pos + 8 <= wav.size()) {
        const QByteArray id = wav.mid(pos, 4);
        // espeak-ng streaming to stdout leaves the data length unset (0 or 0xFFFFFFFF): take the rest.
        qsizetype len = qsizetype(u32(pos + 4));
        if (id == "data" && (len == 0 || pos + 8 + len > wav.size()))
            len = wav.size() - pos - 8;
        // Only a data chunk may overrun the file; any other chunk that does is an error.
        if (pos + 8 + len > wav.size())
            throw std::runtime_error("truncated WAV chunk");
        if (id == "fmt " && len >= 16) {
            if (u16(pos + 8) != 1)
                throw std::runtime_error("speech WAV is not PCM");
            channels = u16(pos + 10);
            s.sampleRate = int(u32(pos + 12));
            bits = u16(pos + 22);
        } else if (id == "data") {
            // Both values are still 0 if no usable format chunk came first, so that order is
            // enforced here as well.
            if (channels != 1 || bits != 16)
                throw std::runtime_error("speech WAV is not mono 16-bit");
            for (qsizetype i = 0; i + 1 < len; i += 2)
                s.samples.push_back(qFromLittleEndian<qint16>(wav.constData() + pos + 8 + i));
        }
        // RIFF pads chunks to an even length: one of 5 bytes takes up 8 + 5 + 1.
        pos += 8 + len + (len & 1);
    }
    if (s.sampleRate <= 0 || s.samples.empty())
        throw std::runtime_error("speech WAV holds no samples");
    // Trim silence so the word sounds as its picture appears.
    const int quiet = 300;
    size_t first = 0, last = s.samples.size();
    while (first < last && std::abs(s.samples[first]) < quiet)
        ++first;
    while (last > first && std::abs(s.samples[last - 1]) < quiet)
        --last;
    // Keeps 20 ms around the word, 441 samples at 22050 Hz, so soft onsets and endings are not
    // clipped.
    const size_t margin = size_t(s.sampleRate / 50);
    // The values are unsigned, so test before subtracting, or a word near the start would wrap
    // round.
    first = first > margin ? first - margin : 0;
    last = std::min(s.samples.size(), last + margin);
    s.samples = std::vector<int16_t>(s.samples.begin() + qsizetype(first), s.samples.begin() + qsizetype(last));
    return s;
}
