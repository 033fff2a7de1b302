/*
 * Stores the defective pixels of a camera as one binary file per correction set and turns such
 * files back into pixel lists, metadata and camera settings. The free functions decode bytes, and
 * the adapter methods fetch those bytes from the camera, check the coordinates against the sensor
 * size read at construction, and hand sorted pairs to the GFF writer. Sets are known by name
 * alone: the name selects the camera file, tells whether the set may be overwritten and yields the
 * dataset number that enables it. The list of sets is cached together with a marker telling
 * whether metadata were loaded with it. Failures are reported as System::Exception.
 */
#include "DefectPixelAbstractionLayer/Source/DpcAdapterQuorralPro.h"

#include "DefectPixelAbstractionLayer/Source/PixelDefect.h"
#include "DefectPixelAbstractionLayer/Source/QuorralPro.h"
#include "DefectPixelAbstractionLayer/Source/ScopedOpenFile.h"
#include "DefectPixelAbstractionLayer/Source/SensorBounds.h"
#include "QRVTools/src/Exception.h"

#include <boost/format.hpp>
#include <boost/make_shared.hpp>
#include <boost/pointer_cast.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>

namespace QRV {
namespace DPC {

namespace {

using Bytes = std::vector<std::uint8_t>;

// Packs a four-letter tag the way read32 delivers it, first letter in the lowest byte, so both can
// be compared as integers: "AGAN" becomes 0x4E414741. The array reference of five accepts just
// four letters plus the terminator; another length does not compile.
constexpr std::uint32_t tag(const char (&text)[5])
{
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(text[0]))
           | static_cast<std::uint32_t>(static_cast<std::uint8_t>(text[1])) << 8
           | static_cast<std::uint32_t>(static_cast<std::uint8_t>(text[2])) << 16
           | static_cast<std::uint32_t>(static_cast<std::uint8_t>(text[3])) << 24;
}

// The upper two bits of each 16-bit word are flags and the lower 14 hold the coordinate, so 16383
// is the largest row or column a record can carry.
constexpr std::uint16_t END_MARKER_WORD = 0xC000;
constexpr std::uint16_t COORDINATE_MASK = 0x3FFF;
constexpr std::size_t RECORD_SIZE = 4;
// Stands in for a metadata value whose tag was found but whose length or payload cannot be used,
// which keeps it apart from a tag that is absent.
constexpr double MISSING_VALUE = -999999.0;
const std::string INVALID_FILE_FORMAT = "Invalid file format";

void requireInside(const Bytes& bytes, std::uint32_t position, std::size_t count)
{
    // The position is widened before the addition, so that where size_t has 64 bits a position
    // near the 32-bit limit cannot wrap round to a small sum and pass the test.
    if (static_cast<std::size_t>(position) + count > bytes.size())
    {
        throw System::Exception((boost::format("Read of %1% bytes at position %2% is outside the data of %3% bytes.")
                                 % count % position % bytes.size())
                                    .str(),
                                true);
    }
}

// Both words must have both flag bits set. A row word of 0xC005 beside a column word of 0x000A is
// therefore still a pixel, in row 5 and column 10.
bool isEndMarker(std::uint16_t rowWord, std::uint16_t columnWord)
{
    return (rowWord & END_MARKER_WORD) == END_MARKER_WORD && (columnWord & END_MARKER_WORD) == END_MARKER_WORD;
}

float floatFromBits(std::uint32_t bits)
{
    float value = 0.0f;
    // Copying the bytes reinterprets the bit pattern without breaking the aliasing rules; a cast
    // of the value would convert the number instead.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Expects a tag, a 4-byte length and then the payload: for a tag at 16 the length is at 20 and the
// value at 24. Both ranges are tested before reading, so a block cut off by the end of the bytes
// gives MISSING_VALUE and not an exception from read32.
double readMetadataValue(const Bytes& bytes, std::size_t tagPosition, bool isGain)
{
    const std::size_t lengthPosition = tagPosition + 4;
    if (lengthPosition + 4 > bytes.size())
    {
        return MISSING_VALUE;
    }
    const std::uint32_t length = read32(bytes, static_cast<std::uint32_t>(lengthPosition));
    const std::size_t payloadPosition = lengthPosition + 4;
    // Only the first four payload bytes are used, but the declared length must fit as a whole, so
    // a longer block that runs past the end counts as missing too.
    if (length < 4 || payloadPosition + length > bytes.size())
    {
        return MISSING_VALUE;
    }
    const std::uint32_t raw = read32(bytes, static_cast<std::uint32_t>(payloadPosition));
    if (isGain)
    {
        // Gain is stored as an integer in units of 1/10000, so a raw 15000 is a gain of 1.5. The
        // other values are stored as float bit patterns.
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
        // Each byte is widened to 32 unsigned bits before the shift; a plain int would overflow
        // when a top byte of 0x80 or more is shifted by 24.
        value |= static_cast<std::uint32_t>(bytes[position + i]) << (8 * i);
    }
    return value;
}

SensorDefectList getSensorDefectsListFromRawData(const Bytes& bytes)
{
    SensorDefectList defects;
    // A set without a file content is a set without defects, whereas bytes that lack the PDA1
    // block are an error.
    if (bytes.empty())
    {
        return defects;
    }
    static const std::array<std::uint8_t, 4> pda1 = {'P', 'D', 'A', '1'};
    const auto found = std::search(bytes.begin(), bytes.end(), pda1.begin(), pda1.end());
    const auto lengthPosition = static_cast<std::size_t>(found - bytes.begin()) + pda1.size();
    // When the tag is not found the computed position has no meaning, and the first half of the
    // condition keeps it from being used.
    if (found == bytes.end() || lengthPosition + 4 > bytes.size())
    {
        throw System::Exception(INVALID_FILE_FORMAT, true);
    }
    const std::uint32_t total = read32(bytes, static_cast<std::uint32_t>(lengthPosition));
    const std::size_t payloadPosition = lengthPosition + 4;
    // The declared length counts bytes. A length of 12 allows records at offsets 0, 4 and 8, and a
    // remainder shorter than a record is ignored.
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
        // The file puts the row first while PixelDefect takes x first, so the words are swapped
        // here: row word 5 and column word 10 become the pixel x = 10, y = 5.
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
    // Advances by single bytes because a tag may start at any offset. The scan ends once all three
    // keys are present; until then a repeated tag replaces the earlier value.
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
        // The cast also yields null for a null entry, so an empty pointer in the list is refused
        // with the same message as another kind of defect.
        const boost::shared_ptr<PixelDefect> pixel = boost::dynamic_pointer_cast<PixelDefect>(defects[i]);
        if (!pixel)
        {
            throw System::Exception(
                (boost::format("The defect at position %1% of the list is not a pixel defect.") % i).str(), true);
        }
        // The pair is (row, column), so y goes first. The cast keeps 16 bits, which is why
        // WriteCorrectionSet checks the sensor bounds before it calls this function.
        pairs.emplace_back(static_cast<std::uint16_t>(pixel->getY()), static_cast<std::uint16_t>(pixel->getX()));
    }
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

namespace {

constexpr std::int32_t DPC_FILE_HEADER_LENGTH = 200;

// These values tell what m_setCache holds. Each listing method accepts just its own kind, so
// asking for the other one builds the list again.
constexpr std::int32_t CACHE_NONE = 0;
constexpr std::int32_t CACHE_WITHOUT_METADATA = 1;
constexpr std::int32_t CACHE_WITH_METADATA = 2;

constexpr std::uint16_t DATASET_BASE_FACTORY = 0x2000;
constexpr std::uint16_t DATASET_BASE_USER = 0x2800;

// The writable prefix itself begins with SET_PREFIX, so user sets pass the filter of the listing
// as well. A change to one prefix has to keep that relation.
const std::string SET_PREFIX = "DPC_";
const std::string WRITABLE_SET_PREFIX = "DPC_User";
const std::string DATASET_FILE_ID_FEATURE = "DPCDatasetFileId";
const std::string DPC_MODE_FEATURE = "DPCMode";
const std::string FILE_DESCRIPTION_FEATURE = "FileDescriptionBuffer";
const std::string FILE_OPERATION_SELECTOR_FEATURE = "FileOperationSelector";
const std::string FILE_OPERATION_EXECUTE_FEATURE = "FileOperationExecute";
const std::string WRITE_DESCRIPTION_ENTRY = "WriteDescription";
const std::string ON = "On";
const std::string OFF = "Off";

// Written for metadata the set does not carry. They pass through the same formatting and
// conversion as supplied values, so the description and the file agree.
constexpr double DEFAULT_GAIN = 0.0;
constexpr double DEFAULT_EXPOSURE = 10000.0;
constexpr double DEFAULT_TEMPERATURE = 20.0;

bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The number after the last "_" (the whole name without one), read like std::stoi.
boost::optional<int> datasetNumber(const std::string& name)
{
    const std::size_t underscore = name.rfind('_');
    const std::string number = underscore == std::string::npos ? name : name.substr(underscore + 1);
    try
    {
        // std::stoi stops at the first character that is not a digit, so "DPC_User_3" gives 3,
        // while "DPC_User3" leaves "User3" after the underscore and gives none.
        return std::stoi(number);
    }
    catch (const std::invalid_argument&)
    {
        return boost::none;
    }
    catch (const std::out_of_range&)
    {
        return boost::none;
    }
}

// Converting a double outside the float range is undefined, so such metadata are refused.
float toSingle(double value, const std::string& key)
{
    // Infinities and NaN skip the refusal because float can represent them; 1e39 is finite but
    // beyond float and is refused.
    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max())
    {
        throw System::Exception(
            (boost::format("The %1% %2% cannot be written to the file: it is out of range.") % key % value).str(),
            true);
    }
    return static_cast<float>(value);
}

} // namespace

SensorDefectList DpcAdapterQuorralPro::getSensorDefectsListFromRawData(const Bytes& bytes)
{
    // The namespace qualifier is needed: without it the name would resolve to this static member
    // and the call would recurse without end.
    return DPC::getSensorDefectsListFromRawData(bytes);
}

std::map<std::string, double> DpcAdapterQuorralPro::GetCorrectionSetMetadata(const Bytes& bytes)
{
    return DPC::GetCorrectionSetMetadata(bytes);
}

// Members are initialised in the order the class declares them. m_camera has to stay the last one,
// because its initialiser moves from the parameter that the width and height are read through.
DpcAdapterQuorralPro::DpcAdapterQuorralPro(boost::shared_ptr<CameraAbstraction> camera)
    : m_cacheKind(CACHE_NONE)
    , m_sensorWidth(static_cast<std::int32_t>(camera->GetFeatureIntegerValue("SensorWidth")))
    , m_sensorHeight(static_cast<std::int32_t>(camera->GetFeatureIntegerValue("SensorHeight")))
    , m_supportedDefectTypes{SensorDefectType::Pixel}
    , m_camera(std::move(camera))
{
    // The application chooses the set: with the automatic choice on, the camera would correct with a set that
    // no question about the sets can name.
    m_camera->SetFeatureEnumValue(QuorralPro::CORRECTION_MODE, OFF);
}

int DpcAdapterQuorralPro::GetSensorWidth()
{
    return m_sensorWidth;
}

int DpcAdapterQuorralPro::GetSensorHeight()
{
    return m_sensorHeight;
}

CorrectionSetList DpcAdapterQuorralPro::GetAvailableCorrectionSets()
{
    // The returned vector is a copy, but its pointers share the CorrectionSet objects with the
    // cache, so metadata changed by a caller show up in later results.
    if (m_cacheKind == CACHE_WITHOUT_METADATA)
    {
        return m_setCache;
    }
    return __GetAvailableCorrectionSets(false);
}

CorrectionSetList DpcAdapterQuorralPro::GetAvailableCorrectionSetsWithMetadata()
{
    if (m_cacheKind == CACHE_WITH_METADATA)
    {
        return m_setCache;
    }
    return __GetAvailableCorrectionSets(true);
}

CorrectionSetPtr DpcAdapterQuorralPro::GetDefaultCorrectionSet()
{
    // There is no default set on this family. The caller gets a fresh set with an empty name
    // instead of a null pointer, and setting a default raises an exception.
    return boost::make_shared<CorrectionSet>("");
}

void DpcAdapterQuorralPro::SetDefaultCorrectionSet(const CorrectionSetPtr&)
{
    throw System::Exception("SetDefaultCorrectionSet not available on Quorral Pro", true);
}

bool DpcAdapterQuorralPro::IsCorrectionSetEnabled(const CorrectionSetPtr& set)
{
    const std::int64_t current = m_camera->GetFeatureIntegerValue(DATASET_FILE_ID_FEATURE);
    const boost::optional<std::uint16_t> id = findDatasetFileId(set);
    // A set without a dataset number can never be the selected one.
    if (!id || current != static_cast<std::int64_t>(*id))
    {
        return false;
    }
    // A matching id alone is not enough: correction must be switched on, and the automatic choice
    // must be off, or the selected id would not tell which set is applied.
    return m_camera->GetFeatureEnumValue(DPC_MODE_FEATURE) == ON
           && m_camera->GetFeatureEnumValue(QuorralPro::CORRECTION_MODE) == OFF;
}

void DpcAdapterQuorralPro::SetCorrectionSetEnabled(const CorrectionSetPtr& set, const bool& enabled)
{
    // Disabling acts on the correction mode of the whole camera; the given set is not looked at
    // and the selected dataset id stays as it is.
    if (!enabled)
    {
        m_camera->SetFeatureEnumValue(DPC_MODE_FEATURE, OFF);
        return;
    }
    try
    {
        // The id comes first, so a set without one leaves the camera untouched.
        const std::uint16_t id = GetDatasetFileId(set);
        // Remembered before the first change, so that a failure while setting the mode or the id
        // can put the camera back into the mode it had.
        const std::string previousMode = m_camera->GetFeatureEnumValue(DPC_MODE_FEATURE);
        try
        {
            m_camera->SetFeatureEnumValue(DPC_MODE_FEATURE, ON);
            m_camera->SetFeatureIntegerValue(DATASET_FILE_ID_FEATURE, id);
        }
        catch (const System::Exception&)
        {
            // The restore swallows its own errors, which lets the rethrow pass on the failure that
            // came first. The outer handler then adds the name of the set.
            restoreDpcMode(previousMode);
            throw;
        }
    }
    catch (const System::Exception& e)
    {
        throw System::Exception("Could not set value of Correction mode for Correction Set " + set->getName() + ".\n"
                                    + e.ToString(),
                                true);
    }
}

std::vector<SensorDefectType> DpcAdapterQuorralPro::GetAvailableDefectTypes()
{
    return m_supportedDefectTypes;
}

bool DpcAdapterQuorralPro::IsCorrectionSetReadable(const CorrectionSetPtr& set)
{
    const boost::shared_ptr<FileInterface> file = getFileForCorrectionSet(set);
    if (!file)
    {
        // A missing file is an error, not an unreadable set; false is returned for a file that
        // exists but has size 0.
        throw System::Exception("Could not get file " + set->getName(), true);
    }
    return file->GetSize() != 0;
}

SensorDefectList DpcAdapterQuorralPro::ReadCorrectionSet(const CorrectionSetPtr& set)
{
    // Has to start empty, because the raw read leaves it untouched for an empty file; the result
    // is then an empty list.
    Bytes bytes;
    getCorrectionSetRawData(set, bytes, 0);
    // The file's 14-bit coordinates can name pixels off this sensor; such a set is damaged, not partly usable.
    SensorDefectList defects = DPC::getSensorDefectsListFromRawData(bytes);
    SensorBounds(m_sensorWidth, m_sensorHeight).requireAll(defects);
    return defects;
}

bool DpcAdapterQuorralPro::IsCorrectionSetWritable(const CorrectionSetPtr& set)
{
    return startsWith(set->getName(), WRITABLE_SET_PREFIX);
}

bool DpcAdapterQuorralPro::IsCorrectionSetAvailable(const CorrectionSetPtr& set)
{
    return m_camera->IsEnumEntryAvailable(QuorralPro::FILE_SELECTOR_FEATURE, set->getName());
}

void DpcAdapterQuorralPro::WriteCorrectionSet(const CorrectionSetPtr& set, const SensorDefectList& defects)
{
    // The file keeps 14 bits of each coordinate: a defect off the sensor would come back on another pixel.
    SensorBounds(m_sensorWidth, m_sensorHeight).requireAll(defects);
    // The checks run from the cheap ones to the encoding, and the file is opened last. A refused
    // list, set or metadata value therefore leaves the stored file as it was.
    if (!IsCorrectionSetWritable(set))
    {
        throw System::Exception("The given correction set cannot be overwritten", true);
    }
    const boost::shared_ptr<FileInterface> file = requireFileForWriting(set);
    // An empty list deletes the file instead of writing one with no records, and no description is
    // written in that case.
    if (defects.empty())
    {
        EraseCorrectionSetImpl(set);
        return;
    }
    const Bytes data = GFF::CoordsToVector(GetSortedRowColumnPairs(defects));

    const double gain = set->getMetadata(QuorralPro::CORRECTION_SET_METADATA_GAIN).value_or(DEFAULT_GAIN);
    const double exposure = set->getMetadata(QuorralPro::CORRECTION_SET_METADATA_EXPOSURE).value_or(DEFAULT_EXPOSURE);
    const double temperature =
        set->getMetadata(QuorralPro::CORRECTION_SET_METADATA_TEMPERATURE).value_or(DEFAULT_TEMPERATURE);
    // The text lists temperature before exposure. With the three defaults it reads "Gain 0.0,
    // 20.0", the degree sign and C, then "10000", the micro sign and S.
    const std::string description = (boost::format("Gain %.1f, %.1f %sC, %.0f %sS") % gain % temperature
                                     % QuorralPro::DEGREESIGN % exposure % QuorralPro::MICROSIGN)
                                        .str();
    const Bytes bytes = GFF::CreateFileDpcQuorralPro(
        data, static_cast<std::uint32_t>(m_sensorHeight), static_cast<std::uint32_t>(m_sensorWidth),
        toSingle(gain, QuorralPro::CORRECTION_SET_METADATA_GAIN),
        toSingle(temperature, QuorralPro::CORRECTION_SET_METADATA_TEMPERATURE),
        toSingle(exposure, QuorralPro::CORRECTION_SET_METADATA_EXPOSURE), 0);

    ScopedOpenFile openFile(file, FileInterface::FileOpenMode::Write);
    openFile->Write(bytes);
    openFile.Close();

    // Comes after the file is closed. If this step fails, the exception reaches the caller
    // although the new defects are already stored.
    writeDescription(file->GetName(), description);
}

bool DpcAdapterQuorralPro::IsSpaceSufficient(const CorrectionSetPtr& set, const SensorDefectList& defects)
{
    const boost::shared_ptr<FileInterface> file = requireFileForWriting(set);
    // The file of no defects still holds the data set's end marker.
    const std::uint64_t emptyFileSize =
        GFF::CreateFileDpcQuorralPro(GFF::CoordsToVector({}), static_cast<std::uint32_t>(m_sensorHeight),
                                     static_cast<std::uint32_t>(m_sensorWidth), 0.0f, 0.0f, 0.0f, 0)
            .size();
    // Each defect adds one 4-byte record to the empty file, so 100 defects need 400 bytes more.
    // The sum is done in 64 bits and compared with the file's maximum size.
    const std::uint64_t needed = emptyFileSize + RECORD_SIZE * static_cast<std::uint64_t>(defects.size());
    return needed <= file->GetSizeMax();
}

bool DpcAdapterQuorralPro::IsCorrectionSetValid(const CorrectionSetPtr&, const SensorDefectList& defects)
{
    for (const SensorDefectPtr& defect : defects)
    {
        // The null test must come first, since the type is asked through the pointer. A null or
        // unsupported entry makes the list invalid without an exception.
        if (!defect
            || std::find(m_supportedDefectTypes.begin(), m_supportedDefectTypes.end(), defect->GetSensorDefectType())
                   == m_supportedDefectTypes.end())
        {
            return false;
        }
    }
    return SensorBounds(m_sensorWidth, m_sensorHeight).containsAll(defects);
}

void DpcAdapterQuorralPro::RestoreFactorySettings(const CorrectionSetPtr&)
{
    throw System::Exception("RestoreFactorySettings is not available for Quorral Pro Cameras", true);
}

bool DpcAdapterQuorralPro::IsRestoreFactorySettingsAvailable(const CorrectionSetPtr&)
{
    return false;
}

void DpcAdapterQuorralPro::EraseCorrectionSet(CorrectionSetPtr& set)
{
    EraseCorrectionSetImpl(set);
}

// The throwing form of findDatasetFileId, for enabling a set, where a missing number must stop the
// operation; IsCorrectionSetEnabled uses the other form and just answers false.
std::uint16_t DpcAdapterQuorralPro::GetDatasetFileId(const CorrectionSetPtr& set)
{
    const boost::optional<std::uint16_t> id = findDatasetFileId(set);
    if (!id)
    {
        throw System::Exception(
            (boost::format("The name of correction set %1% does not end in a dataset number.") % set->getName()).str(),
            true);
    }
    return *id;
}

boost::optional<std::uint16_t> DpcAdapterQuorralPro::findDatasetFileId(const CorrectionSetPtr& set)
{
    const boost::optional<int> number = datasetNumber(set->getName());
    if (!number)
    {
        return boost::none;
    }
    const std::uint16_t base = IsCorrectionSetWritable(set) ? DATASET_BASE_USER : DATASET_BASE_FACTORY;
    // The number is merged into the low bits of the base: "DPC_User_3" gives 0x2803, and a set
    // numbered 3 without the user prefix gives 0x2003.
    return static_cast<std::uint16_t>(base | static_cast<std::uint16_t>(*number));
}

boost::shared_ptr<FileInterface> DpcAdapterQuorralPro::getFileForCorrectionSet(const CorrectionSetPtr& set)
{
    return m_camera->GetFile(set->getName());
}

// Turns the null pointer of a missing file into an exception, so writing, the space check and
// erasing can use the result without a test of their own.
boost::shared_ptr<FileInterface> DpcAdapterQuorralPro::requireFileForWriting(const CorrectionSetPtr& set)
{
    const boost::shared_ptr<FileInterface> file = getFileForCorrectionSet(set);
    if (!file)
    {
        throw System::Exception("Could not get file for correction set " + set->getName(), true);
    }
    return file;
}

CorrectionSetList DpcAdapterQuorralPro::__GetAvailableCorrectionSets(bool withMetadata)
{
    m_setCache.clear();
    // Reset before the camera is asked. If listing fails halfway, the partial list stays marked as
    // no cache and the next call starts afresh.
    m_cacheKind = CACHE_NONE;
    try
    {
        for (const std::string& entry : m_camera->GetFeatureEnumValues(QuorralPro::FILE_SELECTOR_FEATURE))
        {
            if (!startsWith(entry, SET_PREFIX))
            {
                continue;
            }
            const CorrectionSetPtr set = boost::make_shared<CorrectionSet>(entry);
            if (withMetadata)
            {
                Bytes head;
                // The first 200 bytes are enough to look for the metadata tags and spare reading
                // every file in full. A value that lies beyond them is reported as missing, or
                // left out when its tag does too.
                getCorrectionSetRawData(set, head, DPC_FILE_HEADER_LENGTH);
                for (const auto& value : DPC::GetCorrectionSetMetadata(head))
                {
                    set->setMetadata(value.first, value.second);
                }
            }
            m_setCache.push_back(set);
        }
    }
    catch (const System::Exception& e)
    {
        // Failures to open or read a single file while metadata are collected also end up here, so
        // one unreadable set makes the whole listing fail.
        throw System::Exception("Could not get enum values of CorrectionSetSelect : " + e.ToString(), true);
    }
    m_cacheKind = withMetadata ? CACHE_WITH_METADATA : CACHE_WITHOUT_METADATA;
    return m_setCache;
}

void DpcAdapterQuorralPro::getCorrectionSetRawData(const CorrectionSetPtr& set, Bytes& bytes, std::uint64_t maximum)
{
    const boost::shared_ptr<FileInterface> file = getFileForCorrectionSet(set);
    if (!file)
    {
        throw System::Exception("Could not get file " + set->getName(), true);
    }
    // An empty file is not opened at all. The size is taken again after opening, and that second
    // value limits the read.
    if (file->GetSize() == 0)
    {
        return;
    }
    ScopedOpenFile openFile(file, FileInterface::FileOpenMode::Read);
    const std::uint64_t size = openFile->GetSize();
    if (size != 0)
    {
        // A maximum of 0 reads the whole file: Read takes a count of 0 as "everything".
        openFile->Read(bytes, std::min(maximum, size));
    }
    openFile.Close();
}

void DpcAdapterQuorralPro::EraseCorrectionSetImpl(const CorrectionSetPtr& set)
{
    requireFileForWriting(set)->Delete();
}

// Without the new id, "On" would apply whichever set was selected before.
void DpcAdapterQuorralPro::restoreDpcMode(const std::string& mode)
{
    try
    {
        m_camera->SetFeatureEnumValue(DPC_MODE_FEATURE, mode);
    }
    catch (const System::Exception&)
    {
        // Best effort: the caller reports the failure that made the restore necessary.
    }
}

void DpcAdapterQuorralPro::writeDescription(const std::string& fileName, const std::string& description)
{
    // The selector decides which file the description belongs to, so it is set first, and the
    // command runs last, once text and operation are in place. Both selectors keep their new
    // values afterwards.
    m_camera->SetFeatureEnumValue(QuorralPro::FILE_SELECTOR_FEATURE, fileName);
    m_camera->SetFeatureStringValue(FILE_DESCRIPTION_FEATURE, description);
    m_camera->SetFeatureEnumValue(FILE_OPERATION_SELECTOR_FEATURE, WRITE_DESCRIPTION_ENTRY);
    m_camera->RunFeatureCommand(FILE_OPERATION_EXECUTE_FEATURE);
}

} // namespace DPC
} // namespace QRV
