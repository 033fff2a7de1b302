/*
 * Checks temperature control, NUC modes and the device reset of virtual cameras, mostly by writing
 * or running one feature and reading what others then report. Changes that take time are awaited
 * with WaitUntil, which polls, and elapsed times are measured with a steady clock. The two
 * fixtures keep the current camera in a member; after a restart or a reset that object is out of
 * date, and the test has to add the camera again or look it up by its ID. The last test looks at
 * profiles alone and opens no camera.
 */
#include "tests/support/RecordingObservers.h"
#include "tests/support/TestCameraProfiles.h"
#include "tests/support/VirtualSystemTest.h"

#include <LmrApi/Profiles/OrbenoProfile.h>
#include <LmrApi/Profiles/QuorralProProfile.h>

#include <chrono>
#include <functional>
#include <thread>

using namespace LmrApi;
using namespace LmrApi::Virtual;

namespace
{

// Tests the condition before the clock, so a condition that already holds returns true without a
// sleep, and a slow machine is cut off only after a failed test. The long default costs time only
// when the condition never comes true.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 60000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

using CameraFunctionsTest = TestSupport::VirtualSystemTest;

// Open has to run first in a test, since the other helpers use the camera it stores.
class TemperatureControlTest : public TestSupport::VirtualSystemTest
{
protected:
    CameraPtr Open(const TemperatureControlOptions& options)
    {
        CameraProfile profile = TestSupport::MakeBasicProfile("Thermal");
        AddTemperatureControl(profile, options);
        return camera = AddOpenCamera(profile);
    }

    // A failed read is reported but does not end the test, which goes on with an empty text;
    // Integer goes on with -1, a number that no test here expects.
    std::string Text(const char* name)
    {
        std::string value;
        EXPECT_EQ(LmrErrorSuccess, Feature(camera, name)->GetValue(value)) << name;
        return value;
    }

    std::int64_t Integer(const char* name)
    {
        std::int64_t value = -1;
        EXPECT_EQ(LmrErrorSuccess, Feature(camera, name)->GetValue(value)) << name;
        return value;
    }

    // ASSERT needs a void function and leaves only this one: after a failure the test itself goes
    // on with the old slot.
    void Select(std::int64_t slot)
    {
        ASSERT_EQ(LmrErrorSuccess, Feature(camera, "SensorTemperatureSetpointSelector")->SetValue(slot));
    }

    CameraPtr camera;
};

TEST_F(TemperatureControlTest, EverySlotKeepsItsOwnSetpointValue)
{
    TemperatureControlOptions options;
    options.setpoints = {20, 10, 0, -10};
    Open(options);
    std::int64_t minimum = 0, maximum = 0;
    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "SensorTemperatureSetpointSelector")->GetRange(minimum, maximum));
    EXPECT_EQ(0, minimum);
    EXPECT_EQ(3, maximum);
    for (std::int64_t slot : {0, 1, 2, 3})
    {
        Select(slot);
        EXPECT_EQ(options.setpoints[static_cast<std::size_t>(slot)], Integer("SensorTemperatureSetpointValue")) << slot;
    }
    // Slot 2 is changed, slot 1 read in between, and slot 2 read again, so a value shared by the
    // slots or lost on switching would show.
    Select(2);
    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "SensorTemperatureSetpointValue")->SetValue(std::int64_t{-25}));
    Select(1);
    EXPECT_EQ(10, Integer("SensorTemperatureSetpointValue"));
    Select(2);
    EXPECT_EQ(-25, Integer("SensorTemperatureSetpointValue"));
    EXPECT_EQ(LmrErrorInvalidValue, Feature(camera, "SensorTemperatureSetpointValue")->SetValue(std::int64_t{99}))
        << "outside the set-point range";
    EXPECT_EQ(LmrErrorInvalidAccess, Feature(camera, "SensorTemperatureSetpointActive")->SetValue(std::int64_t{1}));
    EXPECT_EQ(LmrErrorInvalidAccess, Feature(camera, "SensorTemperatureControlState")->SetValue("Stable"));
}

