// One SDK failure at each call of a correction-set operation, for every family of the default set: the
// operation either fails, or succeeds with the answer and the stored bytes of a clean run; a failed listing,
// read or toggle leaves the camera as it was; no operation leaves a file open.
#include "FamilyWorkflow.h"

#include "DefectPixelAbstractionLayer/Source/DpcAdapterManager.h"
#include "DefectPixelAbstractionLayer/Source/LmrCamera.h"
#include "QRVTools/src/Exception.h"

#include <LmrApi/Virtual/VirtualCameras.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <stdexcept>

using namespace EndToEnd;
using namespace QRV::DPC;
using LmrApi::Virtual::CallRecord;
using LmrApi::Virtual::CallTarget;
using LmrApi::Virtual::Fault;
using LmrApi::Virtual::FaultMode;

namespace
{

namespace fs = std::filesystem;

enum class Operation
{
    List,
    Read,
    Write,
    Enable,
    Disable,
    Erase
};

const char* NameOf(Operation operation)
{
    switch (operation)
    {
    case Operation::List:
        return "List";
    case Operation::Read:
        return "Read";
    case Operation::Write:
        return "Write";
    case Operation::Enable:
        return "Enable";
    case Operation::Disable:
        return "Disable";
    case Operation::Erase:
        return "Erase";
    }
    return "?";
}

struct TableCase
{
    FamilyCase family;
    Operation operation;
};

void PrintTo(const TableCase& c, std::ostream* out)
{
    *out << c.family.label << NameOf(c.operation);
}

std::vector<TableCase> TableCases()
{
    std::vector<TableCase> cases;
    for (const FamilyCase& family : DefaultSetFamilies())
        for (Operation operation : {Operation::List, Operation::Read, Operation::Write, Operation::Enable,
                                    Operation::Disable, Operation::Erase})
        {
            // The column table has no erase of its own.
            if (operation == Operation::Erase && family.kind == LmrApi::Virtual::CameraKind::ColumnMaskingGigE)
                continue;
            cases.push_back({family, operation});
        }
    return cases;
}

// What the camera stores and shows, as far as an operation may change it.
struct CameraState
{
    std::map<std::string, std::vector<std::uint8_t>> files;
    std::map<std::uint64_t, std::vector<std::uint8_t>> memory;
    std::string correction; // each set's on/off state as a fresh adapter reads it
    std::vector<std::string> openFiles;
};

bool SameStore(const CameraState& a, const CameraState& b)
{
    return a.files == b.files && a.memory == b.memory && a.correction == b.correction;
}

// Faults the n-th call of the log that looks like the given one, exactly as the virtual SDK counts them.
Fault FaultAt(const std::vector<CallRecord>& log, std::size_t index)
{
    const CallRecord& call = log[index];
    Fault fault;
    fault.target = call.target;
    fault.cameraId = call.cameraId;
    fault.feature = call.feature;
    fault.operation = call.operation;
    if (call.target == CallTarget::Memory)
    {
        fault.addressBegin = call.address;
        fault.addressEnd = call.address + std::max<std::uint64_t>(call.size, 1);
    }
    fault.code = LmrErrorTimeout;
    fault.mode = FaultMode::OnNthCall;
    fault.nthCall = 0;
    for (std::size_t i = 0; i <= index; ++i)
    {
        const CallRecord& earlier = log[i];
        const bool sameCall = earlier.target == call.target && earlier.cameraId == call.cameraId &&
                              earlier.operation == call.operation &&
                              (call.target != CallTarget::Feature || earlier.feature == call.feature);
        const bool meetsRange = call.target != CallTarget::Memory ||
                                (earlier.address + std::max<std::uint64_t>(earlier.size, 1) > fault.addressBegin &&
                                 earlier.address < fault.addressEnd);
        if (sameCall && meetsRange)
            ++fault.nthCall;
    }
    return fault;
}

// A file whose writability cannot be queried is listed as read-only: that guess only withholds a write.
bool IsWritabilityProbe(const CallRecord& call)
{
    return call.target == CallTarget::Feature && call.feature == "FileOperationExecute" &&
           call.operation == "IsWritable";
}

// A listing with each set's writable flag (the first after its name) masked.
std::string WithoutWritableFlags(std::string answer)
{
    for (std::size_t colon = answer.find(':'); colon != std::string::npos; colon = answer.find(':', colon + 1))
        if (colon + 1 < answer.size())
            answer[colon + 1] = '-';
    return answer;
}

std::string Describe(const CallRecord& call)
{
    std::ostringstream out;
    out << "call " << call.operation;
    if (!call.feature.empty())
        out << " of " << call.feature;
    if (call.target == CallTarget::Memory)
        out << " at " << call.address;
    if (!call.argument.empty())
        out << " (" << call.argument << ")";
    return out.str();
}

class SdkFailureTable : public FamilyWorkflowTest, public ::testing::WithParamInterface<TableCase>
{
protected:
    void SetUp() override
    {
        FamilyWorkflowTest::SetUp();
        OpenFamilyCamera(GetParam().family);
        // The target set holds a known list, so that reads, listings and erases have something to lose.
        AdapterOrError()->WriteCorrectionSet(FindSet(family.targetSet), StoredList());
        ASSERT_EQ(LmrErrorSuccess, camera->Close());
        ASSERT_EQ(LmrErrorSuccess, LmrApi::Virtual::RemoveCamera(profile.id));
        cameraFolder = SingleCameraFolder();
        baselineFolder = cameraFolder.string() + ".baseline";
        fs::copy(cameraFolder, baselineFolder, fs::copy_options::recursive);
    }

