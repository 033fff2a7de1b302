/*
 * Plugs virtual cameras in and out of a running system and checks what observers are told, which
 * camera objects the list hands out and which error codes the calls return. Call-backs arrive on
 * another thread, so a test calls WaitForCallbacks before it reads what a recording observer has
 * gathered. Most tests rely on the fixture having started the system. The last one shuts it down
 * itself to see which calls need a start-up first.
 */
#include "tests/support/RecordingObservers.h"
#include "tests/support/TestCameraProfiles.h"
#include "tests/support/VirtualSystemTest.h"

#include <thread>

using namespace LmrApi;
using namespace LmrApi::Virtual;
using TestSupport::RecordingCameraListObserver;

namespace
{

class CameraListTest : public TestSupport::VirtualSystemTest
{
protected:
    // Call this before adding cameras, or their plugged-in events are missed. A failed
    // registration is only an EXPECT, because ASSERT cannot be used in a function that returns a
    // value.
    std::shared_ptr<RecordingCameraListObserver> Observe()
    {
        auto observer = std::make_shared<RecordingCameraListObserver>();
        EXPECT_EQ(LmrErrorSuccess, system.RegisterCameraListObserver(observer));
        return observer;
    }
};

TEST_F(CameraListTest, HotPlugTellsObserversInOrderOnAnSdkThread)
{
    auto observer = Observe();
    auto interfaces = std::make_shared<TestSupport::RecordingInterfaceListObserver>();
    ASSERT_EQ(LmrErrorSuccess, system.RegisterInterfaceListObserver(interfaces));

    const CameraPtr first = AddCamera(TestSupport::MakeBasicProfile("A"));
    // The event comes from another thread, so without this wait the count could still be 0.
    WaitForCallbacks();
    ASSERT_EQ(1u, observer->Events().size());
    EXPECT_TRUE(observer->Events()[0].listed) << "plugged in is sent once the camera is listed";
    // Four more events follow the one for A: B plugged in, A opened, A closed and A plugged out.
    // With the first that makes the five expected below.
    const CameraPtr second = AddCamera(TestSupport::MakeBasicProfile("B"));
    ASSERT_EQ(LmrErrorSuccess, first->Open(LmrAccessModeFull));
    ASSERT_EQ(LmrErrorSuccess, first->Close());
    ASSERT_EQ(LmrErrorSuccess, RemoveCamera("A"));
    WaitForCallbacks();

    const auto events = observer->Events();
    ASSERT_EQ(5u, events.size());
    const std::pair<std::string, UpdateTriggerType> expected[] = {
        {"A", UpdateTriggerPluggedIn}, {"B", UpdateTriggerPluggedIn}, {"A", UpdateTriggerOpenStateChanged},
        {"A", UpdateTriggerOpenStateChanged}, {"A", UpdateTriggerPluggedOut}};
    // The loop indexes expected by the event count, which is why the size had to be asserted to be
    // 5 first.
    for (std::size_t i = 0; i < events.size(); ++i)
    {
        EXPECT_EQ(expected[i].first, events[i].cameraId) << i;
        EXPECT_EQ(expected[i].second, events[i].reason) << i;
        // The test body runs on the thread that plugs the cameras, so a different id shows that
        // the call-back is not made from inside AddCamera or Open.
        EXPECT_NE(std::this_thread::get_id(), events[i].thread) << i;
    }
    EXPECT_EQ(first, events[0].camera);
    EXPECT_EQ(first, events[4].camera) << "the same camera object in every call-back";
    EXPECT_EQ(second, events[1].camera);

    CameraPtrVector cameras;
    ASSERT_EQ(LmrErrorSuccess, system.GetCameras(cameras));
    ASSERT_EQ(1u, cameras.size());
    EXPECT_EQ(second, cameras[0]);
    std::string id;
    // The pointer held here outlives the unplugging. Reading the ID still works on it, but opening
    // gives an invalid handle.
    EXPECT_EQ(LmrErrorSuccess, first->GetID(id)) << "an unplugged camera still tells its ID";
    EXPECT_EQ(LmrErrorInvalidHandle, first->Open(LmrAccessModeFull));

    EXPECT_EQ(1u, interfaces->Events().size()) << "the shared interface stays while B is on it";
    ASSERT_EQ(LmrErrorSuccess, RemoveCamera("B"));
    WaitForCallbacks();
    ASSERT_EQ(2u, interfaces->Events().size()) << "one interface appears once and goes with its last camera";
    EXPECT_EQ(UpdateTriggerPluggedIn, interfaces->Events()[0].reason);
    EXPECT_EQ(UpdateTriggerPluggedOut, interfaces->Events()[1].reason);
    EXPECT_EQ("VirtualInterface0", interfaces->Events()[1].interfaceId);
}

TEST_F(CameraListTest, SameCameraObjectOnEveryCall)
{
    AddCamera(TestSupport::MakeBasicProfile("A"));
    CameraPtrVector one, two;
    ASSERT_EQ(LmrErrorSuccess, system.GetCameras(one));
    ASSERT_EQ(LmrErrorSuccess, system.GetCameras(two));
    ASSERT_EQ(1u, one.size());
    // Pointers are compared, not IDs: two calls must hand out one shared object per camera, so
    // callers may use the pointer as identity.
    EXPECT_EQ(one[0], two[0]);
    // The qualified name is needed because the fixture's own AddCamera hides it and returns a
    // camera, while this one returns the error code. A second camera with an ID already in use is
    // refused.
    EXPECT_EQ(LmrErrorInvalidCall, Virtual::AddCamera(TestSupport::MakeBasicProfile("A")));
    EXPECT_EQ(LmrErrorNotFound, RemoveCamera("Z"));
}

TEST_F(CameraListTest, HeldCameraRefusesOpenAndReportsNoAccess)
{
    auto observer = Observe();
    const CameraPtr camera = AddCamera(TestSupport::MakeBasicProfile("A"));
    LmrAccessModeType access = LmrAccessModeNone;
    EXPECT_EQ(LmrErrorSuccess, camera->GetPermittedAccess(access));
    // The permitted access is a set of bits, so full access is tested with a mask.
    EXPECT_TRUE(access & LmrAccessModeFull);

    ASSERT_EQ(LmrErrorSuccess, SetHeldByOtherApplication("A", true));
    EXPECT_EQ(LmrErrorSuccess, camera->GetPermittedAccess(access));
    // Being held is not an error of the query: it succeeds and reports no access.
    EXPECT_EQ(LmrAccessModeNone, access);
    EXPECT_NE(LmrErrorSuccess, camera->Open(LmrAccessModeFull));

    ASSERT_EQ(LmrErrorSuccess, SetHeldByOtherApplication("A", false));
    EXPECT_EQ(LmrErrorSuccess, camera->Open(LmrAccessModeFull));
    EXPECT_EQ(LmrErrorInvalidAccess, camera->Open(LmrAccessModeFull)) << "already open";
    WaitForCallbacks();
    // The two refused Open calls, one while held and one while already open, must send nothing,
    // otherwise the count would be 5 or 6.
    EXPECT_EQ(4u, observer->Events().size()) << "plugged in, held, released, opened";
}

TEST_F(CameraListTest, TransportLayersAndIdentity)
{
    // The foreign camera is added first on purpose. Its layer still comes second in the list, so
    // the order of layers does not follow the order of plugging in.
    CameraProfile foreign = TestSupport::MakeBasicProfile("F");
    foreign.transportLayer = TransportLayerKind::Foreign;
    const CameraPtr foreignCamera = AddCamera(foreign);
    const CameraPtr camera = AddCamera(TestSupport::MakeBasicProfile("A"));

    TransportLayerPtrVector layers;
    ASSERT_EQ(LmrErrorSuccess, system.GetTransportLayers(layers));
    ASSERT_EQ(2u, layers.size());
    std::string vendor, name;
    EXPECT_EQ(LmrErrorSuccess, layers[0]->GetVendor(vendor));
    EXPECT_EQ(LmrErrorSuccess, layers[0]->GetName(name));
    EXPECT_EQ("Kestrova", vendor);
    EXPECT_NE(std::string::npos, name.find("QRV"));
    EXPECT_EQ(LmrErrorSuccess, layers[1]->GetVendor(vendor));
    EXPECT_NE("Kestrova", vendor);

    TransportLayerPtr layer;
    EXPECT_EQ(LmrErrorSuccess, camera->GetTransportLayer(layer));
    // Each camera must return the very layer object that the system lists, not an equal copy.
    EXPECT_EQ(layers[0], layer);
    EXPECT_EQ(LmrErrorSuccess, foreignCamera->GetTransportLayer(layer));
    EXPECT_EQ(layers[1], layer);

    std::string text;
    EXPECT_EQ(LmrErrorSuccess, camera->GetName(text));
    EXPECT_EQ("Virtual A", text);
    EXPECT_EQ(LmrErrorSuccess, camera->GetModel(text));
    EXPECT_EQ("VX-1000", text);
    EXPECT_EQ(LmrErrorSuccess, camera->GetSerialNumber(text));
    // The ID "A" passed to MakeBasicProfile shows up in both the name and the serial number.
    EXPECT_EQ("SN-A", text);
    EXPECT_EQ(LmrErrorSuccess, camera->GetInterfaceID(text));
    EXPECT_EQ("VirtualInterface0", text);
}

TEST_F(CameraListTest, SystemCallsFailBeforeStartup)
{
    CameraProfile profile = TestSupport::MakeBasicProfile("Early");
    // The fixture has already started the system, so it must be stopped to reach the state before
    // start-up.
    system.Shutdown();
    LmrVersionInfo version;
    CameraPtrVector cameras;
    EXPECT_EQ(LmrErrorApiNotStarted, system.QueryVersion(version));
    EXPECT_EQ(LmrErrorApiNotStarted, system.GetCameras(cameras));
    EXPECT_EQ(LmrErrorApiNotStarted, system.RegisterCameraListObserver(std::make_shared<RecordingCameraListObserver>()));
    EXPECT_EQ(LmrErrorSuccess, Virtual::AddCamera(profile)) << "cameras may be registered before start-up";

    ASSERT_EQ(LmrErrorSuccess, system.Startup());
    EXPECT_EQ(LmrErrorSuccess, system.QueryVersion(version));
    EXPECT_GE(version.major, 1u);
    EXPECT_EQ(LmrErrorSuccess, system.GetCameras(cameras));
    // This is the camera registered while the system was down, and start-up lists nothing beside
    // it.
    ASSERT_EQ(1u, cameras.size());
}

}
