/*
 * Runs one correction-set operation on a virtual camera while the SDK is made to fail one kind of
 * call, and compares the text of the exception with the full text expected. A table row names the
 * family, the operation, the fault and that text; the fixture opens the family's camera and the
 * test body injects the fault, runs the operation, clears the fault and runs the same operation
 * again. The second run shows that a failure leaves neither the camera nor the adapter layer
 * stuck. The fault goes in after the camera is open, so opening it is not disturbed.
 */
#include "FamilyWorkflow.h"

#include "QRVTools/src/Exception.h"

#include <LmrApi/Virtual/VirtualCameras.h>

#include <gtest/gtest.h>

#include <limits>

using namespace EndToEnd;
using namespace QRV::DPC;
using LmrApi::Virtual::Fault;
using LmrApi::Virtual::FaultMode;

namespace
{

// Each value selects one of the base fixture's operations in Run, which a test calls twice: once
// with the fault and once without.
enum class Step
{
    List,
    Read,
    Write,
    Toggle,
    SetDefault
};

// An SDK failure injected into one operation of a family, and the text the operation ends in.
struct FaultCase
{
    // Becomes the last part of the test's name, so it has to be unique in the table and hold just
    // letters, digits and underscores, as GoogleTest demands.
    const char* label;
    std::size_t family; // index into DefaultSetFamilies()
    Step step;
    Fault fault;
    // Compared whole with ToString(), line breaks included. Where an adapter wraps a lower error,
    // both texts appear: a refused Orbeno toggle gives the "Correction mode" line, then the
    // "CorrectionMode" line with code -6.
    std::string error;
};

// The fault stays in force until ClearFaults, so an adapter that retried the call would meet the
// same error again.
Fault OnFeature(const char* feature, const char* operation, LmrErrorType code)
{
    return Fault::OnFeature(feature, operation, code, FaultMode::Always);
}

// The range runs from 0 to the largest 64-bit value, so the row needs no address of its own. The
// address in the expected text is therefore the adapter's own: 0x19100 for a DefectMasking read,
// 0x19300 for its write.
Fault OnMemory(const char* operation, LmrErrorType code)
{
    return Fault::OnMemory(0, std::numeric_limits<std::uint64_t>::max(), operation, code, FaultMode::Always);
}

// The code in a text follows from the injected constant: LmrErrorTimeout reads -12,
// LmrErrorTransportLayer -13 and LmrErrorInvalidAccess -6. SetDefault has rows for Orbeno and
// TuvoU alone; DefectMasking and ColumnMasking fail on memory access where the other families fail
// on file access.
std::vector<FaultCase> FaultCases()
{
    return {
        {"OrbenoSensorSizeUnreadable", Orbeno, Step::List, OnFeature("SensorHeight", "GetValue", LmrErrorTimeout), 
         "Could not get value of feature \"SensorHeight\". (Error code: -12)"},
        {"OrbenoFileReadFails", Orbeno, Step::Read, OnFeature("FileAccessBuffer", "GetValue", LmrErrorTransportLayer), 
         "Could not read access buffer. (Error code: -13)"},
        {"OrbenoFileCommandFails", Orbeno, Step::Write, OnFeature("FileOperationExecute", "RunCommand", LmrErrorTimeout), 
         "Could not execute file operation. (Error code: -12)"},
        {"OrbenoModeNotWritable", Orbeno, Step::Toggle, OnFeature("CorrectionMode", "SetValue", LmrErrorInvalidAccess), 
         "Could not set value of Correction mode for Correction Set User.\nCould not set enum value \"On\" of feature \"CorrectionMode\". (Error code: -6)"},
        {"OrbenoDefaultNotWritable", Orbeno, Step::SetDefault, OnFeature("CorrectionSetDefault", "SetValue", LmrErrorInvalidAccess), 
         "Could not set value of CorrectionSetDefault: Could not set enum value \"User\" of feature \"CorrectionSetDefault\". (Error code: -6)"},
        {"TuvoUSensorSizeUnreadable", TuvoU, Step::List, OnFeature("SensorWidth", "GetValue", LmrErrorTimeout), 
         "Could not get value of feature \"SensorWidth\". (Error code: -12)"},
        {"TuvoUFileReadFails", TuvoU, Step::Read, OnFeature("FileAccessBuffer", "GetValue", LmrErrorTransportLayer), 
         "Could not read access buffer. (Error code: -13)"},
        {"TuvoUFileCommandFails", TuvoU, Step::Write, OnFeature("FileOperationExecute", "RunCommand", LmrErrorTimeout), 
         "Could not execute file operation. (Error code: -12)"},
        {"TuvoUModeNotWritable", TuvoU, Step::Toggle, OnFeature("CorrectionMode", "SetValue", LmrErrorInvalidAccess), 
         "Could not set value of CorrectionMode for CorrectionSet User.\nCould not set enum value \"On\" of feature \"CorrectionMode\". (Error code: -6)"},
        {"TuvoUDefaultNotWritable", TuvoU, Step::SetDefault, OnFeature("CorrectionSetDefault", "SetValue", LmrErrorInvalidAccess), 
         "Could not set value of CorrectionSetDefault: Could not set enum value \"User\" of feature \"CorrectionSetDefault\". (Error code: -6)"},
        {"QuorralProSensorSizeUnreadable", QuorralPro, Step::List, OnFeature("SensorWidth", "GetValue", LmrErrorTimeout), 
         "Could not get value of feature \"SensorWidth\". (Error code: -12)"},
        {"QuorralProFileReadFails", QuorralPro, Step::Read, OnFeature("FileAccessBuffer", "GetValue", LmrErrorTransportLayer), 
         "Could not read access buffer. (Error code: -13)"},
        {"QuorralProFileCommandFails", QuorralPro, Step::Write, OnFeature("FileOperationExecute", "RunCommand", LmrErrorTimeout), 
         "Could not execute file operation. (Error code: -12)"},
        {"QuorralProModeNotWritable", QuorralPro, Step::Toggle, OnFeature("DPCMode", "SetValue", LmrErrorInvalidAccess), 
         "Could not set value of Correction mode for Correction Set DPC_User_1.\nCould not set enum value \"On\" of feature \"DPCMode\". (Error code: -6)"},
        {"DefectMaskingSensorSizeUnreadable", DefectMasking, Step::List, OnFeature("SensorWidth", "GetValue", LmrErrorTimeout), 
         "Could not get value of feature \"SensorWidth\". (Error code: -12)"},
        {"DefectMaskingMemoryReadFails", DefectMasking, Step::Read, OnMemory("ReadMemory", LmrErrorTransportLayer), 
         "Error reading memory 0x19100. (Error code: -13)"},
        {"DefectMaskingMemoryWriteFails", DefectMasking, Step::Write, OnMemory("WriteMemory", LmrErrorTimeout), 
         "Error writing memory 0x19300. (Error code: -12)"},
        {"DefectMaskingEnableNotWritable", DefectMasking, Step::Toggle, OnFeature("DefectMaskEnable", "SetValue", LmrErrorInvalidAccess), 
         "Could not set value of feature \"DefectMaskEnable\". (Error code: -6)"},
        {"ColumnMaskingSensorSizeUnreadable", ColumnMasking, Step::List, OnFeature("SensorHeight", "GetValue", LmrErrorTimeout), 
         "Could not get value of feature \"SensorHeight\". (Error code: -12)"},
        {"ColumnMaskingMemoryReadFails", ColumnMasking, Step::Read, OnMemory("ReadMemory", LmrErrorTransportLayer), 
         "Error reading memory 0x19104. (Error code: -13)"},
        {"ColumnMaskingMemoryWriteFails", ColumnMasking, Step::Write, OnMemory("WriteMemory", LmrErrorTimeout), 
         "Error writing memory 0x19108. (Error code: -12)"},
        {"ColumnMaskingEnableNotWritable", ColumnMasking, Step::Toggle, OnFeature("DefectMaskColumnEnable", "SetValue", LmrErrorInvalidAccess), 
         "Could not set value of feature \"DefectMaskColumnEnable\". (Error code: -6)"},
    };
}

void PrintTo(const FaultCase& c, std::ostream* out)
{
    *out << c.label;
}

class FaultWorkflow : public FamilyWorkflowTest, public ::testing::WithParamInterface<FaultCase>
{
protected:
    // The base set-up comes first, then the camera is opened, which fills the family and profile
    // that Run reads. An index outside the family table throws from at() rather than picking a
    // wrong family.
    void SetUp() override
    {
        FamilyWorkflowTest::SetUp();
        OpenFamilyCamera(DefaultSetFamilies().at(GetParam().family));
    }

