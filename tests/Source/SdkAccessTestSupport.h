#ifndef TESTS_SOURCE_SDKACCESSTESTSUPPORT_H
#define TESTS_SOURCE_SDKACCESSTESTSUPPORT_H

#include "tests/support/TemporaryStateFolder.h"
#include "tests/support/TestCameraProfiles.h"

#include <LmrApi/LmrApi.h>
#include <LmrApi/Virtual/VirtualCameras.h>

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace SdkAccessTest {

// The virtual SDK not yet started, with no cameras and a fresh state folder; the test starts it through the
// code under test. Shut down and emptied afterwards.
class VirtualSdkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LmrApi::Virtual::SetDefaultCamerasEnabled(false);
        LmrApi::Virtual::Reset();
        stateFolder = std::make_unique<TestSupport::TemporaryStateFolder>();
    }

    void TearDown() override
    {
        LmrApi::LmrSystem::GetInstance().Shutdown();
        LmrApi::Virtual::SetDefaultCamerasEnabled(false);
        LmrApi::Virtual::Reset();
        stateFolder.reset();
    }

    static LmrApi::CameraPtr Find(const std::string& id)
    {
        LmrApi::CameraPtr camera;
        EXPECT_EQ(LmrErrorSuccess, LmrApi::LmrSystem::GetInstance().GetCameraByID(id, camera)) << id;
        return camera;
    }

private:
    std::unique_ptr<TestSupport::TemporaryStateFolder> stateFolder;
};

// A small, fast camera that streams: 64 x 48 Mono8 at 200 frames per second, one plain stream.
inline LmrApi::Virtual::CameraProfile MakeStreamingProfile(const std::string& id)
{
    LmrApi::Virtual::CameraProfile profile = TestSupport::MakeBasicProfile(id);
    profile.RemoveFeature("Width");
    LmrApi::Virtual::SensorOptions options;
    options.sensor = LmrApi::Virtual::SensorDescription::WithFactoryDefects(64, 48);
    options.frameRate = 200.0;
    LmrApi::Virtual::AddAcquisitionFeatures(profile, options);
    return profile;
}

// Runs the event loop until the condition holds or the limit (a minute unless given) has passed; returns the
// condition. The limit is generous because a loaded machine or a sanitizer's slowdown stretches every step; a
// pass never waits it out.
inline bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 60000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition() && !deadline.hasExpired())
    {
        LmrApi::Virtual::WaitForCallbacks();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return condition();
}

} // namespace SdkAccessTest

#endif
