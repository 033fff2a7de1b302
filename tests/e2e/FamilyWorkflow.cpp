#include "FamilyWorkflow.h"

#include "DefectPixelAbstractionLayer/Source/DpcAdapterEstablishedGigE.h"
#include "DefectPixelAbstractionLayer/Source/DpcAdapterLoadDefects.h"
#include "DefectPixelAbstractionLayer/Source/DpcAdapterManager.h"
#include "DefectPixelAbstractionLayer/Source/DpcAdapterOrbeno.h"
#include "DefectPixelAbstractionLayer/Source/DpcAdapterQuorralPro.h"
#include "DefectPixelAbstractionLayer/Source/DpcAdapterTuvoU.h"
#include "DefectPixelAbstractionLayer/Source/LmrCamera.h"

#include <LmrApi/Virtual/DefaultCameras.h>

#include <stdexcept>

namespace EndToEnd
{

using namespace QRV::DPC;
using LmrApi::Virtual::CameraKind;

namespace
{

template <typename Adapter>
bool is(DpcAdapter* adapter)
{
    return dynamic_cast<Adapter*>(adapter) != nullptr;
}

// Small enough to stream quickly; the layout of the factory defects scales with it.
const std::uint32_t TestWidth = 128;
const std::uint32_t TestHeight = 96;

}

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

void FamilyWorkflowTest::OpenFamilyCamera(CameraKind kind)
{
    for (LmrApi::Virtual::CameraSettings settings : LmrApi::Virtual::DefaultCameraSettings())
    {
        if (settings.kind != kind)
            continue;
        settings.width = TestWidth;
        settings.height = TestHeight;
        profile = LmrApi::Virtual::MakeCamera(settings);
        profile.SetFeature(LmrApi::Virtual::FeatureProfile::Float("AcquisitionFrameRate", 200.0, 1.0, 500.0));
        camera = AddOpenCamera(profile);
        return;
    }
    FAIL() << "the default set has no camera of that kind";
}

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

CorrectionSetPtr FamilyWorkflowTest::Find(DpcAdapterPtr& adapter, const std::string& name)
{
    for (const CorrectionSetPtr& set : adapter->GetAvailableCorrectionSets())
        if (set->getName() == name)
            return set;
    throw std::logic_error("the adapter lists no set " + name);
}

}
