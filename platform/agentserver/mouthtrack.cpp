/*
 * Builds a list of mouth shapes, from samples with phoneme marks or from a fixed pattern, and
 * looks a shape up by time. fromSamples() makes two passes: the first measures the loudness of
 * each step and finds the loudest, the second walks the phoneme marks alongside the steps and
 * picks shapes. Levels are relative to the loudest step, so the first pass has to finish before
 * the second begins.
 */
#include "mouthtrack.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace agentserver {

using agentchar::MouthShape;

namespace {

bool isPause(const QString& phoneme)
{
    return phoneme.isEmpty() || phoneme.startsWith(QLatin1Char('_'));
}

// The synthesiser's vowels, by the shape of the mouth that makes them.
MouthShape vowelShape(const QString& phoneme)
{
    // The match is on the whole mnemonic and case-sensitive ("o" and "O" are separate entries);
    // one in none of the lists is treated as a consonant by the caller.
    static const QStringList rounded{"o", "O", "u", "U", "0", "w", "aU", "oU", "u:", "o@", "O:", "O@", "U@"};
    static const QStringList wide{"a", "A", "aI", "a#", "&", "A:", "A@", "aa"};
    static const QStringList medium{"E", "e", "I", "i", "@", "3", "V", "eI", "i:", "3:", "e@", "I@", "@L", "i@", "OI"};
    if (rounded.contains(phoneme))
        return MouthShape::Round;
    if (wide.contains(phoneme))
        return MouthShape::OpenWide;
    if (medium.contains(phoneme))
        return MouthShape::OpenMedium;
    return MouthShape::Closed; // not a vowel
}

} // namespace

MouthTrack MouthTrack::fromSamples(const QByteArray& pcm, int sampleRate, const QList<PhonemeMark>& phonemes)
{
    MouthTrack track;
    if (sampleRate <= 0)
        return track;
    const qsizetype sampleCount = pcm.size() / qsizetype(sizeof(qint16));
    // At 22050 Hz a step is 22050 * 40 / 1000 = 882 samples. The minimum of 1 keeps rates below 25
    // Hz from dividing by zero below.
    const qsizetype perStep = std::max<qsizetype>(1, qsizetype(sampleRate) * kStepMs / 1000);
    // Rounds up so that a partial last step counts: 1000 samples at 882 per step give 2 steps.
    const qsizetype steps = (sampleCount + perStep - 1) / perStep;

    QList<double> loudness(steps, 0.0);
    double loudest = 0;
    for (qsizetype s = 0; s < steps; ++s) {
        double sum = 0;
        const qsizetype first = s * perStep;
        const qsizetype last = std::min(sampleCount, first + perStep);
        for (qsizetype i = first; i < last; ++i) {
            qint16 v;
            std::memcpy(&v, pcm.constData() + i * sizeof(qint16), sizeof v);
            sum += double(v) * v;
        }
        // Root mean square over the samples really present, so a short last step is not measured
        // as quieter than it is.
        loudness[s] = std::sqrt(sum / double(std::max<qsizetype>(1, last - first)));
        loudest = std::max(loudest, loudness[s]);
    }

    qsizetype next = 0;
    QString phoneme;
    for (qsizetype s = 0; s < steps; ++s) {
        const int ms = int(s * kStepMs);
        // Needs the marks sorted by startMs. The last mark at or before the step's start wins:
        // with marks at 50 and 70, the step at 80 passes both and uses the second. Before the
        // first mark the phoneme is empty, which is a pause.
        while (next < phonemes.size() && phonemes[next].startMs <= ms)
            phoneme = phonemes[next++].phoneme;
        const double level = loudest > 0 ? loudness[s] / loudest : 0;
        MouthShape shape = MouthShape::Closed;
        // Too quiet or in a pause, the mouth stays closed. Otherwise "aI" at level 0.3 is lowered
        // to OpenMedium, while a round vowel keeps its shape at that level.
        if (level >= 0.12 && !isPause(phoneme)) {
            shape = vowelShape(phoneme);
            if (shape == MouthShape::Closed) // a consonant: only as open as it is loud
                shape = level > 0.55 ? MouthShape::OpenMedium : MouthShape::OpenSmall;
            else if (shape == MouthShape::OpenWide && level < 0.35)
                shape = MouthShape::OpenMedium;
        }
        track.m_steps.append(shape);
    }
    return track;
}

MouthTrack MouthTrack::rhythm(int durationMs)
{
    static const MouthShape pattern[] = {MouthShape::OpenSmall, MouthShape::OpenMedium, MouthShape::OpenWide,
                                         MouthShape::OpenMedium, MouthShape::Round, MouthShape::OpenSmall,
                                         MouthShape::Closed};
    MouthTrack track;
    // Only whole steps count: 100 ms gives 2, and a negative duration gives none.
    const int steps = std::max(0, durationMs) / kStepMs;
    for (int s = 0; s < steps; ++s)
        track.m_steps.append(pattern[s % std::size(pattern)]);
    return track;
}

MouthShape MouthTrack::shapeAt(int ms) const
{
    // Tested before dividing, because -1 / 40 truncates to 0 and would pick the first step.
    if (ms < 0)
        return MouthShape::Closed;
    const qsizetype step = ms / kStepMs;
    return step < m_steps.size() ? m_steps[step] : MouthShape::Closed;
}

} // namespace agentserver
