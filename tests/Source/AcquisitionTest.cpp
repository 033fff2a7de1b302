/*
 * Runs the camera controller against virtual cameras and checks what starting, stopping, pausing
 * and switching debayering do to the camera, the images and the signals. The fixture adds a
 * camera, creates the controller and attaches signal spies; a test then selects the camera, starts
 * the stream and waits for announced images. Pixels are read from the shared front and back images
 * under their lock. Camera behaviour is read from the call log, which is cleared just before the
 * step under test so that earlier calls do not count.
 */
#include "ControllerTestSupport.h"

#include "Source/CameraStreamStateHolder.h"

#include <LmrApi/Virtual/VirtualCameras.h>

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace LmrApi;
using namespace LmrApi::Virtual;
using ControllerTest::ControllerFixture;
using ControllerTest::MakeFormatsProfile;
using SdkAccessTest::MakeStreamingProfile;
using SdkAccessTest::WaitUntil;

namespace {

const char* const InUseText = "Camera is in use by another application";
const char* const NoStreamText = "Cannot open camera stream";
const char* const NotListedText =
    "Camera can't be opened, \n because could be in use by another application, or isn't on the list";

// Serves both as the camera's format list and as the list the test loops over, so each format that
// is set is one the camera offers.
std::vector<EnumEntryProfile> AllStreamedFormats()
{
    std::vector<EnumEntryProfile> formats = SensorOptions::MonoFormats();
    for (const char* pattern : {"GR", "RG", "GB", "BG"})
    {
        const std::vector<EnumEntryProfile> bayer = SensorOptions::BayerFormats(pattern);
        formats.insert(formats.end(), bayer.begin(), bayer.end());
    }
    return formats;
}

bool IsGrey(QRgb pixel)
{
    // Equal channels are not enough: the pixel must also be opaque, so a transparent grey one is
    // refused.
    return qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel) && qAlpha(pixel) == 0xFF;
}

// CreateWith must run before the other helpers, because it sets the ID and creates the spies that
// they dereference.
class AcquisitionTest : public ControllerFixture
{
protected:
    void CreateWith(const CameraProfile& profile)
    {
        AddCamera(profile);
        Create();
        id = QString::fromStdString(profile.id);
        // The spies need an existing controller, so they attach after Create and count from 0
        // whatever was emitted during creation.
        shown = std::make_unique<QSignalSpy>(controller.get(), &AsynchronousCameraController::SendPixmapToArea);
        errors = std::make_unique<QSignalSpy>(controller.get(), &AsynchronousCameraController::ErrorSignal);
        closes = std::make_unique<QSignalSpy>(controller.get(), &AsynchronousCameraController::SendCloseCameraIfBusy);
    }

    void SelectAndStart()
    {
        Select(id);
        controller->StartStopAcquisition();
        ASSERT_TRUE(controller->GetIfStreaming());
    }

    // Waits until n more images were announced; the newest front image is then a converted frame.
    bool WaitForImages(int n)
    {
        // The target is relative: with 4 images announced so far and n = 2, the wait ends at 6.
        const int target = shown->count() + n;
        return WaitUntil([&] { return shown->count() >= target; });
    }

    QImage FrontCopy()
    {
        buffer.Lock();
        // A deep copy taken under the lock, so the caller can read pixels after the unlock while
        // new frames are being converted.
        QImage copy = buffer.Front().copy();
        buffer.Unlock();
        return copy;
    }

    bool ImagesAreNull()
    {
        buffer.Lock();
        const bool null = buffer.Front().isNull() && buffer.Back().isNull();
        buffer.Unlock();
        return null;
    }

    // Writes to the camera through the SDK and not through the controller. The test that uses it
    // calls it while the stream is stopped, so the next start finds the new format.
    void SetPixelFormat(std::int64_t format)
    {
        FeaturePtr feature;
        ASSERT_EQ(LmrErrorSuccess, Find(id.toStdString())->GetFeatureByName("PixelFormat", feature));
        ASSERT_EQ(LmrErrorSuccess, feature->SetValue(format));
    }

