/*
 * Exercises the features of an open virtual camera: typed reads and writes, ranges, enumeration
 * entries, commands and use from several threads. OpenWith builds the camera from the basic
 * profile plus the features a test brings along, and the test then fetches each feature by name. A
 * feature object is tied to its camera's open state, so it must be used between Open and Close.
 * Most error codes checked here separate a wrong type, a forbidden write and a value out of
 * bounds.
 */
#include "tests/support/TestCameraProfiles.h"
#include "tests/support/VirtualSystemTest.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using namespace LmrApi;
using namespace LmrApi::Virtual;

namespace
{

class FeatureTest : public TestSupport::VirtualSystemTest
{
protected:
    // An empty list gives the basic profile as it is. The features are set on the profile before
    // the camera is added and opened.
    CameraPtr OpenWith(const std::vector<FeatureProfile>& features)
    {
        CameraProfile profile = TestSupport::MakeBasicProfile("Cam1");
        for (const FeatureProfile& feature : features)
            profile.SetFeature(feature);
        return AddOpenCamera(profile);
    }
};

TEST_F(FeatureTest, EnumerationReadsAndWritesByNameAndByInteger)
{
    const CameraPtr camera = OpenWith({FeatureProfile::Enumeration(
        "PixelFormat", {{"Mono8", 0x01080001, true}, {"Mono12", 0x01100005, true}}, 0x01080001)});
    const FeaturePtr feature = Feature(camera, "PixelFormat");

    // Written by name and read as an integer, then the other way round, to show that both views
    // share one value.
    EXPECT_EQ(LmrErrorSuccess, feature->SetValue("Mono12"));
    std::int64_t value = 0;
    std::string text;
    EXPECT_EQ(LmrErrorSuccess, feature->GetValue(value));
    EXPECT_EQ(0x01100005, value);

    EXPECT_EQ(LmrErrorSuccess, feature->SetValue(std::int64_t(0x01080001)));
    EXPECT_EQ(LmrErrorSuccess, feature->GetValue(text));
    EXPECT_EQ("Mono8", text);

    // Writing a name without an entry is an invalid value, whereas looking up the same name with
    // GetEntry below is "not found".
    EXPECT_EQ(LmrErrorInvalidValue, feature->SetValue("Mono16"));
    EXPECT_EQ(LmrErrorInvalidValue, feature->SetValue(std::int64_t(7)));
    EnumEntry entry;
    EXPECT_EQ(LmrErrorNotFound, feature->GetEntry(entry, "Mono16"));
    EXPECT_EQ(LmrErrorSuccess, feature->GetEntry(entry, "Mono12"));
    EXPECT_EQ(LmrErrorSuccess, entry.GetValue(value));
    EXPECT_EQ(0x01100005, value);
}

TEST_F(FeatureTest, EnumerationDuplicatesAndAvailability)
{
    // The last field of an entry tells whether it is available. A and B share the value 1, C is
    // unavailable, and D occurs twice, first unavailable with 3 and then available with 4.
    const CameraPtr camera = OpenWith({FeatureProfile::Enumeration(
        "Mode", {{"A", 1, true}, {"B", 1, true}, {"C", 2, false}, {"D", 3, false}, {"D", 4, true}}, 1)});
    const FeaturePtr feature = Feature(camera, "Mode");

    std::string text;
    // Only the value 1 is kept, not the name, so reading looks for the first entry with 1 and
    // finds A.
    ASSERT_EQ(LmrErrorSuccess, feature->SetValue("B"));
    EXPECT_EQ(LmrErrorSuccess, feature->GetValue(text));
    EXPECT_EQ("A", text) << "entries sharing a value read as the first";

    EXPECT_EQ(LmrErrorInvalidValue, feature->SetValue("C"));
    EXPECT_EQ(LmrErrorInvalidValue, feature->SetValue(std::int64_t(2)));

    // Starts as true so that the false expected below must come from the call.
    bool available = true;
    EXPECT_EQ(LmrErrorSuccess, feature->IsValueAvailable("C", available));
    EXPECT_FALSE(available);
    EXPECT_EQ(LmrErrorSuccess, feature->IsValueAvailable("D", available));
    EXPECT_FALSE(available) << "the first entry of a name answers";
    EXPECT_EQ(LmrErrorNotFound, feature->IsValueAvailable("Z", available));

    // Writing and asking differ for a repeated name: IsValueAvailable stops at the first D, while
    // SetValue goes on to the one that is available and stores 4.
    EXPECT_EQ(LmrErrorSuccess, feature->SetValue("D")) << "the available entry of a shared name is chosen";
    std::int64_t value = 0;
    EXPECT_EQ(LmrErrorSuccess, feature->GetValue(value));
    EXPECT_EQ(4, value);

    std::vector<std::string> names;
    EXPECT_EQ(LmrErrorSuccess, feature->GetValues(names));
    // The list of names leaves out neither unavailable entries nor repeated names.
    EXPECT_EQ((std::vector<std::string>{"A", "B", "C", "D", "D"}), names);
    EnumEntryVector entries;
    EXPECT_EQ(LmrErrorSuccess, feature->GetEntries(entries));
    ASSERT_EQ(5u, entries.size());
    EXPECT_EQ(LmrErrorSuccess, entries[2].GetName(text));
    EXPECT_EQ("C", text);
}

struct WrongWrite
{
    const char* feature;
    // Selects a branch of the switch below. The type of the argument picks the overload at compile
    // time, so it cannot be stored in the table as a plain value.
    int kind;
    LmrErrorType expected;
};

TEST_F(FeatureTest, WritesOfWrongTypeReadOnlyOrOutOfRangeFail)
{
    const CameraPtr camera = OpenWith({});
    // The type is checked before the access: the read-only SensorWidth answers a double with a
    // wrong type, and only an integer gets as far as the invalid access.
    const WrongWrite cases[] = {
        {"Width", 0, LmrErrorWrongType},          {"Width", 1, LmrErrorInvalidValue},
        {"Width", 2, LmrErrorInvalidValue},       {"Width", 3, LmrErrorInvalidValue},
        {"Gain", 4, LmrErrorInvalidValue},        {"Gain", 1, LmrErrorWrongType},
        {"ReverseX", 5, LmrErrorWrongType},       {"SensorWidth", 6, LmrErrorInvalidAccess},
        {"SensorWidth", 0, LmrErrorWrongType},    {"DeviceFamilyName", 7, LmrErrorWrongType},
        {"AcquisitionStart", 1, LmrErrorWrongType}, {"LUTData", 0, LmrErrorWrongType},
    };
    for (const WrongWrite& c : cases)
    {
        const FeaturePtr feature = Feature(camera, c.feature);
        LmrErrorType result = LmrErrorSuccess;
        switch (c.kind)
        {
        case 0: result = feature->SetValue(1.0); break;
        // One above the maximum of 4096. For Gain the same integer is a wrong type, as no
        // conversion to double takes place.
        case 1: result = feature->SetValue(4097); break;
        case 2: result = feature->SetValue(1000); break; // not on the 16 step from 64
        // A multiple of 16, but below the minimum of 64.
        case 3: result = feature->SetValue(48); break;
        // Above the maximum gain of 24.
        case 4: result = feature->SetValue(24.5); break;
        // A string literal converts to bool more readily than to std::string, so this also shows
        // that text is not silently taken as true.
        case 5: result = feature->SetValue("true"); break;
        case 6: result = feature->SetValue(2048); break;
        case 7: result = feature->SetValue(true); break;
        }
        EXPECT_EQ(c.expected, result) << c.feature << " kind " << c.kind;
    }
    std::int64_t width = 0;
    EXPECT_EQ(LmrErrorSuccess, Feature(camera, "Width")->GetValue(width));
    // 1024 is the width of the basic profile, still in place after all the refused writes.
    EXPECT_EQ(1024, width) << "a failed write changes nothing";
    double gain = 0;
    EXPECT_EQ(LmrErrorWrongType, Feature(camera, "Width")->GetValue(gain));
}

TEST_F(FeatureTest, ValuesRangesAndIncrementsOfEveryType)
{
    const CameraPtr camera = OpenWith({});
    const FeaturePtr width = Feature(camera, "Width");
    // On the step grid: 64 + 61 * 16 = 1040.
    EXPECT_EQ(LmrErrorSuccess, width->SetValue(1040));
    std::int64_t minimum = 0, maximum = 0, increment = 0, value = 0;
    EXPECT_EQ(LmrErrorSuccess, width->GetRange(minimum, maximum));
    EXPECT_EQ(LmrErrorSuccess, width->GetIncrement(increment));
    EXPECT_EQ(LmrErrorSuccess, width->GetValue(value));
    EXPECT_EQ((std::vector<std::int64_t>{64, 4096, 16, 1040}), (std::vector<std::int64_t>{minimum, maximum, increment, value}));

    const FeaturePtr gain = Feature(camera, "Gain");
    double low = 0, high = 0, step = 0, current = 0;
    EXPECT_EQ(LmrErrorSuccess, gain->GetRange(low, high));
    EXPECT_EQ(24.0, high);
    // A feature without a step says so by an error code, so callers must check the result before
    // using the increment.
    EXPECT_EQ(LmrErrorNotSupported, gain->GetIncrement(step));
    EXPECT_EQ(LmrErrorSuccess, gain->SetValue(3.25));
    EXPECT_EQ(LmrErrorSuccess, gain->GetValue(current));
    // 3.25 is exact in binary, so plain equality is enough.
    EXPECT_EQ(3.25, current);

    std::string family;
    EXPECT_EQ(LmrErrorSuccess, Feature(camera, "DeviceFamilyName")->SetValue("Other"));
    EXPECT_EQ(LmrErrorSuccess, Feature(camera, "DeviceFamilyName")->GetValue(family));
    EXPECT_EQ("Other", family);

    bool reverse = false;
    EXPECT_EQ(LmrErrorSuccess, Feature(camera, "ReverseX")->SetValue(true));
    EXPECT_EQ(LmrErrorSuccess, Feature(camera, "ReverseX")->GetValue(reverse));
    EXPECT_TRUE(reverse);

    std::vector<std::uint8_t> bytes;
    EXPECT_EQ(LmrErrorSuccess, Feature(camera, "LUTData")->SetValue(std::vector<std::uint8_t>{9, 8}));
    EXPECT_EQ(LmrErrorSuccess, Feature(camera, "LUTData")->GetValue(bytes));
    // The length comes back too: two bytes were written and two are read.
    EXPECT_EQ((std::vector<std::uint8_t>{9, 8}), bytes);

    LmrFeatureDataType type = LmrFeatureDataUnknown;
    EXPECT_EQ(LmrErrorSuccess, Feature(camera, "AcquisitionStart")->GetDataType(type));
    EXPECT_EQ(LmrFeatureDataCommand, type);
    bool writable = true;
    // Lets a caller find out beforehand what the write to SensorWidth would answer with an invalid
    // access.
    EXPECT_EQ(LmrErrorSuccess, Feature(camera, "SensorWidth")->IsWritable(writable));
    EXPECT_FALSE(writable);
}

TEST_F(FeatureTest, CommandsAreDoneAtOnceOrAfterTheirDuration)
{
    const CameraPtr camera = OpenWith({FeatureProfile::Command("SlowCommand", 150)});
    bool done = false;
    EXPECT_EQ(LmrErrorSuccess, Feature(camera, "AcquisitionStart")->RunCommand());
    EXPECT_EQ(LmrErrorSuccess, Feature(camera, "AcquisitionStart")->IsCommandDone(done));
    EXPECT_TRUE(done);

    const FeaturePtr slow = Feature(camera, "SlowCommand");
    EXPECT_EQ(LmrErrorSuccess, slow->RunCommand());
    EXPECT_EQ(LmrErrorSuccess, slow->IsCommandDone(done));
    // Asked right after the start, the command must still be running. RunCommand therefore returns
    // without waiting for the end.
    EXPECT_FALSE(done);
    // A generous limit, so a command that never ends fails the test instead of hanging it. The
    // loop normally leaves as soon as the command is done. The steady clock is not moved by
    // changes of the system time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done && std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        slow->IsCommandDone(done);
    }
    EXPECT_TRUE(done);
    EXPECT_EQ(LmrErrorWrongType, Feature(camera, "Width")->RunCommand());
}