    fs::path SingleCameraFolder()
    {
        std::vector<fs::path> folders;
        for (const fs::directory_entry& entry : fs::directory_iterator(LmrApi::Virtual::GetStateDirectory()))
            folders.push_back(entry.path());
        EXPECT_EQ(1u, folders.size());
        return folders.empty() ? fs::path() : folders.front();
    }

    SensorDefectList StoredList()
    {
        return OneOfEachKind(family.kinds, profile.sensor.width, profile.sensor.height);
    }

    // A list other than the stored one, so that a write that stores nothing shows.
    SensorDefectList WrittenList()
    {
        return GroundTruthAs(profile.sensor, family.kinds);
    }

    // The camera as the table starts every run: the stored set, and for a switch-off the set switched on.
    void ResetCamera()
    {
        LmrApi::Virtual::ClearFaults();
        if (camera)
            LmrApi::Virtual::RemoveCamera(profile.id);
        fs::remove_all(cameraFolder);
        fs::copy(baselineFolder, cameraFolder, fs::copy_options::recursive);
        // A fresh profile brings fresh firmware: the family's firmware object keeps its modes while it lives.
        OpenFamilyCamera(GetParam().family);
        if (GetParam().operation == Operation::Disable)
        {
            DpcAdapterPtr adapter = AdapterOrError();
            adapter->SetCorrectionSetEnabled(FindSet(family.targetSet), true);
        }
    }

    // The controller's way to an adapter; an unknown camera is an error of the operation.
    DpcAdapterPtr AdapterOrError()
    {
        const boost::shared_ptr<CameraAbstraction> wrapper(new LmrCamera(camera));
        if (!DpcAdapterManager::IsCompatible(wrapper))
            throw QRV::System::Exception("The camera is not supported.", false);
        DpcAdapterPtr adapter = DpcAdapterManager::GetCompatibleDpcAdapter(wrapper);
        if (!adapter)
            throw QRV::System::Exception("The camera has no adapter.", false);
        return adapter;
    }

    CorrectionSetPtr FindSet(const std::string& name)
    {
        DpcAdapterPtr adapter = AdapterOrError();
        return Find(adapter, name);
    }

    // Runs the operation with a fresh adapter, as the controller does; returns its answer as text.
    std::string RunOperation()
    {
        DpcAdapterPtr adapter = AdapterOrError();
        std::ostringstream answer;
        switch (GetParam().operation)
        {
        case Operation::List:
            answer << adapter->GetSensorWidth() << "x" << adapter->GetSensorHeight();
            for (const CorrectionSetPtr& set : adapter->GetAvailableCorrectionSetsWithMetadata())
            {
                answer << " " << set->getName() << ":" << adapter->IsCorrectionSetWritable(set)
                       << adapter->IsCorrectionSetAvailable(set) << adapter->IsCorrectionSetReadable(set)
                       << adapter->IsCorrectionSetEnabled(set) << adapter->IsRestoreFactorySettingsAvailable(set);
            }
            break;
        case Operation::Read:
            answer << EndToEnd::Describe(adapter->ReadCorrectionSet(Find(adapter, family.targetSet)));
            break;
        case Operation::Write: {
            const CorrectionSetPtr target = Find(adapter, family.targetSet);
            target->setMetadata("ExposureTime", 10000.0);
            target->setMetadata("Gain", 1.0);
            target->setMetadata("Temperature", 30.0);
            adapter->WriteCorrectionSet(target, WrittenList());
            break;
        }
        case Operation::Enable:
        case Operation::Disable: {
            // The controller's toggle: the state read decides the switch.
            const CorrectionSetPtr target = Find(adapter, family.targetSet);
            adapter->SetCorrectionSetEnabled(target, !adapter->IsCorrectionSetEnabled(target));
            break;
        }
        case Operation::Erase: {
            CorrectionSetPtr target = Find(adapter, family.targetSet);
            adapter->EraseCorrectionSet(target);
            break;
        }
        }
        return answer.str();
    }

