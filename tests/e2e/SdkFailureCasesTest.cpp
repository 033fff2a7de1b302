// The SDK failures that once passed for answers, each with the error it now ends in and the camera it leaves.
#include "FamilyWorkflow.h"

#include "QRVTools/src/Exception.h"
#include "tests/support/FullDisk.h"

#include <LmrApi/Virtual/VirtualCameras.h>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using namespace EndToEnd;
using namespace QRV::DPC;
using LmrApi::Virtual::Fault;
using LmrApi::Virtual::FaultMode;

namespace
{

// Enable and Disable run the same code in Run; they differ in the state the test prepares
// beforehand.
enum class Step
{
    Write,
    Erase,
    Enable,
    Disable
};

struct FailureCase
{
    // Used as the test's name suffix, so it must be unique and free of spaces and punctuation
    // other than underscores.
    const char* label;
    std::size_t family; // index into DefaultSetFamilies()
    Step step;
    Fault fault;
    std::string error;
};

void PrintTo(const FailureCase& c, std::ostream* out)
{
    *out << c.label;
}

// Shared start of the texts for writes and erases that fail while looking up the orientation; the
// rows append the lower error to it.
const std::string Orientation = "Could not read the camera's features to find its orientation: ";

// The write and erase rows fail while the camera's features are being listed or named, the
// switch-off rows while the state is being read, and the QuorralPro row while a value is being set
// for the switch.
std::vector<FailureCase> FailureCases()
{
    return {
        {"OrbenoWriteWithAFeatureNameUnreadable", Orbeno, Step::Write,
         Fault::OnFeature("ReverseY", "GetName", LmrErrorTimeout, FaultMode::Always),
         Orientation + "Could not get the name of a feature of the camera. (Error code: -12)"},
        {"OrbenoEraseWithAFeatureNameUnreadable", Orbeno, Step::Erase,
         Fault::OnFeature("ReverseX", "GetName", LmrErrorTimeout, FaultMode::Always),
         Orientation + "Could not get the name of a feature of the camera. (Error code: -12)"},
        {"TuvoUWriteWithTheFeatureListUnreadable", TuvoU, Step::Write,
         Fault::OnCamera("GetFeatures", LmrErrorTimeout),
         Orientation + "Could not get the features of the camera. (Error code: -12)"},
        {"OrbenoSwitchOffWithTheModeUnreadable", Orbeno, Step::Disable,
         Fault::OnFeature("CorrectionMode", "GetValue", LmrErrorTimeout),
         "Could not get the correction state of Correction Set User.\n"
         "Could not get value of feature \"CorrectionMode\". (Error code: -12)"},
        {"OrbenoSwitchOffWithTheSelectedSetUnreadable", Orbeno, Step::Disable,
         Fault::OnFeature("CorrectionSet", "GetValue", LmrErrorTimeout),
         "Could not get the correction state of Correction Set User.\n"
         "Could not get value of feature \"CorrectionSet\". (Error code: -12)"},
        {"QuorralProEnableWithTheDatasetRefused", QuorralPro, Step::Enable,
         Fault::OnFeature("DPCDatasetFileId", "SetValue", LmrErrorTimeout),
         "Could not set value of Correction mode for Correction Set DPC_User_1.\n"
         "Could not set value of feature \"DPCDatasetFileId\". (Error code: -12)"},
    };
}

class SdkFailureCases : public FamilyWorkflowTest, public ::testing::WithParamInterface<FailureCase>
{
protected:
    void SetUp() override
    {
        FamilyWorkflowTest::SetUp();
        OpenFamilyCamera(DefaultSetFamilies().at(GetParam().family));
    }

    // Every stored file and each set's on/off state.
    std::string CameraState()
    {
        // Builds one text so that two states can be compared with a plain equality and a
        // difference is readable in the test output.
        std::string state;
        const LmrApi::Virtual::DevicePtr device = LmrApi::Virtual::GetDevice(profile.id);
        for (const std::string& name : device->Files().GetNames())
        {
            std::vector<std::uint8_t> content;
            device->Files().GetContent(name, content);
            // A closed file F with the bytes 1, 2 and 3 gives "F:3 1,2,3,". The word "open" makes
            // a file handle left behind by a failed operation count as a change.
            state += name + ":" + std::to_string(content.size()) + (device->Files().IsOpen(name) ? " open " : " ");
            for (std::uint8_t byte : content)
                state += std::to_string(byte) + ",";
            state += "\n";
        }
        // The on/off states come from a new adapter, not from the one that failed. This reads
        // camera features, so injected faults must be cleared before the call.
        DpcAdapterPtr adapter = Adapter();
        for (const CorrectionSetPtr& set : adapter->GetAvailableCorrectionSets())
            state += set->getName() + (adapter->IsCorrectionSetEnabled(set) ? " on\n" : " off\n");
        return state;
    }

