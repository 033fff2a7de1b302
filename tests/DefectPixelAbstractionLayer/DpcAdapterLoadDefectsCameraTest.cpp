/*
 * Runs the column masking adapter against a virtual camera, so that a defect list passes through
 * LmrCamera into device memory and back. Each test adds a camera from a profile and then takes
 * adapters built on it. The table, its count and the enable flag live in the camera, which is why
 * one adapter can read what another wrote. Results are checked as defect lists, as bytes and
 * features seen through the SDK, and as pixels of a corrected frame.
 */
#include "MaskingCameraSupport.h"

#include "DefectPixelAbstractionLayer/Source/ColumnDefect.h"
#include "DefectPixelAbstractionLayer/Source/DpcAdapterLoadDefects.h"
#include "DefectPixelAbstractionLayer/Source/LmrCamera.h"
#include "DefectPixelAbstractionLayer/Source/PixelColumnDefect.h"
#include "DefectPixelAbstractionLayer/Source/PixelDefect.h"
#include "DefectPixelAbstractionLayer/Source/RowDefect.h"
#include "tests/support/VirtualSystemTest.h"

#include <LmrApi/Profiles/ColumnMaskingProfile.h>

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <string>
#include <vector>

using namespace QRV::DPC;
using namespace MaskingCamera;
using LmrApi::Virtual::Profiles::ColumnMaskingOptions;
using LmrApi::Virtual::Profiles::MakeColumnMaskingProfile;

namespace {

SensorDefectPtr pixel(std::uint32_t x, std::uint32_t y)
{
    return boost::make_shared<PixelDefect>(x, y);
}

// The height counts the first row, so run(11, 30, 5) covers rows 30 to 34.
SensorDefectPtr run(std::uint32_t x, std::uint32_t y, std::uint32_t height)
{
    return boost::make_shared<PixelColumnDefect>(x, y, height);
}

SensorDefectPtr column(std::uint32_t x)
{
    return boost::make_shared<ColumnDefect>(x);
}

// Pixels two columns apart, so that no two are neighbours.
SensorDefectList spreadPixels(std::uint32_t count)
{
    SensorDefectList list;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        list.push_back(pixel(2 * i, 7));
    }
    return list;
}

class LoadDefectsCameraTest : public TestSupport::VirtualSystemTest
{
protected:
    // A second call replaces all three handles, so an adapter has to be taken after the call to
    // work on the new camera.
    void addCamera(const ColumnMaskingOptions& options = ColumnMaskingOptions())
    {
        sdkCamera = AddOpenCamera(MakeColumnMaskingProfile(options));
        device = LmrApi::Virtual::GetDevice(options.id);
        camera = boost::shared_ptr<CameraAbstraction>(new LmrCamera(sdkCamera));
    }

    // A fresh adapter, as the controller takes for each operation.
    DpcAdapterPtr adapter() { return DpcAdapterPtr(new DpcAdapterLoadDefects(camera)); }

    // Uses two fresh adapters, one for the set and one for the read, so the result cannot come
    // from state kept in the adapter that wrote.
    SensorDefectList readBack() { return adapter()->ReadCorrectionSet(adapter()->GetDefaultCorrectionSet()); }

    // Reads through the SDK and past the adapter, so matching errors in the adapter's writing and
    // reading cannot hide each other.
    Bytes memory(std::uint64_t address, std::size_t size)
    {
        Bytes bytes(size);
        EXPECT_EQ(LmrErrorSuccess, sdkCamera->ReadMemory(address, bytes));
        return bytes;
    }

    bool boolean(const std::string& name)
    {
        // Preset because a failed read does not stop the test: the failure is recorded and false
        // is returned.
        bool value = false;
        EXPECT_EQ(LmrErrorSuccess, Feature(sdkCamera, name)->GetValue(value)) << name;
        return value;
    }

    LmrApi::CameraPtr sdkCamera;
    LmrApi::Virtual::DevicePtr device;
    boost::shared_ptr<CameraAbstraction> camera;
};

} // namespace

TEST_F(LoadDefectsCameraTest, ReadsTheInitialTable)
{
    addCamera();
    EXPECT_TRUE(sameDefects({pixel(10, 20), run(11, 30, 5), column(40)}, readBack()));
}

TEST_F(LoadDefectsCameraTest, WrittenTableIsStoredAfterItsCountAndReadsBack)
{
    ColumnMaskingOptions options;
    // The default profile starts with three records, so the table is emptied here to make the
    // first read return nothing.
    options.table = std::vector<LmrApi::Virtual::Profiles::ColumnMaskRecord>{};
    addCamera(options);
    EXPECT_TRUE(readBack().empty());
    const SensorDefectList defects = {pixel(10, 20), run(11, 30, 5), column(40)};
    const DpcAdapterPtr columns = adapter();
    columns->WriteCorrectionSet(columns->GetDefaultCorrectionSet(), defects);
    // Count 3 in four bytes, then six bytes a record: column, first row, last row, high byte
    // first. The run gives 0x0B, 0x1E, 0x22 (11, 30, 34) and the full column ends at 0x01DF, row
    // 479. That makes 4 + 3 * 6 = 22 bytes.
    const Bytes expected = {0x00, 0x00, 0x00, 0x03, 0x00, 0x0A, 0x00, 0x14, 0x00, 0x14, 0x00, 0x0B,
                            0x00, 0x1E, 0x00, 0x22, 0x00, 0x28, 0x00, 0x00, 0x01, 0xDF};
    EXPECT_EQ(expected, memory(0x19104, 22));
    EXPECT_TRUE(sameDefects(defects, readBack()));
}