    QStringList ErrorTexts() const
    {
        QStringList texts;
        for (const QList<QVariant>& call : *errors)
            texts << call.at(0).toString();
        return texts;
    }

    QString id;
    std::unique_ptr<QSignalSpy> shown;
    std::unique_ptr<QSignalSpy> errors;
    std::unique_ptr<QSignalSpy> closes;
};

TEST_F(AcquisitionTest, EveryStreamedFormatShowsTheFactoryDefectsWhereTheSensorHasThem)
{
    const CameraProfile profile = MakeFormatsProfile("Cam", AllStreamedFormats());
    CreateWith(profile);
    // Asked for at 64 by 48, the size the front image must have, so defect coordinates can be used
    // directly as image coordinates.
    const std::vector<SensorPixel> defects = profile.sensor.DefectivePixels(64, 48);
    ASSERT_FALSE(defects.empty());
    Select(id);

    for (const EnumEntryProfile& format : AllStreamedFormats())
    {
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        const bool bayer = format.name.rfind("Bayer", 0) == 0;
        // Mono formats also run with debayering on, and must then come out just as grey as with it
        // off.
        for (const bool debayering : {false, true})
        {
            SCOPED_TRACE(format.name + (debayering ? " debayering" : " grey"));
            SetPixelFormat(format.value);
            controller->SetDebayeringOnOff(debayering);
            controller->StartStopAcquisition();
            ASSERT_TRUE(controller->GetIfStreaming());
            ASSERT_TRUE(WaitForImages(2));

            const QImage front = FrontCopy();
            ASSERT_EQ(QSize(64, 48), front.size());
            if (bayer && debayering)
            {
                // The colour road: a full-scale pixel of one mosaic colour leaves colour behind.
                bool coloured = false;
                for (const SensorPixel& pixel : defects)
                    coloured = coloured || !IsGrey(front.pixel(static_cast<int>(pixel.x), static_cast<int>(pixel.y)));
                EXPECT_TRUE(coloured);
            }
            else
            {
                int white = 0;
                for (int y = 0; y < front.height(); ++y)
                    for (int x = 0; x < front.width(); ++x)
                    {
                        const QRgb pixel = front.pixel(x, y);
                        ASSERT_TRUE(IsGrey(pixel)) << x << "," << y;
                        // Counts pixels whose red is 240 or more. With 5 defects, a sixth such
                        // pixel anywhere in the image makes the comparison after the loops fail.
                        white += qRed(pixel) >= 0xF0 ? 1 : 0;
                    }
                // Each defect must be full white and opaque. Together with the count this shows
                // that the bright pixels are the defects and nothing else.
                for (const SensorPixel& pixel : defects)
                    EXPECT_EQ(0xFFFFFFFFU, front.pixel(static_cast<int>(pixel.x), static_cast<int>(pixel.y)))
                        << pixel.x << "," << pixel.y;
                EXPECT_EQ(static_cast<int>(defects.size()), white) << "only the defects are bright";
            }
            // Stops the stream so that the next round can change format and debayering before a
            // fresh start.
            controller->StartStopAcquisition();
            ASSERT_FALSE(controller->GetIfStreaming());
        }
    }
    EXPECT_TRUE(ErrorTexts().isEmpty());
}

