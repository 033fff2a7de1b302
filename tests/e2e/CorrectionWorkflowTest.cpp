#include "Defects.h"
#include "FamilyWorkflow.h"
#include "FrameGrabber.h"

#include "DefectPixelAbstractionLayer/Source/DpcAdapterManager.h"
#include "QRVTools/src/Exception.h"

#include <LmrApi/Virtual/VirtualCameras.h>

#include <gtest/gtest.h>

#include <functional>

using namespace EndToEnd;
using namespace QRV::DPC;
using LmrApi::Virtual::Fault;
using LmrApi::Virtual::FaultMode;

namespace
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

class CorrectionWorkflow : public FamilyWorkflowTest, public ::testing::WithParamInterface<FamilyCase>
{
protected:
    void SetUp() override
    {
        FamilyWorkflowTest::SetUp();
        OpenFamilyCamera(GetParam().kind);
    }

    // The listing in the order the controller asks.
    std::vector<SetRecord> ListSets(int& width, int& height)
    {
        DpcAdapterPtr adapter = Adapter();
        width = adapter->GetSensorWidth();
        height = adapter->GetSensorHeight();
        std::vector<SetRecord> records;
        for (const CorrectionSetPtr& set : adapter->GetAvailableCorrectionSetsWithMetadata())
        {
            SetRecord record{set->getName(), adapter->IsCorrectionSetWritable(set),
                             adapter->IsCorrectionSetAvailable(set), false, false, false};
            record.empty = !adapter->IsCorrectionSetReadable(set);
            record.on = adapter->IsCorrectionSetEnabled(set);
            record.restoreAvailable = adapter->IsRestoreFactorySettingsAvailable(set);
            records.push_back(record);
        }
        return records;
    }

    SensorDefectList ReadSet(const std::string& name)
    {
        DpcAdapterPtr adapter = Adapter();
        return adapter->ReadCorrectionSet(Find(adapter, name));
    }

    // The upload as the controller runs it; returns the read-back.
    SensorDefectList Upload(const std::string& name, const SensorDefectList& defects)
    {
        DpcAdapterPtr adapter = Adapter();
        const CorrectionSetPtr target = Find(adapter, name);
        target->setMetadata("ExposureTime", 10000.0);
        target->setMetadata("Gain", 1.0);
        target->setMetadata("Temperature", 30.0);
        EXPECT_TRUE(adapter->IsCorrectionSetWritable(target));
        EXPECT_EQ(GetParam().kinds, adapter->GetAvailableDefectTypes());
        EXPECT_TRUE(adapter->IsSpaceSufficient(target, defects));
        EXPECT_TRUE(adapter->IsCorrectionSetValid(target, defects));
        adapter->WriteCorrectionSet(target, defects);
        return adapter->ReadCorrectionSet(target);
    }

    // The controller's toggle; returns the state after it.
    bool Toggle(const std::string& name)
    {
        DpcAdapterPtr adapter = Adapter();
        const CorrectionSetPtr set = Find(adapter, name);
        adapter->SetCorrectionSetEnabled(set, !adapter->IsCorrectionSetEnabled(set));
        return Adapter()->IsCorrectionSetEnabled(set);
    }

    std::string DefaultSetName()
    {
        const boost::shared_ptr<CameraAbstraction> wrapper = Wrapper();
        DpcAdapterPtr adapter = DpcAdapterManager::GetCompatibleDpcAdapter(wrapper);
        EXPECT_TRUE(DpcAdapterManager::IsCompatible(wrapper));
        return adapter->GetDefaultCorrectionSet()->getName();
    }

    void SetDefault(const std::string& name)
    {
        DpcAdapterPtr adapter = Adapter();
        adapter->SetDefaultCorrectionSet(Find(adapter, name));
    }

    // Streams with correction of the target set switched to the wished state by one adapter, as the live
    // image shows it while that adapter's operation is done.
    Pixels BrightPixelsWithCorrection(bool on)
    {
        DpcAdapterPtr adapter = Adapter();
        adapter->SetCorrectionSetEnabled(Find(adapter, GetParam().targetSet), on);
        const std::vector<std::uint8_t> frame = GrabFrame(camera);
        EXPECT_EQ(std::size_t(profile.sensor.width) * profile.sensor.height, frame.size());
        Pixels bright;
        for (std::size_t i = 0; i < frame.size(); ++i)
            if (frame[i] == 255)
                bright.push_back({static_cast<std::uint32_t>(i % profile.sensor.width),
                                  static_cast<std::uint32_t>(i / profile.sensor.width)});
        return bright;
    }
};

