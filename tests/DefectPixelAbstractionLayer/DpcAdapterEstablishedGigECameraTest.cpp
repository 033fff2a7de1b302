/*
 * Runs the GigE defect table adapter through LmrCamera and the SDK against a virtual camera, so
 * that written tables pass through the camera's own counting and masking. A test first calls
 * addCamera, which sets the SDK camera, the device behind it and the abstraction; adapter() then
 * builds on the latest of these. Results are checked by a fresh adapter, by direct memory reads
 * and by the call log. The last test goes one step further and checks the corrected pixels of a
 * frame.
 */
#include "MaskingCameraSupport.h"

#include "DefectPixelAbstractionLayer/Source/ClusterDefect.h"
#include "DefectPixelAbstractionLayer/Source/ColumnDefect.h"
#include "DefectPixelAbstractionLayer/Source/DpcAdapterEstablishedGigE.h"
#include "DefectPixelAbstractionLayer/Source/LmrCamera.h"
#include "DefectPixelAbstractionLayer/Source/PixelDefect.h"
#include "DefectPixelAbstractionLayer/Source/PixelRowDefect.h"
#include "DefectPixelAbstractionLayer/Source/RowDefect.h"
#include "tests/support/VirtualSystemTest.h"

#include <LmrApi/Profiles/DefectMaskingTableProfile.h>

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <string>
#include <utility>
#include <vector>

using namespace QRV::DPC;
using namespace MaskingCamera;
using LmrApi::Virtual::CameraProfile;
using LmrApi::Virtual::FeatureProfile;
using LmrApi::Virtual::Profiles::DefectMaskEnableForm;
using LmrApi::Virtual::Profiles::DefectMaskingTableOptions;
using LmrApi::Virtual::Profiles::DefectMaskRecord;
using LmrApi::Virtual::Profiles::MakeDefectMaskingTableProfile;

namespace {

// Needed to write anything but single pixels, because adapter() permits only pixels by default.
const SensorDefectTypeList AllKinds = {SensorDefectType::Pixel, SensorDefectType::Row, SensorDefectType::Column,
                                       SensorDefectType::Cluster};
// Takes the place of a record after the last one: x and y are 0xFFFF, width and height 0.
const Bytes EndMarker = {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00};

SensorDefectPtr pixel(std::uint32_t x, std::uint32_t y)
{
    return boost::make_shared<PixelDefect>(x, y);
}

// Pixels (0, y) to (count - 1, y). The row can be chosen so that two lists differ in content and a
// partial overwrite is noticed.
SensorDefectList pixels(std::uint32_t count, std::uint32_t y = 9)
{
    SensorDefectList list;
    for (std::uint32_t x = 0; x < count; ++x)
    {
        list.push_back(pixel(x, y));
    }
    return list;
}

class EstablishedGigECameraTest : public TestSupport::VirtualSystemTest
{
protected:
    // Replaces all three members, so memory(), featureValue() and adapter() refer to the camera
    // added last.
    void addCamera(const CameraProfile& profile)
    {
        sdkCamera = AddOpenCamera(profile);
        device = LmrApi::Virtual::GetDevice(profile.id);
        camera = boost::shared_ptr<CameraAbstraction>(new LmrCamera(sdkCamera));
    }

    void addCamera(const DefectMaskingTableOptions& options = DefectMaskingTableOptions())
    {
        addCamera(MakeDefectMaskingTableProfile(options));
    }

    // A fresh adapter, as the controller takes for each operation.
    DpcAdapterPtr adapter(const SensorDefectTypeList& kinds = {SensorDefectType::Pixel})
    {
        // Carries nothing over from earlier operations, so what it reports must come from the
        // camera.
        return DpcAdapterPtr(new DpcAdapterEstablishedGigE(camera, kinds));
    }

    // Reads through the SDK and not through the adapter, which makes it an independent check of
    // what was written. The size of the buffer sets the length of the read.
    Bytes memory(std::uint64_t address, std::size_t size)
    {
        Bytes bytes(size);
        EXPECT_EQ(LmrErrorSuccess, sdkCamera->ReadMemory(address, bytes));
        return bytes;
    }

    template <typename Value>
    Value featureValue(const std::string& name)
    {
        // Starts as false, zero or empty, so a failed read is reported and still returns a defined
        // value.
        Value value{};
        EXPECT_EQ(LmrErrorSuccess, Feature(sdkCamera, name)->GetValue(value)) << name;
        return value;
    }

    LmrApi::CameraPtr sdkCamera;
    LmrApi::Virtual::DevicePtr device;
    boost::shared_ptr<CameraAbstraction> camera;
};

} // namespace

TEST_F(EstablishedGigECameraTest, ReadsTheInitialTableOfEveryKind)
{
    addCamera();
    // The permitted kinds limit writing, not reading: this adapter allows pixels only and still
    // returns the row, the column and the cluster.
    const DpcAdapterPtr gige = adapter();
    EXPECT_EQ(640, gige->GetSensorWidth());
    EXPECT_EQ(480, gige->GetSensorHeight());
    const SensorDefectList expected = {pixel(10, 20), boost::make_shared<RowDefect>(100),
                                       boost::make_shared<ColumnDefect>(200),
                                       boost::make_shared<PixelRowDefect>(300, 150, 5),
                                       boost::make_shared<ClusterDefect>(400, 300, 3, 2)};
    EXPECT_TRUE(sameDefects(expected, gige->ReadCorrectionSet(gige->GetDefaultCorrectionSet())));
}

