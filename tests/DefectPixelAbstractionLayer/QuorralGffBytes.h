/*
 * Builds the expected bytes of a GFF defect file from small pieces, so that an encoder's output
 * can be compared byte by byte. Text and numbers become payloads, block puts a tag and a length in
 * front of a payload, and blocks can be nested by passing joined blocks as the payload. dpcFile
 * assembles a complete file from a data set made by dataSet.
 */
#ifndef TESTS_DPAL_QUORRALGFFBYTES_H
#define TESTS_DPAL_QUORRALGFFBYTES_H

#include "tests/DefectPixelAbstractionLayer/DpcFileTestSupport.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

// GFF DPC files of the Quorral Pro family spelled out block by block, independent of the encoder.
namespace QuorralGff {

using DpcFileTest::Bytes;

inline Bytes text(const std::string& characters)
{
    return Bytes(characters.begin(), characters.end());
}

inline Bytes f32(float value)
{
    std::uint32_t bits = 0;
    // Copies the bit pattern instead of converting the value: 20.0f gives 0x41A00000, stored as 00
    // 00 A0 41.
    std::memcpy(&bits, &value, sizeof bits);
    return DpcFileTest::le32(bits);
}

inline Bytes block(const std::string& tag, const Bytes& payload)
{
    Bytes bytes = text(tag);
    // The length covers the payload alone, not the eight bytes of tag and length. The tag is
    // written as given, so it must have four characters.
    DpcFileTest::append(bytes, DpcFileTest::le32(static_cast<std::uint32_t>(payload.size())));
    DpcFileTest::append(bytes, payload);
    return bytes;
}

inline Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes bytes;
    for (const Bytes& part : parts)
    {
        DpcFileTest::append(bytes, part);
    }
    return bytes;
}

// Records of (row, column) pairs, then the end marker 00 C0 00 C0.
inline Bytes dataSet(const std::vector<std::pair<std::uint16_t, std::uint16_t>>& pairs)
{
    Bytes bytes;
    for (const auto& pair : pairs)
    {
        // The row carries the flag 0x4000 and the column none: (10, 5) becomes 0A 40 05 00.
        DpcFileTest::append(bytes, DpcFileTest::words({static_cast<std::uint16_t>(pair.first | 0x4000), pair.second}));
    }
    DpcFileTest::append(bytes, DpcFileTest::words({0xC000, 0xC000}));
    return bytes;
}

// One data set with "TMP1", "AGAN" and "EXP1", fcoValue 0.
inline Bytes dpcFile(const Bytes& set, std::uint32_t height, std::uint32_t width, float temperature,
                     std::uint32_t agan, float exposure)
{
    using DpcFileTest::le32;
    // The size field leaves out the four bytes of the end marker, so set must contain at least the
    // marker or the subtraction wraps. One record gives 8 - 4 = 4 here, while the PDA1 length
    // below counts all 8.
    const Bytes dset = concat({le32(0), le32(static_cast<std::uint32_t>(set.size() - 4)), le32(0), le32(height),
                               le32(width), le32(0), le32(0)});
    // The image blocks are nested in IF01, and the records follow in PDA1. The agan value is
    // written unscaled; the metadata reader takes 25000 as gain 2.5.
    return concat({block("PTY1", text("DPC1")), block("FCO1", {0, 0, 0, 0, 0, 0, 0, 2}), block("DCT1", le32(3)),
                   block("DFMT", le32(17)),
                   block("IF01", concat({block("INDX", le32(0)), block("DSET", dset), block("TMP1", f32(temperature)),
                                         block("AGAN", le32(agan)), block("EXP1", f32(exposure))})),
                   block("PDA1", set)});
}

} // namespace QuorralGff

#endif
