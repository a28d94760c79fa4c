/*
 * Turns a score into sound by adding enveloped sine tones and short noise bursts into one float
 * buffer, then scaling the whole to 16 bits. render() sizes the buffer and walks the melody, then
 * the chords beat by beat; addTone() and addBell() find their first sample through sampleAt() and
 * add to what is already there. Both stop at the end of the buffer, so a late note is cut short
 * and never written past it. The level is set last, because the peak is known only once the mixing
 * is done.
 */
#include "synthesizer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

size_t Synthesizer::sampleAt(double beat) const
{
    return size_t(std::llround(beat * 60.0 / m_bpm * m_rate));
}

void Synthesizer::addTone(std::vector<float> &mix, double startBeat, double beats, double hz, float gain,
                          const std::vector<float> &harmonics, double decayPerSecond) const
{
    const size_t begin = sampleAt(startBeat);
    // Notes are let go a little early so repeated notes are heard as separate.
    const size_t heldFor = size_t(std::max(0.0, beats * 60.0 / m_bpm - 0.04) * m_rate);
    // At 120 beats a minute a one-beat note is held for 0.46 s and has faded out by 0.52 s, so its
    // tail slightly overlaps the next note.
    const size_t release = size_t(0.06 * m_rate), attack = size_t(0.012 * m_rate);
    const double twoPi = 2 * std::numbers::pi;
    for (size_t i = 0; i < heldFor + release && begin + i < mix.size(); ++i) {
        const double t = double(i) / m_rate;
        double env = std::exp(-decayPerSecond * t);
        if (i < attack)
            env *= double(i) / attack;
        if (i >= heldFor)
            env *= 1.0 - double(i - heldFor) / release;
        const double vibrato = 1.0 + 0.004 * std::sin(twoPi * 5.5 * t) * std::min(1.0, t * 3);
        double v = 0;
        for (size_t h = 0; h < harmonics.size(); ++h) {
            const double f = hz * double(h + 1) * vibrato;
            // Harmonics near or above half the sample rate would alias into false pitches. At
            // 11025 Hz the limit is about 5011 Hz.
            if (f < m_rate / 2.2)
                v += harmonics[h] * std::sin(twoPi * f * t);
        }
        mix[begin + i] += float(v * env * gain);
    }
}

void Synthesizer::addBell(std::vector<float> &mix, double startBeat, float gain, uint32_t seed) const
{
    // Sleigh bells: bright noise shaken for a short moment, high-passed.
    const size_t begin = sampleAt(startBeat), length = size_t(0.12 * m_rate);
    float previousIn = 0, previousOut = 0;
    uint32_t state = seed * 2654435761u + 1;
    for (size_t i = 0; i < length && begin + i < mix.size(); ++i) {
        state = state * 1664525u + 1013904223u;
        // The upper 24 bits of the state, less 2^23, give noise from -1 to just under 1.
        const float noise = float(int32_t(state >> 8) - (1 << 23)) / float(1 << 23);
        const float high = 0.85f * (previousOut + noise - previousIn);
        previousIn = noise;
        previousOut = high;
        const double t = double(i) / m_rate;
        const double env = std::exp(-28.0 * t) * (1.0 + 0.5 * std::sin(2 * std::numbers::pi * 38 * t));
        mix[begin + i] += float(high * env * gain);
    }
}

std::vector<int16_t> Synthesizer::render(const SongScore &score, bool sleighBells) const
{
    std::vector<float> mix(sampleAt(score.totalBeats) + size_t(0.2 * m_rate), 0.0f);
    const std::vector<float> flute{1.0f, 0.42f, 0.18f, 0.08f, 0.04f};
    const std::vector<float> bass{1.0f, 0.5f, 0.12f, 0.05f};
    const std::vector<float> piano{1.0f, 0.3f, 0.12f};

    for (const SungNote &n : score.melody)
        if (n.midi >= 0)
            addTone(mix, n.start, n.length, frequency(n.midi), 0.30f, flute, 0.6);

    for (const Chord &c : score.chords) {
        // The margin keeps a rounding error in the length from adding an extra beat.
        for (double b = 0; b < c.length - 1e-6; b += 1.0) {
            const double beat = c.start + b;
            const int inBar = int(std::llround(beat)) % score.beatsPerBar;
            if (inBar % 2 == 0) {
                // Root on the strong beats, the fifth on the third beat for movement.
                const int note = inBar == 0 ? c.midi[0] : c.midi[0] + 7 - 12;
                // With a chord root of 50 the bar opens on 38, and the later strong beat plays 45,
                // a fifth above it.
                addTone(mix, beat, 0.9, frequency(note - 12 + (inBar == 0 ? 0 : 12)), 0.26f, bass, 3.0);
            } else {
                for (size_t k = 1; k < c.midi.size(); ++k)
                    addTone(mix, beat, 0.5, frequency(c.midi[k] + 12), 0.07f, piano, 6.0);
            }
            if (sleighBells)
                addBell(mix, beat + 0.5, inBar % 2 ? 0.16f : 0.10f, uint32_t(beat * 7 + 3));
        }
    }

    // The tiny starting value avoids a division by zero when the mix is silent.
    float peak = 1e-6f;
    for (float v : mix)
        peak = std::max(peak, std::abs(v));
    const float scale = 0.85f * 32767.0f / peak;
    std::vector<int16_t> out(mix.size());
    std::transform(mix.begin(), mix.end(), out.begin(),
                   [scale](float v) { return int16_t(std::clamp(v * scale, -32767.0f, 32767.0f)); });
    return out;
}
