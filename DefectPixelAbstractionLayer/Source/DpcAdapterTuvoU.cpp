/*
 * Reads, writes, erases and switches defect pixel correction sets on a camera that keeps all of
 * them behind one file. An operation points CorrectionSelector at the defect pixel correction,
 * then selects the set, and only then touches the file or CorrectionMode, because both refer to
 * the set selected at that moment. withSetSelected wraps this sequence for reading, writing,
 * erasing, the space check and switching off. Defect lists pass through DpcFileTuvoU on their way
 * to and from file bytes, using the sensor size held by the base class. Failures of the feature
 * calls in this code are raised again with text that names the feature.
 */
#include "DefectPixelAbstractionLayer/Source/DpcAdapterTuvoU.h"

#include "DefectPixelAbstractionLayer/Source/DpcFileTuvoU.h"
#include "DefectPixelAbstractionLayer/Source/ScopedEnumRestore.h"
#include "DefectPixelAbstractionLayer/Source/ScopedOpenFile.h"
#include "DefectPixelAbstractionLayer/Source/SensorBounds.h"

#include "QRVTools/src/Exception.h"

#include <boost/format.hpp>
#include <boost/make_shared.hpp>

#include <algorithm>
#include <string>

namespace QRV {
namespace DPC {

namespace TuvoU {

const std::string CORRECTION_SELECTOR_FEATURE = "CorrectionSelector";
const std::string CORRECTION_SELECTOR_DPC = "DefectPixelCorrection";
const std::string CORRECTION_SET_SELECTOR_FEATURE = "CorrectionSetSelector";
const std::string CORRECTION_SET_DEFAULT_FEATURE = "CorrectionSetDefault";
const std::string CORRECTION_MODE = "CorrectionMode";
// Same text as CORRECTION_SELECTOR_DPC but another role: this is the file name
// getFileForCorrectionSet looks for, the other is an entry of the CorrectionSelector feature.
const std::string CORRECTION_SET_FILENAME = "DefectPixelCorrection";
const std::string CORRECTION_SET_USER = "User";
const std::string CORRECTION_SET_FACTORY = "Factory";

} // namespace TuvoU

using namespace TuvoU;

namespace {

const std::string MODE_ON = "On";
const std::string MODE_OFF = "Off";

} // namespace

// The reverse capability is asked for once, here, and goes into each file that
// ConvertDefectsListToBinary builds.
DpcAdapterTuvoU::DpcAdapterTuvoU(boost::shared_ptr<CameraAbstraction> camera)
    : DpcAdapterOrbeno(camera)
    , reverseCapability(getReverseCapability(camera))
{
}

DpcAdapterTuvoU::~DpcAdapterTuvoU() = default;

// Runs the operation on the set's selection and puts the camera's selection back afterwards, also
// when the operation fails.
template <typename Operation>
auto DpcAdapterTuvoU::withSetSelected(const boost::shared_ptr<CorrectionSet>& set, Operation operation)
{
    // Comes before the guard reads CorrectionSetSelector, so that the remembered entry is the one
    // that applies to the defect pixel correction.
    SetCorrectionSelectorToDPC();
    ScopedEnumRestore selection(camera, CORRECTION_SET_SELECTOR_FEATURE);
    // With "User" selected and "User" asked for, the selector is not written at all; with
    // "Factory" asked for, it is written once inside Run.
    const bool change = selection.Previous() != set->getName();
    if (change)
    {
        selection.Changing();
    }
    // The selection itself happens inside Run, so a failure there takes the same way out as a
    // failure of the operation. The result type is deduced, which is why this definition has to
    // stand above its callers.
    return selection.Run([&] {
        if (change)
        {
            selectSetEntry(set);
        }
        return operation();
    });
}

// Takes the sets from the entries of CorrectionSetSelector. Each call builds new objects, so a set
// is identified by its name and not by its pointer.
std::vector<boost::shared_ptr<CorrectionSet>> DpcAdapterTuvoU::GetAvailableCorrectionSets()
{
    SetCorrectionSelectorToDPC();
    std::vector<std::string> entries;
    try
    {
        entries = camera->GetFeatureEnumValues(CORRECTION_SET_SELECTOR_FEATURE);
    }
    catch (const System::Exception& e)
    {
        throw System::Exception("Could not get enum values of CorrectionSetSelect: " + e.ToString(), true);
    }
    std::vector<boost::shared_ptr<CorrectionSet>> sets;
    for (const std::string& entry : entries)
    {
        sets.push_back(boost::make_shared<CorrectionSet>(entry));
    }
    return sets;
}

// Reads CorrectionSetDefault and leaves the current selection alone; the default set need not be
// the selected one.
boost::shared_ptr<CorrectionSet> DpcAdapterTuvoU::GetDefaultCorrectionSet()
{
    SetCorrectionSelectorToDPC();
    std::string name;
    try
    {
        name = camera->GetFeatureEnumValue(CORRECTION_SET_DEFAULT_FEATURE);
    }
    catch (const System::Exception& e)
    {
        throw System::Exception("Could not get value of CorrectionSetDefault: " + e.ToString(), true);
    }
    return boost::make_shared<CorrectionSet>(name);
}

void DpcAdapterTuvoU::SetDefaultCorrectionSet(const boost::shared_ptr<CorrectionSet>& set)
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
    // The name is checked against the entries of CorrectionSetDefault, not those of
    // CorrectionSetSelector, so a listed set can still be refused here, before anything is written
    // to this feature.
    if (std::find(entries.begin(), entries.end(), name) == entries.end())
    {
        throw System::Exception("The given CorrectionSet is not valid for CorrectionSetDefault", true);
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

bool DpcAdapterTuvoU::IsCorrectionSetEnabled(const boost::shared_ptr<CorrectionSet>& set)
{
    // The camera corrects with the selected set only: another set's mode tells nothing, and selecting
    // it to ask would switch the correction over to it.
    SetCorrectionSelectorToDPC();
    std::string selected;
    try
    {
        selected = camera->GetFeatureEnumValue(CORRECTION_SET_SELECTOR_FEATURE);
    }
    catch (const System::Exception& e)
    {
        throw System::Exception("Could not get value of CorrectionSetSelector: " + e.ToString(), true);
    }
    // With "Factory" selected, a question about "User" gives false, whatever mode "User" has.
    if (selected != set->getName())
    {
        return false;
    }
    std::string mode;
    try
    {
        mode = camera->GetFeatureEnumValue(CORRECTION_MODE);
    }
    catch (const System::Exception& e)
    {
        throw System::Exception(
            "Could not get value of CorrectionMode for CorrectionSet " + set->getName() + ".\n" + e.ToString(), true);
    }
    // A mode other than "On" counts as switched off.
    return mode == MODE_ON;
}

void DpcAdapterTuvoU::SetCorrectionSetEnabled(const boost::shared_ptr<CorrectionSet>& set, const bool& enabled)
{
    // Writes to the set that is selected when it runs, so both branches below select first and
    // call it afterwards.
    const auto writeMode = [&] {
        try
        {
            camera->SetFeatureEnumValue(CORRECTION_MODE, enabled ? MODE_ON : MODE_OFF);
        }
        catch (const System::Exception& e)
        {
            throw System::Exception("Could not set value of CorrectionMode for CorrectionSet " + set->getName()
                                        + ".\n" + e.ToString(),
                                    true);
        }
    };
    if (enabled)
    {
        // Switching on is the choice of the set the camera corrects with: it stays selected.
        SetCorrectionSetSelector(set);
        // If the selection throws, this is not reached and no other set's mode is changed by
        // mistake.
        writeMode();
        return;
    }
    // Switching a set off must not move the correction away from the set that is selected.
    withSetSelected(set, writeMode);
}

std::vector<boost::shared_ptr<SensorDefect>> DpcAdapterTuvoU::ReadCorrectionSet(
    const boost::shared_ptr<CorrectionSet>& set)
{
    return withSetSelected(set, [&]() -> std::vector<boost::shared_ptr<SensorDefect>> {
        // Looked up with the set already selected, since the same file name stands for the content
        // of the selected set.
        const boost::shared_ptr<FileInterface> file = getFileForCorrectionSet(set);
        if (!file)
        {
            throw System::Exception("Could not get file " + CORRECTION_SET_FILENAME, true);
        }
        // An empty file is a set without defects. It gives an empty list without being opened, so
        // the decoder does not see zero bytes.
        if (file->GetSize() == 0)
        {
            return {};
        }
        std::vector<std::uint8_t> bytes;
        ScopedOpenFile guard(file, FileInterface::FileOpenMode::Read);
        guard->Read(bytes, 0);
        // The bytes are complete here, so the file is closed before decoding and a decoding error
        // does not happen with the file open.
        guard.Close();
        return DpcFileTuvoU::getSensorDefectsListFromRawData(bytes, static_cast<std::uint16_t>(sensorWidth),
                                                              static_cast<std::uint16_t>(sensorHeight));
    });
}

// There is no check of its own for writing: a set is writable exactly when the inherited check
// calls it readable, and IsCorrectionSetAvailable passes on the same answer.
bool DpcAdapterTuvoU::IsCorrectionSetWritable(const boost::shared_ptr<CorrectionSet>& set)
{
    return IsCorrectionSetReadable(set);
}

bool DpcAdapterTuvoU::IsCorrectionSetAvailable(const boost::shared_ptr<CorrectionSet>& set)
{
    return IsCorrectionSetWritable(set);
}

void DpcAdapterTuvoU::WriteCorrectionSet(const boost::shared_ptr<CorrectionSet>& set,
                                         const std::vector<boost::shared_ptr<SensorDefect>>& defects)
{
    // Before the set selection: a refused list changes nothing on the camera.
    SensorBounds(sensorWidth, sensorHeight).requireAll(defects);
    withSetSelected(set, [&] {
        // Runs with the set selected, after the bounds check that needed no selection; an
        // exception here still goes through the restoring path of withSetSelected.
        if (!IsCorrectionSetValid(set, defects))
        {
            throw System::Exception("The given CorrectionSet Data is not valid!", true);
        }
        const boost::shared_ptr<FileInterface> file = requireFile(set);
        // Conversion and size check come before the open for writing, because that open truncates
        // the file. A list that is too large therefore leaves the stored set as it was.
        const std::vector<std::uint8_t> bytes = ConvertDefectsListToBinary(defects);
        const std::uint64_t size = bytes.size();
        const std::uint64_t sizeMax = file->GetSizeMax();
        // A file of exactly sizeMax bytes is still accepted, in line with IsSpaceSufficient.
        if (size > sizeMax)
        {
            throw System::Exception((boost::format("Space is not sufficient: Max filesize: %1%; Size of Defects: %2%")
                                     % sizeMax % size)
                                        .str(),
                                    true);
        }
        ScopedOpenFile guard(file, FileInterface::FileOpenMode::Write);
        guard->Write(bytes);
        guard.Close();
    });
}

// Builds the complete file in memory and compares its real size instead of estimating it from the
// number of defects. The set has to be selected because the limit is asked from its file.
bool DpcAdapterTuvoU::IsSpaceSufficient(const boost::shared_ptr<CorrectionSet>& set,
                                        const std::vector<boost::shared_ptr<SensorDefect>>& defects)
{
    return withSetSelected(set, [&] {
        const boost::shared_ptr<FileInterface> file = requireFile(set);
        const std::vector<std::uint8_t> bytes = ConvertDefectsListToBinary(defects);
        return static_cast<std::uint64_t>(bytes.size()) <= file->GetSizeMax();
    });
}

// Raises for each set without contacting the camera.
void DpcAdapterTuvoU::RestoreFactorySettings(const boost::shared_ptr<CorrectionSet>&)
{
    throw System::Exception("RestoreFactorySettings is not supported by Tuvo-U", true);
}

void DpcAdapterTuvoU::EraseCorrectionSet(boost::shared_ptr<CorrectionSet>& set)
{
    withSetSelected(set, [&] {
        const boost::shared_ptr<FileInterface> file = requireFile(set);
        // A set that is already empty counts as erased, and the file is not opened.
        if (file->GetSize() == 0)
        {
            return;
        }
        // Writing no bytes transfers nothing: the set is emptied by the open for writing, which
        // truncates the file on the camera. Check that it did rather than report a set as erased.
        {
            // The block ends the guard's life before the size is asked for again below.
            ScopedOpenFile guard(file, FileInterface::FileOpenMode::Write);
            guard->Write(std::vector<std::uint8_t>());
            guard.Close();
        }
        const std::uint64_t left = file->GetSize();
        if (left != 0)
        {
            throw System::Exception(
                (boost::format("The correction set %1% could not be erased: its file still holds %2% bytes.")
                 % set->getName() % left)
                    .str(),
                true);
        }
    });
}

// Written at the start of the operations without reading it first, since nothing here records
// which correction was selected last.
void DpcAdapterTuvoU::SetCorrectionSelectorToDPC()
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

// Leaves the set selected, unlike withSetSelected; SetCorrectionSetEnabled relies on that when
// switching on.
void DpcAdapterTuvoU::SetCorrectionSetSelector(const boost::shared_ptr<CorrectionSet>& set)
{
    SetCorrectionSelectorToDPC();
    selectSetEntry(set);
}

// Expects CorrectionSelector to point at the defect pixel correction already. Both callers see to
// that, which saves writing it twice.
void DpcAdapterTuvoU::selectSetEntry(const boost::shared_ptr<CorrectionSet>& set)
{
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

// The set is ignored because the name is the same for all of them; the caller must have selected
// it. Returns a null pointer when no file has the name, which ReadCorrectionSet and requireFile
// turn into an exception.
boost::shared_ptr<FileInterface> DpcAdapterTuvoU::getFileForCorrectionSet(const boost::shared_ptr<CorrectionSet>&)
{
    for (const boost::shared_ptr<FileInterface>& file : camera->GetFiles())
    {
        if (file->GetName() == CORRECTION_SET_FILENAME)
        {
            return file;
        }
    }
    return boost::shared_ptr<FileInterface>();
}

// Starts from a fresh builder on each call. Writing and the space check both use it, so the size
// that is checked is the size that is written.
std::vector<std::uint8_t> DpcAdapterTuvoU::ConvertDefectsListToBinary(
    const std::vector<boost::shared_ptr<SensorDefect>>& defects)
{
    DpcFileTuvoU builder(reverseCapability,
                         static_cast<std::uint32_t>(sensorWidth),
                         static_cast<std::uint32_t>(sensorHeight));
    addDefectsToBuilder(builder, defects);
    return builder.getRawData();
}

// For callers that cannot go on without the file: the result is not null, a missing file raises
// instead.
boost::shared_ptr<FileInterface> DpcAdapterTuvoU::requireFile(const boost::shared_ptr<CorrectionSet>& set)
{
    const boost::shared_ptr<FileInterface> file = getFileForCorrectionSet(set);
    if (!file)
    {
        throw System::Exception("Could not get file for CorrectionSet " + set->getName(), true);
    }
    return file;
}

} // namespace DPC
} // namespace QRV
