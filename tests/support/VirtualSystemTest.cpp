/*
 * Gives each test a freshly started SDK without default cameras, and helpers that report a failed
 * SDK call as a test failure without ending the test.
 */
#include "tests/support/VirtualSystemTest.h"

namespace TestSupport
{

void VirtualSystemTest::SetUp()
{
    LmrApi::Virtual::SetDefaultCamerasEnabled(false);
    LmrApi::Virtual::Reset();
    stateFolder = std::make_unique<TemporaryStateFolder>();
    // A fatal failure here skips the test body, but TearDown() still runs.
    ASSERT_EQ(LmrErrorSuccess, system.Startup());
}

void VirtualSystemTest::TearDown()
{
    system.Shutdown();
    LmrApi::Virtual::SetDefaultCamerasEnabled(false);
    LmrApi::Virtual::Reset();
    // Released last, so that the temporary folder is still the state directory while Reset() drops
    // the cameras.
    stateFolder.reset();
}

LmrApi::CameraPtr VirtualSystemTest::AddCamera(const LmrApi::Virtual::CameraProfile& profile)
{
    // ASSERT_EQ cannot be used in a function that returns a value, so after a failure the caller
    // may get a null camera.
    EXPECT_EQ(LmrErrorSuccess, LmrApi::Virtual::AddCamera(profile));
    LmrApi::CameraPtr camera;
    EXPECT_EQ(LmrErrorSuccess, system.GetCameraByID(profile.id, camera));
    return camera;
}

LmrApi::CameraPtr VirtualSystemTest::AddOpenCamera(const LmrApi::Virtual::CameraProfile& profile)
{
    LmrApi::CameraPtr camera = AddCamera(profile);
    if (camera)
    {
        EXPECT_EQ(LmrErrorSuccess, camera->Open(LmrAccessModeFull));
    }
    return camera;
}

// The camera must not be null, as it is dereferenced unchecked.
LmrApi::FeaturePtr VirtualSystemTest::Feature(const LmrApi::CameraPtr& camera, const std::string& name)
{
    LmrApi::FeaturePtr feature;
    EXPECT_EQ(LmrErrorSuccess, camera->GetFeatureByName(name, feature)) << name;
    return feature;
}

void VirtualSystemTest::RestartSystem()
{
    system.Shutdown();
    // The state folder is kept here, so state saved before the restart is still there afterwards.
    LmrApi::Virtual::Reset();
    ASSERT_EQ(LmrErrorSuccess, system.Startup());
}

std::vector<std::string> CameraIds(const LmrApi::CameraPtrVector& cameras)
{
    std::vector<std::string> ids;
    for (const LmrApi::CameraPtr& camera : cameras)
    {
        std::string id;
        camera->GetID(id);
        ids.push_back(id);
    }
    return ids;
}

}
