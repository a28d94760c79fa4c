#pragma once
#include <QByteArray>
#include <cstdint>
#include <vector>

// SWF ADPCM, mono, 4 bits a sample: a two-bit code size, then packets of a 16-bit start sample,
// a 6-bit step index and up to 4095 codes. The encoder tracks the decoder's own reconstruction,
// so rounding errors do not build up.
class AdpcmEncoder {
public:
    static QByteArray encode(const std::vector<int16_t> &samples);

    static constexpr int samplesPerPacket = 4096;
};
