/*
 * Checks AdpcmEncoder by decoding its output with a separate decoder and comparing the samples
 * with the input. decode() reads one continuous bit stream and carries the predicted sample and
 * step index from code to code, resetting both at each packet. One test measures the error of a
 * tone that spans three packets, the other feeds silence and full-scale jumps.
 */
#include "adpcmencoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// An SWF ADPCM decoder written from the format description (IMA steps, sign-magnitude codes,
// a 16-bit sample and 6-bit index at the start of every 4096 samples), independent of the encoder.
std::vector<int> decode(const QByteArray &data, size_t count)
{
    static const int steps[89] = {
        7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 23, 25, 28, 31, 34, 37, 41, 45, 50, 55, 60, 66,
        73, 80, 88, 97, 107, 118, 130, 143, 157, 173, 190, 209, 230, 253, 279, 307, 337, 371, 408, 449,
        494, 544, 598, 658, 724, 796, 876, 963, 1060, 1166, 1282, 1411, 1552, 1707, 1878, 2066, 2272,
        2499, 2749, 3024, 3327, 3660, 4026, 4428, 4871, 5358, 5894, 6484, 7132, 7845, 8630, 9493,
        10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
    static const int indexShift[8] = {-1, -1, -1, -1, 2, 4, 6, 8};
    size_t bit = 0;
    auto read = [&](int n) {
        int v = 0;
        for (int i = 0; i < n; ++i, ++bit)
            v = (v << 1) | ((uint8_t(data.at(qsizetype(bit / 8))) >> (7 - bit % 8)) & 1);
        return v;
    };
    EXPECT_EQ(read(2), 2) << "4-bit codes";
    std::vector<int> out;
    int sample = 0, index = 0;
    for (size_t i = 0; i < count; ++i) {
        if (i % 4096 == 0) {
            // The cast restores the sign: a field of 65535 becomes -1.
            sample = int16_t(read(16));
            index = read(6);
        } else {
            const int code = read(4), step = steps[index];
            // An eighth of the step is added even for code 0. At step 16, code 7 gives 2 + 4 + 8 +
            // 16 = 30.
            const int diff = (step >> 3) + ((code & 1) ? step >> 2 : 0) + ((code & 2) ? step >> 1 : 0) + ((code & 4) ? step : 0);
            sample = std::clamp(code & 8 ? sample - diff : sample + diff, -32768, 32767);
            // Small codes lower the index by one and large ones raise it by up to 8; the clamp
            // keeps it inside the 89 entries.
            index = std::clamp(index + indexShift[code & 7], 0, 88);
        }
        out.push_back(sample);
    }
    return out;
}

std::vector<int16_t> tone(size_t n, double hz, double amplitude)
{
    std::vector<int16_t> s(n);
    for (size_t i = 0; i < n; ++i)
        s[i] = int16_t(amplitude * std::sin(2 * std::numbers::pi * hz * double(i) / 11025.0));
    return s;
}

TEST(Adpcm, ToneSurvivesAcrossPacketBoundaries)
{
    // More than two packets, so the per-packet headers are exercised.
    const std::vector<int16_t> in = tone(9000, 440, 20000);
    // Packets start at samples 0, 4096 and 8192, and those three samples sit whole in the headers.
    // The total is 36056 bits, exactly 4507 bytes.
    const QByteArray data = AdpcmEncoder::encode(in);
    // 2 header bits, 3 packets of 22 header bits, 4 bits for every other sample.
    EXPECT_EQ(data.size(), qsizetype((2 + 3 * 22 + (9000 - 3) * 4 + 7) / 8));
    const std::vector<int> out = decode(data, in.size());
    double signal = 0, noise = 0;
    for (size_t i = 0; i < in.size(); ++i) {
        signal += double(in[i]) * in[i];
        noise += double(in[i] - out[i]) * (in[i] - out[i]);
    }
    // 25 dB means the tone carries over 316 times the energy of the error.
    EXPECT_GT(10 * std::log10(signal / noise), 25.0) << "signal-to-noise in dB";
}

TEST(Adpcm, SilenceAndFullScaleEdgesStayInRange)
{
    std::vector<int16_t> in(600, 0);
    for (size_t i = 200; i < 400; ++i)
        in[i] = (i / 20) % 2 ? 32767 : -32768;   // a harsh square wave between silences
    const std::vector<int> out = decode(AdpcmEncoder::encode(in), in.size());
    for (size_t i = 0; i < 200; ++i)
        EXPECT_LE(std::abs(out[i]), 16) << i;
    // The step size needs several samples to grow after a jump, so only the extremes are checked
    // and not every sample.
    EXPECT_GT(*std::max_element(out.begin() + 200, out.begin() + 400), 25000);
    EXPECT_LT(*std::min_element(out.begin() + 200, out.begin() + 400), -25000);
}

} // namespace