TEST_F(EstablishedGigECameraTest, WrittenListReadsBackInPacketsAndShrinks)
{
    addCamera();
    const DpcAdapterPtr gige = adapter(AllKinds);
    const CorrectionSetPtr set = gige->GetDefaultCorrectionSet();
    SensorDefectList defects = pixels(40);
    defects.push_back(boost::make_shared<RowDefect>(33));
    defects.push_back(boost::make_shared<ColumnDefect>(77));
    // The table can hold only a rectangle: x from 10 to 12 and y from 20 to 22 become the box (10,
    // 20, 3, 3), and the single pixels are lost.
    defects.push_back(boost::make_shared<ClusterDefect>(std::vector<PixelDefect>{{10, 20}, {12, 21}, {11, 22}}));
    // Drops the calls made so far, so that memoryWrites() shows only the packets of this one
    // write.
    LmrApi::Virtual::ClearCallLog();
    gige->WriteCorrectionSet(set, defects);
    // 43 records are 344 bytes: 31 records with FF trailer, then 12 records with the end marker.
    EXPECT_EQ((std::vector<std::pair<std::uint64_t, std::uint64_t>>{{0x19300, 256}, {0x193F8, 104}}), memoryWrites());
    // Record 42 is the cluster, the last of the 43, with x, y, width and height as big-endian
    // 16-bit values.
    EXPECT_EQ((Bytes{0x00, 0x0A, 0x00, 0x14, 0x00, 0x03, 0x00, 0x03}), memory(0x19300 + 42 * 8, 8));
    EXPECT_EQ(EndMarker, memory(0x19300 + 43 * 8, 8));
    // The two writes above are the only ones, so the camera itself has counted the records up to
    // the end marker.
    EXPECT_EQ(43u, camera->ReadRegisterLumraLegacy(0x19104));

    // Reading cannot restore the three pixels, so the expected list gets the box in their place.
    defects.back() = boost::make_shared<ClusterDefect>(10, 20, 3, 3);
    EXPECT_TRUE(sameDefects(defects, adapter(AllKinds)->ReadCorrectionSet(set)));

    // The new end marker lands in the third record; the older records behind it must no longer be
    // read.
    gige->WriteCorrectionSet(set, {pixel(5, 6), pixel(7, 8)});
    EXPECT_TRUE(sameDefects({pixel(5, 6), pixel(7, 8)}, adapter()->ReadCorrectionSet(set)));

    gige->WriteCorrectionSet(set, {});
    EXPECT_EQ(EndMarker, memory(0x19300, 8));
    EXPECT_TRUE(adapter()->ReadCorrectionSet(set).empty());
}

TEST_F(EstablishedGigECameraTest, FullTableFitsTheCameraAndOneMoreTouchesNothing)
{
    DefectMaskingTableOptions options;
    // Exactly 100 records are allowed; the end marker does not count towards the limit.
    options.maxEntries = 100;
    addCamera(options);
    const DpcAdapterPtr gige = adapter();
    const CorrectionSetPtr set = gige->GetDefaultCorrectionSet();
    gige->WriteCorrectionSet(set, pixels(100));
    EXPECT_TRUE(sameDefects(pixels(100), adapter()->ReadCorrectionSet(set)));

    LmrApi::Virtual::ClearCallLog();
    // The refused list uses row 3 while the stored one uses row 9, so any record that slipped
    // through would show in the read below.
    EXPECT_EQ("Space is not sufficient!", messageOf([&] { gige->WriteCorrectionSet(set, pixels(101, 3)); }));
    EXPECT_TRUE(memoryWrites().empty());
    EXPECT_TRUE(sameDefects(pixels(100), adapter()->ReadCorrectionSet(set)));
}

TEST_F(EstablishedGigECameraTest, CountAboveTheMaximumIsRefusedBeforeReading)
{
    addCamera();
    // Set directly in the device, past the adapter, since no permitted write could lead to 129
    // records with a maximum of 128.
    ASSERT_EQ(LmrErrorSuccess, device->Memory().WriteRegister(0x19104, 129));
    LmrApi::Virtual::ClearCallLog();
    const DpcAdapterPtr gige = adapter();
    EXPECT_EQ("The camera reports 129 defect table entries, more than the maximum of 128.",
              messageOf([&] { gige->ReadCorrectionSet(gige->GetDefaultCorrectionSet()); }));
    for (const LmrApi::Virtual::CallRecord& call : LmrApi::Virtual::GetCallLog())
    {
        EXPECT_NE(0x19300u, call.address) << "the table is not read";
    }
}