TEST_F(LoadDefectsCameraTest, ShrinkingWriteReadsBackOnlyTheNewRecords)
{
    addCamera();
    const DpcAdapterPtr columns = adapter();
    const CorrectionSetPtr set = columns->GetDefaultCorrectionSet();
    columns->WriteCorrectionSet(set, {pixel(1, 1), pixel(3, 3), pixel(5, 5)});
    ASSERT_EQ(3u, readBack().size());

    // The count must drop from 3 to 1, or the old records for (3, 3) and (5, 5) would be read as
    // well.
    columns->WriteCorrectionSet(set, {run(100, 8, 2)});
    EXPECT_TRUE(sameDefects({run(100, 8, 2)}, readBack()));

    columns->WriteCorrectionSet(set, {});
    EXPECT_TRUE(readBack().empty()) << "an empty list clears the table";
    EXPECT_EQ(0u, camera->ReadRegisterLumraLegacy(0x19104));
}

TEST_F(LoadDefectsCameraTest, SixtyFourRecordsFillTheMappedTableAndMoreTouchNothing)
{
    addCamera();
    const DpcAdapterPtr columns = adapter();
    const CorrectionSetPtr set = columns->GetDefaultCorrectionSet();
    columns->WriteCorrectionSet(set, spreadPixels(64));
    EXPECT_TRUE(sameDefects(spreadPixels(64), readBack()));

    // Forgets the successful write above, so that the check for no memory writes covers just the
    // two refused lists.
    LmrApi::Virtual::ClearCallLog();
    EXPECT_EQ("Cannot Write CorrectionSet: NOT ENOUGH SPACE!",
              messageOf([&] { columns->WriteCorrectionSet(set, spreadPixels(65)); }));
    EXPECT_EQ("Cannot Write CorrectionSet: NOT VALID!",
              messageOf([&] { columns->WriteCorrectionSet(set, {pixel(1, 1), boost::make_shared<RowDefect>(3)}); }));
    EXPECT_TRUE(memoryWrites().empty());
    EXPECT_TRUE(sameDefects(spreadPixels(64), readBack()));
}

TEST_F(LoadDefectsCameraTest, ChoosesTheColumnFeatureThenTheMaskFeature)
{
    ColumnMaskingOptions both;
    both.id = "DEV_TUVO_BOTH";
    both.maskEnableFeature = true;
    addCamera(both);
    DpcAdapterPtr columns = adapter();
    columns->SetCorrectionSetEnabled(columns->GetDefaultCorrectionSet(), true);
    EXPECT_TRUE(boolean("DefectMaskColumnEnable"));
    EXPECT_FALSE(boolean("DefectMaskEnable"));
    // A fresh adapter sees the flag, so it is read from the camera and not remembered.
    EXPECT_TRUE(adapter()->IsCorrectionSetEnabled(columns->GetDefaultCorrectionSet()));

    ColumnMaskingOptions maskOnly;
    maskOnly.id = "DEV_TUVO_MASK";
    maskOnly.columnEnableFeature = false;
    maskOnly.maskEnableFeature = true;
    addCamera(maskOnly);
    columns = adapter();
    columns->SetCorrectionSetEnabled(columns->GetDefaultCorrectionSet(), true);
    EXPECT_TRUE(boolean("DefectMaskEnable"));
    columns->SetCorrectionSetEnabled(columns->GetDefaultCorrectionSet(), false);
    EXPECT_FALSE(boolean("DefectMaskEnable"));

    ColumnMaskingOptions neither;
    neither.id = "DEV_TUVO_NONE";
    neither.columnEnableFeature = false;
    addCamera(neither);
    EXPECT_EQ("Camera is not supported. Feature\"DefectMaskColumnEnable\" or \"DefectMaskEnable\" is missing.",
              messageOf([&] { adapter(); }));
}

TEST_F(LoadDefectsCameraTest, UploadedDefectsVanishFromTheFramesWhileEnabled)
{
    ColumnMaskingOptions options;
    options.sensorWidth = 32;
    options.sensorHeight = 16;
    addCamera(options);
    const DpcAdapterPtr columns = adapter();
    const CorrectionSetPtr set = columns->GetDefaultCorrectionSet();
    columns->WriteCorrectionSet(set, {pixel(3, 2), run(8, 4, 6), column(20)});
    Mono8Frame frame(32, 16);
    frame.brighten(3, 2);
    frame.brighten(8, 4, 1, 6);
    frame.brighten(20, 0, 1, 16);
    frame.correctBy(*device);
    EXPECT_EQ(1u + 6u + 16u, frame.brightCount()) << "masking is off";

    columns->SetCorrectionSetEnabled(set, true);
    frame.correctBy(*device);
    EXPECT_EQ(0u, frame.brightCount());
    EXPECT_EQ(mean(background(2, 2), background(4, 2)), frame.at(3, 2));
    // Row 9 is the last of the run (4 + 6 - 1), so it takes the mean of columns 7 and 9; row 10
    // lies just below and keeps its own value.
    EXPECT_EQ(mean(background(7, 9), background(9, 9)), frame.at(8, 9));
    EXPECT_EQ(background(8, 10), frame.at(8, 10));
    EXPECT_EQ(mean(background(19, 15), background(21, 15)), frame.at(20, 15));
}