    CameraState State()
    {
        LmrApi::Virtual::ClearFaults();
        CameraState state;
        const LmrApi::Virtual::DevicePtr device = LmrApi::Virtual::GetDevice(profile.id);
        for (const std::string& name : device->Files().GetNames())
        {
            if (device->Files().IsOpen(name))
                state.openFiles.push_back(name);
            // A Tuvo U shows the selected set in this file; each set is stored in a file of its own.
            if (family.kind == LmrApi::Virtual::CameraKind::TuvoU && name == "DefectPixelCorrection")
                continue;
            device->Files().GetContent(name, state.files[name]);
        }
        for (const LmrApi::Virtual::MemoryRegionProfile& region : device->Memory().GetRegions())
        {
            std::vector<std::uint8_t>& bytes = state.memory[region.address];
            bytes.resize(region.size);
            device->Memory().Read(region.address, bytes);
        }
        DpcAdapterPtr adapter = AdapterOrError();
        for (const CorrectionSetPtr& set : adapter->GetAvailableCorrectionSets())
            state.correction += set->getName() + (adapter->IsCorrectionSetEnabled(set) ? ":on " : ":off ");
        return state;
    }

    bool KeepsTheCameraOnFailure() const
    {
        const Operation operation = GetParam().operation;
        return operation != Operation::Write && operation != Operation::Erase;
    }

    fs::path cameraFolder;
    fs::path baselineFolder;
};

TEST_P(SdkFailureTable, EveryFailedCallEndsInAnErrorOrInTheCleanResult)
{
    ResetCamera();
    const CameraState before = State();
    ResetCamera();
    LmrApi::Virtual::ClearCallLog();
    const std::string cleanAnswer = RunOperation();
    std::vector<CallRecord> log;
    for (const CallRecord& call : LmrApi::Virtual::GetCallLog())
        if (call.cameraId == profile.id)
            log.push_back(call);
    const CameraState clean = State();
    ASSERT_FALSE(log.empty());
    RecordProperty("calls", static_cast<int>(log.size()));
    ASSERT_TRUE(clean.openFiles.empty());
    if (KeepsTheCameraOnFailure() && GetParam().operation != Operation::List &&
        GetParam().operation != Operation::Read)
    {
        ASSERT_NE(before.correction, clean.correction) << "the toggle switches the set";
    }

    int failures = 0;
    for (std::size_t index = 0; index < log.size(); ++index)
    {
        ResetCamera();
        LmrApi::Virtual::InjectFault(FaultAt(log, index));
        std::string answer;
        std::string error;
        try
        {
            answer = RunOperation();
        }
        catch (const QRV::System::Exception& caught)
        {
            error = caught.ToString();
        }
        catch (const std::logic_error& caught)
        {
            ADD_FAILURE() << Describe(log[index]) << " #" << index << ": " << caught.what();
            continue;
        }
        const CameraState after = State();
        const std::string where = Describe(log[index]) + " #" + std::to_string(index);
        EXPECT_TRUE(after.openFiles.empty()) << where << " left a file open";
        if (error.empty())
        {
            if (IsWritabilityProbe(log[index]))
            {
                EXPECT_EQ(WithoutWritableFlags(cleanAnswer), WithoutWritableFlags(answer)) << where;
            }
            else
            {
                EXPECT_EQ(cleanAnswer, answer) << where << " succeeded with another answer";
            }
            EXPECT_TRUE(SameStore(clean, after)) << where << " succeeded with another camera state: "
                                                 << after.correction << " instead of " << clean.correction;
        }
        else
        {
            ++failures;
            if (KeepsTheCameraOnFailure())
            {
                EXPECT_TRUE(SameStore(before, after)) << where << " failed (" << error
                                                      << ") and changed the camera: " << after.correction
                                                      << " instead of " << before.correction;
            }
        }
    }
    EXPECT_GT(failures, 0);
}

INSTANTIATE_TEST_SUITE_P(DefaultSet, SdkFailureTable, ::testing::ValuesIn(TableCases()),
                         [](const ::testing::TestParamInfo<TableCase>& info) {
                             return std::string(info.param.family.label) + NameOf(info.param.operation);
                         });

}
