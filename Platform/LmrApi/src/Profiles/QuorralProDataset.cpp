/*
 * Converts defect pixels to and from the tagged-block file of the Quorral Pro family, and derives
 * a data set's numeric id from its file name. The encoder builds the pixel records first, because
 * the DSET block states their size, then nests the info blocks in IF01 and puts the records in
 * PDA1. The decoder goes straight to PDA1 and reads records until the end record or the end of the
 * data. Multi-byte values are stored low byte first on both sides.
 */
#include "Profiles/QuorralProDataset.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace LmrApi
{
namespace Virtual
{
namespace Profiles
{

namespace
{

using Bytes = std::vector<std::uint8_t>;

void Put32(Bytes& bytes, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

void PutFloat(Bytes& bytes, float value)
{
    // Copying the bytes gets the float's bit pattern without breaking the aliasing rules.
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    Put32(bytes, bits);
}

void PutBlock(Bytes& bytes, const char* tag, const Bytes& payload)
{
    // Exactly four characters are copied, so the tag must have at least four; a terminator is not
    // written.
    bytes.insert(bytes.end(), tag, tag + 4);
    Put32(bytes, static_cast<std::uint32_t>(payload.size()));
    bytes.insert(bytes.end(), payload.begin(), payload.end());
}

Bytes Word32(std::uint32_t value)
{
    Bytes bytes;
    Put32(bytes, value);
    return bytes;
}

Bytes FloatWord(float value)
{
    Bytes bytes;
    PutFloat(bytes, value);
    return bytes;
}

std::uint32_t Read32(const Bytes& bytes, std::size_t position)
{
    return static_cast<std::uint32_t>(bytes[position]) | static_cast<std::uint32_t>(bytes[position + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[position + 2]) << 16 | static_cast<std::uint32_t>(bytes[position + 3]) << 24;
}

Bytes DataSet(std::vector<QuorralProPixel> pixels)
{
    // The list is taken by value, so sorting by row and then column leaves the caller's order
    // alone.
    std::sort(pixels.begin(), pixels.end(), [](const QuorralProPixel& a, const QuorralProPixel& b) {
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    });
    Bytes bytes;
    // The low half holds the row with bit 14 set, the high half the column: x 5, y 3 gives
    // 0x00054003. Coordinates keep 14 bits, so the largest is 16383.
    for (const QuorralProPixel& pixel : pixels)
        Put32(bytes, ((pixel.y & 0x3FFFu) | 0x4000u) | (pixel.x & 0x3FFFu) << 16);
    Put32(bytes, 0xC000C000u);
    return bytes;
}

}

Bytes EncodeQuorralProFile(const QuorralProDataset& dataset, std::uint32_t width, std::uint32_t height)
{
    const Bytes set = DataSet(dataset.pixels);
    Bytes dset;
    // The size leaves out the 4-byte end record, which is still part of the PDA1 block.
    for (std::uint32_t word : {0u, static_cast<std::uint32_t>(set.size() - 4), 0u, height, width, 0u, 0u})
        Put32(dset, word);
    Bytes info;
    PutBlock(info, "INDX", Word32(0));
    PutBlock(info, "DSET", dset);
    PutBlock(info, "TMP1", FloatWord(dataset.temperature));
    // Converting a negative float to an unsigned integer is undefined, hence the clamp to 0 first.
    // A gain of 1.5 is stored as 15000.
    PutBlock(info, "AGAN", Word32(static_cast<std::uint32_t>(std::max(0.0f, dataset.gain) * 10000.0f)));
    PutBlock(info, "EXP1", FloatWord(dataset.exposureTime));

    Bytes file;
    PutBlock(file, "PTY1", {'D', 'P', 'C', '1'});
    PutBlock(file, "FCO1", {0, 0, 0, 0, 0, 0, 0, 2});
    PutBlock(file, "DCT1", Word32(3));
    PutBlock(file, "DFMT", Word32(17));
    PutBlock(file, "IF01", info);
    PutBlock(file, "PDA1", set);
    return file;
}

std::vector<QuorralProPixel> DecodeQuorralProPixels(const Bytes& file)
{
    static const char tag[] = {'P', 'D', 'A', '1'};
    std::vector<QuorralProPixel> pixels;
    const auto found = std::search(file.begin(), file.end(), tag, tag + 4);
    const std::size_t lengthAt = static_cast<std::size_t>(found - file.begin()) + 4;
    if (found == file.end() || lengthAt + 4 > file.size())
        return pixels;
    // A length reaching past the file is cut to the file's size, so a shortened block still yields
    // its complete records.
    const std::size_t end = std::min<std::size_t>(file.size(), lengthAt + 4 + Read32(file, lengthAt));
    for (std::size_t record = lengthAt + 4; record + 4 <= end; record += 4)
    {
        const std::uint32_t words = Read32(file, record);
        const std::uint32_t row = words & 0xFFFFu;
        const std::uint32_t column = words >> 16;
        if ((row & 0xC000u) == 0xC000u && (column & 0xC000u) == 0xC000u)
            break;
        pixels.push_back(QuorralProPixel{column & 0x3FFFu, row & 0x3FFFu});
    }
    return pixels;
}

bool QuorralProDatasetFileId(const std::string& fileName, std::int64_t& id)
{
    const std::size_t underscore = fileName.rfind('_');
    const std::string number = underscore == std::string::npos ? fileName : fileName.substr(underscore + 1);
    // At most four digits are accepted, which keeps std::stoll from throwing.
    if (number.empty() || number.size() > 4 ||
        !std::all_of(number.begin(), number.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return false;
    // "DPC_User_1" gives 0x2801 and "DPC_000" gives 0x2000.
    const std::int64_t base = fileName.compare(0, 8, "DPC_User") == 0 ? 0x2800 : 0x2000;
    id = base | std::stoll(number);
    return true;
}

}
}
}