TEST_F(TemperatureControlTest, ActivationRunsForItsTimeThenTheSensorSettlesOnTheNewTarget)
{
    TemperatureControlOptions options;
    options.activationMs = 150;
    options.settleMs = 300;
    Open(options);
    EXPECT_EQ("Stable", Text("SensorTemperatureControlState")) << "settled at power-up";
    EXPECT_EQ(0, Integer("SensorTemperatureSetpointActive"));

    Select(3);
    EXPECT_EQ(0, Integer("SensorTemperatureSetpointActive")) << "a manual mode waits for the command";
    const FeaturePtr activate = Feature(camera, "SensorTemperatureSetpointActivate");
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(LmrErrorSuccess, activate->RunCommand());
    bool done = true;
    ASSERT_EQ(LmrErrorSuccess, activate->IsCommandDone(done));
    // On a loaded machine the activation may already be over, so the unfinished state is expected
    // only while less than 150 ms have passed.
    if (std::chrono::steady_clock::now() - started < std::chrono::milliseconds(options.activationMs))
    {
        EXPECT_FALSE(done);
        EXPECT_EQ(0, Integer("SensorTemperatureSetpointActive")) << "still activating";
    }
    ASSERT_TRUE(WaitUntil([&] { return activate->IsCommandDone(done) == LmrErrorSuccess && done; }));
    EXPECT_EQ(3, Integer("SensorTemperatureSetpointActive"));
    // The state is read before the clock. If the clock then still shows less than 150 + 300 = 450
    // ms, the read surely fell before the end of settling; the other order could not tell.
    const std::string settling = Text("SensorTemperatureControlState");
    if (std::chrono::steady_clock::now() - started < std::chrono::milliseconds(options.activationMs + options.settleMs))
    {
        EXPECT_EQ("Settling", settling);
    }
    EXPECT_TRUE(WaitUntil([&] { return Text("SensorTemperatureControlState") == "Stable"; }));
    EXPECT_GE(std::chrono::steady_clock::now() - started,
              std::chrono::milliseconds(options.activationMs + options.settleMs));
}

TEST_F(TemperatureControlTest, StateFollowsControlModeTargetChangesAndTheAutomaticSetpointMode)
{
    TemperatureControlOptions options;
    // Slots 0 and 1 share a temperature, so changing between them changes the active slot but not
    // the target, while slot 2 gives a new target.
    options.setpoints = {20, 20, -5};
    options.activationMs = 0;
    // With no activation time the command takes effect at once, and a settle time of a minute
    // keeps Settling in view for the reads.
    options.settleMs = 60000;
    Open(options);

    Select(1);
    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "SensorTemperatureSetpointActivate")->RunCommand());
    EXPECT_EQ(1, Integer("SensorTemperatureSetpointActive"));
    EXPECT_EQ("Stable", Text("SensorTemperatureControlState")) << "the same temperature needs no settling";

    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "SensorTemperatureControlMode")->SetValue("Off"));
    EXPECT_EQ("Off", Text("SensorTemperatureControlState"));
    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "SensorTemperatureControlMode")->SetValue("On"));
    EXPECT_EQ("Settling", Text("SensorTemperatureControlState")) << "switching on starts from the ambient";

    // The camera is settling for a minute by now. Only a fresh one is Stable again, so that the
    // Settling read below is caused by the new value and nothing earlier.
    RestartSystem();
    camera = AddOpenCamera([&] {
        CameraProfile profile = TestSupport::MakeBasicProfile("Thermal");
        AddTemperatureControl(profile, options);
        return profile;
    }());
    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "SensorTemperatureSetpointValue")->SetValue(std::int64_t{15}));
    EXPECT_EQ("Settling", Text("SensorTemperatureControlState")) << "a new value for the active slot";

    RestartSystem();
    camera = AddOpenCamera([&] {
        CameraProfile profile = TestSupport::MakeBasicProfile("Thermal");
        AddTemperatureControl(profile, options);
        return profile;
    }());
    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "SensorTemperatureSetpointMode")->SetValue("Auto"));
    Select(2);
    EXPECT_EQ(2, Integer("SensorTemperatureSetpointActive")) << "the automatic mode activates the selection";
    EXPECT_EQ("Settling", Text("SensorTemperatureControlState"));
}

