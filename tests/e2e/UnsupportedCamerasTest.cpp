/*
 * Starts the virtual camera system with its default cameras and checks which of them the adapter
 * manager accepts. The fixture fills one camera list before each test; the tests pick entries from
 * it by model name, and those about correction open the camera, wrap it and ask the manager for an
 * adapter. The last test looks only at transport layers and opens nothing.
 */
#include "DefectPixelAbstractionLayer/Source/DpcAdapterManager.h"
#include "DefectPixelAbstractionLayer/Source/LmrCamera.h"
#include "tests/support/VirtualSystemTest.h"

#include <LmrApi/TransportLayer.h>
#include <LmrApi/Virtual/VirtualCameras.h>

#include <gtest/gtest.h>

using namespace QRV::DPC;

namespace
{

// The SDK started the way the application starts it, on the default set.
class DefaultSetThroughTheManager : public TestSupport::VirtualSystemTest
{
protected:
    void SetUp() override
    {
        VirtualSystemTest::SetUp();
        // The default cameras are enabled while the system is down, so the list read below comes
        // from a startup that already had them.
        system.Shutdown();
        LmrApi::Virtual::Reset();
        LmrApi::Virtual::SetDefaultCamerasEnabled(true);
        ASSERT_EQ(LmrErrorSuccess, system.Startup());
        ASSERT_EQ(LmrErrorSuccess, system.GetCameras(cameras));
    }

    void TearDown() override
    {
        LmrApi::Virtual::SetDefaultCamerasEnabled(false);
        VirtualSystemTest::TearDown();
    }

    // Matches the whole model name and skips a camera whose model cannot be read. A miss is
    // recorded without ending the test and gives null, so callers assert the result before using
    // it.
    LmrApi::CameraPtr Camera(const std::string& model)
    {
        for (const LmrApi::CameraPtr& camera : cameras)
        {
            std::string found;
            if (camera->GetModel(found) == LmrErrorSuccess && found == model)
                return camera;
        }
        ADD_FAILURE() << "no camera " << model;
        return nullptr;
    }

    LmrApi::CameraPtrVector cameras;
};

// Stays empty when the layer cannot be obtained, which a comparison with the expected maker then
// reports.
std::string VendorOf(const LmrApi::CameraPtr& camera)
{
    LmrApi::TransportLayerPtr layer;
    std::string vendor;
    if (camera->GetTransportLayer(layer) == LmrErrorSuccess)
        layer->GetVendor(vendor);
    return vendor;
}

TEST_F(DefaultSetThroughTheManager, EveryFamilyCameraIsSupportedAndGetsAnAdapter)
{
    for (const char* model :
         {"ORBENO 1800-60m", "Tuvo U 500-30c", "Quorral Pro 1240-60m", "Keldo G-311", "Tuvo G-157"})
    {
        const LmrApi::CameraPtr camera = Camera(model);
        ASSERT_TRUE(camera);
        ASSERT_EQ(LmrErrorSuccess, camera->Open(LmrAccessModeFull));
        const boost::shared_ptr<CameraAbstraction> wrapper(new LmrCamera(camera));
        EXPECT_TRUE(DpcAdapterManager::IsCompatible(wrapper)) << model;
        const DpcAdapterPtr adapter = DpcAdapterManager::GetCompatibleDpcAdapter(wrapper);
        // Fatal, unlike the check before it, because the adapter is dereferenced next.
        ASSERT_TRUE(adapter) << model;
        EXPECT_FALSE(adapter->GetAvailableCorrectionSets().empty()) << model;
        EXPECT_EQ(LmrErrorSuccess, camera->Close());
    }
}

TEST_F(DefaultSetThroughTheManager, TheCameraOfAnUnknownFamilyHasNoAdapter)
{
    const LmrApi::CameraPtr camera = Camera("Sirra S-752m");
    ASSERT_TRUE(camera);
    EXPECT_EQ("Kestrova", VendorOf(camera)) << "it is listed like any camera of the maker";
    ASSERT_EQ(LmrErrorSuccess, camera->Open(LmrAccessModeFull));
    const boost::shared_ptr<CameraAbstraction> wrapper(new LmrCamera(camera));
    // Both questions are asked so that the manager's yes-or-no answer and its lookup must agree.
    EXPECT_FALSE(DpcAdapterManager::IsCompatible(wrapper));
    EXPECT_FALSE(DpcAdapterManager::GetCompatibleDpcAdapter(wrapper));
}

TEST_F(DefaultSetThroughTheManager, TheForeignCameraIsOnTheForeignTransportLayer)
{
    const LmrApi::CameraPtr camera = Camera("Nordlicht NL-1024");
    ASSERT_TRUE(camera);
    LmrApi::TransportLayerPtr layer;
    ASSERT_EQ(LmrErrorSuccess, camera->GetTransportLayer(layer));
    std::string id;
    layer->GetID(id);
    EXPECT_EQ("VirtualTL.Foreign", id);
    EXPECT_NE("Kestrova", VendorOf(camera));
    for (const LmrApi::CameraPtr& other : cameras)
    {
        // Comparing pointers is enough, since the camera was taken from this same list.
        if (other != camera)
        {
            EXPECT_EQ("Kestrova", VendorOf(other));
        }
    }
}

}