// The enable switch comes as a boolean or as one of two enumerations. The adapter must find out
// which and use that form's own entries.
TEST_F(EstablishedGigECameraTest, EnableFeatureVariantsSwitchTheirOwnEntries)
{
    struct Case
    {
        DefectMaskEnableForm form;
        std::string off;
        std::string on;
    };
    const Case cases[] = {{DefectMaskEnableForm::Boolean, "", ""},
                          {DefectMaskEnableForm::OffOn, "Off", "On"},
                          {DefectMaskEnableForm::DisabledEnabled, "Disabled", "Enabled"}};
    int number = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.on.empty() ? "boolean" : c.on);
        DefectMaskingTableOptions options;
        // Each pass adds another camera, so the ids are numbered DEV_KELDO_1 to DEV_KELDO_3.
        options.id = "DEV_KELDO_" + std::to_string(++number);
        options.enableForm = c.form;
        addCamera(options);
        const DpcAdapterPtr gige = adapter();
        const CorrectionSetPtr set = gige->GetDefaultCorrectionSet();
        EXPECT_FALSE(gige->IsCorrectionSetEnabled(set));
        gige->SetCorrectionSetEnabled(set, true);
        // Asked of a new adapter, which shows that the state is in the camera and not remembered
        // by the one that set it.
        EXPECT_TRUE(adapter()->IsCorrectionSetEnabled(set));
        if (c.on.empty())
        {
            EXPECT_TRUE(featureValue<bool>("DefectMaskEnable"));
        }
        else
        {
            EXPECT_EQ(c.on, featureValue<std::string>("DefectMaskEnable"));
        }
        gige->SetCorrectionSetEnabled(set, false);
        EXPECT_FALSE(gige->IsCorrectionSetEnabled(set));
        if (!c.off.empty())
        {
            EXPECT_EQ(c.off, featureValue<std::string>("DefectMaskEnable"));
        }
    }
}

TEST_F(EstablishedGigECameraTest, MalformedOrMissingEnableFeatureFailsConstruction)
{
    struct Case
    {
        std::vector<std::string> entries;
        std::string message;
    };
    // The count is checked before the names. Right names in the wrong order are refused as well,
    // and so is a mix of the two pairs. An empty list stands for a missing feature.
    const Case cases[] = {
        {{"Off", "On", "Auto"}, "Invalid enum value count for feature\"DefectMaskEnable\"."},
        {{"Off", "Enabled"}, "Invalid enum values for feature\"DefectMaskEnable\"."},
        {{"On", "Off"}, "Invalid enum values for feature\"DefectMaskEnable\"."},
        {{}, "Could not get feature \"DefectMaskEnable\"."},
    };
    int number = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        DefectMaskingTableOptions options;
        options.id = "DEV_KELDO_" + std::to_string(++number);
        CameraProfile profile = MakeDefectMaskingTableProfile(options);
        if (c.entries.empty())
        {
            profile.RemoveFeature("DefectMaskEnable");
        }
        else
        {
            profile.SetFeature(FeatureProfile::Enumeration("DefectMaskEnable", c.entries));
        }
        addCamera(profile);
        // Building the adapter is enough to fail; no operation has to follow.
        EXPECT_EQ(c.message, messageOf([&] { adapter(); }));
    }
}

TEST_F(EstablishedGigECameraTest, UploadedDefectsVanishFromTheFramesWhileEnabled)
{
    DefectMaskingTableOptions options;
    options.sensorWidth = 32;
    options.sensorHeight = 16;
    // Starts without records, so that only the defects uploaded here can change the frame.
    options.table = std::vector<DefectMaskRecord>{};
    addCamera(options);
    const DpcAdapterPtr gige = adapter(AllKinds);
    const CorrectionSetPtr set = gige->GetDefaultCorrectionSet();
    gige->WriteCorrectionSet(set, {pixel(5, 3), boost::make_shared<RowDefect>(9),
                                   boost::make_shared<ClusterDefect>(20, 12, 2, 2)});
    Mono8Frame frame(32, 16);
    // Brightens exactly the uploaded defects. They do not overlap, which gives 1 + 32 + 4 = 37
    // bright pixels.
    frame.brighten(5, 3);
    frame.brighten(0, 9, 32, 1);
    frame.brighten(20, 12, 2, 2);
    // The table is already stored but masking is still off, so this pass must leave all 37 in
    // place.
    frame.correctBy(*device);
    EXPECT_EQ(1u + 32u + 4u, frame.brightCount()) << "masking is off";

    gige->SetCorrectionSetEnabled(set, true);
    frame.correctBy(*device);
    EXPECT_EQ(0u, frame.brightCount());
    // A single pixel takes the mean of its left and right neighbours.
    EXPECT_EQ(mean(background(4, 3), background(6, 3)), frame.at(5, 3));
    // A full row has no intact neighbour to the left or right, so the rows above and below are
    // used.
    EXPECT_EQ(mean(background(17, 8), background(17, 10)), frame.at(17, 9));
    // The cluster covers x 20 and 21. Its right pixel therefore uses x 19 and 22, the nearest
    // columns outside, and not the defective neighbour at 20.
    EXPECT_EQ(mean(background(19, 13), background(22, 13)), frame.at(21, 13));
}