    // Exceptions pass through to the caller, which decides whether one is expected. The answers
    // are dropped, as just the error matters here.
    void Run(Step step)
    {
        int width = 0;
        int height = 0;
        switch (step)
        {
        case Step::List:
            ListSets(width, height);
            break;
        case Step::Read:
            // Reads the factory set, which holds defects without an upload first; an upload would
            // itself meet the injected fault.
            ReadSet(family.factorySet);
            break;
        case Step::Write:
            // The list is made from the opened camera's sensor size and the family's defect kinds,
            // so it differs from family to family.
            Upload(family.targetSet, OneOfEachKind(family.kinds, profile.sensor.width, profile.sensor.height));
            break;
        case Step::Toggle:
            // The direction depends on the current state. The expected texts name "On", so the set
            // starts switched off, and after the failed attempt the second run can switch it on.
            Toggle(family.targetSet);
            break;
        case Step::SetDefault:
            SetDefault(family.targetSet);
            break;
        }
    }
};

TEST_P(FaultWorkflow, TheOperationEndsInTheAdaptersErrorText)
{
    LmrApi::Virtual::InjectFault(GetParam().fault);
    // Stays in place when nothing is thrown, so an operation that swallows the failure shows up as
    // "no error" against the expected text.
    std::string error = "no error";
    try
    {
        Run(GetParam().step);
    }
    catch (const QRV::System::Exception& caught)
    {
        error = caught.ToString();
    }
    EXPECT_EQ(GetParam().error, error);

    // Needed before the second run, because the faults of this table hit each matching call until
    // they are cleared.
    LmrApi::Virtual::ClearFaults();
    EXPECT_NO_THROW(Run(GetParam().step)) << "the camera works again once the SDK does";
}

// The label completes the name, for example
// DefaultSet/FaultWorkflow.TheOperationEndsInTheAdaptersErrorText/OrbenoFileReadFails.
INSTANTIATE_TEST_SUITE_P(DefaultSet, FaultWorkflow, ::testing::ValuesIn(FaultCases()),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return info.param.label; });

}