TEST_F(AcquisitionTest, StopEmptiesTheImagesWhileFramesKeepCyclingUntilThen)
{
    CreateWith(MakeStreamingProfile("Cam"));
    SelectAndStart();
    // Three frame buffers: ten images are only possible when each frame goes back to the camera.
    ASSERT_TRUE(WaitForImages(10));

    // Drops the calls made while the ten images were streaming, leaving what the stop itself does.
    ClearCallLog();
    controller->StartStopAcquisition();
    EXPECT_FALSE(controller->GetIfStreaming());
    EXPECT_TRUE(ImagesAreNull());
    const std::vector<std::string> calls = CameraCalls("Cam");
    const std::vector<std::string> expected = {"StopContinuousImageAcquisition", "RevokeAllFrames"};
    // The whole list is compared, so a swapped order fails, and so does any further camera call
    // made during the stop.
    EXPECT_EQ(expected, calls);

    // A frame signal still on its way after the stop changes nothing.
    ClearCallLog();
    const int before = shown->count();
    controller->OnFrameReady(0);
    Settle();
    EXPECT_TRUE(CameraCalls("Cam").empty());
    EXPECT_EQ(before, shown->count());

    controller->StartStopAcquisition();
    EXPECT_TRUE(WaitForImages(3)) << "a stopped stream starts again";
}

TEST_F(AcquisitionTest, IncompleteFramesAreHandedBackWithoutBeingShown)
{
    CreateWith(MakeStreamingProfile("Cam"));
    // Injected before the start, so that no complete frame can arrive first. The count is far
    // above the ten returned frames the test waits for.
    ASSERT_EQ(LmrErrorSuccess, InjectIncompleteFrames("Cam", 100000));
    SelectAndStart();
    ClearCallLog();
    // The log was cleared after the start, so these ten calls are frames being returned while
    // streaming and not the start's own queueing.
    ASSERT_TRUE(WaitUntil([] { return Count(CameraCalls("Cam"), "QueueFrame") >= 10; }));
    EXPECT_EQ(0, shown->count());
    // A signal claiming a complete frame does not make the popped incomplete frame one.
    QThread::msleep(50);
    for (int i = 0; i < 3; ++i)
        controller->OnFrameReady(0);
    Settle();
    EXPECT_EQ(0, shown->count());
    // New images start black, so nothing old shows through.
    const QImage front = FrontCopy();
    ASSERT_EQ(QSize(64, 48), front.size());
    for (int y = 0; y < front.height(); ++y)
        for (int x = 0; x < front.width(); ++x)
            ASSERT_EQ(0xFF000000U, front.pixel(x, y));
}

// One way a start can be refused, the text it must report and how the following start behaves. The
// profile is a function, so the case builds it only when its turn comes.
struct StartFailureCase
{
    const char* name;
    std::function<CameraProfile()> profile;
    // Runs after the controller exists and before the selection, so the obstacle is in place when
    // the camera is selected.
    std::function<void()> beforeSelection;
    // The added camera's ID, except in the last case, where it does not belong to the row it is
    // passed with.
    const char* selectedId;
    const char* firstText;
    // Whether a second start for the same selection reports again.
    bool reportedAgain;
    // Whether the refusal ends the selection, so that a second start does nothing at all.
    bool selectionEnds;
};

