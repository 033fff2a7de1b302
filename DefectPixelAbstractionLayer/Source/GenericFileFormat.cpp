/*
 * Serialises defect lists and gain correction sets into files made of blocks, each a
 * four-character tag, a byte length and a payload. A file starts with a common head, continues
 * with one IF01 info block per data set and ends with a single PDA1 block holding all sets back to
 * back. The info blocks carry the offsets into that last block, so sets must be described and
 * appended in the same order. The public functions for a given camera type only fix the type codes
 * and pass on to the general writers.
 */
#include "DefectPixelAbstractionLayer/Source/GenericFileFormat.h"

#include "DefectPixelAbstractionLayer/Source/DataHelper.h"
#include "QRVTools/src/Exception.h"

#include <boost/format.hpp>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace QRV {
namespace GFF {

namespace {

using DPC::DataHelper;
using Buffer = std::shared_ptr<DataHelper>;

// Puts the first character in the lowest byte, so that the little-endian write shows the tag in
// reading order: PTY1 becomes 0x31595450. The array length of 5 includes the terminating zero, so
// a tag of another length does not compile.
constexpr std::uint32_t tag(const char (&text)[5])
{
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(text[0]))
           | static_cast<std::uint32_t>(static_cast<std::uint8_t>(text[1])) << 8
           | static_cast<std::uint32_t>(static_cast<std::uint8_t>(text[2])) << 16
           | static_cast<std::uint32_t>(static_cast<std::uint8_t>(text[3])) << 24;
}

constexpr std::uint64_t FCO_BASE = 0x0200000000000000ull;
constexpr std::uint32_t DATA_SET_END_MARKER = 0xC000C000u;
// Both info writers must emit exactly this many words after DSET, because the block length is
// computed from it.
constexpr std::uint32_t DSET_WORD_COUNT = 7;

Buffer newBuffer()
{
    return std::make_shared<DataHelper>(false);
}

std::uint32_t floatBits(float value)
{
    // Copying the bytes keeps the bit pattern; a cast would convert the number instead.
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The conversion to unsigned is undefined outside its range, so such gains are refused.
std::uint32_t gainToAgan(float gain)
{
    const float scaled = gain * 10000.0f;
    // The negated comparison also catches NaN, for which every ordered comparison is false.
    if (!(scaled >= 0.0f) || scaled >= 4294967296.0f)
    {
        throw System::Exception(
            (boost::format("The gain %1% cannot be written to the file: it must be a number from 0 to 429496.7295.")
             % gain)
                .str(),
            true);
    }
    // A gain of 1.5 gives 15000; any fraction left after scaling is cut off, not rounded.
    return static_cast<std::uint32_t>(scaled);
}

void pushBlock32(DataHelper& out, std::uint32_t blockTag, std::uint32_t value)
{
    out.pushBack32(blockTag);
    out.pushBack32(4);
    out.pushBack32(value);
}

// The length precedes the payload, so nested blocks are first built in a buffer of their own.
void pushBlock(DataHelper& out, std::uint32_t blockTag, const DataHelper& payload)
{
    out.pushBack32(blockTag);
    out.pushBack32(static_cast<std::uint32_t>(payload.getSize()));
    out.append(payload.getData());
}

void pushFileHead(DataHelper& out, std::uint32_t fileType, std::uint32_t typeTag, std::uint32_t typeValue,
                  DataFormat dataFormat, std::uint32_t fcoValue)
{
    pushBlock32(out, tag("PTY1"), fileType);
    out.pushBack32(tag("FCO1"));
    out.pushBack32(8);
    // The caller's value occupies the low 32 bits and leaves the upper half as the constant sets
    // it.
    out.pushBack64(FCO_BASE | fcoValue);
    pushBlock32(out, typeTag, typeValue);
    pushBlock32(out, tag("DFMT"), dataFormat);
}

void pushPixelData(DataHelper& out, const std::vector<Bytes>& dataSets)
{
    const Buffer payload = newBuffer();
    for (const Bytes& set : dataSets)
    {
        // No separator is written between sets; a reader can find them only through the offsets in
        // the info blocks.
        payload->append(set);
    }
    pushBlock(out, tag("PDA1"), *payload);
}

// Expects setSize to count the end marker, so it must be at least 4. A set of 12 bytes is
// announced as 8. A null agan leaves the AGAN block out.
void pushDpcSetInfo(DataHelper& out, std::uint32_t index, std::uint32_t offset, std::uint32_t setSize,
                    std::uint32_t height, std::uint32_t width, const std::uint32_t* agan,
                    float temperature, float exposure)
{
    const Buffer info = newBuffer();
    pushBlock32(*info, tag("INDX"), index);
    info->pushBack32(tag("DSET"));
    info->pushBack32(4 * DSET_WORD_COUNT);
    // The size word leaves out the set's 4-byte end marker.
    for (std::uint32_t word : {offset, setSize - 4u, 0u, height, width, 0u, 0u})
    {
        info->pushBack32(word);
    }
    pushBlock32(*info, tag("TMP1"), floatBits(temperature));
    if (agan)
    {
        pushBlock32(*info, tag("AGAN"), *agan);
    }
    pushBlock32(*info, tag("EXP1"), floatBits(exposure));
    pushBlock(out, tag("IF01"), *info);
}

void pushNucSetInfo(DataHelper& out, std::uint32_t index, std::uint32_t offset, const NucData& set,
                    std::uint32_t agan)
{
    const Buffer info = newBuffer();
    pushBlock32(*info, tag("INDX"), index);
    info->pushBack32(tag("DSET"));
    info->pushBack32(4 * DSET_WORD_COUNT);
    // Offsets count bytes, the size counts 16-bit pixel values.
    info->pushBack32(offset);
    info->pushBack32(static_cast<std::uint32_t>(set.data.size() / 2));
    // This word, the offset, the size and the four dsetValues make up the seven words of the
    // block.
    info->pushBack32(1);
    for (std::uint32_t value : set.dsetValues)
    {
        info->pushBack32(value);
    }
    // An unset optional drops its whole block, tag included, so the length of an info block varies
    // from set to set.
    if (set.pixelFormat)
    {
        pushBlock32(*info, tag("PFMT"), *set.pixelFormat);
    }
    if (set.ubpcValue)
    {
        pushBlock32(*info, tag("UBPC"), *set.ubpcValue);
    }
    pushBlock32(*info, tag("TMP1"), floatBits(set.temperature));
    pushBlock32(*info, tag("AGAN"), agan);
    pushBlock32(*info, tag("EXP1"), floatBits(set.exposure));
    if (set.blm1Value)
    {
        pushBlock32(*info, tag("BLM1"), floatBits(static_cast<float>(*set.blm1Value)));
    }
    info->pushBack32(tag("SPOV"));
    // The length is in bytes, four per value; an empty list still writes the tag with length 0.
    info->pushBack32(static_cast<std::uint32_t>(4 * set.spovValues.size()));
    for (std::int32_t value : set.spovValues)
    {
        info->pushBack32(static_cast<std::uint32_t>(value));
    }
    pushBlock(out, tag("IF01"), *info);
}

} // namespace

Bytes CreateFileDpc(const std::vector<Bytes>& dataSets, std::uint32_t height, std::uint32_t width, DpcType dpcType,
                    DataFormat dataFormat, boost::optional<float> gain, float temperature, float exposure,
                    std::uint32_t fcoValue)
{
    // The gain is converted once, before anything is written; no gain means no AGAN block.
    const std::uint32_t aganValue = gain ? gainToAgan(*gain) : 0u;
    const std::uint32_t* agan = gain ? &aganValue : nullptr;
    const Buffer file = newBuffer();
    pushFileHead(*file, tag("DPC1"), tag("DCT1"), dpcType, dataFormat, fcoValue);
    std::uint32_t offset = 0;
    for (std::uint32_t i = 0; i < dataSets.size(); ++i)
    {
        const auto setSize = static_cast<std::uint32_t>(dataSets[i].size());
        pushDpcSetInfo(*file, i, offset, setSize, height, width, agan, temperature, exposure);
        // Advances by the full size, end marker included, since the marker is also stored in the
        // pixel data. Sets of 12 and 20 bytes get offsets 0 and 12.
        offset += setSize;
    }
    pushPixelData(*file, dataSets);
    return file->getData();
}

Bytes CreateFileDpcQuorralPro(const Bytes& dataSet, std::uint32_t height, std::uint32_t width, float gain,
                              float temperature, float exposure, std::uint32_t fcoValue)
{
    return CreateFileDpcQuorralPro(std::vector<Bytes>{dataSet}, height, width, gain, temperature, exposure,
                                   fcoValue);
}

Bytes CreateFileDpcQuorralPro(const std::vector<Bytes>& dataSets, std::uint32_t height, std::uint32_t width,
                              float gain, float temperature, float exposure, std::uint32_t fcoValue)
{
    return CreateFileDpc(dataSets, height, width, DPC_TYPE_QUORRAL_PRO, DATA_FORMAT_QUORRAL_PRO, gain, temperature,
                         exposure, fcoValue);
}

Bytes CreateFileDpcOrbeno(const Bytes& dataSet, std::uint32_t height, std::uint32_t width, float temperature,
                          float exposure, std::uint32_t fcoValue)
{
    return CreateFileDpcOrbeno(std::vector<Bytes>{dataSet}, height, width, temperature, exposure, fcoValue);
}

Bytes CreateFileDpcOrbeno(const std::vector<Bytes>& dataSets, std::uint32_t height, std::uint32_t width,
                          float temperature, float exposure, std::uint32_t fcoValue)
{
    return CreateFileDpc(dataSets, height, width, DPC_TYPE_ORBENO, DATA_FORMAT_ORBENO, boost::none, temperature,
                         exposure, fcoValue);
}

Bytes CoordsToVector(const std::vector<RowColumnPair>& pairs)
{
    const Buffer set = newBuffer();
    for (const RowColumnPair& pair : pairs)
    {
        // Each coordinate keeps 14 bits, so values must not exceed 16383. Row 5, column 7 becomes
        // 0x4005 followed by 0x0007; the extra bit marks the row word.
        set->pushBack16(static_cast<std::uint16_t>((pair.first & 0x3FFF) | 0x4000));
        set->pushBack16(static_cast<std::uint16_t>(pair.second & 0x3FFF));
    }
    // Written even for an empty list, and it is these 4 bytes that pushDpcSetInfo subtracts from
    // the announced size.
    set->pushBack32(DATA_SET_END_MARKER);
    return set->getData();
}

Bytes CreateFileNuc(const std::vector<NucData>& nucSets, FpncType fpncType, DataFormat dataFormat,
                    std::uint32_t fcoValue)
{
    // All gains are converted before the file is begun, so one unusable gain rejects the whole
    // file.
    std::vector<std::uint32_t> agans;
    for (const NucData& set : nucSets)
    {
        agans.push_back(gainToAgan(set.gain));
    }
    const Buffer file = newBuffer();
    pushFileHead(*file, tag("FPN1"), tag("FPT1"), fpncType, dataFormat, fcoValue);
    std::uint32_t offset = 0;
    std::vector<Bytes> data;
    for (std::uint32_t i = 0; i < nucSets.size(); ++i)
    {
        pushNucSetInfo(*file, i, offset, nucSets[i], agans[i]);
        offset += static_cast<std::uint32_t>(nucSets[i].data.size());
        data.push_back(nucSets[i].data);
    }
    pushPixelData(*file, data);
    return file->getData();
}

Bytes CreateFileNucQuorralPro(const std::vector<NucData>& nucSets, std::uint32_t fcoValue)
{
    return CreateFileNuc(nucSets, FPNC_TYPE_QUORRAL_PRO, DATA_FORMAT_QUORRAL_PRO, fcoValue);
}

Bytes ConvertMonoToMonoPacked(const std::vector<std::uint16_t>& values, std::int32_t bitsPerPixel)
{
    if (bitsPerPixel < 1 || bitsPerPixel > 16)
    {
        throw std::invalid_argument("Unsupported bitsPerPixel: " + std::to_string(bitsPerPixel));
    }
    const auto bits = static_cast<std::uint32_t>(bitsPerPixel);
    const std::uint32_t mask = (1u << bits) - 1u;
    std::uint32_t accumulator = 0;
    std::uint32_t bitCount = 0;
    Bytes packed;
    for (std::uint16_t value : values)
    {
        // At most 7 bits are left over from the previous value, so adding 16 more fits easily in
        // the accumulator. The 12-bit values 0xABC and 0x123 come out as BC 3A 12, the middle byte
        // holding four bits of each.
        accumulator |= (value & mask) << bitCount;
        bitCount += bits;
        while (bitCount >= 8)
        {
            packed.push_back(static_cast<std::uint8_t>(accumulator));
            accumulator >>= 8;
            bitCount -= 8;
        }
    }
    // Leftover bits go into a last byte whose upper bits are zero; a single 12-bit value thus
    // takes two bytes.
    if (bitCount > 0)
    {
        packed.push_back(static_cast<std::uint8_t>(accumulator));
    }
    return packed;
}

} // namespace GFF
} // namespace QRV
