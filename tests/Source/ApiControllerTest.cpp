/*
 * Checks how ApiController uses the camera SDK, with virtual cameras in place of hardware:
 * listing, opening and closing, preparing and starting a stream, and passing SDK call-backs on as
 * signals. The usual path is StartUp, then OpenCamera, then StartContinuousImageAcquisition. Tests
 * steer it with camera profiles and with faults injected into named SDK calls, and judge it by the
 * returned code and by the recorded calls. The log is cleared right before the step under test, so
 * that its contents and order belong to that step.
 */
#include "SdkAccessTestSupport.h"

#include "Source/ApiController.h"
#include "Source/CameraObserver.h"
#include "Source/FrameObserver.h"
#include "Source/InterfaceObserver.h"
#include "tests/support/VirtualSystemTest.h"

#include <gtest/gtest.h>

#include <QThread>

#include <algorithm>
#include <atomic>
#include <mutex>

using namespace LmrApi;
using namespace LmrApi::Virtual;
using SdkAccessTest::MakeStreamingProfile;
using SdkAccessTest::WaitUntil;
using TestSupport::CameraIds;

namespace {

// A basic camera moved to another kind of transport layer, with an interface of its own.
CameraProfile ForeignProfile(const std::string& id)
{
    CameraProfile profile = TestSupport::MakeBasicProfile(id);
    profile.transportLayer = TransportLayerKind::Foreign;
    profile.interfaceId = "ForeignInterface0";
    return profile;
}

// Position of the first logged call that matches, or -1.
std::ptrdiff_t FindCall(const std::vector<CallRecord>& log, const std::string& feature, const std::string& operation,
                        std::ptrdiff_t from = 0)
{
    // Passing the last hit plus 1 as the start steps through repeated calls. A start beyond the
    // end finds nothing and gives -1, which is why the index is signed.
    for (std::ptrdiff_t i = from; i < static_cast<std::ptrdiff_t>(log.size()); ++i)
        if (log[i].feature == feature && log[i].operation == operation)
            return i;
    return -1;
}

std::size_t CountCalls(const std::vector<CallRecord>& log, const std::string& feature, const std::string& operation)
{
    return static_cast<std::size_t>(std::count_if(log.begin(), log.end(), [&](const CallRecord& record) {
        return record.feature == feature && record.operation == operation;
    }));
}

class ApiControllerTest : public SdkAccessTest::VirtualSdkTest
{
protected:
    // Runs after failed tests too, and before the base class tears down. The results are ignored,
    // because a test may have opened or started nothing.
    void TearDown() override
    {
        controller.StopContinuousImageAcquisition();
        controller.CloseCamera();
        SdkAccessTest::VirtualSdkTest::TearDown();
    }

    CameraPtr Plug(const CameraProfile& profile)
    {
        // EXPECT and not ASSERT, because ASSERT works only in functions that return void.
        EXPECT_EQ(LmrErrorSuccess, Virtual::AddCamera(profile));
        return Find(profile.id);
    }

    static bool IsOpen(const std::string& id) { return GetDevice(id)->IsOpen(); }

