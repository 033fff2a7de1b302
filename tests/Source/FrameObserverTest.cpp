/*
 * Runs the observer against a virtual camera that streams with three buffers. A frame arrives on
 * the SDK's thread; if something is connected to the signal, the observer queues the frame and
 * emits its status, otherwise it hands the buffer straight back. Tests take frames with GetFrame()
 * and must requeue them themselves, or the stream stops after three. What the SDK's thread records
 * is shared with the test through a mutex.
 */
#include "SdkAccessTestSupport.h"

#include "Source/FrameObserver.h"

#include <gtest/gtest.h>

#include <QThread>

#include <algorithm>
#include <atomic>
#include <mutex>

using namespace LmrApi;
using namespace LmrApi::Virtual;
using SdkAccessTest::WaitUntil;

namespace {

// The observer needs the opened camera, so it is created last in SetUp. Each test starts the
// stream itself, after connecting its listeners.
class FrameObserverTest : public SdkAccessTest::VirtualSdkTest
{
protected:
    void SetUp() override
    {
        SdkAccessTest::VirtualSdkTest::SetUp();
        ASSERT_EQ(LmrErrorSuccess, LmrSystem::GetInstance().Startup());
        ASSERT_EQ(LmrErrorSuccess, Virtual::AddCamera(SdkAccessTest::MakeStreamingProfile("Cam")));
        camera = Find("Cam");
        ASSERT_EQ(LmrErrorSuccess, camera->Open(LmrAccessModeFull));
        observer = std::make_shared<FrameObserver>(camera);
    }

    void TearDown() override
    {
        // Stopping comes first, so that no callback is left to use the mutex and the statuses when
        // the fixture is destroyed. Some tests have stopped the stream already, and the result is
        // ignored.
        camera->StopContinuousImageAcquisition();
        camera->Close();
        SdkAccessTest::VirtualSdkTest::TearDown();
    }

    // A failed assertion leaves just this helper; the calling test goes on.
    void Start() { ASSERT_EQ(LmrErrorSuccess, camera->StartContinuousImageAcquisition(3, observer)); }

    // Connected on the SDK's thread, as the controller's queued connection counts as a receiver too.
    void Listen()
    {
        // The observer lives on the test's thread, so an automatic connection would queue the call
        // until an event loop runs. The direct one runs on the emitting thread, hence the lock.
        QObject::connect(observer.get(), &FrameObserver::FrameReceivedSignal, observer.get(),
                         [this](int status) {
                             std::lock_guard<std::mutex> lock(mutex);
                             statuses.push_back(status);
                         },
                         Qt::DirectConnection);
    }

    std::size_t Signals()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return statuses.size();
    }

    // Counts successful QueueFrame calls in the SDK's log. Tests clear the log first, so that
    // earlier calls do not count.
    static std::size_t HandedBack()
    {
        const auto log = GetCallLog();
        return static_cast<std::size_t>(std::count_if(log.begin(), log.end(), [](const CallRecord& record) {
            return record.operation == "QueueFrame" && record.result == LmrErrorSuccess;
        }));
    }

    static std::uint64_t FrameId(const FramePtr& frame)
    {
        std::uint64_t id = 0;
        EXPECT_EQ(LmrErrorSuccess, frame->GetFrameID(id));
        return id;
    }

    CameraPtr camera;
    std::shared_ptr<FrameObserver> observer;
    // Guards statuses, which the SDK's thread fills while the test reads it.
    std::mutex mutex;
    std::vector<int> statuses;
};

TEST_F(FrameObserverTest, WithoutAListenerEveryFrameGoesBackToTheCamera)
{
    ClearCallLog();
    Start();
    // Nine are three rounds of three buffers. If the observer kept the frames, the stream would
    // dry up before that.
    ASSERT_TRUE(WaitUntil([] { return HandedBack() >= 9; })) << "three buffers keep cycling";
    EXPECT_EQ(nullptr, observer->GetFrame()) << "nothing was queued";
}

TEST_F(FrameObserverTest, QueuesFramesOldestFirstAndSignalsEach)
{
    Listen();
    ClearCallLog();
    Start();
    // Nobody hands a frame back, so the three buffers end up in the queue.
    ASSERT_TRUE(WaitUntil([&] { return Signals() >= 3; }));
    // The signal is counted while its callback may still be running, and a buffer could yet be
    // handed back at its end. Waiting makes the zero below meaningful.
    LmrApi::Virtual::WaitForCallbacks();
    EXPECT_EQ(0u, HandedBack());

    const FramePtr first = observer->GetFrame();
    const FramePtr second = observer->GetFrame();
    const FramePtr third = observer->GetFrame();
    ASSERT_TRUE(first && second && third);
    EXPECT_LT(FrameId(first), FrameId(second));
    EXPECT_LT(FrameId(second), FrameId(third));
    EXPECT_EQ(nullptr, observer->GetFrame()) << "an empty queue gives an empty pointer";
    {
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_EQ((std::vector<int>{0, 0, 0}), statuses) << "complete frames";
    }

    // The camera has this one buffer to fill, so the fourth frame must be the same object with a
    // newer ID.
    ASSERT_EQ(LmrErrorSuccess, camera->QueueFrame(first));
    ASSERT_TRUE(WaitUntil([&] { return Signals() >= 4; }));
    const FramePtr fourth = observer->GetFrame();
    ASSERT_TRUE(fourth);
    EXPECT_EQ(first, fourth) << "the handed-back buffer is filled again";
    EXPECT_LT(FrameId(third), FrameId(fourth));
}

TEST_F(FrameObserverTest, IncompleteFramesAreQueuedWithTheirStatus)
{
    // Must come before the start, so that the first frame is the incomplete one.
    ASSERT_EQ(LmrErrorSuccess, InjectIncompleteFrames("Cam", 1));
    Listen();
    Start();
    ASSERT_TRUE(WaitUntil([&] { return Signals() >= 2; }));
    {
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_EQ(LmrFrameStatusIncomplete, statuses[0]);
        EXPECT_EQ(LmrFrameStatusComplete, statuses[1]);
    }
    // Starts with the opposite value, so a call that writes nothing fails the check.
    LmrFrameStatusType status = LmrFrameStatusComplete;
    const FramePtr frame = observer->GetFrame();
    ASSERT_TRUE(frame);
    frame->GetReceiveStatus(status);
    EXPECT_EQ(LmrFrameStatusIncomplete, status);
}

TEST_F(FrameObserverTest, ClearingTheQueueDropsEveryFrame)
{
    Listen();
    Start();
    ASSERT_TRUE(WaitUntil([&] { return Signals() >= 3; }));
    // Stopped before clearing, or a late callback could put another frame into the queue.
    ASSERT_EQ(LmrErrorSuccess, camera->StopContinuousImageAcquisition());
    observer->ClearFrameQueue();
    EXPECT_EQ(nullptr, observer->GetFrame());
    // Clearing an empty queue must work as well.
    observer->ClearFrameQueue();
}

// The signal comes from another thread than the receiver's, so Qt queues the call and the plain
// counter needs no lock. Taken frames are not handed back, so three is also the most that can
// arrive.
TEST_F(FrameObserverTest, AQueuedConnectionReachesTheReceiversThread)
{
    QObject receiver;
    int received = 0;
    QObject::connect(observer.get(), &FrameObserver::FrameReceivedSignal, &receiver, [&](int) {
        EXPECT_EQ(QThread::currentThread(), receiver.thread());
        if (observer->GetFrame())
            ++received;
    });
    Start();
    ASSERT_TRUE(WaitUntil([&] { return received >= 3; }));
}

} // namespace
