/*
 * Collects tags in call order and wraps them in an SWF header. Frames are counted as they are
 * shown, because the header, built last in toBytes(), needs the total.
 */
#include "swfmovie.h"

#include "swfrecords.h"

#include <QRect>
#include <cmath>
#include <stdexcept>

SwfMovie::SwfMovie(int version, bool compressed, QSize stagePixels, double framesPerSecond)
    : m_version(version), m_compressed(compressed), m_stage(stagePixels), m_fps(framesPerSecond)
{
    if (compressed && version < 6)
        throw std::invalid_argument("zlib-compressed SWF needs version 6 or later");
    // The header stores the rate with 8 integer bits, so 256 does not fit.
    if (framesPerSecond <= 0 || framesPerSecond >= 256)
        throw std::invalid_argument("frame rate out of range");
}

QByteArray SwfMovie::tagBytes(uint16_t code, const QByteArray &payload)
{
    return SwfRecords::tagHeader(code, int(payload.size())) + payload;
}

void SwfMovie::addTag(uint16_t code, const QByteArray &payload)
{
    m_tags += tagBytes(code, payload);
}

// Frames must be ended through here: a ShowFrame tag passed to addTag() would not be counted.
void SwfMovie::showFrame()
{
    addTag(SwfTag::ShowFrame, {});
    ++m_frames;
}

// The End tag goes into the local copy only, so the movie can still grow and be written again.
QByteArray SwfMovie::toBytes() const
{
    // The header's frame count is a 16-bit field.
    if (m_frames > 0xFFFF)
        throw std::runtime_error("too many frames");
    QByteArray body = SwfRecords::rect(QRect(0, 0, m_stage.width() * SwfRecords::twipsPerPixel,
                                              m_stage.height() * SwfRecords::twipsPerPixel));
    // Frame rate is 8.8 fixed point, low byte first.
    SwfRecords::appendU16(body, uint32_t(std::lround(m_fps * 256.0)));
    SwfRecords::appendU16(body, uint32_t(m_frames));
    body += m_tags;
    body += SwfRecords::tagHeader(SwfTag::End, 0);

    // Signature, version and length make up the 8 bytes that stay uncompressed.
    QByteArray file;
    file.append(m_compressed ? "CWS" : "FWS", 3);
    file.append(char(m_version));
    // The length field counts the uncompressed file, header included.
    SwfRecords::appendU32(file, uint32_t(8 + body.size()));
    if (m_compressed) {
        // qCompress puts a four-byte length before the zlib stream; SWF wants the bare stream.
        file += qCompress(body, 9).mid(4);
    } else {
        file += body;
    }
    return file;
}