TEST_F(CameraFunctionsTest, NucDescriptionFollowsTheModeAndIsReadOnly)
{
    CameraProfile profile = TestSupport::MakeBasicProfile("Nuc");
    NucOptions options;
    // User has no entry in the descriptions, which covers a mode without a text of its own.
    options.modes = {"Off", "On", "User"};
    options.descriptions = {{"Off", "none"}, {"On", "factory"}};
    AddNucControl(profile, options);
    const CameraPtr camera = AddOpenCamera(profile);
    const FeaturePtr mode = Feature(camera, "NUCMode");
    const FeaturePtr description = Feature(camera, "NUCDatasetActiveDescription");
    const struct
    {
        const char* mode;
        const char* description;
    } cases[] = {{"On", "factory"}, {"Off", "none"}, {"User", ""}};
    for (const auto& c : cases)
    {
        ASSERT_EQ(LmrErrorSuccess, mode->SetValue(c.mode));
        // Starts as a text that no case expects, so a call that leaves it alone would be noticed.
        std::string text = "?";
        ASSERT_EQ(LmrErrorSuccess, description->GetValue(text));
        EXPECT_EQ(c.description, text) << c.mode;
    }
    EXPECT_EQ(LmrErrorInvalidAccess, description->SetValue("mine"));
}

class DeviceResetTest : public TestSupport::VirtualSystemTest
{
protected:
    void SetUp() override
    {
        VirtualSystemTest::SetUp();
        observer = std::make_shared<TestSupport::RecordingCameraListObserver>();
        // Registered before the camera is added, and WaitForCallbacks at the end lets its plug-in
        // event arrive before the test begins, so it can't land among the events of a reset.
        ASSERT_EQ(LmrErrorSuccess, system.RegisterCameraListObserver(observer));
        Profiles::OrbenoOptions options;
        options.id = "DEV_RESET";
        CameraProfile profile = Profiles::MakeOrbenoProfile(options);
        // Long enough for a loaded machine to see the camera away.
        profile.functions.rebootMs = 1000;
        camera = AddOpenCamera(profile);
        WaitForCallbacks();
    }

    // Asks the system by ID and not the stored camera, whose object no longer works once it has
    // been reset.
    bool Listed()
    {
        CameraPtr found;
        return system.GetCameraByID("DEV_RESET", found) == LmrErrorSuccess;
    }

    std::shared_ptr<TestSupport::RecordingCameraListObserver> observer;
    CameraPtr camera;
};

TEST_F(DeviceResetTest, ResetDropsTheCameraAndPlugsItInAgainAtPowerUpSettings)
{
    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "Gain")->SetValue(7.5));
    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "CorrectionSetDefault")->SetValue("User")) << "a stored setting";
    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "DeviceReset")->RunCommand());
    ASSERT_TRUE(WaitUntil([&] { return !Listed(); })) << "the camera leaves the bus";
    FeaturePtr feature;
    EXPECT_EQ(LmrErrorInvalidHandle, camera->GetFeatureByName("Gain", feature)) << "the old object is gone";

    ASSERT_TRUE(WaitUntil([&] { return Listed(); })) << "it boots and comes back";
    WaitForCallbacks();
    const std::vector<TestSupport::CameraListEvent> events = observer->Events();
    // Guards size() - 2, which would wrap around on a shorter list. Only the last two events are
    // compared, since the list also holds the one from SetUp.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(UpdateTriggerPluggedOut, events[events.size() - 2].reason);
    EXPECT_EQ(UpdateTriggerPluggedIn, events.back().reason);

    CameraPtr rebooted;
    ASSERT_EQ(LmrErrorSuccess, system.GetCameraByID("DEV_RESET", rebooted));
    EXPECT_NE(camera, rebooted);
    ASSERT_EQ(LmrErrorSuccess, rebooted->Open(LmrAccessModeFull)) << "closed after the boot";
    double gain = -1;
    ASSERT_EQ(LmrErrorSuccess, Feature(rebooted, "Gain")->GetValue(gain));
    EXPECT_EQ(0.0, gain) << "back at power-up";
    std::string defaultSet;
    ASSERT_EQ(LmrErrorSuccess, Feature(rebooted, "CorrectionSetDefault")->GetValue(defaultSet));
    EXPECT_EQ("User", defaultSet) << "kept across the reset";
}

