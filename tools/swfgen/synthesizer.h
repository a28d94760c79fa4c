#pragma once
#include "songscore.h"

#include <cmath>
#include <cstdint>
#include <vector>

// Renders a song's accompaniment and tune to mono 16-bit PCM: a soft flute-like melody, an
// "oom-pah" bass and chord, and, when asked, sleigh bells on the off-beats.
class Synthesizer {
public:
    Synthesizer(int sampleRate, double beatsPerMinute) : m_rate(sampleRate), m_bpm(beatsPerMinute) {}

    std::vector<int16_t> render(const SongScore &score, bool sleighBells) const;

    static double frequency(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

private:
    void addTone(std::vector<float> &mix, double startBeat, double beats, double hz, float gain,
                 const std::vector<float> &harmonics, double decayPerSecond) const;
    void addBell(std::vector<float> &mix, double startBeat, float gain, uint32_t seed) const;
    size_t sampleAt(double beat) const;

    int m_rate;
    double m_bpm;
};
