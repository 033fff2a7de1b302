/*
 * Runs the correction workflow against a virtual camera of each family: picking the adapter,
 * listing, reading and writing sets, switching correction, and looking at frames. The FamilyCase
 * parameter supplies the expected names, flags and kinds, and SetUp opens the matching camera
 * before each test. The inherited helpers ask for an adapter again on each call, so what one call
 * leaves for the next has to be held by the camera.
 */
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

class CorrectionWorkflow : public FamilyWorkflowTest, public ::testing::WithParamInterface<FamilyCase>
{
protected:
    // If the default set has no camera of the wanted kind, OpenFamilyCamera fails fatally and
    // GoogleTest skips the test body.
    void SetUp() override
    {
        FamilyWorkflowTest::SetUp();
        OpenFamilyCamera(GetParam());
    }
};

TEST_P(CorrectionWorkflow, TheManagerPicksTheFamilyAdapterFromTheNames)
{
    const boost::shared_ptr<CameraAbstraction> wrapper = Wrapper();
    EXPECT_TRUE(DpcAdapterManager::IsCompatible(wrapper));
    DpcAdapterPtr adapter = DpcAdapterManager::GetCompatibleDpcAdapter(wrapper);
    ASSERT_TRUE(adapter);
    EXPECT_TRUE(family.isFamilyAdapter(adapter.get()));
}

TEST_P(CorrectionWorkflow, ListsTheSetsWithTheirFlagsAndReadsTheFactoryDefects)
{
    int width = 0;
    int height = 0;
    const std::vector<SetRecord> records = ListSets(width, height);
    EXPECT_EQ(int(profile.sensor.width), width);
    EXPECT_EQ(int(profile.sensor.height), height);
    // Fatal, because the loop indexes the family's names and flags by the position of the record.
    ASSERT_EQ(family.sets.size(), records.size());
    for (std::size_t i = 0; i < records.size(); ++i)
    {
        EXPECT_EQ(family.sets[i], records[i].name);
        EXPECT_EQ(family.writable[i], records[i].writable) << records[i].name;
        EXPECT_TRUE(records[i].available) << records[i].name;
        EXPECT_FALSE(records[i].on) << records[i].name;
        EXPECT_FALSE(records[i].restoreAvailable) << records[i].name;
        // A record is empty when its set is not readable. Only DPC_User_1 is expected to be so;
        // DPC_User_2 must be readable.
        EXPECT_EQ(records[i].name == "DPC_User_1", records[i].empty) << records[i].name;
    }
    EXPECT_EQ(profile.sensor.DefectivePixels(), PixelsOf(ReadSet(family.factorySet), width, height))
        << Describe(ReadSet(family.factorySet));
}

TEST_P(CorrectionWorkflow, WritesEveryKindAndReadsItBackEqual)
{
    const SensorDefectList defects = OneOfEachKind(family.kinds, profile.sensor.width, profile.sensor.height);
    // OneOfEachKind creates nothing for a cluster, so a family listing that kind would fail here
    // instead of going untested.
    ASSERT_EQ(family.kinds.size(), defects.size());
    const SensorDefectList readBack = Upload(family.targetSet, defects);
    EXPECT_TRUE(SameDefects(defects, readBack)) << Describe(readBack);
    EXPECT_TRUE(SameDefects(defects, ReadSet(family.targetSet))) << "a fresh adapter reads the same";
}

// Toggle returns the state after switching, so the first result also shows that correction was off
// at the start.
TEST_P(CorrectionWorkflow, TogglingTwiceSwitchesCorrectionOnAndOffAgain)
{
    EXPECT_TRUE(Toggle(family.targetSet));
    EXPECT_FALSE(Toggle(family.targetSet));
}

TEST_P(CorrectionWorkflow, ReadsAndSetsTheDefaultSet)
{
    const FamilyCase& family = GetParam();
    // An empty name marks a family without a default set: the name reads back empty and setting
    // one must throw.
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
    const SensorDefectList groundTruth = GroundTruthAs(profile.sensor, family.kinds);
    const SensorDefectList readBack = Upload(family.targetSet, groundTruth);
    // Fatal, because a defect left out of the upload would stay bright and make the check with
    // correction on meaningless.
    ASSERT_EQ(profile.sensor.DefectivePixels(), PixelsOf(readBack, profile.sensor.width, profile.sensor.height));

    EXPECT_EQ(profile.sensor.DefectivePixels(), BrightPixelsWithCorrection(false));
    EXPECT_EQ(Pixels(), BrightPixelsWithCorrection(true));
    // Switching off again must bring the defects back, which shows that the clean frame came from
    // the correction and not from a changed sensor.
    EXPECT_EQ(profile.sensor.DefectivePixels(), BrightPixelsWithCorrection(false));
}

INSTANTIATE_TEST_SUITE_P(DefaultSet, CorrectionWorkflow, ::testing::ValuesIn(DefaultSetFamilies()),
                         [](const ::testing::TestParamInfo<FamilyCase>& info) { return info.param.label; });

}
