/*
 * Checks three helpers against fixed tables: the text for an error code, the filter that accepts a
 * transport layer by vendor and name, and the function that sets an integer feature to its largest
 * usable even value. The first two are called directly and need no SDK. The third runs on virtual
 * cameras, each opened by the fixture with a chosen Width range, and the result is read back from
 * the camera as well as from the output argument.
 */
#include "SdkAccessTestSupport.h"

#include "Source/ErrorCodeToMessage.h"
#include "Source/SetValueIntMod2.h"
#include "Source/TransportLayerFilter.h"

#include <gtest/gtest.h>

using namespace LmrApi;
using namespace LmrApi::Virtual;

namespace {

TEST(ErrorCodeToMessageTest, EveryCodeOfTheSdkAndAnUnknownOne)
{
    const std::pair<int, const char*> table[] = {
        {0, "Success."},
        {-1, "Unexpected fault in LmrApi or driver."},
        {-2, "API not started."},
        {-3, "Not found."},
        {-4, "Invalid handle "},
        {-5, "Device not open."},
        {-6, "Invalid access."},
        {-7, "Bad parameter."},
        {-8, "Wrong DLL version."},
        {-9, "More data returned than memory provided."},
        {-10, "Wrong type."},
        {-11, "Invalid value."},
        {-12, "Timeout."},
        {-13, "TL error."},
        {-14, "Resource not available."},
        {-15, "Invalid call."},
        {-16, "TL not loaded."},
        {-17, "Not implemented."},
        {-18, "Not supported."},
        {-19, "Unknown"},
        {1, "Unknown"},
        {-1000, "Unknown"},
        {std::numeric_limits<int>::min(), "Unknown"},
    };
    // The trailing space in the text for -4 is part of the expected value. Codes just outside the
    // known range, -19 and 1, must fall back to "Unknown".
    for (const auto& row : table)
        EXPECT_EQ(row.second, LmrApi::Examples::ErrorCodeToMessage(row.first)) << row.first;
}

TEST(TransportLayerFilterTest, OnlyTheMakersVendorWithItsShortNameInTheName)
{
    ASSERT_EQ(1u, TransportLayerFilter::SUPPORTED_VENDORS.size());
    EXPECT_EQ("QRV", TransportLayerFilter::SUPPORTED_VENDORS.at("Kestrova"));

    struct Row
    {
        const char* vendor;
        const char* name;
        bool supported;
    };
    // The vendor must match exactly, including case and trailing spaces, while the short name may
    // stand anywhere in the layer's name but is case-sensitive: "GigE-QRVTL" passes, "qrv" does
    // not.
    const Row table[] = {
        {"Kestrova", "Kestrova QRV Virtual Transport Layer", true},
        {"Kestrova", "QRV", true},
        {"Kestrova", "GigE-QRVTL", true},
        {"kestrova", "Kestrova QRV Virtual Transport Layer", false},
        {"KESTROVA", "QRV", false},
        {"Kestrova ", "QRV", false},
        {"Kestrova", "Kestrova Virtual Transport Layer", false},
        {"Kestrova", "qrv", false},
        {"Kestrova", "", false},
        {"Nordlicht Optics", "Generic QRV Transport Layer", false},
        {"", "QRV", false},
    };
    for (const Row& row : table)
        EXPECT_EQ(row.supported, TransportLayerFilter::TLisSupported(row.vendor, row.name))
            << row.vendor << " / " << row.name;
}

class SetValueIntMod2Test : public SdkAccessTest::VirtualSdkTest
{
protected:
    // Uses EXPECT because gtest's ASSERT macros can't be used in a function that returns a value.
    // Startup runs again for each camera, so repeated calls within a test must also succeed.
    CameraPtr OpenCameraWithWidth(std::int64_t maximum, std::int64_t increment)
    {
        EXPECT_EQ(LmrErrorSuccess, LmrSystem::GetInstance().Startup());
        CameraProfile profile = TestSupport::MakeBasicProfile("W" + std::to_string(cameraCount++));
        profile.SetFeature(FeatureProfile::Integer("Width", 0, 0, maximum, increment));
        EXPECT_EQ(LmrErrorSuccess, Virtual::AddCamera(profile));
        CameraPtr camera = Find(profile.id);
        EXPECT_EQ(LmrErrorSuccess, camera->Open(LmrAccessModeFull));
        return camera;
    }

    static std::int64_t WidthOnCamera(const CameraPtr& camera)
    {
        FeaturePtr feature;
        // Width starts at 0, so -1 keeps a failed read from passing for an untouched feature.
        std::int64_t value = -1;
        EXPECT_EQ(LmrErrorSuccess, camera->GetFeatureByName("Width", feature));
        EXPECT_EQ(LmrErrorSuccess, feature->GetValue(value));
        return value;
    }

    // Gives each camera in a test its own id: W0, W1 and so on.
    int cameraCount = 0;
};

TEST_F(SetValueIntMod2Test, WritesTheLargestEvenValueOnTheIncrementGrid)
{
    struct Row
    {
        std::int64_t maximum;
        std::int64_t increment;
        std::int64_t written;
    };
    // With maximum 1025 and increment 3, the highest grid value is 1023, which is odd, so one step
    // lower gives 1020.
    const Row table[] = {
        {1025, 3, 1020}, {1030, 4, 1028}, {1024, 8, 1024}, {2591, 1, 2590}, {2592, 32, 2592},
        // A camera reporting no increment is treated as one with increment 1.
        {1025, 0, 1024},
    };
    for (const Row& row : table)
    {
        const CameraPtr camera = OpenCameraWithWidth(row.maximum, row.increment);
        std::int64_t value = -1;
        EXPECT_EQ(LmrErrorSuccess, SetValueIntMod2(camera, "Width", value)) << row.maximum << "/" << row.increment;
        EXPECT_EQ(row.written, value) << row.maximum << "/" << row.increment;
        EXPECT_EQ(row.written, WidthOnCamera(camera)) << row.maximum << "/" << row.increment;
    }
}

TEST_F(SetValueIntMod2Test, AFailingCallEndsWithItsCodeAndLeavesTheValue)
{
    struct Row
    {
        const char* feature;
        const char* operation;
        LmrErrorType code;
    };
    const Row table[] = {
        {"Width", "GetFeatureByName", LmrErrorNotFound},
        {"Width", "GetRange", LmrErrorTimeout},
        {"Width", "GetIncrement", LmrErrorTransportLayer},
        {"Width", "SetValue", LmrErrorInvalidAccess},
    };
    for (const Row& row : table)
    {
        const CameraPtr camera = OpenCameraWithWidth(1024, 8);
        const int fault = InjectFault(Fault::OnFeature(row.feature, row.operation, row.code));
        // 77 is neither the starting width 0 nor the 1024 a successful call would give, so any
        // write to the output shows.
        std::int64_t value = 77;
        EXPECT_EQ(row.code, SetValueIntMod2(camera, "Width", value)) << row.operation;
        EXPECT_EQ(77, value) << row.operation;
        // Must come before the read-back, since WidthOnCamera itself calls GetFeatureByName, which
        // the first row makes fail.
        RemoveFault(fault);
        EXPECT_EQ(0, WidthOnCamera(camera)) << row.operation;
    }
    // No fault is injected here; the unknown name alone must produce the error.
    const CameraPtr camera = OpenCameraWithWidth(1024, 8);
    std::int64_t value = 77;
    EXPECT_EQ(LmrErrorNotFound, SetValueIntMod2(camera, "NoSuchFeature", value));
    EXPECT_EQ(77, value);
}

} // namespace
