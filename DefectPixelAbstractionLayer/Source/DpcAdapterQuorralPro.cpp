#include "DefectPixelAbstractionLayer/Source/DpcAdapterQuorralPro.h"

#include "DefectPixelAbstractionLayer/Source/PixelDefect.h"
#include "DefectPixelAbstractionLayer/Source/QuorralPro.h"
#include "QRVTools/src/Exception.h"

#include <boost/format.hpp>
#include <boost/make_shared.hpp>
#include <boost/pointer_cast.hpp>

#include <algorithm>
#include <array>
#include <cstring>

namespace QRV {
namespace DPC {

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t tag(const char (&text)[5])
{
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(text[0]))
           | static_cast<std::uint32_t>(static_cast<std::uint8_t>(text[1])) << 8
           | static_cast<std::uint32_t>(static_cast<std::uint8_t>(text[2])) << 16
           | static_cast<std::uint32_t>(static_cast<std::uint8_t>(text[3])) << 24;
}

constexpr std::uint16_t END_MARKER_WORD = 0xC000;
constexpr std::uint16_t COORDINATE_MASK = 0x3FFF;
constexpr std::size_t RECORD_SIZE = 4;
constexpr double MISSING_VALUE = -999999.0;
const std::string INVALID_FILE_FORMAT = "Invalid file format";

void requireInside(const Bytes& bytes, std::uint32_t position, std::size_t count)
{
    if (static_cast<std::size_t>(position) + count > bytes.size())
    {
        throw System::Exception((boost::format("Read of %1% bytes at position %2% is outside the data of %3% bytes.")
                                 % count % position % bytes.size())
                                    .str(),
                                true);
    }
}

bool isEndMarker(std::uint16_t rowWord, std::uint16_t columnWord)
{
    return (rowWord & END_MARKER_WORD) == END_MARKER_WORD && (columnWord & END_MARKER_WORD) == END_MARKER_WORD;
}

float floatFromBits(std::uint32_t bits)
{
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

double readMetadataValue(const Bytes& bytes, std::size_t tagPosition, bool isGain)
{
    const std::size_t lengthPosition = tagPosition + 4;
    if (lengthPosition + 4 > bytes.size())
    {
        return MISSING_VALUE;
    }
    const std::uint32_t length = read32(bytes, static_cast<std::uint32_t>(lengthPosition));
    const std::size_t payloadPosition = lengthPosition + 4;
    if (length < 4 || payloadPosition + length > bytes.size())
    {
        return MISSING_VALUE;
    }
    const std::uint32_t raw = read32(bytes, static_cast<std::uint32_t>(payloadPosition));
    if (isGain)
    {
        return static_cast<float>(raw) / 10000.0f;
    }
    return floatFromBits(raw);
}

} // namespace

std::uint16_t read16(const Bytes& bytes, std::uint32_t position)
{
    requireInside(bytes, position, 2);
    return static_cast<std::uint16_t>(bytes[position] | bytes[position + 1] << 8);
}

std::uint32_t read32(const Bytes& bytes, std::uint32_t position)
{
    requireInside(bytes, position, 4);
    std::uint32_t value = 0;
    for (std::uint32_t i = 0; i < 4; ++i)
    {
        value |= static_cast<std::uint32_t>(bytes[position + i]) << (8 * i);
    }
    return value;
}

SensorDefectList getSensorDefectsListFromRawData(const Bytes& bytes)
{
    SensorDefectList defects;
    if (bytes.empty())
    {
        return defects;
    }
    static const std::array<std::uint8_t, 4> pda1 = {'P', 'D', 'A', '1'};
    const auto found = std::search(bytes.begin(), bytes.end(), pda1.begin(), pda1.end());
    const auto lengthPosition = static_cast<std::size_t>(found - bytes.begin()) + pda1.size();
    if (found == bytes.end() || lengthPosition + 4 > bytes.size())
    {
        throw System::Exception(INVALID_FILE_FORMAT, true);
    }
    const std::uint32_t total = read32(bytes, static_cast<std::uint32_t>(lengthPosition));
    const std::size_t payloadPosition = lengthPosition + 4;
    for (std::size_t offset = 0; offset + RECORD_SIZE <= total; offset += RECORD_SIZE)
    {
        const std::size_t record = payloadPosition + offset;
        // A payload cut short is readable only up to an end marker inside the data.
        if (record + RECORD_SIZE > bytes.size())
        {
            throw System::Exception(INVALID_FILE_FORMAT, true);
        }
        const std::uint16_t rowWord = read16(bytes, static_cast<std::uint32_t>(record));
        const std::uint16_t columnWord = read16(bytes, static_cast<std::uint32_t>(record + 2));
        if (isEndMarker(rowWord, columnWord))
        {
            break;
        }
        defects.push_back(boost::make_shared<PixelDefect>(columnWord & COORDINATE_MASK, rowWord & COORDINATE_MASK));
    }
    return defects;
}

std::map<std::string, double> GetCorrectionSetMetadata(const Bytes& bytes)
{
    const std::map<std::uint32_t, std::string> keys = {
        {tag("AGAN"), QuorralPro::CORRECTION_SET_METADATA_GAIN},
        {tag("EXP1"), QuorralPro::CORRECTION_SET_METADATA_EXPOSURE},
        {tag("TMP1"), QuorralPro::CORRECTION_SET_METADATA_TEMPERATURE},
    };
    std::map<std::string, double> metadata;
    for (std::size_t i = 0; i + 4 < bytes.size() && metadata.size() < keys.size(); ++i)
    {
        const auto key = keys.find(read32(bytes, static_cast<std::uint32_t>(i)));
        if (key != keys.end())
        {
            metadata[key->second] = readMetadataValue(bytes, i, key->first == tag("AGAN"));
        }
    }
    return metadata;
}

std::vector<GFF::RowColumnPair> GetSortedRowColumnPairs(const SensorDefectList& defects)
{
    std::vector<GFF::RowColumnPair> pairs;
    pairs.reserve(defects.size());
    for (std::size_t i = 0; i < defects.size(); ++i)
    {
        const boost::shared_ptr<PixelDefect> pixel = boost::dynamic_pointer_cast<PixelDefect>(defects[i]);
        if (!pixel)
        {
            throw System::Exception(
                (boost::format("The defect at position %1% of the list is not a pixel defect.") % i).str(), true);
        }
        pairs.emplace_back(static_cast<std::uint16_t>(pixel->getY()), static_cast<std::uint16_t>(pixel->getX()));
    }
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

} // namespace DPC
} // namespace QRV