TEST_F(DeviceResetTest, ShutdownDuringTheBootBringsTheCameraBackAndResetKeepsItAway)
{
    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "DeviceReset")->RunCommand());
    ASSERT_TRUE(WaitUntil([&] { return !Listed(); }));
    system.Shutdown();
    // Read while the system is down: the list of plugged-in cameras outlives the shutdown, so the
    // next Startup finds the camera again.
    EXPECT_EQ(1u, GetCameraIDs().size()) << "back before the system went down";
    ASSERT_EQ(LmrErrorSuccess, system.Startup());

    CameraPtr again;
    ASSERT_EQ(LmrErrorSuccess, system.GetCameraByID("DEV_RESET", again));
    ASSERT_EQ(LmrErrorSuccess, again->Open(LmrAccessModeFull));
    ASSERT_EQ(LmrErrorSuccess, Feature(again, "DeviceReset")->RunCommand());
    ASSERT_TRUE(WaitUntil([&] { return !Listed(); }));
    LmrApi::Virtual::Reset();
    // Waits past the 1000 ms of the boot, so a camera that was still to come back would be listed
    // by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(1300));
    EXPECT_TRUE(GetCameraIDs().empty()) << "a reset of the test system ends the boot";
}

TEST_F(CameraFunctionsTest, FamiliesCarryTheTemperatureNucAndResetFeaturesTheyOffer)
{
    const std::vector<std::string> temperature = {
        "SensorTemperatureControlMode",     "SensorTemperatureControlState",   "SensorTemperatureSetpointMode",
        "SensorTemperatureSetpointSelector", "SensorTemperatureSetpointValue", "SensorTemperatureSetpointActive",
        "SensorTemperatureSetpointActivate"};
    const std::vector<std::string> nuc = {"NUCMode", "NUCDatasetActiveDescription"};
    for (const CameraProfile& profile : MakeDefaultCameras())
    {
        // Stays empty for a profile without the family feature, which is then expected to have
        // none of the features below.
        std::string family;
        for (const FeatureProfile& feature : profile.features)
            if (feature.name == "DeviceFamilyName")
                family = feature.stringValue;
        CameraProfile copy = profile;
        const bool quorral = family == "Quorral Pro";
        // The comparison works in both directions: the one family must have each feature and the
        // others must not.
        for (const std::string& name : temperature)
            EXPECT_EQ(quorral, copy.FindFeature(name) != nullptr) << family << " " << name;
        for (const std::string& name : nuc)
            EXPECT_EQ(quorral, copy.FindFeature(name) != nullptr) << family << " " << name;
        EXPECT_EQ(quorral || family == "ORBENO", copy.FindFeature("DeviceReset") != nullptr) << family;
    }
    Profiles::QuorralProOptions plain;
    plain.temperatureControl = false;
    plain.nuc = false;
    CameraProfile quorral = Profiles::MakeQuorralProProfile(plain);
    // One feature of each group is looked up to show that the two options leave it out of the
    // profile.
    EXPECT_EQ(nullptr, quorral.FindFeature("SensorTemperatureControlState"));
    EXPECT_EQ(nullptr, quorral.FindFeature("NUCMode"));
}

}
