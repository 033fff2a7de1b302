/*
 * Keeps each correction set of the camera as a file, found by the set's name. Reading fetches the
 * file's bytes and has DpcFileOrbeno decode them; writing checks the defects, builds the bytes for
 * the camera's orientation and sends them. The list of sets, the default and the on/off mode are
 * camera features behind selectors. That selector state lives in the camera and is shared by the
 * methods, so they set CorrectionSelector first, then CorrectionSet, and only then the mode.
 */
#include "DefectPixelAbstractionLayer/Source/DpcAdapterOrbeno.h"

#include "DefectPixelAbstractionLayer/Source/PixelDefect.h"
#include "DefectPixelAbstractionLayer/Source/PixelRowDefect.h"
#include "DefectPixelAbstractionLayer/Source/RowDefect.h"
#include "DefectPixelAbstractionLayer/Source/ScopedOpenFile.h"
#include "DefectPixelAbstractionLayer/Source/SensorBounds.h"

#include "QRVTools/src/Exception.h"

#include <boost/format.hpp>
#include <boost/make_shared.hpp>

#include <algorithm>
#include <string>
#include <utility>

namespace QRV {
namespace DPC {

namespace Orbeno {

const std::string CORRECTION_SELECTOR_FEATURE = "CorrectionSelector";
const std::string CORRECTION_SELECTOR_DPC = "DefectPixelCorrection";
const std::string CORRECTION_SET_SELECTOR_FEATURE = "CorrectionSet";
const std::string CORRECTION_SET_DEFAULT_FEATURE = "CorrectionSetDefault";
const std::string CORRECTION_MODE = "CorrectionMode";
// Start of the file name; the set's name follows without a separator, so a set named "User" is
// looked for as "DefectPixelCorrectionUser".
const std::string CORRECTION_SET_FILENAME = "DefectPixelCorrection";
const std::string CORRECTION_SET_USER = "User";
const std::string CORRECTION_SET_FACTORY = "Preset";

} // namespace Orbeno

using namespace Orbeno;

namespace {

// Only the presence of these two features is tested, to learn what the camera can mirror; their
// current values are not read here.
const std::string REVERSE_X_FEATURE = "ReverseX";
const std::string REVERSE_Y_FEATURE = "ReverseY";
const std::string MODE_ON = "On";
const std::string MODE_OFF = "Off";

} // namespace

// Rows and parts of rows, but no columns: addDefectsToBuilder has a case for each of these kinds,
// so a new entry here needs a new case there.
std::vector<SensorDefectType> initializeSupportedSensorDefectTypes()
{
    return {SensorDefectType::Pixel, SensorDefectType::Row, SensorDefectType::PixelRow};
}

ReverseCapability getReverseCapability(boost::shared_ptr<CameraAbstraction> camera)
{
    std::vector<std::string> features;
    try
    {
        features = camera->GetAvailableFeatures();
    }
    catch (const System::Exception& e)
    {
        // A guessed orientation would store or read the defects at mirrored positions.
        throw System::Exception("Could not read the camera's features to find its orientation: " + e.ToString(), true);
    }
    const bool reverseX = std::find(features.begin(), features.end(), REVERSE_X_FEATURE) != features.end();
    const bool reverseY = std::find(features.begin(), features.end(), REVERSE_Y_FEATURE) != features.end();
    // Both together must be tested first, or a camera with both features would be taken for one
    // that only mirrors in x.
    if (reverseX && reverseY)
    {
        return ReverseCapability::XY;
    }
    if (reverseX)
    {
        return ReverseCapability::X;
    }
    if (reverseY)
    {
        return ReverseCapability::Y;
    }
    return ReverseCapability::None;
}

// In the initialisers, camera means the parameter, which hides the member of the same name. It is
// emptied by the move, so the class has to declare the sensor size before the camera member.
DpcAdapterOrbeno::DpcAdapterOrbeno(boost::shared_ptr<CameraAbstraction> camera)
    : sensorWidth(static_cast<std::int32_t>(camera->GetFeatureIntegerValue("SensorWidth")))
    , sensorHeight(static_cast<std::int32_t>(camera->GetFeatureIntegerValue("SensorHeight")))
    , supportedDefectTypes(initializeSupportedSensorDefectTypes())
    , camera(std::move(camera))
{
}

DpcAdapterOrbeno::~DpcAdapterOrbeno() = default;

int DpcAdapterOrbeno::GetSensorWidth()
{
    return sensorWidth;
}

int DpcAdapterOrbeno::GetSensorHeight()
{
    return sensorHeight;
}

// Asks the camera on each call and makes new objects, so sets are to be compared by name and not
// by pointer.
std::vector<boost::shared_ptr<CorrectionSet>> DpcAdapterOrbeno::GetAvailableCorrectionSets()
{
    // Comes first so that the entries read next are those for defect pixel correction.
    SetCorrectionSelectorToDPC();
    std::vector<std::string> entries;
    try
    {
        entries = camera->GetFeatureEnumValues(CORRECTION_SET_SELECTOR_FEATURE);
    }
    catch (const System::Exception& e)
    {
        throw System::Exception("Could not get enum values of CorrectionSetSelect : " + e.ToString(), true);
    }
    std::vector<boost::shared_ptr<CorrectionSet>> sets;
    for (const std::string& entry : entries)
    {
        sets.push_back(boost::make_shared<CorrectionSet>(entry));
    }
    return sets;
}

boost::shared_ptr<CorrectionSet> DpcAdapterOrbeno::GetDefaultCorrectionSet()
{
    SetCorrectionSelectorToDPC();
    std::string name;
    try
    {
        name = camera->GetFeatureEnumValue(CORRECTION_SET_DEFAULT_FEATURE);
    }
    catch (const System::Exception& e)
    {
        throw System::Exception("Could not get enum value of CorrectionSetDefault: " + e.ToString(), true);
    }
    return boost::make_shared<CorrectionSet>(name);
}

// Checks the name against the entries of CorrectionSetDefault, not those of CorrectionSet, so a
// set that can be selected is refused if it cannot be the default. The default stays unchanged
// then, though CorrectionSelector has already been set.
void DpcAdapterOrbeno::SetDefaultCorrectionSet(const boost::shared_ptr<CorrectionSet>& set)
{
    SetCorrectionSelectorToDPC();
    std::vector<std::string> entries;
    try
    {
        entries = camera->GetFeatureEnumValues(CORRECTION_SET_DEFAULT_FEATURE);
    }
    catch (const System::Exception& e)
    {
        throw System::Exception("Could not get enum values of CorrectionSetDefault: " + e.ToString(), true);
    }
    const std::string name = set->getName();
    if (std::find(entries.begin(), entries.end(), name) == entries.end())
    {
        throw System::Exception("The given CorrectionSet " + name + " is not valid for CorrectionSetDefault", true);
    }
    try
    {
        camera->SetFeatureEnumValue(CORRECTION_SET_DEFAULT_FEATURE, name);
    }
    catch (const System::Exception& e)
    {
        throw System::Exception("Could not set value of CorrectionSetDefault: " + e.ToString(), true);
    }
}

// Only reads, and moves no selector. The mode belongs to the selected set, so another set is
// reported as off even while the mode is On.
bool DpcAdapterOrbeno::IsCorrectionSetEnabled(const boost::shared_ptr<CorrectionSet>& set)
{
    // A failed read is no answer: taken as "off", a toggle would switch the set on again.
    std::string selected;
    std::string mode;
    try
    {
        selected = camera->GetFeatureEnumValue(CORRECTION_SET_SELECTOR_FEATURE);
        mode = camera->GetFeatureEnumValue(CORRECTION_MODE);
    }
    catch (const System::Exception& e)
    {
        throw System::Exception(
            "Could not get the correction state of Correction Set " + set->getName() + ".\n" + e.ToString(), true);
    }
    return selected == set->getName() && mode == MODE_ON;
}

// Selects the set before changing the mode, because the mode has no set of its own to name.
// Switching a set off therefore also leaves it selected.
void DpcAdapterOrbeno::SetCorrectionSetEnabled(const boost::shared_ptr<CorrectionSet>& set, const bool& enabled)
{
    SetCorrectionSetSelector(set);
    try
    {
        camera->SetFeatureEnumValue(CORRECTION_MODE, enabled ? MODE_ON : MODE_OFF);
    }
    catch (const System::Exception& e)
    {
        throw System::Exception(
            "Could not set value of Correction mode for Correction Set " + set->getName() + ".\n" + e.ToString(), true);
    }
}

std::vector<SensorDefectType> DpcAdapterOrbeno::GetAvailableDefectTypes()
{
    return supportedDefectTypes;
}

bool DpcAdapterOrbeno::IsCorrectionSetReadable(const boost::shared_ptr<CorrectionSet>&)
{
    return true;
}

// Opens the file twice, once for its size and once for its content, so that an empty file can be
// answered without a read.
std::vector<boost::shared_ptr<SensorDefect>> DpcAdapterOrbeno::ReadCorrectionSet(
    const boost::shared_ptr<CorrectionSet>& set)
{
    const boost::shared_ptr<FileInterface> file = getFileForCorrectionSet(set);
    if (!file)
    {
        throw System::Exception("Could not get file " + CORRECTION_SET_FILENAME, true);
    }
    std::uint64_t size = 0;
    {
        // The braces end this guard's life before the file is opened a second time.
        ScopedOpenFile guard(file, FileInterface::FileOpenMode::Read);
        size = guard->GetSize();
        guard.Close();
    }
    // An empty file means no defects, and the decoder is not given zero bytes to parse.
    if (size == 0)
    {
        return {};
    }
    std::vector<std::uint8_t> bytes;
    {
        ScopedOpenFile guard(file, FileInterface::FileOpenMode::Read);
        guard->Read(bytes, 0);
        guard.Close();
    }
    return DpcFileOrbeno::getSensorDefectsListFromRawData(bytes, static_cast<std::uint16_t>(sensorWidth),
                                                          static_cast<std::uint16_t>(sensorHeight));
}

// A missing file is an error here, not an answer of false; false means that the file exists but
// refuses writing.
bool DpcAdapterOrbeno::IsCorrectionSetWritable(const boost::shared_ptr<CorrectionSet>& set)
{
    const boost::shared_ptr<FileInterface> file = getFileForCorrectionSet(set);
    if (!file)
    {
        throw System::Exception("Could not get file " + CORRECTION_SET_FILENAME, true);
    }
    return file->IsWritable();
}

bool DpcAdapterOrbeno::IsCorrectionSetAvailable(const boost::shared_ptr<CorrectionSet>& set)
{
    SetCorrectionSelectorToDPC();
    return camera->IsEnumEntryAvailable(CORRECTION_SET_SELECTOR_FEATURE, set->getName());
}

// Stores the list in the order check, convert, open, write. Space is not checked here; callers ask
// IsSpaceSufficient beforehand.
void DpcAdapterOrbeno::WriteCorrectionSet(const boost::shared_ptr<CorrectionSet>& set,
                                          const std::vector<boost::shared_ptr<SensorDefect>>& defects)
{
    // Before the writable check, whose file look-up already runs file operations on the camera.
    SensorBounds(sensorWidth, sensorHeight).requireAll(defects);
    if (!IsCorrectionSetWritable(set))
    {
        throw System::Exception("The given correction set cannot be overwritten", true);
    }
    const boost::shared_ptr<FileInterface> file = getFileForCorrectionSet(set);
    if (!file)
    {
        throw System::Exception("Could not get file for correction set " + set->getName(), true);
    }
    // Converted before the file is opened for writing, so a defect of a kind that cannot be
    // stored, or a camera whose orientation cannot be read, throws while the stored file is still
    // untouched.
    const std::vector<std::uint8_t> bytes = ConvertDefectsListToBinary(defects);
    ScopedOpenFile guard(file, FileInterface::FileOpenMode::Write);
    guard->Write(bytes);
    guard.Close();
}

// Builds the real file content to learn its size, so this also throws for defects that could not
// be written, instead of answering false.
bool DpcAdapterOrbeno::IsSpaceSufficient(const boost::shared_ptr<CorrectionSet>& set,
                                         const std::vector<boost::shared_ptr<SensorDefect>>& defects)
{
    const boost::shared_ptr<FileInterface> file = getFileForCorrectionSet(set);
    if (!file)
    {
        throw System::Exception("Could not get file for correction set " + set->getName(), true);
    }
    const std::vector<std::uint8_t> bytes = ConvertDefectsListToBinary(defects);
    // The comparison is strict: with a maximum of 1000 bytes, 999 are accepted and 1000 are not.
    return static_cast<std::uint64_t>(bytes.size()) < file->GetSizeMax();
}

// Judges the kinds and the position on the sensor only. There is no rule about neighbouring or
// overlapping defects, unlike in DpcAdapterLoadDefects.
bool DpcAdapterOrbeno::IsCorrectionSetValid(const boost::shared_ptr<CorrectionSet>&,
                                            const std::vector<boost::shared_ptr<SensorDefect>>& defects)
{
    for (const boost::shared_ptr<SensorDefect>& defect : defects)
    {
        const SensorDefectType kind = defect->GetSensorDefectType();
        if (std::find(supportedDefectTypes.begin(), supportedDefectTypes.end(), kind) == supportedDefectTypes.end())
        {
            return false;
        }
    }
    return SensorBounds(sensorWidth, sensorHeight).containsAll(defects);
}

void DpcAdapterOrbeno::RestoreFactorySettings(const boost::shared_ptr<CorrectionSet>&)
{
    throw System::Exception("RestoreFactorySettings is not available for Orbeno Cameras", true);
}

bool DpcAdapterOrbeno::IsRestoreFactorySettingsAvailable(const boost::shared_ptr<CorrectionSet>&)
{
    return false;
}

// Erasing means storing an empty list by the normal path: the file stays and holds what the
// builder makes of no defects. A set that cannot be written throws, as in any other write. The
// caller's pointer is left as it is.
void DpcAdapterOrbeno::EraseCorrectionSet(boost::shared_ptr<CorrectionSet>& set)
{
    WriteCorrectionSet(set, {});
}

void DpcAdapterOrbeno::SetCorrectionSelectorToDPC()
{
    try
    {
        camera->SetFeatureEnumValue(CORRECTION_SELECTOR_FEATURE, CORRECTION_SELECTOR_DPC);
    }
    catch (const System::Exception& e)
    {
        throw System::Exception("Could not set CorrectionSelector: " + e.ToString(), true);
    }
}

// Two steps in a fixed order: CorrectionSelector first, so that the set is then chosen for defect
// pixel correction. If the second step fails, the first stays in effect on the camera.
void DpcAdapterOrbeno::SetCorrectionSetSelector(const boost::shared_ptr<CorrectionSet>& set)
{
    SetCorrectionSelectorToDPC();
    try
    {
        camera->SetFeatureEnumValue(CORRECTION_SET_SELECTOR_FEATURE, set->getName());
    }
    catch (const System::Exception& e)
    {
        throw System::Exception(
            "Could not set CorrectionSetSelector for CorrectionSet" + set->getName() + ".\n" + e.ToString(), true);
    }
}

// The name must match exactly. Without a match the result is an empty pointer, which each caller
// turns into its own error.
boost::shared_ptr<FileInterface> DpcAdapterOrbeno::getFileForCorrectionSet(const boost::shared_ptr<CorrectionSet>& set)
{
    const std::string wanted = CORRECTION_SET_FILENAME + set->getName();
    for (const boost::shared_ptr<FileInterface>& file : camera->GetFiles())
    {
        if (file->GetName() == wanted)
        {
            // The returned copy shares ownership, so the file object outlives the list it was
            // found in.
            return file;
        }
    }
    return boost::shared_ptr<FileInterface>();
}

// Makes the file content for both writing and the size check, so the two always agree on the
// format. The orientation is looked up anew on each call, and a failure there passes through as an
// exception.
std::vector<std::uint8_t> DpcAdapterOrbeno::ConvertDefectsListToBinary(
    const std::vector<boost::shared_ptr<SensorDefect>>& defects)
{
    DpcFileOrbeno builder(getReverseCapability(camera),
                          static_cast<std::uint32_t>(sensorWidth),
                          static_cast<std::uint32_t>(sensorHeight));
    addDefectsToBuilder(builder, defects);
    return builder.getRawData();
}

void DpcAdapterOrbeno::addDefectsToBuilder(DpcFileOrbeno& builder,
                                           const std::vector<boost::shared_ptr<SensorDefect>>& defects)
{
    // The builder takes 16-bit coordinates: a larger one would be cut to another pixel on the sensor.
    SensorBounds(sensorWidth, sensorHeight).requireAll(defects);
    for (const boost::shared_ptr<SensorDefect>& defect : defects)
    {
        // The type tag decides the cast, so each object must really be of the class its tag names.
        switch (defect->GetSensorDefectType())
        {
        case SensorDefectType::Pixel: {
            PixelDefect& pixel = static_cast<PixelDefect&>(*defect);
            builder.addSinglePixelDefect(static_cast<std::uint16_t>(pixel.getX()),
                                         static_cast<std::uint16_t>(pixel.getY()));
            break;
        }
        case SensorDefectType::PixelRow: {
            PixelRowDefect& run = static_cast<PixelRowDefect&>(*defect);
            // The builder takes the first and the last column, not a width: a run from x 10 with
            // width 5 is passed as 10 and 14.
            builder.addPixelRowDefect(static_cast<std::uint16_t>(run.getX()),
                                      static_cast<std::uint16_t>(run.getX() + run.getWidth() - 1),
                                      static_cast<std::uint16_t>(run.getY()));
            break;
        }
        case SensorDefectType::Row:
            // A whole row is given by its y alone; its extent comes from the sensor width the
            // builder already has.
            builder.addRowDefect(static_cast<std::uint16_t>(static_cast<RowDefect&>(*defect).getY()));
            break;
        default:
            // Left out, the defect would be reported as stored and stay uncorrected.
            throw System::Exception(
                "The " + SensorBounds::describe(defect) + " is of a kind this camera cannot store.", true);
        }
    }
}

} // namespace DPC
} // namespace QRV