TEST_F(FeatureTest, FeaturesNeedAnOpenCamera)
{
    // Added but not opened, which OpenWith would have done.
    const CameraPtr camera = AddCamera(TestSupport::MakeBasicProfile("Cam1"));
    FeaturePtr feature;
    FeaturePtrVector features;
    EXPECT_EQ(LmrErrorDeviceNotOpen, camera->GetFeatureByName("Width", feature));
    EXPECT_EQ(LmrErrorDeviceNotOpen, camera->GetFeatures(features));

    ASSERT_EQ(LmrErrorSuccess, camera->Open(LmrAccessModeFull));
    EXPECT_EQ(LmrErrorNotFound, camera->GetFeatureByName("NoSuchFeature", feature));
    // A failed lookup must not leave a usable object behind.
    EXPECT_FALSE(feature);
    EXPECT_EQ(LmrErrorSuccess, camera->GetFeatures(features));
    EXPECT_EQ(8u, features.size());
    // Kept beyond the Close below, to see what an old feature object does.
    feature = Feature(camera, "Width");

    ASSERT_EQ(LmrErrorSuccess, camera->Close());
    std::int64_t value = 0;
    EXPECT_EQ(LmrErrorDeviceNotOpen, feature->GetValue(value)) << "a kept feature fails once the camera is closed";
}