TEST_F(AcquisitionTest, FailedStartsReportOnceAndAlwaysReleaseTheWindow)
{
    const std::vector<StartFailureCase> cases = {
        {"held by another application", [] { return MakeStreamingProfile("Cam"); },
         [] { SetHeldByOtherApplication("Cam", true); }, "Cam", InUseText, false, false},
        {"camera without a stream",
         [] {
             CameraProfile profile = MakeStreamingProfile("Cam");
             profile.streams.clear();
             return profile;
         },
         [] {}, "Cam", NoStreamText, true, false},
        {"a failing preparation step", [] { return MakeStreamingProfile("Cam"); },
         [] {
             // Always, because the case starts the stream three times and each attempt has to
             // fail. The camera ID confines the fault to this camera.
             Fault fault = Fault::OnFeature("Height", "SetValue", LmrErrorInternalFault, FaultMode::Always);
             fault.cameraId = "Cam";
             InjectFault(fault);
         },
         "Cam", InUseText, false, false},
        {"selection of another ID", [] { return MakeStreamingProfile("Cam"); }, [] {}, "Other", NotListedText, false,
         true},
    };
    for (const StartFailureCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Reset();
        CreateWith(c.profile());
        c.beforeSelection();
        controller->SetNewIndex(RowOf(id), c.selectedId);

        controller->StartStopAcquisition();
        EXPECT_FALSE(controller->GetIfStreaming());
        EXPECT_TRUE(ImagesAreNull());
        // Comparing the whole list also catches a text that is reported twice.
        EXPECT_EQ(QStringList{c.firstText}, ErrorTexts());
        EXPECT_EQ(1, closes->count());

        controller->StartStopAcquisition();
        EXPECT_FALSE(controller->GetIfStreaming());
        EXPECT_EQ(c.reportedAgain ? 2 : 1, errors->count());
        // The close signal follows each refused start as long as the selection lasts, even when
        // the text is not repeated: a held camera gives 1 error but 2 closes. With the wrong ID
        // the selection is gone, so both counts stay at 1.
        EXPECT_EQ(c.selectionEnds ? 1 : 2, closes->count());

        // A new selection of the same camera reports again.
        errors->clear();
        controller->SetNewIndex(RowOf(id), c.selectedId);
        controller->StartStopAcquisition();
        EXPECT_EQ(QStringList{c.firstText}, ErrorTexts());

        // The controller goes first, while the SDK is still up. Clearing the faults keeps the
        // permanent one out of the next case.
        controller.reset();
        ClearFaults();
        LmrSystem::GetInstance().Shutdown();
    }
}

TEST_F(AcquisitionTest, StateHolderPausesOnlyARunningStreamAndResumesOnlyWhatItStopped)
{
    AddCamera(MakeStreamingProfile("Other"));
    CreateWith(MakeStreamingProfile("Cam"));
    // Both counters look at the camera "Cam" alone, so calls on "Other" never enter the
    // comparison.
    auto starts = [] { return Count(CameraCalls("Cam"), "StartContinuousImageAcquisition"); };
    auto stops = [] { return Count(CameraCalls("Cam"), "StopContinuousImageAcquisition"); };
    Select(id);

    ClearCallLog();
    {
        CameraStreamStateHolder holder(*controller);
        EXPECT_FALSE(controller->GetIfStreaming());
    }
    EXPECT_FALSE(controller->GetIfStreaming());
    EXPECT_EQ(0, starts());
    EXPECT_EQ(0, stops());

    controller->StartStopAcquisition();
    ClearCallLog();
    // The holder is destroyed while the exception unwinds the stack, before the handler is
    // entered, so the stream must already be running again after the try block.
    try
    {
        CameraStreamStateHolder holder(*controller);
        EXPECT_FALSE(controller->GetIfStreaming());
        throw std::runtime_error("the operation failed");
    }
    catch (const std::runtime_error&)
    {
    }
    EXPECT_TRUE(controller->GetIfStreaming()) << "resumed even after a failed operation";
    EXPECT_EQ(1, stops());
    EXPECT_EQ(1, starts());

    ClearCallLog();
    {
        CameraStreamStateHolder holder(*controller);
        // Restarts the stream while the holder still counts it as paused. The holder's destructor
        // must notice this, which leaves this call as the one start in the log.
        controller->StartStopAcquisition();
        ASSERT_TRUE(controller->GetIfStreaming());
    }
    EXPECT_TRUE(controller->GetIfStreaming());
    EXPECT_EQ(1, starts()) << "a stream that runs again is not started twice";

    {
        CameraStreamStateHolder holder(*controller);
        // Changes the selection during the pause. The holder stopped "Cam", so it must not start
        // whatever is selected when it is destroyed.
        Select("Other");
    }
    EXPECT_FALSE(controller->GetIfStreaming()) << "another camera is never started in the first one's place";
    EXPECT_TRUE(ErrorTexts().isEmpty());
}

