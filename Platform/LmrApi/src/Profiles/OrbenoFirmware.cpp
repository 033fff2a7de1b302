/*
 * Reads the defect pixel runs of one correction set from a file built of tagged blocks, each an
 * 8-byte header (tag, then length) followed by its payload. GetSetContent fetches the file named
 * after the set and DecodeSet hands its bytes to DecodeFile. That makes one pass over the outer
 * blocks, taking the position of the words from a DSET inside IF01 and the words themselves from
 * PDA1. The two may come in either order, because they are combined after the walk. A file without
 * a usable pair gives no runs.
 */
#include "Profiles/OrbenoFirmware.h"

#include "Profiles/DefectWords.h"

#include <LmrApi/Virtual/Device.h>

namespace LmrApi
{
namespace Virtual
{
namespace Profiles
{

namespace
{

constexpr std::uint32_t Tag(const char (&text)[5])
{
    // The first character lands in the lowest byte, so "PDA1" becomes 0x31414450.
    return static_cast<std::uint32_t>(static_cast<unsigned char>(text[0])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(text[1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(text[2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(text[3])) << 24;
}

const std::size_t BlockHeader = 8;
const std::size_t IndexBytes = 32;

struct Block
{
    std::uint32_t tag = 0;
    std::size_t payload = 0;
    std::size_t length = 0;
};

// The blocks that follow each other in [begin, end); a block running past the end ends the walk.
std::vector<Block> Blocks(const std::vector<std::uint8_t>& bytes, std::size_t begin, std::size_t end)
{
    std::vector<Block> blocks;
    std::size_t position = begin;
    std::uint32_t tag = 0;
    std::uint32_t length = 0;
    // The length is compared with the bytes left instead of being added to the position, so a huge
    // length cannot wrap around. It also keeps position at or below end, which the unsigned
    // subtraction relies on.
    while (end - position >= BlockHeader && DefectWords::Read32(bytes, position, tag) &&
           DefectWords::Read32(bytes, position + 4, length) && length <= end - position - BlockHeader)
    {
        blocks.push_back(Block{tag, position + BlockHeader, length});
        position += BlockHeader + length;
    }
    return blocks;
}

}

OrbenoFirmware::OrbenoFirmware() : CorrectionSetFirmware("CorrectionSet")
{
}

std::vector<PixelRun> OrbenoFirmware::DecodeFile(const std::vector<std::uint8_t>& content)
{
    bool haveSet = false;
    bool havePayload = false;
    std::uint32_t setOffset = 0;
    std::uint32_t setSize = 0;
    Block payload;
    for (const Block& block : Blocks(content, 0, content.size()))
    {
        if (block.tag == Tag("PDA1") && !havePayload)
        {
            payload = block;
            havePayload = true;
        }
        if (block.tag != Tag("IF01"))
            continue;
        for (const Block& inner : Blocks(content, block.payload, block.payload + block.length))
        {
            std::uint32_t orientation = 0;
            // The first DSET whose third word has its top two bits clear wins. The 12-byte minimum
            // covers the three words read here, so the two reads below stay inside the block.
            if (inner.tag != Tag("DSET") || inner.length < 12 || haveSet ||
                !DefectWords::Read32(content, inner.payload + 8, orientation) || (orientation >> 30) != 0)
                continue;
            DefectWords::Read32(content, inner.payload, setOffset);
            DefectWords::Read32(content, inner.payload + 4, setSize);
            haveSet = true;
        }
    }
    // The offset is checked first, as the subtraction would wrap if it exceeded the payload
    // length.
    if (!haveSet || !havePayload || setSize < IndexBytes || setOffset > payload.length ||
        setSize > payload.length - setOffset)
        return {};
    // The offset counts from the start of the PDA1 payload. The set opens with its 32-byte row
    // index, which decoding skips.
    const std::size_t begin = payload.payload + setOffset;
    return DefectWords::Decode(content, begin + IndexBytes, begin + setSize);
}

bool OrbenoFirmware::GetSetContent(Device& device, const std::string& set, std::vector<std::uint8_t>& content)
{
    return device.Files().GetContent("DefectPixelCorrection" + set, content) == LmrErrorSuccess;
}

std::vector<PixelRun> OrbenoFirmware::DecodeSet(const std::vector<std::uint8_t>& content)
{
    return DecodeFile(content);
}

}
}
}