    ApiController controller;
};

TEST_F(ApiControllerTest, ListsOnlyTheCamerasOnTheMakersTransportLayer)
{
    ASSERT_EQ(LmrErrorSuccess, Virtual::AddCamera(ForeignProfile("Foreign")));
    ASSERT_EQ(LmrErrorSuccess, Virtual::AddCamera(TestSupport::MakeBasicProfile("Own1")));
    ASSERT_EQ(LmrErrorSuccess, Virtual::AddCamera(TestSupport::MakeBasicProfile("Own2")));

    ASSERT_EQ(LmrErrorSuccess, controller.StartUp());
    EXPECT_NE(nullptr, controller.GetCameraObserver());
    EXPECT_NE(nullptr, controller.GetInterfaceListObserver());
    // The frame observer belongs to a started stream; StartUp alone does not create it.
    EXPECT_EQ(nullptr, controller.GetFrameObserver());

    CameraPtrVector all;
    ASSERT_EQ(LmrErrorSuccess, LmrSystem::GetInstance().GetCameras(all));
    // The SDK itself sees all three cameras, so the shorter list below is the controller's own
    // selection.
    EXPECT_EQ(3u, all.size());
    EXPECT_EQ((std::vector<std::string>{"Own1", "Own2"}), CameraIds(controller.GetCameraList()));
}

TEST_F(ApiControllerTest, TheDefaultSetsForeignCameraIsNotListed)
{
    SetDefaultCamerasEnabled(true);
    ASSERT_EQ(LmrErrorSuccess, controller.StartUp());

    CameraPtrVector all;
    ASSERT_EQ(LmrErrorSuccess, LmrSystem::GetInstance().GetCameras(all));
    const std::vector<std::string> listed = CameraIds(controller.GetCameraList());
    // Measured against the SDK's own list, so the test does not depend on how many cameras the
    // default set holds.
    ASSERT_EQ(all.size() - 1, listed.size());
    EXPECT_EQ(listed.end(), std::find(listed.begin(), listed.end(), "NL-0C2245"));
}

TEST_F(ApiControllerTest, ALayerThatCannotTellItsVendorOrNameIsDropped)
{
    for (const char* operation : {"GetVendor", "GetName"})
    {
        ApiController fresh;
        // The operation's name doubles as the camera ID, which keeps the IDs of the two rounds
        // different.
        ASSERT_EQ(LmrErrorSuccess, Virtual::AddCamera(TestSupport::MakeBasicProfile(operation)));
        const int fault = InjectFault(Fault::OnTransportLayer(operation, LmrErrorTransportLayer, FaultMode::Always));
        EXPECT_EQ(LmrErrorSuccess, fresh.StartUp()) << operation;
        EXPECT_TRUE(fresh.GetCameraList().empty()) << operation;
        // The fault is permanent, so it has to be removed; otherwise the second round would pass
        // because of the first round's fault.
        RemoveFault(fault);
    }
}

TEST_F(ApiControllerTest, StartUpFailuresAreReturned)
{
    InjectFault(Fault::OnSystem("Startup", LmrErrorTransportLayerNotLoaded));
    EXPECT_EQ(LmrErrorTransportLayerNotLoaded, controller.StartUp());
    EXPECT_EQ(nullptr, controller.GetCameraObserver()) << "no observer when the SDK did not start";
    EXPECT_EQ(nullptr, controller.GetInterfaceListObserver());

    ApiController second;
    // The earlier start-up fault is used up by now, so this StartUp gets as far as asking for the
    // transport layers.
    InjectFault(Fault::OnSystem("GetTransportLayers", LmrErrorResourceNotAvailable));
    EXPECT_EQ(LmrErrorResourceNotAvailable, second.StartUp());
    EXPECT_NE(nullptr, second.GetCameraObserver()) << "the observers stay registered";
}

TEST_F(ApiControllerTest, AFailedCameraQueryGivesNoCameras)
{
    ASSERT_EQ(LmrErrorSuccess, Virtual::AddCamera(TestSupport::MakeBasicProfile("A")));
    ASSERT_EQ(LmrErrorSuccess, Virtual::AddCamera(TestSupport::MakeBasicProfile("B")));
    ASSERT_EQ(LmrErrorSuccess, controller.StartUp());

    InjectFault(Fault::OnSystem("GetCameras", LmrErrorInternalFault));
    EXPECT_TRUE(controller.GetCameraList().empty());

    // Confined to camera A. A camera that cannot name its layer is left out, while the rest of the
    // list is still returned.
    Fault layerFault = Fault::OnCamera("GetTransportLayer", LmrErrorInvalidHandle);
    layerFault.cameraId = "A";
    InjectFault(layerFault);
    EXPECT_EQ(std::vector<std::string>{"B"}, CameraIds(controller.GetCameraList()));
}

TEST_F(ApiControllerTest, OpeningACameraHeldElsewhereFailsAndClosesTheEarlierOne)
{
    ASSERT_EQ(LmrErrorSuccess, controller.StartUp());
    const CameraPtr first = Plug(MakeStreamingProfile("First"));
    const CameraPtr held = Plug(MakeStreamingProfile("Held"));
    ASSERT_EQ(LmrErrorSuccess, controller.OpenCamera(first));
    ASSERT_TRUE(IsOpen("First"));

    ASSERT_EQ(LmrErrorSuccess, SetHeldByOtherApplication("Held", true));
    // The earlier camera is closed even though the new one cannot be opened, so a failed change
    // leaves no camera open.
    EXPECT_EQ(LmrErrorInvalidAccess, controller.OpenCamera(held));
    EXPECT_FALSE(IsOpen("First")) << "the camera of the earlier open is closed";
    EXPECT_FALSE(IsOpen("Held"));

    // Cleared so that the loop below sees the start attempt alone. It must be refused before any
    // call reaches a camera.
    ClearCallLog();
    EXPECT_EQ(LmrErrorInvalidAccess, controller.StartContinuousImageAcquisition());
    for (const CallRecord& record : GetCallLog())
        EXPECT_EQ(CallTarget::System, record.target) << "no camera touched: " << record.operation;
    EXPECT_EQ(nullptr, controller.GetFrameObserver());
}

TEST_F(ApiControllerTest, OpenResetsTheCameraThenOpensItWithFullAccess)
{
    ASSERT_EQ(LmrErrorSuccess, controller.StartUp());
    const CameraPtr camera = Plug(MakeStreamingProfile("Cam"));
    ClearCallLog();
    ASSERT_EQ(LmrErrorSuccess, controller.OpenCamera(camera));

    std::vector<std::string> calls;
    // Keeps calls on the camera itself and appends the argument in brackets, so that comparing two
    // texts also compares how the camera was opened.
    for (const CallRecord& record : GetCallLog())
        if (record.target == CallTarget::Camera)
            calls.push_back(record.operation + (record.argument.empty() ? "" : "(" + record.argument + ")"));
    // Ends the test unless there are exactly four calls, since the lines below index them: open,
    // stop, close, open.
    ASSERT_EQ(4u, calls.size());
    EXPECT_EQ("StopContinuousImageAcquisition", calls[1]);
    EXPECT_EQ("Close", calls[2]);
    // Equal texts mean that both opens ask for the same access.
    EXPECT_EQ(calls[0], calls[3]);
    EXPECT_EQ(0u, calls[0].find("Open"));
    EXPECT_TRUE(IsOpen("Cam"));

    EXPECT_EQ(LmrErrorSuccess, controller.CloseCamera());
    EXPECT_FALSE(IsOpen("Cam"));
    // Closing does not make the controller forget the camera, so the second close reaches it and
    // returns its error. Without any camera the result would be success.
    EXPECT_EQ(LmrErrorDeviceNotOpen, controller.CloseCamera()) << "the held camera stays and answers itself";
}

TEST_F(ApiControllerTest, CloseWithoutACameraSucceeds)
{
    ASSERT_EQ(LmrErrorSuccess, controller.StartUp());
    EXPECT_EQ(LmrErrorSuccess, controller.CloseCamera());
    EXPECT_NE(LmrErrorSuccess, controller.StartContinuousImageAcquisition()) << "nothing opened yet";
}

TEST_F(ApiControllerTest, ACameraWithoutStreamIsNotSupported)
{
    ASSERT_EQ(LmrErrorSuccess, controller.StartUp());
    CameraProfile profile = MakeStreamingProfile("NoStream");
    profile.streams.clear();
    // Opening works without a stream; the refusal comes at the start.
    ASSERT_EQ(LmrErrorSuccess, controller.OpenCamera(Plug(profile)));
    EXPECT_EQ(LmrErrorNotSupported, controller.StartContinuousImageAcquisition());

    ApiController second;
    const CameraPtr camera = Plug(MakeStreamingProfile("Streams"));
    // No StartUp for this controller: the SDK was already started through the other one.
    ASSERT_EQ(LmrErrorSuccess, second.OpenCamera(camera));
    InjectFault(Fault::OnCamera("GetStreams", LmrErrorInternalFault));
    // A failed stream query is reported like a camera without streams, and not with the injected
    // code.
    EXPECT_EQ(LmrErrorNotSupported, second.StartContinuousImageAcquisition());
    // TearDown closes the fixture's controller only, so this one is closed here.
    second.CloseCamera();
}

TEST_F(ApiControllerTest, StartPreparesTheCameraAndFramesFlow)
{
    ASSERT_EQ(LmrErrorSuccess, controller.StartUp());
    CameraProfile profile = MakeStreamingProfile("Cam");
    // Both limits are odd on purpose: the start enlarges the image from 16 by 16 and must stop at
    // even sizes, 62 below 63 and 46 below 47.
    profile.SetFeature(FeatureProfile::Integer("Width", 16, 16, 63, 1));
    profile.SetFeature(FeatureProfile::Integer("Height", 16, 16, 47, 1));
    // Adds a second mode and makes it the current one, so that the start has something to change
    // back to Continuous.
    profile.FindFeature("AcquisitionMode")->entries.push_back({"SingleFrame", 1, true});
    profile.FindFeature("AcquisitionMode")->intValue = 1;
    const CameraPtr camera = Plug(profile);
    ASSERT_EQ(LmrErrorSuccess, controller.OpenCamera(camera));
    ClearCallLog();

    ASSERT_EQ(LmrErrorSuccess, controller.StartContinuousImageAcquisition());
    EXPECT_EQ(62, controller.GetWidth());
    EXPECT_EQ(46, controller.GetHeight());
    EXPECT_EQ(LmrPixelFormatMono8, controller.GetPixelFormat());
    const auto log = GetCallLog();
    const std::ptrdiff_t mode = FindCall(log, "AcquisitionMode", "SetValue");
    ASSERT_NE(-1, mode);
    EXPECT_EQ("Continuous", log[mode].argument);
    // The order is mode, width, height. A call that never happened gives -1, which fails these
    // comparisons as well.
    EXPECT_LT(mode, FindCall(log, "Width", "SetValue"));
    EXPECT_LT(FindCall(log, "Width", "SetValue"), FindCall(log, "Height", "SetValue"));

    FrameObserver* observer = controller.GetFrameObserver();
    ASSERT_NE(nullptr, observer);
    std::atomic<int> frameSignals{0};
    // Connected without a receiver object, so the lambda runs on the thread that emits the signal;
    // hence the atomic counter.
    QObject::connect(observer, &FrameObserver::FrameReceivedSignal, [&](int) { ++frameSignals; });
    // Frames keep coming only while each one is handed back.
    int taken = 0;
    ASSERT_TRUE(WaitUntil([&] {
        // Empties the queue on each poll and returns each frame, since a frame that is kept is
        // lost to the camera's supply.
        while (FramePtr frame = controller.GetFrame())
        {
            std::uint32_t width = 0;
            frame->GetWidth(width);
            EXPECT_EQ(62u, width);
            controller.QueueFrame(frame);
            ++taken;
        }
        return taken >= 8;
    }));

    EXPECT_EQ(LmrErrorSuccess, controller.StopContinuousImageAcquisition());
    // Frames received before the stop may still be queued. Once the queue is cleared, GetFrame
    // gives null.
    controller.ClearFrameQueue();
    EXPECT_EQ(nullptr, controller.GetFrame());
    // Not an equality: frames that were signalled but then cleared from the queue raise only the
    // first number.
    EXPECT_GE(frameSignals.load(), taken);
}

TEST_F(ApiControllerTest, AStreamWithoutPacketSizeAdjustmentStillStarts)
{
    ASSERT_EQ(LmrErrorSuccess, controller.StartUp());
    ASSERT_EQ(LmrErrorSuccess, controller.OpenCamera(Plug(MakeStreamingProfile("Plain"))));
    ClearCallLog();
    EXPECT_EQ(LmrErrorSuccess, controller.StartContinuousImageAcquisition());
    // Without the feature the adjustment is skipped and is no reason to refuse the start.
    EXPECT_EQ(-1, FindCall(GetCallLog(), "GVSPAdjustPacketSize", "RunCommand"));
}

TEST_F(ApiControllerTest, WaitsForThePacketSizeBeforeSizingTheImage)
{
    ASSERT_EQ(LmrErrorSuccess, controller.StartUp());
    CameraProfile profile = MakeStreamingProfile("GigE");
    profile.streams = {StreamProfile::WithPacketSizeAdjust(60)};
    ASSERT_EQ(LmrErrorSuccess, controller.OpenCamera(Plug(profile)));
    ClearCallLog();

    ASSERT_EQ(LmrErrorSuccess, controller.StartContinuousImageAcquisition());
    const auto log = GetCallLog();
    const std::ptrdiff_t run = FindCall(log, "GVSPAdjustPacketSize", "RunCommand");
    ASSERT_NE(-1, run);
    // A single poll could not show waiting; two or more mean that the start came back to ask
    // again.
    EXPECT_GE(CountCalls(log, "GVSPAdjustPacketSize", "IsCommandDone"), 2u) << "polled while busy";
    std::ptrdiff_t lastPoll = run;
    // Moves from poll to poll, starting one past the last hit, until none is left. With the
    // command at 5 and polls at 6 and 9, lastPoll ends at 9.
    for (std::ptrdiff_t i = run; (i = FindCall(log, "GVSPAdjustPacketSize", "IsCommandDone", i + 1)) != -1;)
        lastPoll = i;
    EXPECT_LT(lastPoll, FindCall(log, "Width", "SetValue")) << "the image is sized once the packet size is set";
}

TEST_F(ApiControllerTest, APacketSizeThatNeverSettlesEndsTheWaitAndStreams)
{
    ASSERT_EQ(LmrErrorSuccess, controller.StartUp());
    CameraProfile profile = MakeStreamingProfile("GigE");
    profile.streams = {StreamProfile::WithPacketSizeAdjust(60)};
    ASSERT_EQ(LmrErrorSuccess, controller.OpenCamera(Plug(profile)));
    // Answers success without ever reporting done.
    InjectFault(Fault::OnFeature("GVSPAdjustPacketSize", "IsCommandDone", LmrErrorSuccess, FaultMode::Always));
    ClearCallLog();

    EXPECT_EQ(LmrErrorSuccess, controller.StartContinuousImageAcquisition());
    const std::size_t polls = CountCalls(GetCallLog(), "GVSPAdjustPacketSize", "IsCommandDone");
    EXPECT_GT(polls, 1u);
    // The wait has to end by itself, and the upper limit tells a poll that sleeps from one that
    // spins.
    EXPECT_LT(polls, 2000u) << "the poll sleeps between reads";
}

TEST_F(ApiControllerTest, APacketSizeCommandThatFailsSkipsTheWait)
{
    ASSERT_EQ(LmrErrorSuccess, controller.StartUp());
    CameraProfile profile = MakeStreamingProfile("GigE");
    profile.streams = {StreamProfile::WithPacketSizeAdjust(60)};
    ASSERT_EQ(LmrErrorSuccess, controller.OpenCamera(Plug(profile)));
    InjectFault(Fault::OnFeature("GVSPAdjustPacketSize", "RunCommand", LmrErrorInvalidAccess));
    ClearCallLog();

    EXPECT_EQ(LmrErrorSuccess, controller.StartContinuousImageAcquisition());
    // A command that did not start can never report done, so polling for it would only use up the
    // waiting time.
    EXPECT_EQ(0u, CountCalls(GetCallLog(), "GVSPAdjustPacketSize", "IsCommandDone"));
}

TEST_F(ApiControllerTest, TheFirstFailingPreparationStepEndsTheStart)
{
    struct Row
    {
        const char* feature;
        const char* operation;
        LmrErrorType code;
    };
    // One fault for each stage: setting the width, reading the height's range, finding the pixel
    // format and reading it. The injected code must come back unchanged.
    const Row table[] = {
        {"Width", "SetValue", LmrErrorInvalidAccess},
        {"Height", "GetRange", LmrErrorTimeout},
        {"PixelFormat", "GetFeatureByName", LmrErrorNotFound},
        {"PixelFormat", "GetValue", LmrErrorWrongType},
    };
    int cameraCount = 0;
    for (const Row& row : table)
    {
        // A new controller and a camera with a new ID, Cam0 to Cam3, keep the rows independent of
        // each other.
        ApiController fresh;
        ASSERT_EQ(LmrErrorSuccess, fresh.StartUp());
        const CameraPtr camera = Plug(MakeStreamingProfile("Cam" + std::to_string(cameraCount++)));
        ASSERT_EQ(LmrErrorSuccess, fresh.OpenCamera(camera));
        InjectFault(Fault::OnFeature(row.feature, row.operation, row.code));
        ClearCallLog();
        EXPECT_EQ(row.code, fresh.StartContinuousImageAcquisition()) << row.feature << " " << row.operation;
        // The empty feature name selects the call on the camera itself, which must not be reached
        // after a failed step.
        EXPECT_EQ(-1, FindCall(GetCallLog(), "", "StartContinuousImageAcquisition")) << row.feature;
        EXPECT_EQ(nullptr, fresh.GetFrameObserver()) << row.feature;
        fresh.CloseCamera();
    }
}

TEST_F(ApiControllerTest, AFailingVersionQueryGivesAnEmptyText)
{
    EXPECT_EQ("", controller.GetVersion()) << "the SDK is not started";
    ASSERT_EQ(LmrErrorSuccess, controller.StartUp());
    EXPECT_EQ("1.4.0", controller.GetVersion());
    InjectFault(Fault::OnSystem("QueryVersion", LmrErrorInternalFault));
    EXPECT_EQ("", controller.GetVersion());
    // Error texts are still available although the version query has just failed.
    EXPECT_EQ("Not supported.", controller.ErrorCodeToMessage(LmrErrorNotSupported));
}

TEST_F(ApiControllerTest, ObserversTurnSdkCallBacksIntoSignals)
{
    ASSERT_EQ(LmrErrorSuccess, controller.StartUp());
    std::mutex mutex;
    std::vector<std::pair<CameraPtr, UpdateTriggerType>> changes;
    std::vector<QThread*> threads;
    std::atomic<int> interfaceChanges{0};
    // The lambda runs on the emitting thread, so the lists it fills are guarded by the mutex. The
    // thread is noted to show that it is not the test's own.
    QObject::connect(controller.GetCameraObserver(), &CameraObserver::CameraListChangedSignal,
                     [&](CameraPtr camera, UpdateTriggerType reason) {
                         std::lock_guard<std::mutex> lock(mutex);
                         changes.emplace_back(camera, reason);
                         threads.push_back(QThread::currentThread());
                     });
    QObject::connect(controller.GetInterfaceListObserver(), &InterfaceObserver::updateInterfaceList,
                     [&] { ++interfaceChanges; });

    const CameraPtr camera = Plug(TestSupport::MakeBasicProfile("Hot"));
    ASSERT_EQ(LmrErrorSuccess, RemoveCamera("Hot"));
    // Both events must have been delivered before the lists are read, or their size would depend
    // on timing.
    WaitForCallbacks();

    std::lock_guard<std::mutex> lock(mutex);
    ASSERT_EQ(2u, changes.size());
    EXPECT_EQ(camera, changes[0].first);
    EXPECT_EQ(UpdateTriggerPluggedIn, changes[0].second);
    // The removal reports the same camera object as the arrival, so a receiver can match the two
    // by pointer.
    EXPECT_EQ(camera, changes[1].first);
    EXPECT_EQ(UpdateTriggerPluggedOut, changes[1].second);
    EXPECT_NE(QThread::currentThread(), threads[0]) << "call-backs come from an SDK thread";
    EXPECT_EQ(2, interfaceChanges.load()) << "its interface appeared and went";
}

} // namespace
