/*
 * Translates between sensor defects and the defect masking table of a GigE camera, a run of
 * records holding x, y, width and height in 16 bits each. Reading takes the entry count from a
 * register, fetches the table in pieces, checks the records against the sensor and then turns them
 * into defect objects. Writing checks the defects, converts them to records and sends these in
 * packets that each end in a marker. The constructor reads the sensor size, switch entries and
 * capacity that the later calls depend on. The camera has a single table, so the methods ignore
 * which correction set they are given.
 */
#include "DefectPixelAbstractionLayer/Source/DpcAdapterEstablishedGigE.h"

#include "DefectPixelAbstractionLayer/Source/ClusterDefect.h"
#include "DefectPixelAbstractionLayer/Source/ColumnDefect.h"
#include "DefectPixelAbstractionLayer/Source/DataHelper.h"
#include "DefectPixelAbstractionLayer/Source/PixelColumnDefect.h"
#include "DefectPixelAbstractionLayer/Source/PixelDefect.h"
#include "DefectPixelAbstractionLayer/Source/PixelRowDefect.h"
#include "DefectPixelAbstractionLayer/Source/RowDefect.h"
#include "DefectPixelAbstractionLayer/Source/SensorBounds.h"

#include "QRVTools/src/Exception.h"

#include <boost/format.hpp>
#include <boost/make_shared.hpp>

#include <algorithm>
#include <limits>
#include <utility>

