#ifndef TESTS_E2E_FAMILYWORKFLOW_H
#define TESTS_E2E_FAMILYWORKFLOW_H

#include "DefectPixelAbstractionLayer/Source/CameraAbstraction.h"
#include "DefectPixelAbstractionLayer/Source/DpcAdapter.h"
#include "Defects.h"
#include "tests/support/VirtualSystemTest.h"

#include <LmrApi/Virtual/CameraSettings.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace EndToEnd
{

// What the controller's listing passes to each correction-set record.
struct SetRecord
{
    std::string name;
    bool writable;
    bool available;
    bool empty;
    bool on;
    bool restoreAvailable;
};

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
// Where each family stands in DefaultSetFamilies(), for the tables of cases that name one.
const std::size_t Orbeno = 0;
const std::size_t TuvoU = 1;
const std::size_t QuorralPro = 2;
const std::size_t DefectMasking = 3;
const std::size_t ColumnMasking = 4;
void PrintTo(const FamilyCase& family, std::ostream* out);

// The small camera of the family's default-set entry, opened, with the layer's objects made the way the
// camera controller makes them for each operation.
class FamilyWorkflowTest : public TestSupport::VirtualSystemTest
{
protected:
    void OpenFamilyCamera(const FamilyCase& family);
    boost::shared_ptr<QRV::DPC::CameraAbstraction> Wrapper();
    QRV::DPC::DpcAdapterPtr Adapter();
    QRV::DPC::CorrectionSetPtr Find(QRV::DPC::DpcAdapterPtr& adapter, const std::string& name);

    // The controller's operations, each with a fresh wrapper and adapter.
    std::vector<SetRecord> ListSets(int& width, int& height);
    QRV::DPC::SensorDefectList ReadSet(const std::string& name);
    // The upload; returns the read-back.
    QRV::DPC::SensorDefectList Upload(const std::string& name, const QRV::DPC::SensorDefectList& defects);
    // The toggle; returns the state after it.
    bool Toggle(const std::string& name);
    std::string DefaultSetName();
    void SetDefault(const std::string& name);
    // Streams with correction of the target set switched to the wished state by one adapter, as the live
    // image shows it while that adapter's operation is done; the full-scale pixels of the frame.
    Pixels BrightPixelsWithCorrection(bool on);

    FamilyCase family;
    LmrApi::Virtual::CameraProfile profile;
    LmrApi::CameraPtr camera;
};

}

#endif
