/*
 * Compresses 16-bit samples into packets of 4-bit codes. Each packet starts with a full sample and
 * a step index, and the samples after it are coded as differences from the value a decoder would
 * have reached. State does that decoder's arithmetic for both the search and the encoder.
 */
#include "adpcmencoder.h"

#include "bitwriter.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int stepTable[89] = {
    7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 23, 25, 28, 31, 34, 37, 41, 45, 50, 55, 60, 66,
    73, 80, 88, 97, 107, 118, 130, 143, 157, 173, 190, 209, 230, 253, 279, 307, 337, 371, 408, 449,
    494, 544, 598, 658, 724, 796, 876, 963, 1060, 1166, 1282, 1411, 1552, 1707, 1878, 2066, 2272,
    2499, 2749, 3024, 3327, 3660, 4026, 4428, 4871, 5358, 5894, 6484, 7132, 7845, 8630, 9493,
    10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
// Small differences shrink the step, large ones make it grow quickly.
constexpr int indexTable[8] = {-1, -1, -1, -1, 2, 4, 6, 8};

// Step 16 with magnitude 5 gives 2 + 4 + 16 = 22. The step / 8 is always added, so magnitude 0
// still moves the sample.
int delta(int step, int magnitude)
{
    int d = step >> 3;
    if (magnitude & 1) d += step >> 2;
    if (magnitude & 2) d += step >> 1;
    if (magnitude & 4) d += step;
    return d;
}

struct State {
    int sample = 0;
    int index = 0;

    // Bit 3 is the sign. The sample moves by the old step before the index changes, the same order
    // as in a decoder.
    void apply(int code)
    {
        const int d = delta(stepTable[index], code & 7);
        sample = std::clamp((code & 8) ? sample - d : sample + d, -32768, 32767);
        index = std::clamp(index + indexTable[code & 7], 0, 88);
    }
};

int bestCode(const State &s, int target)
{
    // Try every magnitude with the sign of the difference: sixteen candidates are cheap.
    int best = 0, bestError = 1 << 30;
    for (int code = 0; code < 16; ++code) {
        State t = s;
        t.apply(code);
        const int err = std::abs(t.sample - target);
        // On a tie the lower code stays.
        if (err < bestError) {
            bestError = err;
            best = code;
        }
    }
    return best;
}

int startIndexFor(const std::vector<int16_t> &samples, size_t from)
{
    // A step near the signal's first differences avoids a loud first few samples.
    if (from + 1 >= samples.size())
        return 0;
    const int diff = std::abs(int(samples[from + 1]) - int(samples[from]));
    // The packet header has six bits for the index, so a packet can start no higher than 63.
    int index = 0;
    // Stops at the first step that is not below the difference: 20 gives index 11, where the step
    // is 21.
    while (index < 63 && stepTable[index] < diff)
        ++index;
    return index;
}

} // namespace

QByteArray AdpcmEncoder::encode(const std::vector<int16_t> &samples)
{
    BitWriter w;
    w.writeUnsigned(2, 2);   // 4-bit codes
    State s;
    for (size_t i = 0; i < samples.size(); ++i) {
        if (i % samplesPerPacket == 0) {
            s.sample = samples[i];
            s.index = startIndexFor(samples, i);
            w.writeSigned(s.sample, 16);
            w.writeUnsigned(uint32_t(s.index), 6);
            continue;
        }
        const int code = bestCode(s, samples[i]);
        // Continues from the decoded value, not the input sample, so rounding errors do not add up
        // over the packet.
        s.apply(code);
        w.writeUnsigned(uint32_t(code), 4);
    }
    return w.bytes();
}