namespace QRV {
namespace DPC {

using namespace EstablishedGigE;

namespace {

// Keeps one record's length free in a packet for the 8-byte marker that writePacket appends.
const std::uint64_t RecordBytesPerPacket = MaxPacketSizeInBytes - BytesPerRecord;

// Parameters are 64 bits wide so that an oversized value arrives intact and is refused: y = 65536
// cut to 16 bits would become row 0. A negative sensor size turns into a huge number here and is
// refused as well.
void pushRecord(DataHelper& buffer, std::uint64_t x, std::uint64_t y, std::uint64_t width, std::uint64_t height)
{
    // The table's fields are 16 bits wide; a larger value would mask some other pixel.
    const std::uint64_t limit = std::numeric_limits<std::uint16_t>::max();
    if (x > limit || y > limit || width > limit || height > limit)
    {
        throw System::Exception(
            (boost::format("Defect at (%1%, %2%) does not fit into the defect masking table.") % x % y).str(), true);
    }
    // Field order must match the offsets 0, 2, 4 and 6 used when reading. Pixel (5, 7) becomes the
    // bytes 00 05 00 07 00 01 00 01.
    buffer.pushBack16(static_cast<std::uint16_t>(x));
    buffer.pushBack16(static_cast<std::uint16_t>(y));
    buffer.pushBack16(static_cast<std::uint16_t>(width));
    buffer.pushBack16(static_cast<std::uint16_t>(height));
}

// Reduces the cluster to its bounding rectangle, as a record can hold no other shape. Pixels (3,
// 4) and (5, 6) give x 3, y 4, width 3, height 3, so the record covers nine pixels.
void pushCluster(DataHelper& buffer, ClusterDefect& cluster)
{
    const std::vector<PixelDefect> pixels = cluster.getPixels();
    // Must precede front(), which is undefined on an empty vector.
    if (pixels.empty())
    {
        throw System::Exception("A cluster defect without pixels cannot be written.", true);
    }
    PixelDefect first = pixels.front();
    std::uint64_t minX = first.getX();
    std::uint64_t maxX = minX;
    std::uint64_t minY = first.getY();
    std::uint64_t maxY = minY;
    for (PixelDefect pixel : pixels)
    {
        minX = std::min<std::uint64_t>(minX, pixel.getX());
        maxX = std::max<std::uint64_t>(maxX, pixel.getX());
        minY = std::min<std::uint64_t>(minY, pixel.getY());
        maxY = std::max<std::uint64_t>(maxY, pixel.getY());
    }
    // Both ends are inclusive, hence the + 1: a single pixel has a width of 1, not 0.
    pushRecord(buffer, minX, minY, maxX - minX + 1, maxY - minY + 1);
}

// Makes one record per defect, in list order. Row and column defects store a single coordinate, so
// the sensor size supplies their length; toSensorDefect later recognises them by that same full
// length.
std::vector<std::uint8_t> convertToBinary(const std::vector<boost::shared_ptr<SensorDefect>>& defects,
                                          std::int32_t sensorWidth, std::int32_t sensorHeight)
{
    // A true flag writes the most significant byte first. ReadCorrectionSet passes false, which
    // reads that same order.
    DataHelper buffer(true);
    for (const auto& defect : defects)
    {
        switch (defect->GetSensorDefectType())
        {
        case SensorDefectType::Row:
            pushRecord(buffer, 0, static_cast<RowDefect&>(*defect).getY(), sensorWidth, 1);
            break;
        case SensorDefectType::Column:
            pushRecord(buffer, static_cast<ColumnDefect&>(*defect).getX(), 0, 1, sensorHeight);
            break;
        case SensorDefectType::Pixel: {
            auto& pixel = static_cast<PixelDefect&>(*defect);
            pushRecord(buffer, pixel.getX(), pixel.getY(), 1, 1);
            break;
        }
        case SensorDefectType::PixelRow: {
            auto& run = static_cast<PixelRowDefect&>(*defect);
            pushRecord(buffer, run.getX(), run.getY(), run.getWidth(), 1);
            break;
        }
        case SensorDefectType::PixelColumn: {
            auto& run = static_cast<PixelColumnDefect&>(*defect);
            pushRecord(buffer, run.getX(), run.getY(), 1, run.getHeight());
            break;
        }
        case SensorDefectType::Cluster:
            pushCluster(buffer, static_cast<ClusterDefect&>(*defect));
            break;
        }
    }
    return buffer.getData();
}

// Encodes a marker as 8 bytes, least significant first, the reverse of the byte order in the
// records.
std::vector<std::uint8_t> trailerBytes(std::uint64_t trailer)
{
    DataHelper buffer(false);
    buffer.pushBack64(trailer);
    return buffer.getData();
}

// Every record before any becomes a defect: a corrupt rectangle would otherwise be expanded pixel by pixel.
void checkRecordsOnSensor(const DataHelper& table, std::uint32_t count, const SensorBounds& sensor)
{
    for (std::uint32_t i = 0; i < count; ++i)
    {
        // Cannot overflow for a count that ReadCorrectionSet has already limited to the table's
        // maximum and whose bytes were read in full.
        const std::uint32_t offset = i * BytesPerRecord;
        const std::uint16_t x = table.read16(offset);
        const std::uint16_t y = table.read16(offset + 2);
        const std::uint16_t width = table.read16(offset + 4);
        const std::uint16_t height = table.read16(offset + 6);
        if (!sensor.containsRectangle(x, y, width, height))
        {
            const std::string record =
                (boost::format("Defect masking table record %1% (x %2%, y %3%, width %4%, height %5%)") % (i + 1) % x
                 % y % width % height)
                    .str();
            // Records are numbered from 1 in the message. An empty rectangle gets its own wording,
            // because its position may well be on the sensor.
            throw System::Exception(width == 0 || height == 0
                                        ? record + " has no pixels."
                                        : record + " lies outside the sensor of " + sensor.describe() + ".",
                                    true);
        }
    }
}

std::string quotedFeatureText(const std::string& text)
{
    return text + "\"" + DPC_FeatureName + "\".";
}

} // namespace

// Picks the defect type from the rectangle's shape, and the order of the tests decides. A
// full-length line must be tested before a partial one: on a sensor 640 wide, a height of 1 gives
// a RowDefect at width 640 but a PixelRowDefect at width 639.
boost::shared_ptr<SensorDefect> toSensorDefect(std::int32_t x, std::int32_t y, std::int32_t width,
                                               std::int32_t height, std::int32_t sensorWidth,
                                               std::int32_t sensorHeight)
{
    if (width == 1 && height == 1)
    {
        return boost::make_shared<PixelDefect>(x, y);
    }
    if (width == sensorWidth && height == 1)
    {
        // Dropping x loses nothing for a rectangle within the sensor, since a full-width one can
        // start only at 0.
        return boost::make_shared<RowDefect>(y);
    }
    if (width == 1 && height == sensorHeight)
    {
        return boost::make_shared<ColumnDefect>(x);
    }
    if (width > 1 && height == 1)
    {
        return boost::make_shared<PixelRowDefect>(x, y, width);
    }
    if (width == 1 && height > 1)
    {
        return boost::make_shared<PixelColumnDefect>(x, y, height);
    }
    // Lines and single pixels have returned by now, so what is caught here has a width or height
    // below 1.
    if (width < 2 || height < 2)
    {
        throw System::Exception("Could not identify sensor defect type", true);
    }
    // Both sides are at least 2 here, and the cluster constructor expands the rectangle into its
    // pixels.
    return boost::make_shared<ClusterDefect>(x, y, width, height);
}

// The size and feature type are read through the parameter before it is moved into m_camera.
// Members are initialised in the order the class declares them, whatever the order written here,
// so m_camera has to be declared after those three.
DpcAdapterEstablishedGigE::DpcAdapterEstablishedGigE(boost::shared_ptr<CameraAbstraction> camera,
                                                     const std::vector<SensorDefectType>& supportedSensorDefects)
    : m_sensorWidth(static_cast<std::int32_t>(camera->GetFeatureIntegerValue("SensorWidth")))
    , m_sensorHeight(static_cast<std::int32_t>(camera->GetFeatureIntegerValue("SensorHeight")))
    , m_isEnumeration(camera->GetFeatureType(DPC_FeatureName) == FeatureType::Enumeration)
    , m_spaceCapacity(0)
    , m_correctionSet(boost::make_shared<CorrectionSet>("DefectMaskingTable"))
    , m_camera(std::move(camera))
    , m_supportedSensorDefects(supportedSensorDefects)
{
    // Runs in the body because readEnumEntries uses m_camera. A boolean feature leaves both entry
    // names empty, and the switch methods then do not use them.
    if (m_isEnumeration)
    {
        readEnumEntries();
    }
    // Capacity is counted in the units of the record sizes, not in entries: the camera's maximum
    // entry count times the cost of a single pixel. IsSpaceSufficient sums in the same units.
    m_spaceCapacity =
        static_cast<std::uint64_t>(SinglePixelRecordSize) * m_camera->ReadRegisterLumraLegacy(REG_DefectNumMax);
}

DpcAdapterEstablishedGigE::~DpcAdapterEstablishedGigE() = default;

// Learns which of two known name pairs the camera uses for off and on. Names must match exactly
// and come in that order; "On" before "Off" is refused. An exception here also ends construction,
// so no adapter exists with unknown entries.
void DpcAdapterEstablishedGigE::readEnumEntries()
{
    const std::vector<std::string> entries = m_camera->GetFeatureEnumValues(DPC_FeatureName);
    if (entries.size() != 2)
    {
        throw System::Exception(quotedFeatureText("Invalid enum value count for feature"), true);
    }
    const bool offOn = entries[0] == "Off" && entries[1] == "On";
    const bool disabledEnabled = entries[0] == "Disabled" && entries[1] == "Enabled";
    if (!offOn && !disabledEnabled)
    {
        throw System::Exception(quotedFeatureText("Invalid enum values for feature"), true);
    }
    m_offEntry = entries[0];
    m_onEntry = entries[1];
}

int DpcAdapterEstablishedGigE::GetSensorWidth()
{
    return m_sensorWidth;
}

int DpcAdapterEstablishedGigE::GetSensorHeight()
{
    return m_sensorHeight;
}

std::vector<boost::shared_ptr<CorrectionSet>> DpcAdapterEstablishedGigE::GetAvailableCorrectionSets()
{
    return {m_correctionSet};
}

boost::shared_ptr<CorrectionSet> DpcAdapterEstablishedGigE::GetDefaultCorrectionSet()
{
    return m_correctionSet;
}

void DpcAdapterEstablishedGigE::SetDefaultCorrectionSet(const boost::shared_ptr<CorrectionSet>&)
{
    // The camera has only the one table, which is always its default.
}

bool DpcAdapterEstablishedGigE::IsCorrectionSetEnabled(const boost::shared_ptr<CorrectionSet>&)
{
    if (m_isEnumeration)
    {
        // Compares with the on entry alone, so any other value counts as disabled.
        return m_camera->GetFeatureEnumValue(DPC_FeatureName) == m_onEntry;
    }
    return m_camera->GetFeatureBooleanValue(DPC_FeatureName);
}

void DpcAdapterEstablishedGigE::SetCorrectionSetEnabled(const boost::shared_ptr<CorrectionSet>&, const bool& enabled)
{
    if (m_isEnumeration)
    {
        // Sends back the spelling the camera itself listed, "On" or "Enabled".
        m_camera->SetFeatureEnumValue(DPC_FeatureName, enabled ? m_onEntry : m_offEntry);
        return;
    }
    m_camera->SetFeatureBooleanValue(DPC_FeatureName, enabled);
}

std::vector<SensorDefectType> DpcAdapterEstablishedGigE::GetAvailableDefectTypes()
{
    return m_supportedSensorDefects;
}

bool DpcAdapterEstablishedGigE::IsCorrectionSetReadable(const boost::shared_ptr<CorrectionSet>&)
{
    return true;
}

// Works in two passes over a table read whole, so a bad record raises an exception before the
// first defect object is made.
std::vector<boost::shared_ptr<SensorDefect>> DpcAdapterEstablishedGigE::ReadCorrectionSet(
    const boost::shared_ptr<CorrectionSet>&)
{
    const std::uint32_t count = m_camera->ReadRegisterLumraLegacy(REG_DefectNumEntries);
    // An empty table needs no memory access and is a normal result, not an error.
    if (count == 0)
    {
        return {};
    }
    // The count sizes the memory read, so a corrupt count must not reach it.
    const std::uint64_t maxEntries = m_spaceCapacity / SinglePixelRecordSize;
    // The division undoes the constructor's multiplication, giving back the maximum entry count
    // the camera reported. A count equal to it is still accepted.
    if (count > maxEntries)
    {
        throw System::Exception((boost::format("The camera reports %1% defect table entries, more than the maximum of %2%.")
                                 % count % maxEntries).str(),
                                true);
    }
    // A false flag makes the helper read the most significant byte first, matching the records
    // convertToBinary writes.
    const DataHelper table(readTable(static_cast<std::uint64_t>(count) * BytesPerRecord), false);
    checkRecordsOnSensor(table, count, SensorBounds(m_sensorWidth, m_sensorHeight));
    std::vector<boost::shared_ptr<SensorDefect>> defects;
    defects.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i)
    {
        const std::uint32_t offset = i * BytesPerRecord;
        // Passes x, y, width and height in stored order. The record 00 05 00 07 00 01 00 01 comes
        // back as a pixel defect at (5, 7).
        defects.push_back(toSensorDefect(table.read16(offset), table.read16(offset + 2), table.read16(offset + 4),
                                         table.read16(offset + 6), m_sensorWidth, m_sensorHeight));
    }
    return defects;
}

// Splits the read because one memory access is limited to PvMaxGigEMemoryAccess bytes. The pieces
// are joined in address order, so a record cut by a piece boundary is whole again in the result.
std::vector<std::uint8_t> DpcAdapterEstablishedGigE::readTable(std::uint64_t byteCount)
{
    std::vector<std::uint8_t> table;
    table.reserve(static_cast<std::size_t>(byteCount));
    for (std::uint64_t offset = 0; offset < byteCount; offset += PvMaxGigEMemoryAccess)
    {
        // The last piece shrinks to what remains: with 8 bytes more than one full access, the
        // second piece is 8 bytes long. Its size tells ReadMemory how much to fetch.
        std::vector<std::uint8_t> piece(
            static_cast<std::size_t>(std::min<std::uint64_t>(PvMaxGigEMemoryAccess, byteCount - offset)));
        m_camera->ReadMemory(REG_ReadWriteBaseAddress + offset, piece);
        table.insert(table.end(), piece.begin(), piece.end());
    }
    return table;
}

bool DpcAdapterEstablishedGigE::IsCorrectionSetWritable(const boost::shared_ptr<CorrectionSet>&)
{
    return true;
}

bool DpcAdapterEstablishedGigE::IsCorrectionSetAvailable(const boost::shared_ptr<CorrectionSet>& set)
{
    // Availability follows writability, so a change to the latter carries over here.
    return IsCorrectionSetWritable(set);
}

// Does its checks and the whole conversion before the first memory write, so a refused defect list
// leaves the camera's table as it was. Keep that order when adding checks.
void DpcAdapterEstablishedGigE::WriteCorrectionSet(const boost::shared_ptr<CorrectionSet>& set,
                                                   const std::vector<boost::shared_ptr<SensorDefect>>& defects)
{
    SensorBounds(m_sensorWidth, m_sensorHeight).requireAll(defects);
    if (!IsCorrectionSetValid(set, defects))
    {
        throw System::Exception("Given CorrectionSet is invalid!", true);
    }
    if (!IsSpaceSufficient(set, defects))
    {
        throw System::Exception("Space is not sufficient!", true);
    }
    // Raises an exception if a value does not fit its 16-bit field, still ahead of the first
    // packet.
    const std::vector<std::uint8_t> records = convertToBinary(defects, m_sensorWidth, m_sensorHeight);
    // An empty list gives 0 full packets and a rest of 0, so a single packet with just the end
    // marker goes out, the same bytes EraseCorrectionSet writes.
    std::uint64_t fullPackets = records.size() / RecordBytesPerPacket;
    std::uint64_t rest = records.size() % RecordBytesPerPacket;
    // The end marker goes with the last records, so the last packet is never empty.
    if (fullPackets > 0 && rest == 0)
    {
        // Records that fill exactly two packets first count as 2 full and 0 left; this makes it 1
        // full packet and a full-sized last one that carries the end marker.
        --fullPackets;
        rest = RecordBytesPerPacket;
    }
    for (std::uint64_t i = 0; i < fullPackets; ++i)
    {
        const std::uint64_t first = RecordBytesPerPacket * i;
        // The address advances by the record bytes only, not by the marker. The next packet
        // therefore starts where this one's marker was placed, and the records stay contiguous, as
        // readTable expects.
        writePacket(REG_ReadWriteBaseAddress + first, records, first, RecordBytesPerPacket, END_OF_PACKET);
    }
    const std::uint64_t first = RecordBytesPerPacket * fullPackets;
    // Only this last packet carries END_OF_DEFINITION, placed directly after the final record.
    writePacket(REG_ReadWriteBaseAddress + first, records, first, rest, END_OF_DEFINITION);
}

// Sends count record bytes starting at first, with the marker behind them in the same memory
// write. The caller must keep first + count within records, as the iterators are not checked; a
// count of 0 sends the marker alone.
void DpcAdapterEstablishedGigE::writePacket(std::uint64_t address, const std::vector<std::uint8_t>& records,
                                            std::uint64_t first, std::uint64_t count, std::uint64_t trailer)
{
    std::vector<std::uint8_t> packet(records.begin() + static_cast<std::ptrdiff_t>(first),
                                     records.begin() + static_cast<std::ptrdiff_t>(first + count));
    const std::vector<std::uint8_t> end = trailerBytes(trailer);
    packet.insert(packet.end(), end.begin(), end.end());
    m_camera->WriteMemory(address, packet);
}

// Adds up the cost of each defect by type and compares it with the capacity set in the
// constructor; an exact fit is accepted. Pixel runs raise an exception instead of returning false,
// so a caller has to expect both outcomes.
bool DpcAdapterEstablishedGigE::IsSpaceSufficient(const boost::shared_ptr<CorrectionSet>&,
                                                  const std::vector<boost::shared_ptr<SensorDefect>>& defects)
{
    std::uint64_t units = 0;
    for (const auto& defect : defects)
    {
        switch (defect->GetSensorDefectType())
        {
        case SensorDefectType::Row:
            units += RowRecordSize;
            break;
        case SensorDefectType::Column:
            units += ColumnRecordSize;
            break;
        case SensorDefectType::Pixel:
            units += SinglePixelRecordSize;
            break;
        case SensorDefectType::Cluster:
            units += ClusterRecordSize;
            break;
        case SensorDefectType::PixelRow:
        case SensorDefectType::PixelColumn:
            throw System::Exception("Unsupported Defect Type (PixelRow or PixelColumn)!", true);
        }
    }
    return units <= m_spaceCapacity;
}

// Accepts a list when the types are among those given to the constructor and the defects lie on
// the sensor. The type test comes first and, on failure, skips the bounds test. An empty list
// passes the type test.
bool DpcAdapterEstablishedGigE::IsCorrectionSetValid(const boost::shared_ptr<CorrectionSet>&,
                                                     const std::vector<boost::shared_ptr<SensorDefect>>& defects)
{
    const bool supported = std::all_of(defects.begin(), defects.end(), [this](const boost::shared_ptr<SensorDefect>& defect) {
        return std::find(m_supportedSensorDefects.begin(), m_supportedSensorDefects.end(),
                         defect->GetSensorDefectType()) != m_supportedSensorDefects.end();
    });
    return supported && SensorBounds(m_sensorWidth, m_sensorHeight).containsAll(defects);
}

void DpcAdapterEstablishedGigE::RestoreFactorySettings(const boost::shared_ptr<CorrectionSet>&)
{
    throw System::Exception("RestoreFactorySettings is not supported!", true);
}

// Stays false because RestoreFactorySettings raises an exception; the two must change together.
bool DpcAdapterEstablishedGigE::IsRestoreFactorySettingsAvailable(const boost::shared_ptr<CorrectionSet>&)
{
    return false;
}

void DpcAdapterEstablishedGigE::EraseCorrectionSet(boost::shared_ptr<CorrectionSet>&)
{
    // Puts the end marker at the start of the table, ahead of any record. Bytes beyond it are not
    // cleared, and the caller's pointer is left unchanged.
    m_camera->WriteMemory(REG_ReadWriteBaseAddress, trailerBytes(END_OF_DEFINITION));
}

} // namespace DPC
} // namespace QRV