TEST_F(FeatureTest, ConcurrentAccessFromSeveralThreadsStaysConsistent)
{
    const CameraPtr camera = OpenWith({});
    // Four threads count up here at once, so the counter has to be atomic. Failures are gathered
    // and checked once at the end.
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            // Each thread fetches its own pointers, but all of them reach the same camera and so
            // the same values.
            const FeaturePtr width = Feature(camera, "Width");
            const FeaturePtr mode = Feature(camera, "ExposureAuto");
            for (int i = 0; i < 500; ++i)
            {
                std::int64_t value = 0;
                // The values run from 64 to 64 + 16 * 199 = 3248, all within the range. Another
                // thread may write between SetValue and GetValue, so the value read need not be
                // the one just written. It only has to lie on the grid of 16 from 64.
                if (width->SetValue(64 + 16 * ((i + t) % 200)) != LmrErrorSuccess || width->GetValue(value) != LmrErrorSuccess ||
                    (value - 64) % 16 != 0)
                    ++failures;
                std::string text;
                // The same holds for the text: either name may come back, but never a mixture or
                // an empty string.
                if (mode->SetValue(i % 2 ? "Once" : "Off") != LmrErrorSuccess || mode->GetValue(text) != LmrErrorSuccess ||
                    (text != "Once" && text != "Off"))
                    ++failures;
            }
        });
    // All threads must have ended before the count is read, and before the local variables they
    // refer to go away.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(0, failures.load());
}

}