    void Run(Step step)
    {
        // One adapter finds the set and carries out the operation. Exceptions are left to the
        // caller.
        DpcAdapterPtr adapter = Adapter();
        CorrectionSetPtr target = Find(adapter, family.targetSet);
        switch (step)
        {
        case Step::Write:
            // This list is not the one the test uploaded before, so a write that got through in
            // spite of the error changes the stored bytes.
            adapter->WriteCorrectionSet(target, GroundTruthAs(profile.sensor, family.kinds));
            break;
        case Step::Erase:
            adapter->EraseCorrectionSet(target);
            break;
        case Step::Enable:
        case Step::Disable:
            // The state is read before the switch is called, so when that read throws,
            // SetCorrectionSetEnabled is not reached. The direction is the opposite of the current
            // state: a set that is on gets switched off.
            adapter->SetCorrectionSetEnabled(target, !adapter->IsCorrectionSetEnabled(target));
            break;
        }
    }
};

TEST_P(SdkFailureCases, TheOperationFailsAndLeavesTheCameraAsItWas)
{
    // Gives the target set known content, so that a failed write or erase has something to lose.
    Upload(family.targetSet, OneOfEachKind(family.kinds, profile.sensor.width, profile.sensor.height));
    if (GetParam().step == Step::Disable)
    {
        DpcAdapterPtr adapter = Adapter();
        // Run inverts the state it finds, so a switch-off case needs the set on first; otherwise
        // it would test switching on.
        adapter->SetCorrectionSetEnabled(Find(adapter, family.targetSet), true);
    }
    // Taken after the preparation and before the fault, so the upload and the switch-on are part
    // of the expected state.
    const std::string before = CameraState();

    LmrApi::Virtual::InjectFault(GetParam().fault);
    std::string error = "no error";
    try
    {
        Run(GetParam().step);
    }
    catch (const QRV::System::Exception& caught)
    {
        error = caught.ToString();
    }
    // Has to come before the second CameraState, which reads the correction states and would
    // itself run into a fault on CorrectionMode.
    LmrApi::Virtual::ClearFaults();
    EXPECT_EQ(GetParam().error, error);
    EXPECT_EQ(before, CameraState());
}

INSTANTIATE_TEST_SUITE_P(DefaultSet, SdkFailureCases, ::testing::ValuesIn(FailureCases()),
                         [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.label; });

// Has no set-up of its own, because the test opens the camera three times: to store the set, to
// save on the full disk and to reload.
class FullDiskFamilies : public FamilyWorkflowTest, public ::testing::WithParamInterface<FamilyCase>
{
};

TEST_P(FullDiskFamilies, TheStoredSetReloadsAfterASaveOnAFullDisk)
{
    OpenFamilyCamera(GetParam());
    const SensorDefectList stored = OneOfEachKind(family.kinds, profile.sensor.width, profile.sensor.height);
    Upload(family.targetSet, stored);
    // The camera is closed and removed so that the next opening starts from what was saved, not
    // from an object still in memory.
    ASSERT_EQ(LmrErrorSuccess, camera->Close());
    ASSERT_EQ(LmrErrorSuccess, LmrApi::Virtual::RemoveCamera(profile.id));

    // A family that stores its sets as camera files hears of the failed save when it closes the file; one
    // that writes the camera's memory learns nothing, as the camera saves it later.
    const bool storesFiles = family.kind != LmrApi::Virtual::CameraKind::DefectMaskingGigE &&
                             family.kind != LmrApi::Virtual::CameraKind::ColumnMaskingGigE;
    ASSERT_TRUE(TestSupport::RunOnAFullDisk(64, [this, storesFiles] {
        OpenFamilyCamera(family);
        DpcAdapterPtr adapter = Adapter();
        bool reported = false;
        try
        {
            // Tries to replace the stored list by another one; if any of it survived, the reload
            // at the end would not match.
            adapter->WriteCorrectionSet(Find(adapter, family.targetSet), GroundTruthAs(profile.sensor, family.kinds));
        }
        catch (const QRV::System::Exception&)
        {
            reported = true;
        }
        // Forces the delayed save to happen while the disk is still full, which matters for the
        // families that write the camera's memory.
        LmrApi::Virtual::FlushState();
        // Checks both directions: a family with files must have reported the error, and a family
        // with memory must not have.
        return reported == storesFiles;
    }));

    OpenFamilyCamera(GetParam());
    // Read after one more opening, with the disk no longer full. The expected list is the first
    // upload, so both a truncated save and a completed second write fail the comparison.
    const SensorDefectList reloaded = ReadSet(family.targetSet);
    EXPECT_TRUE(SameDefects(stored, reloaded)) << Describe(reloaded);
}

INSTANTIATE_TEST_SUITE_P(DefaultSet, FullDiskFamilies, ::testing::ValuesIn(DefaultSetFamilies()),
                         [](const ::testing::TestParamInfo<FamilyCase>& info) { return info.param.label; });

}
