#ifndef TESTS_SUPPORT_VIRTUALSYSTEMTEST_H
#define TESTS_SUPPORT_VIRTUALSYSTEMTEST_H

#include "tests/support/TemporaryStateFolder.h"

#include <LmrApi/LmrApi.h>
#include <LmrApi/Virtual/VirtualCameras.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace TestSupport
{

// A started SDK with no cameras and a temporary state directory; everything is removed again afterwards.
class VirtualSystemTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Plugs the camera in and returns its SDK object.
    LmrApi::CameraPtr AddCamera(const LmrApi::Virtual::CameraProfile& profile);
    LmrApi::CameraPtr AddOpenCamera(const LmrApi::Virtual::CameraProfile& profile);
    LmrApi::FeaturePtr Feature(const LmrApi::CameraPtr& camera, const std::string& name);
    // Shuts the SDK down, drops every camera (their state is saved) and starts it again.
    void RestartSystem();

    LmrApi::LmrSystem& system = LmrApi::LmrSystem::GetInstance();

private:
    std::unique_ptr<TemporaryStateFolder> stateFolder;
};

// The cameras' IDs, in the order given.
std::vector<std::string> CameraIds(const LmrApi::CameraPtrVector& cameras);

}

#endif
