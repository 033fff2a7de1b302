#ifndef TESTS_E2E_FAMILYWORKFLOW_H
#define TESTS_E2E_FAMILYWORKFLOW_H

#include "DefectPixelAbstractionLayer/Source/CameraAbstraction.h"
#include "DefectPixelAbstractionLayer/Source/DpcAdapter.h"
#include "tests/support/VirtualSystemTest.h"

#include <LmrApi/Virtual/CameraSettings.h>

#include <string>
#include <vector>

namespace EndToEnd
{

// What one family of the default set is expected to offer.
struct FamilyCase
{
    const char* label;
    LmrApi::Virtual::CameraKind kind;
    bool (*isFamilyAdapter)(QRV::DPC::DpcAdapter*);
    std::vector<std::string> sets;
    std::vector<bool> writable;
    QRV::DPC::SensorDefectTypeList kinds;
    std::string factorySet; // holds the sensor's factory defects
    std::string targetSet;  // the set the operator writes
    std::string defaultSet; // empty: the family has no default set to change
};

std::vector<FamilyCase> DefaultSetFamilies();

// The small camera of the family's default-set entry, opened, with the layer's objects made the way the
// camera controller makes them for each operation.
class FamilyWorkflowTest : public TestSupport::VirtualSystemTest
{
protected:
    void OpenFamilyCamera(LmrApi::Virtual::CameraKind kind);
    boost::shared_ptr<QRV::DPC::CameraAbstraction> Wrapper();
    QRV::DPC::DpcAdapterPtr Adapter();
    QRV::DPC::CorrectionSetPtr Find(QRV::DPC::DpcAdapterPtr& adapter, const std::string& name);

    LmrApi::Virtual::CameraProfile profile;
    LmrApi::CameraPtr camera;
};

}

#endif
