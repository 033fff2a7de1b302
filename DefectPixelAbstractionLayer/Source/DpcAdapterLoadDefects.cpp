/*
 * Stores and reads a camera's column masking table, whose records are three 16-bit values: column,
 * first row and last row. Reading takes the record count from a register, fetches that many
 * records from memory and turns each into a pixel, a pixel column or a whole column by its height.
 * Writing checks the defects, turns each into a span and then a record, and sends the records
 * before the count. The sensor size and the name of the switch feature are read once, in the
 * constructor, while the on/off state is asked of the camera on each call.
 */
#include "DefectPixelAbstractionLayer/Source/DpcAdapterLoadDefects.h"

#include "DefectPixelAbstractionLayer/Source/ColumnDefect.h"
#include "DefectPixelAbstractionLayer/Source/DataHelper.h"
#include "DefectPixelAbstractionLayer/Source/PixelColumnDefect.h"
#include "DefectPixelAbstractionLayer/Source/PixelDefect.h"
#include "DefectPixelAbstractionLayer/Source/SensorBounds.h"

#include "QRVTools/src/Exception.h"

#include <boost/format.hpp>
#include <boost/make_shared.hpp>

#include <algorithm>
#include <utility>

namespace QRV {
namespace DPC {

using namespace LoadDefects;

namespace {

const std::string ColumnFeatureName = "DefectMaskColumnEnable";
const std::string MaskFeatureName = "DefectMaskEnable";
// Three 16-bit fields of two bytes each; the read offsets and the pushBack16 calls in
// WriteCorrectionSet must keep to this layout.
const std::uint32_t BytesPerRecord = 6;

std::vector<SensorDefectType> initializeSupportedSensorDefects()
{
    return {SensorDefectType::Pixel, SensorDefectType::PixelColumn, SensorDefectType::Column};
}

// Finds the boolean feature that switches the correction. If the camera has neither name this
// throws, so the constructor fails and no adapter comes into being.
std::string getDpcFeatureName(const boost::shared_ptr<CameraAbstraction>& camera)
{
    const std::vector<std::string> features = camera->GetAvailableFeatures();
    // The order is the preference: a camera that lists both features is switched by the column
    // feature.
    for (const std::string& name : {ColumnFeatureName, MaskFeatureName})
    {
        if (std::find(features.begin(), features.end(), name) != features.end())
        {
            return name;
        }
    }
    throw System::Exception("Camera is not supported. Feature\"" + ColumnFeatureName + "\" or \"" + MaskFeatureName
                                + "\" is missing.",
                            true);
}

} // namespace

// The initialisers before m_camera read from the parameter, which std::move then empties. Members
// are initialised in the order the class declares them, so m_camera has to stay declared after the
// sensor size and the feature name.
DpcAdapterLoadDefects::DpcAdapterLoadDefects(boost::shared_ptr<CameraAbstraction> camera)
    : m_sensorWidth(static_cast<std::int32_t>(camera->GetFeatureIntegerValue("SensorWidth")))
    , m_sensorHeight(static_cast<std::int32_t>(camera->GetFeatureIntegerValue("SensorHeight")))
    , m_featureName(getDpcFeatureName(camera))
    , m_correctionSet(boost::make_shared<CorrectionSet>("ColumnMaskingTable"))
    , m_camera(std::move(camera))
    , m_supportedSensorDefects(initializeSupportedSensorDefects())
{
}

DpcAdapterLoadDefects::~DpcAdapterLoadDefects() = default;

int DpcAdapterLoadDefects::GetSensorWidth()
{
    return m_sensorWidth;
}

int DpcAdapterLoadDefects::GetSensorHeight()
{
    return m_sensorHeight;
}

std::vector<boost::shared_ptr<CorrectionSet>> DpcAdapterLoadDefects::GetAvailableCorrectionSets()
{
    return {m_correctionSet};
}

boost::shared_ptr<CorrectionSet> DpcAdapterLoadDefects::GetDefaultCorrectionSet()
{
    return m_correctionSet;
}

void DpcAdapterLoadDefects::SetDefaultCorrectionSet(const boost::shared_ptr<CorrectionSet>&)
{
    // The camera has only the one table, which is always its default.
}

bool DpcAdapterLoadDefects::IsCorrectionSetEnabled(const boost::shared_ptr<CorrectionSet>&)
{
    return m_camera->GetFeatureBooleanValue(m_featureName);
}

void DpcAdapterLoadDefects::SetCorrectionSetEnabled(const boost::shared_ptr<CorrectionSet>&, const bool& enabled)
{
    m_camera->SetFeatureBooleanValue(m_featureName, enabled);
}

std::vector<SensorDefectType> DpcAdapterLoadDefects::GetAvailableDefectTypes()
{
    return m_supportedSensorDefects;
}

bool DpcAdapterLoadDefects::IsCorrectionSetReadable(const boost::shared_ptr<CorrectionSet>&)
{
    return true;
}

// Returns the defects in table order. One bad record makes toDefect throw, so the caller gets the
// whole table or an error, never a part of it.
std::vector<boost::shared_ptr<SensorDefect>> DpcAdapterLoadDefects::ReadCorrectionSet(
    const boost::shared_ptr<CorrectionSet>&)
{
    const std::uint32_t count = m_camera->ReadRegisterLumraLegacy(DPC_DATA_SIZE_REG_ADDR);
    // The count sizes the memory read, so a corrupt count must not reach it.
    if (count > MaxEntries)
    {
        throw System::Exception((boost::format("The camera reports %1% column masking entries, more than the maximum of %2%.")
                                 % count % MaxEntries).str(),
                                true);
    }
    if (count == 0)
    {
        return {};
    }
    const std::uint64_t recordBytes = static_cast<std::uint64_t>(count) * BytesPerRecord;
    // Rounds the length up to whole 4-byte words: one record of 6 bytes needs a buffer of 8, two
    // records fill 12 exactly. The loop below goes by the count, so the padding bytes are never
    // taken for a record.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>((recordBytes + 3) / 4 * 4));
    m_camera->ReadMemory(DPC_DATA_RW_MEMORY_ADDR, bytes);
    const DataHelper table(bytes, false);
    std::vector<boost::shared_ptr<SensorDefect>> defects;
    defects.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i)
    {
        const std::uint32_t offset = i * BytesPerRecord;
        defects.push_back(toDefect(table.read16(offset), table.read16(offset + 2), table.read16(offset + 4)));
    }
    return defects;
}

// Turns one record into the narrowest fitting kind. On a sensor of 1000 rows, rows 0 to 999 give a
// column, rows 5 to 5 a pixel, and rows 10 to 14 a pixel column of height 5 starting at row 10.
boost::shared_ptr<SensorDefect> DpcAdapterLoadDefects::toDefect(std::uint16_t x, std::uint16_t first,
                                                                std::uint16_t last) const
{
    // Equal rows are valid and mean one pixel. Ruling out the reversed order here keeps the row
    // count below at 1 or more.
    if (last < first)
    {
        throw System::Exception(
            (boost::format("Invalid column masking record in column %1%: last row %2% is above first row %3%.") % x
             % last % first).str(),
            true);
    }
    // Both ends belong to the record, hence the added 1. The sum is 64-bit because rows 0 to 65535
    // make 65536, too many for the 16-bit fields. With 1000 sensor rows, a record from 1 to 1000
    // also counts 1000 and passes as a whole column.
    const std::int64_t rows = static_cast<std::int64_t>(last) + 1 - first;
    // A record as tall as the sensor masks the whole column wherever it starts; any other must lie on it.
    if (x >= m_sensorWidth || (rows != m_sensorHeight && last >= m_sensorHeight))
    {
        throw System::Exception(
            (boost::format("Invalid column masking record in column %1%: rows %2% to %3% are not wholly on the "
                           "sensor of %4%.")
             % x % first % last % SensorBounds(m_sensorWidth, m_sensorHeight).describe()).str(),
            true);
    }
    // Tested before the single pixel, so on a sensor of one row a record is read as a column.
    if (rows == m_sensorHeight)
    {
        return boost::make_shared<ColumnDefect>(x);
    }
    if (rows == 1)
    {
        return boost::make_shared<PixelDefect>(x, first);
    }
    return boost::make_shared<PixelColumnDefect>(x, first, static_cast<std::uint32_t>(rows));
}

bool DpcAdapterLoadDefects::IsCorrectionSetWritable(const boost::shared_ptr<CorrectionSet>&)
{
    return true;
}

// Availability follows writability, which is constant here, so the camera is not asked.
bool DpcAdapterLoadDefects::IsCorrectionSetAvailable(const boost::shared_ptr<CorrectionSet>& set)
{
    return IsCorrectionSetWritable(set);
}

// All checks come before the first access to the camera, so a refused list leaves the stored table
// as it was.
void DpcAdapterLoadDefects::WriteCorrectionSet(const boost::shared_ptr<CorrectionSet>& set,
                                               const std::vector<boost::shared_ptr<SensorDefect>>& defects)
{
    // A defect off the sensor is reported by this call; the validity check below covers the bounds
    // too but can only answer yes or no.
    SensorBounds(m_sensorWidth, m_sensorHeight).requireAll(defects);
    if (!IsCorrectionSetValid(set, defects))
    {
        throw System::Exception("Cannot Write CorrectionSet: NOT VALID!", true);
    }
    if (!IsSpaceSufficient(set, defects))
    {
        throw System::Exception("Cannot Write CorrectionSet: NOT ENOUGH SPACE!", true);
    }
    DataHelper table(true);
    for (const auto& defect : defects)
    {
        std::uint16_t x = 0;
        std::uint16_t first = 0;
        std::uint16_t last = 0;
        // The 16-bit casts inside rely on the bounds check above.
        convert2_x_yStart_yStop(defect, x, first, last);
        table.pushBack16(x);
        table.pushBack16(first);
        table.pushBack16(last);
    }
    // An empty list skips the memory write and only sets the count to 0, which ReadCorrectionSet
    // returns as an empty list. Old records may stay in memory but are no longer counted.
    if (table.getSize() > 0)
    {
        m_camera->WriteMemory(DPC_DATA_RW_MEMORY_ADDR, table.getData());
    }
    // The camera reads back only as many records as the count says, so the count follows the records.
    m_camera->WriteRegisterLumraLegacy(DPC_DATA_SIZE_REG_ADDR, static_cast<std::uint32_t>(defects.size()));
}

// Each defect takes exactly one record whatever its height, so the number of defects decides: 64
// fit, 65 do not.
bool DpcAdapterLoadDefects::IsSpaceSufficient(const boost::shared_ptr<CorrectionSet>&,
                                              const std::vector<boost::shared_ptr<SensorDefect>>& defects)
{
    return defects.size() <= MaxEntries;
}

// Accepts a list if each defect is of a supported kind, lies on the sensor and shares no row with
// a defect in the column next to it. An empty list is valid. The number of defects is not judged
// here but in IsSpaceSufficient.
bool DpcAdapterLoadDefects::IsCorrectionSetValid(const boost::shared_ptr<CorrectionSet>&,
                                                 const std::vector<boost::shared_ptr<SensorDefect>>& defects)
{
    // Every kind first: only the supported kinds have a record to compare.
    if (!std::all_of(defects.begin(), defects.end(),
                     [this](const boost::shared_ptr<SensorDefect>& defect) { return isSupported(defect); }))
    {
        return false;
    }
    if (!SensorBounds(m_sensorWidth, m_sensorHeight).containsAll(defects))
    {
        return false;
    }
    std::vector<Span> spans;
    spans.reserve(defects.size());
    for (const auto& defect : defects)
    {
        spans.push_back(toSpan(defect));
    }
    // Each pair is compared in both directions, and each span with itself; that last case does no
    // harm, as its column distance is 0 and not 1.
    for (const Span& span : spans)
    {
        for (const Span& other : spans)
        {
            // Only a distance of exactly one column counts, so two defects in the same column may
            // overlap or repeat.
            const bool neighbours = span.x - other.x == 1 || other.x - span.x == 1;
            // Two inclusive ranges overlap if each starts no later than the other ends. Column 10
            // with rows 5 to 9 clashes with column 11 with rows 9 to 12, as both hold row 9; rows
            // 10 to 12 touch only diagonally and are accepted.
            if (neighbours && span.first <= other.last && other.first <= span.last)
            {
                return false;
            }
        }
    }
    return true;
}

bool DpcAdapterLoadDefects::isSupported(const boost::shared_ptr<SensorDefect>& defect) const
{
    return std::find(m_supportedSensorDefects.begin(), m_supportedSensorDefects.end(),
                     defect->GetSensorDefectType()) != m_supportedSensorDefects.end();
}

// Brings the three supported kinds to one form, so that validation and writing work from the same
// numbers. The static casts rely on the type tag matching the object's real class.
DpcAdapterLoadDefects::Span DpcAdapterLoadDefects::toSpan(const boost::shared_ptr<SensorDefect>& defect) const
{
    // 64-bit so that a defect beyond the 16-bit fields is refused instead of wrapped into the sensor.
    switch (defect->GetSensorDefectType())
    {
    case SensorDefectType::Pixel: {
        auto& pixel = static_cast<PixelDefect&>(*defect);
        return {pixel.getX(), pixel.getY(), pixel.getY()};
    }
    case SensorDefectType::PixelColumn: {
        auto& run = static_cast<PixelColumnDefect&>(*defect);
        const std::int64_t first = run.getY();
        // The last row is inclusive: a run from row 10 with height 5 ends at row 14.
        return {run.getX(), first, first + run.getHeight() - 1};
    }
    case SensorDefectType::Column:
        // A column has no rows of its own, so it gets the sensor's: 0 to 999 for 1000 rows.
        // toDefect turns that range back into a column.
        return {static_cast<ColumnDefect&>(*defect).getX(), 0, static_cast<std::int64_t>(m_sensorHeight) - 1};
    default:
        throw System::Exception("Unsupported Sensor Defect!", true);
    }
}

// The casts keep the values only if the span fits 16 bits. WriteCorrectionSet checks the bounds
// first; any other caller of this public method has to do so itself.
void DpcAdapterLoadDefects::convert2_x_yStart_yStop(const boost::shared_ptr<SensorDefect>& defect, std::uint16_t& x,
                                                    std::uint16_t& yStart, std::uint16_t& yStop)
{
    const Span span = toSpan(defect);
    x = static_cast<std::uint16_t>(span.x);
    yStart = static_cast<std::uint16_t>(span.first);
    yStop = static_cast<std::uint16_t>(span.last);
}

// Callers can ask IsRestoreFactorySettingsAvailable first, which answers false.
void DpcAdapterLoadDefects::RestoreFactorySettings(const boost::shared_ptr<CorrectionSet>&)
{
    throw System::Exception("RestoreFactorySettings is not supported!", true);
}

bool DpcAdapterLoadDefects::IsRestoreFactorySettingsAvailable(const boost::shared_ptr<CorrectionSet>&)
{
    return false;
}

// To empty the table, write an empty list with WriteCorrectionSet, which sets the record count to
// 0.
void DpcAdapterLoadDefects::EraseCorrectionSet(boost::shared_ptr<CorrectionSet>&)
{
    throw System::Exception("Erase is not supported!", true);
}

} // namespace DPC
} // namespace QRV