TEST_P(CorrectionWorkflow, TheManagerPicksTheFamilyAdapterFromTheNames)
{
    const boost::shared_ptr<CameraAbstraction> wrapper = Wrapper();
    EXPECT_TRUE(DpcAdapterManager::IsCompatible(wrapper));
    DpcAdapterPtr adapter = DpcAdapterManager::GetCompatibleDpcAdapter(wrapper);
    ASSERT_TRUE(adapter);
    EXPECT_TRUE(GetParam().isFamilyAdapter(adapter.get()));
}

TEST_P(CorrectionWorkflow, ListsTheSetsWithTheirFlagsAndReadsTheFactoryDefects)
{
    int width = 0;
    int height = 0;
    const std::vector<SetRecord> records = ListSets(width, height);
    EXPECT_EQ(int(profile.sensor.width), width);
    EXPECT_EQ(int(profile.sensor.height), height);
    ASSERT_EQ(GetParam().sets.size(), records.size());
    for (std::size_t i = 0; i < records.size(); ++i)
    {
        EXPECT_EQ(GetParam().sets[i], records[i].name);
        EXPECT_EQ(GetParam().writable[i], records[i].writable) << records[i].name;
        EXPECT_TRUE(records[i].available) << records[i].name;
        EXPECT_FALSE(records[i].on) << records[i].name;
        EXPECT_FALSE(records[i].restoreAvailable) << records[i].name;
        EXPECT_EQ(records[i].name == "DPC_User_1", records[i].empty) << records[i].name;
    }
    EXPECT_EQ(profile.sensor.DefectivePixels(), PixelsOf(ReadSet(GetParam().factorySet), width, height))
        << Describe(ReadSet(GetParam().factorySet));
}

TEST_P(CorrectionWorkflow, WritesEveryKindAndReadsItBackEqual)
{
    const SensorDefectList defects = OneOfEachKind(GetParam().kinds, profile.sensor.width, profile.sensor.height);
    ASSERT_EQ(GetParam().kinds.size(), defects.size());
    const SensorDefectList readBack = Upload(GetParam().targetSet, defects);
    EXPECT_TRUE(SameDefects(defects, readBack)) << Describe(readBack);
    EXPECT_TRUE(SameDefects(defects, ReadSet(GetParam().targetSet))) << "a fresh adapter reads the same";
}

TEST_P(CorrectionWorkflow, TogglingTwiceSwitchesCorrectionOnAndOffAgain)
{
    EXPECT_TRUE(Toggle(GetParam().targetSet));
    EXPECT_FALSE(Toggle(GetParam().targetSet));
}

TEST_P(CorrectionWorkflow, ReadsAndSetsTheDefaultSet)
{
    const FamilyCase& family = GetParam();
    if (family.defaultSet.empty())
    {
        EXPECT_EQ("", DefaultSetName());
        EXPECT_THROW(SetDefault(family.targetSet), QRV::System::Exception);
        return;
    }
    EXPECT_EQ(family.defaultSet, DefaultSetName());
    SetDefault(family.targetSet);
    EXPECT_EQ(family.targetSet, DefaultSetName());
}

TEST_P(CorrectionWorkflow, FramesShowTheUploadedDefectsOnlyWhileCorrectionIsOff)
{
    const SensorDefectList groundTruth = GroundTruthAs(profile.sensor, GetParam().kinds);
    const SensorDefectList readBack = Upload(GetParam().targetSet, groundTruth);
    ASSERT_EQ(profile.sensor.DefectivePixels(), PixelsOf(readBack, profile.sensor.width, profile.sensor.height));

    EXPECT_EQ(profile.sensor.DefectivePixels(), BrightPixelsWithCorrection(false));
    EXPECT_EQ(Pixels(), BrightPixelsWithCorrection(true));
    EXPECT_EQ(profile.sensor.DefectivePixels(), BrightPixelsWithCorrection(false));
}

INSTANTIATE_TEST_SUITE_P(DefaultSet, CorrectionWorkflow, ::testing::ValuesIn(DefaultSetFamilies()),
                         [](const ::testing::TestParamInfo<FamilyCase>& info) { return info.param.label; });

}