TEST_F(AcquisitionTest, SwitchingDebayeringRestartsTheStreamWithTheNewConversion)
{
    CreateWith(MakeFormatsProfile("Cam", SensorOptions::BayerFormats("RG")));
    SelectAndStart();
    EXPECT_TRUE(controller->GetIfDebayering());
    ASSERT_TRUE(WaitForImages(2));

    ClearCallLog();
    // The restart happens inside this call: the stream already runs again when it returns, without
    // any events being processed in between.
    controller->SetDebayeringOnOff(false);
    EXPECT_FALSE(controller->GetIfDebayering());
    EXPECT_TRUE(controller->GetIfStreaming());
    const std::vector<std::string> calls = CameraCalls("Cam");
    // Must end the test when the log is too short, because the comparison below takes its first
    // two entries.
    ASSERT_GE(calls.size(), 3U);
    EXPECT_EQ((std::vector<std::string>{"StopContinuousImageAcquisition", "RevokeAllFrames"}),
              std::vector<std::string>(calls.begin(), calls.begin() + 2));
    EXPECT_EQ(1, Count(calls, "StartContinuousImageAcquisition"));
    // Waits for images announced after the restart, so the front image comes from the new
    // conversion.
    ASSERT_TRUE(WaitForImages(2));
    const QImage front = FrontCopy();
    for (int y = 0; y < front.height(); ++y)
        for (int x = 0; x < front.width(); ++x)
            ASSERT_TRUE(IsGrey(front.pixel(x, y)));

    // A new selection switches debayering back on.
    Select(id);
    EXPECT_TRUE(controller->GetIfDebayering());
}

// The controller on its own worker thread, as in the application: the GUI thread starts and stops the stream
// directly and reads the front image while frames are converted on the worker.
TEST_F(AcquisitionTest, AWorkerThreadStreamsWhileTheGuiReadsAndASlowGuiGetsOneNotice)
{
    CreateWith(MakeStreamingProfile("Cam"));
    Select(id);
    QThread worker;
    // Queued slots of the controller now run on the worker, while the direct calls below still run
    // on the test's thread. That is the mix of threads this test is about.
    controller->moveToThread(&worker);
    worker.start();
    controller->StartStopAcquisition();
    ASSERT_TRUE(controller->GetIfStreaming());

    int reads = 0;
    ASSERT_TRUE(WaitUntil([&] {
        // Copies the front image under the lock while the worker may be converting, and counts the
        // reads that found an image.
        reads += FrontCopy().isNull() ? 0 : 1;
        return shown->count() > 5;
    }));
    EXPECT_GT(reads, 0);

    // A GUI that does not get to its events while many frames are converted finds one notice, not a backlog.
    QCoreApplication::processEvents();
    // Read after the waiting notices were delivered, so the later difference belongs to the busy
    // period.
    const int before = shown->count();
    ClearCallLog();
    QElapsedTimer busy;
    busy.start();
    // Sleeps without processing events, as a blocked GUI would, until 20 frames have gone back to
    // the camera or a minute has passed. Afterwards the count may have grown by 1 or 2, not by 20.
    while (Count(CameraCalls("Cam"), "QueueFrame") < 20 && busy.elapsed() < 60000)
        QThread::msleep(10);
    ASSERT_GE(Count(CameraCalls("Cam"), "QueueFrame"), 20);
    QCoreApplication::processEvents();
    // A notice posted while the last one was handled may add one.
    EXPECT_GE(shown->count(), before + 1);
    EXPECT_LE(shown->count(), before + 2);

    controller->StartStopAcquisition();
    EXPECT_FALSE(controller->GetIfStreaming());
    EXPECT_TRUE(ImagesAreNull());
    // The stream is stopped before the worker's event loop ends. The wait is needed because a
    // QThread must not be destroyed while it is still running.
    worker.quit();
    ASSERT_TRUE(worker.wait(60000));
}

} // namespace
