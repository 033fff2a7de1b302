/*
 * Holds the table of camera families and the steps the workflow tests are made of.
 * OpenFamilyCamera picks the virtual camera for a family and stores family, profile and camera in
 * the fixture; the other helpers depend on these, so it must run first. Each helper then wraps the
 * camera, gets an adapter from DpcAdapterManager, finds a set by name and does one step.
 */
#include "FamilyWorkflow.h"

#include "DefectPixelAbstractionLayer/Source/DpcAdapterEstablishedGigE.h"
#include "DefectPixelAbstractionLayer/Source/DpcAdapterLoadDefects.h"
#include "DefectPixelAbstractionLayer/Source/DpcAdapterManager.h"
#include "DefectPixelAbstractionLayer/Source/DpcAdapterOrbeno.h"
#include "DefectPixelAbstractionLayer/Source/DpcAdapterQuorralPro.h"
#include "DefectPixelAbstractionLayer/Source/DpcAdapterTuvoU.h"
#include "DefectPixelAbstractionLayer/Source/LmrCamera.h"
#include "FrameGrabber.h"

#include <LmrApi/Virtual/DefaultCameras.h>

#include <stdexcept>

namespace EndToEnd
{

using namespace QRV::DPC;
using LmrApi::Virtual::CameraKind;

namespace
{

// Each instantiation is an ordinary function, so the table can store it as the check for the
// family's adapter class.
template <typename Adapter>
bool is(DpcAdapter* adapter)
{
    return dynamic_cast<Adapter*>(adapter) != nullptr;
}

// Small enough to stream quickly; the layout of the factory defects scales with it.
const std::uint32_t TestWidth = 128;
const std::uint32_t TestHeight = 96;

}

// Set names and writable flags belong together by index. The three names at the end of a row are
// the factory set, the target set for uploads and the default set, which is empty for QuorralPro.
// The target must be writable, and the kinds must equal what the adapter reports, as Upload
// checks. The two masking tables have a single set that plays all three parts.
std::vector<FamilyCase> DefaultSetFamilies()
{
    using T = SensorDefectType;
    return {
        {"Orbeno", CameraKind::Orbeno, is<DpcAdapterOrbeno>, {"Preset", "User"}, {false, true},
         {T::Pixel, T::Row, T::PixelRow}, "Preset", "User", "Preset"},
        {"TuvoU", CameraKind::TuvoU, is<DpcAdapterTuvoU>, {"Factory", "User"}, {true, true},
         {T::Pixel, T::Row, T::PixelRow}, "Factory", "User", "Factory"},
        {"QuorralPro", CameraKind::QuorralPro, is<DpcAdapterQuorralPro>, {"DPC_000", "DPC_User_1", "DPC_User_2"},
         {false, true, true}, {T::Pixel}, "DPC_000", "DPC_User_1", ""},
        {"DefectMaskingGigE", CameraKind::DefectMaskingGigE, is<DpcAdapterEstablishedGigE>, {"DefectMaskingTable"},
         {true}, {T::Pixel}, "DefectMaskingTable", "DefectMaskingTable", "DefectMaskingTable"},
        {"ColumnMaskingGigE", CameraKind::ColumnMaskingGigE, is<DpcAdapterLoadDefects>, {"ColumnMaskingTable"},
         {true}, {T::Pixel, T::PixelColumn, T::Column}, "ColumnMaskingTable", "ColumnMaskingTable",
         "ColumnMaskingTable"},
    };
}

void PrintTo(const FamilyCase& family, std::ostream* out)
{
    *out << family.label;
}

void FamilyWorkflowTest::OpenFamilyCamera(const FamilyCase& wanted)
{
    // Stored before the loop, which selects by family.kind.
    family = wanted;
    for (LmrApi::Virtual::CameraSettings settings : LmrApi::Virtual::DefaultCameraSettings())
    {
        if (settings.kind != family.kind)
            continue;
        // The loop variable is a copy, so the size can be changed here, and it has to be set
        // before MakeCamera builds the profile from it.
        settings.width = TestWidth;
        settings.height = TestHeight;
        profile = LmrApi::Virtual::MakeCamera(settings);
        // The frame rate goes into the profile before AddOpenCamera receives it.
        profile.SetFeature(LmrApi::Virtual::FeatureProfile::Float("AcquisitionFrameRate", 200.0, 1.0, 500.0));
        camera = AddOpenCamera(profile);
        return;
    }
    FAIL() << "the default set has no camera of that kind";
}

// Each call makes a new wrapper around the same opened camera.
boost::shared_ptr<CameraAbstraction> FamilyWorkflowTest::Wrapper()
{
    return boost::shared_ptr<CameraAbstraction>(new LmrCamera(camera));
}

DpcAdapterPtr FamilyWorkflowTest::Adapter()
{
    const boost::shared_ptr<CameraAbstraction> wrapper = Wrapper();
    EXPECT_TRUE(DpcAdapterManager::IsCompatible(wrapper));
    return DpcAdapterManager::GetCompatibleDpcAdapter(wrapper);
}

// Throws instead of returning null, so callers can use the result unchecked and a wrong name fails
// the test with that name in the message.
CorrectionSetPtr FamilyWorkflowTest::Find(DpcAdapterPtr& adapter, const std::string& name)
{
    for (const CorrectionSetPtr& set : adapter->GetAvailableCorrectionSets())
        if (set->getName() == name)
            return set;
    throw std::logic_error("the adapter lists no set " + name);
}

std::vector<SetRecord> FamilyWorkflowTest::ListSets(int& width, int& height)
{
    DpcAdapterPtr adapter = Adapter();
    width = adapter->GetSensorWidth();
    height = adapter->GetSensorHeight();
    std::vector<SetRecord> records;
    for (const CorrectionSetPtr& set : adapter->GetAvailableCorrectionSetsWithMetadata())
    {
        // The last three flags are placeholders filled in just below. Note that empty is the
        // opposite of readable.
        SetRecord record{set->getName(), adapter->IsCorrectionSetWritable(set),
                         adapter->IsCorrectionSetAvailable(set), false, false, false};
        record.empty = !adapter->IsCorrectionSetReadable(set);
        record.on = adapter->IsCorrectionSetEnabled(set);
        record.restoreAvailable = adapter->IsRestoreFactorySettingsAvailable(set);
        records.push_back(record);
    }
    return records;
}

SensorDefectList FamilyWorkflowTest::ReadSet(const std::string& name)
{
    DpcAdapterPtr adapter = Adapter();
    return adapter->ReadCorrectionSet(Find(adapter, name));
}

SensorDefectList FamilyWorkflowTest::Upload(const std::string& name, const SensorDefectList& defects)
{
    DpcAdapterPtr adapter = Adapter();
    const CorrectionSetPtr target = Find(adapter, name);
    // The metadata has to be on the set before the checks and the write, which all receive this
    // same object.
    target->setMetadata("ExposureTime", 10000.0);
    target->setMetadata("Gain", 1.0);
    target->setMetadata("Temperature", 30.0);
    // These checks do not stop the function: the write is tried even if one fails, so a single run
    // shows both results.
    EXPECT_TRUE(adapter->IsCorrectionSetWritable(target));
    EXPECT_EQ(family.kinds, adapter->GetAvailableDefectTypes());
    EXPECT_TRUE(adapter->IsSpaceSufficient(target, defects));
    EXPECT_TRUE(adapter->IsCorrectionSetValid(target, defects));
    adapter->WriteCorrectionSet(target, defects);
    // Reads through the adapter that wrote; ReadSet gives the independent view through another
    // one.
    return adapter->ReadCorrectionSet(target);
}

bool FamilyWorkflowTest::Toggle(const std::string& name)
{
    DpcAdapterPtr adapter = Adapter();
    const CorrectionSetPtr set = Find(adapter, name);
    adapter->SetCorrectionSetEnabled(set, !adapter->IsCorrectionSetEnabled(set));
    // Asks a second adapter, so the answer does not rest on state the first one may have kept.
    return Adapter()->IsCorrectionSetEnabled(set);
}

std::string FamilyWorkflowTest::DefaultSetName()
{
    const boost::shared_ptr<CameraAbstraction> wrapper = Wrapper();
    DpcAdapterPtr adapter = DpcAdapterManager::GetCompatibleDpcAdapter(wrapper);
    EXPECT_TRUE(DpcAdapterManager::IsCompatible(wrapper));
    return adapter->GetDefaultCorrectionSet()->getName();
}

// Exceptions from the adapter pass through, which the test for families without a default set
// relies on.
void FamilyWorkflowTest::SetDefault(const std::string& name)
{
    DpcAdapterPtr adapter = Adapter();
    adapter->SetDefaultCorrectionSet(Find(adapter, name));
}

Pixels FamilyWorkflowTest::BrightPixelsWithCorrection(bool on)
{
    DpcAdapterPtr adapter = Adapter();
    // Correction is switched before the frame is grabbed, so the frame reflects the requested
    // state.
    adapter->SetCorrectionSetEnabled(Find(adapter, family.targetSet), on);
    const std::vector<std::uint8_t> frame = GrabFrame(camera);
    // Expects one byte per pixel and no padding between rows; the index arithmetic below depends
    // on it.
    EXPECT_EQ(std::size_t(profile.sensor.width) * profile.sensor.height, frame.size());
    Pixels bright;
    // Only the full value 255 counts as bright. The index splits into column and row: at a width
    // of 128, index 300 is x 44, y 2. Pixels come out row by row and each once, and callers
    // compare the list including its order.
    for (std::size_t i = 0; i < frame.size(); ++i)
        if (frame[i] == 255)
            bright.push_back({static_cast<std::uint32_t>(i % profile.sensor.width),
                              static_cast<std::uint32_t>(i / profile.sensor.width)});
    return bright;
}

}
