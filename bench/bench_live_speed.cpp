// Whether the live image keeps the camera's rate: the real main window, offscreen, against a minimal viewer
// in the same run, on the same virtual camera with the same image transform. The minimal viewer converts the
// newest frame on a thread of its own and shows it scaled into a QLabel of the window's viewport size.
//
// Cases: 20 MP BayerRG8 at 30 fps with debayering on and off, 5 MP Mono8 at 120 fps. For each viewer:
// frames painted per second and as a share of the camera's frame ticks, frames behind the camera at paint
// time, CPU of the viewer's GUI and conversion threads per painted frame, allocations and copies of at least
// one raw frame's size per painted frame on each of those threads, and the camera's starved ticks (no frame
// buffer queued). TARVELLO_BENCH_SECONDS sets the measured seconds per viewer (default 10).

#include "LargeBlockCounter.h"
#include "LiveViewSupport.h"
#include "QtBenchmarkMain.h"

#include <LmrApi/LmrApi.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QPixmap>

#include <benchmark/benchmark.h>

#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>

namespace {

using namespace LiveView;

// The virtual camera, the minimal viewer and the window selection all use this id, so both viewers
// run on the same camera.
const char* const CAMERA_ID = "DEV_SPEED";
// Slots of the large-block counter, one per watched thread. The viewers run one after the other,
// so the second slot serves each one's conversion thread in turn.
const int GUI_SLOT = 0;
const int CONVERTER_SLOT = 1;
// Streaming time before each measurement, in which paints are not yet counted.
const int WARM_UP_MS = 3000;

struct Case
{
    std::uint32_t width;
    std::uint32_t height;
    LmrPixelFormatType format;
    double frameRate;
    bool debayering;
};

// An unset variable or one that is not a number reads as 0, and that or a negative value falls
// back to 10.
int MeasuredSeconds()
{
    const int seconds = qEnvironmentVariableIntValue("TARVELLO_BENCH_SECONDS");
    return seconds > 0 ? seconds : 10;
}

// CPU time the thread has used so far, of use only as the difference of two readings; 2 s and
// 500,000,000 ns give 2.5. The thread must still exist when it is asked. A failed query gives 0.
double ThreadCpuSeconds(pthread_t thread)
{
    clockid_t clock;
    timespec now{};
    if (pthread_getcpuclockid(thread, &clock) != 0 || clock_gettime(clock, &now) != 0)
        return 0.0;
    return double(now.tv_sec) + now.tv_nsec / 1e9;
}

LmrApi::Virtual::StreamCounts CameraCounts()
{
    LmrApi::Virtual::StreamCounts counts;
    LmrApi::Virtual::GetStreamCounts(CAMERA_ID, counts);
    return counts;
}

// Waits in the event loop until the condition holds or the limit passes.
bool WaitFor(const std::function<bool()>& condition, int limitMs)
{
    QElapsedTimer waited;
    waited.start();
    while (!condition())
    {
        // The condition is tested before the clock, so one that already holds returns at once. The
        // limit can be overshot by about one 20 ms turn of the event loop.
        if (waited.elapsed() > limitMs)
            return false;
        RunEventLoopFor(20);
    }
    return true;
}

// Counts the distinct frame numbers a widget paints, and how far each is behind the camera's newest.
class PaintedFrames : public QObject
{
public:
    // The callback is asked at each paint event for the number of the frame on display, which lets
    // one class serve both the label and the window.
    explicit PaintedFrames(std::function<std::uint32_t()> numberBeingPainted) : number(std::move(numberBeingPainted))
    {
    }

    bool measuring = false;
    // Frames made before the measurement began do not count.
    std::uint32_t firstNumber = 0;
    // Adds up over the object's life and is not reset by Measure, so each measurement needs a
    // PaintedFrames of its own.
    ShownFrames painted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && measuring)
        {
            const std::uint32_t shown = number();
            if (shown >= firstNumber)
                painted.Count(shown);
        }
        // The event is passed on rather than consumed, so the widget still paints.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<std::uint32_t()> number;
};

// What one viewer did while measured.
struct Measured
{
    double seconds = 0.0;
    long painted = 0;
    double behindMean = 0.0;
    std::uint32_t behindMax = 0;
    double guiCpu = 0.0;
    double converterCpu = 0.0;
    LargeBlocks::Counts gui;
    LargeBlocks::Counts converter;
    std::uint64_t ticks = 0;
    std::uint64_t starved = 0;
};

// Must be called on the GUI thread, whose CPU time and blocks it takes from the calling thread.
// The conversion thread must already be watching its slot. Readings are taken before and after a
// stretch of event loop, and the differences make the result.
Measured Measure(PaintedFrames& frames, pthread_t converterThread, std::size_t rawFrameBytes)
{
    const pthread_t guiThread = pthread_self();
    const LmrApi::Virtual::StreamCounts before = CameraCounts();
    const double guiBefore = ThreadCpuSeconds(guiThread);
    const double converterBefore = ThreadCpuSeconds(converterThread);
    LargeBlocks::WatchThisThread(GUI_SLOT);
    LargeBlocks::Start(rawFrameBytes);
    QElapsedTimer elapsed;
    elapsed.start();
    // If 400 frames have been made by now, counting starts with number 401, so a late paint of an
    // older frame is ignored.
    frames.firstNumber = framesMade.load() + 1;
    frames.measuring = true;
    RunEventLoopFor(MeasuredSeconds() * 1000);
    frames.measuring = false;

    Measured result;
    // Measured rather than assumed, since a busy event loop can run past the requested time.
    result.seconds = elapsed.elapsed() / 1000.0;
    result.gui = LargeBlocks::Read(GUI_SLOT);
    result.converter = LargeBlocks::Read(CONVERTER_SLOT);
    LargeBlocks::Stop();
    result.guiCpu = ThreadCpuSeconds(guiThread) - guiBefore;
    result.converterCpu = ThreadCpuSeconds(converterThread) - converterBefore;
    const LmrApi::Virtual::StreamCounts after = CameraCounts();
    result.ticks = after.ticks - before.ticks;
    result.starved = after.starved - before.starved;
    result.painted = frames.painted.shown;
    result.behindMean = frames.painted.BehindMean();
    result.behindMax = frames.painted.behindMax;
    return result;
}

// The yardstick: the newest frame converted on a thread of its own into one of two images, then scaled into
// a label on the GUI thread. No overview, no overlay, no scene.
class MinimalViewer : public QObject, public LmrApi::IFrameObserver
{
public:
    MinimalViewer(LmrApi::CameraPtr camera, QSize viewport, bool debayering)
        : LmrApi::IFrameObserver(camera), debayering(debayering), viewport(viewport)
    {
        label.resize(viewport);
        label.setAlignment(Qt::AlignCenter);
    }

    // Stop can therefore run twice, once by the caller and once here; the joinable test keeps the
    // second call from joining again.
    ~MinimalViewer() override { Stop(); }

    bool Start(std::uint32_t width, std::uint32_t height, const std::shared_ptr<MinimalViewer>& self)
    {
        // Both images are allocated once, before streaming, and then reused for each frame, so
        // conversion needs no new image.
        front = QImage(int(width), int(height), QImage::Format_RGB32);
        back = QImage(int(width), int(height), QImage::Format_RGB32);
        label.show();
        converter = std::thread([this] { Convert(); });
        {
            // Acquisition starts only after the converter has recorded its thread id and its
            // counter slot, so ConverterThread is valid once Start has returned.
            std::unique_lock<std::mutex> lock(pendingMutex);
            converterReady.wait(lock, [this] { return converterStarted; });
        }
        return camera->StartContinuousImageAcquisition(3, self) == LmrErrorSuccess;
    }

    void Stop()
    {
        // The order matters: acquisition ends first, then the converter is told to stop and
        // joined, and only then are the frames revoked, when the converter no longer holds one.
        camera->StopContinuousImageAcquisition();
        {
            std::lock_guard<std::mutex> lock(pendingMutex);
            // Set under the mutex, so the converter cannot miss it between testing its condition
            // and going to sleep.
            stopping = true;
            pending.reset();
        }
        pendingChanged.notify_all();
        if (converter.joinable())
            converter.join();
        camera->RevokeAllFrames();
    }

    // SDK thread: the newest frame wins; an older one not yet taken goes back to the camera.
    void FrameReceived(const LmrApi::FramePtr frame) override
    {
        LmrApi::FramePtr older;
        {
            // Only the pointers are exchanged under the lock. The displaced frame is queued after
            // it is released, so the converter does not wait for that call.
            std::lock_guard<std::mutex> lock(pendingMutex);
            older = std::move(pending);
            pending = frame;
        }
        pendingChanged.notify_one();
        if (older)
            camera->QueueFrame(older);
    }

    // Read and written on the GUI thread only, in paint events and in Show, hence neither lock nor
    // atomic.
    std::uint32_t LabelNumber() const { return labelNumber; }
    pthread_t ConverterThread() const { return converterThread; }
    QLabel label;

private:
    // Body of the converter thread: announce itself, then take the pending frame, convert it into
    // the back image, return the frame, swap the images and notify the GUI, until Stop asks it to
    // end.
    void Convert()
    {
        {
            std::lock_guard<std::mutex> lock(pendingMutex);
            converterThread = pthread_self();
            LargeBlocks::WatchThisThread(CONVERTER_SLOT);
            converterStarted = true;
        }
        converterReady.notify_all();
        for (;;)
        {
            LmrApi::FramePtr frame;
            {
                std::unique_lock<std::mutex> lock(pendingMutex);
                // The condition is tested again on each wake-up, so a spurious one, or a notice
                // for a frame already taken, just waits on.
                pendingChanged.wait(lock, [this] { return stopping || pending; });
                if (stopping)
                    return;
                // Moving leaves the pending pointer empty, so the same frame is not taken twice.
                frame = std::move(pending);
            }
            const std::uint8_t* data = nullptr;
            LmrPixelFormatType format = LmrPixelFormatMono8;
            LmrFrameStatusType status = LmrFrameStatusInvalid;
            // Evaluated left to right and cut short at the first failure, so the image data is
            // requested only for a frame reported complete.
            const bool complete = frame->GetReceiveStatus(status) == LmrErrorSuccess &&
                                  status == LmrFrameStatusComplete && frame->GetImage(data) == LmrErrorSuccess &&
                                  frame->GetPixelFormat(format) == LmrErrorSuccess;
            const bool converted =
                complete && AsynchronousCameraController::ConvertFrame(data, format, debayering, back) == 0;
            // Comes after the conversion because the data pointer refers to the frame's own
            // buffer, which the camera may refill once queued. Failed frames are returned too, or
            // the camera would run out of buffers.
            camera->QueueFrame(frame);
            if (!converted)
                continue;
            const std::uint32_t number = StampedNumber(back);
            {
                // The swap exchanges the two images without copying pixels. Image and number
                // change under one lock, so Show always reads a matching pair.
                std::lock_guard<std::mutex> lock(displayMutex);
                front.swap(back);
                frontNumber = number;
            }
            // At most one Show is queued at a time: if three frames are converted while the GUI is
            // busy, only the first posts a call, and that call shows the third.
            if (!noticePending.exchange(true))
                QMetaObject::invokeMethod(this, [this] { Show(); }, Qt::QueuedConnection);
        }
    }

    void Show()
    {
        // Cleared before the front image is read. A frame swapped in afterwards then posts a new
        // call; clearing it at the end could lose the notice for that frame.
        noticePending = false;
        QImage scaled;
        std::uint32_t number = 0;
        {
            std::lock_guard<std::mutex> lock(displayMutex);
            scaled = front.scaled(viewport, Qt::KeepAspectRatio, Qt::FastTransformation);
            number = frontNumber;
        }
        label.setPixmap(QPixmap::fromImage(std::move(scaled)));
        // setPixmap only schedules the paint, so the number is already up to date when the paint
        // event asks for it.
        labelNumber = number;
    }

    const bool debayering;
    const QSize viewport;
    std::mutex pendingMutex;
    std::condition_variable pendingChanged;
    std::condition_variable converterReady;
    bool converterStarted = false;
    bool stopping = false;
    LmrApi::FramePtr pending;
    std::thread converter;
    pthread_t converterThread{};
    std::mutex displayMutex;
    QImage front;
    // Belongs to the converter thread once it runs; only the swap with the front image needs the
    // display mutex.
    QImage back;
    std::uint32_t frontNumber = 0;
    std::atomic<bool> noticePending{false};
    std::uint32_t labelNumber = 0;
};

// Opens the camera, measures the minimal viewer on it and closes it again, so the window can open
// the same camera next. If the camera cannot be opened, the result is all zeros.
Measured RunMinimalViewer(const Case& c, QSize viewport)
{
    LmrApi::CameraPtr camera;
    Measured result;
    if (LmrApi::LmrSystem::GetInstance().GetCameraByID(CAMERA_ID, camera) != LmrErrorSuccess ||
        camera->Open(LmrAccessModeFull) != LmrErrorSuccess)
        return result;
    {
        auto viewer = std::make_shared<MinimalViewer>(camera, viewport, c.debayering);
        PaintedFrames frames([&viewer] { return viewer->LabelNumber(); });
        viewer->label.installEventFilter(&frames);
        if (viewer->Start(c.width, c.height, viewer))
        {
            RunEventLoopFor(WARM_UP_MS);
            result = Measure(frames, viewer->ConverterThread(), std::size_t(c.width) * c.height);
        }
        // The filter is removed while both objects exist, and the viewer is stopped before the
        // camera is closed below.
        viewer->label.removeEventFilter(&frames);
        viewer->Stop();
    }
    camera->Close();
    return result;
}

// Runs a small function on the controller's own thread to learn its id and have it watched. The
// blocking call keeps the captured local alive until it is written, but would deadlock if made
// from that same thread.
pthread_t WorkerThreadOf(AsynchronousCameraController* controller)
{
    pthread_t worker{};
    QMetaObject::invokeMethod(
        controller,
        [&worker] {
            worker = pthread_self();
            LargeBlocks::WatchThisThread(CONVERTER_SLOT);
        },
        Qt::BlockingQueuedConnection);
    return worker;
}

Measured RunWindow(const Case& c, MainWindow& window)
{
    MainWindowTestAccess access(window);
    Measured result;
    // Emits the list's own signal, as if the camera had been picked there, so the window starts it
    // by its normal route.
    emit access.cameraListView()->SendCurrentIndex(0, QString::fromLatin1(CAMERA_ID));
    if (!WaitFor([&] { return access.firstFrameShown(); }, 60000))
        return result;
    // A switch rather than a setting: it is used only for the grey case and relies on debayering
    // being on beforehand.
    if (!c.debayering)
        access.switchDebayering();
    // Reads the number stamped into the pixmap itself, so it tells which frame is really in the
    // scene when the viewport paints.
    PaintedFrames frames([&access] { return StampedNumber(access.pixmapItem()->pixmap()); });
    access.viewport()->installEventFilter(&frames);
    RunEventLoopFor(WARM_UP_MS);
    // The arguments are evaluated before Measure begins, so the worker is being watched by the
    // time block counting starts.
    result = Measure(frames, WorkerThreadOf(access.controller()), std::size_t(c.width) * c.height);
    access.viewport()->removeEventFilter(&frames);
    return result;
}

void Report(benchmark::State& state, const char* prefix, const Measured& m)
{
    const std::string p(prefix);
    // At least 1, so a viewer that painted nothing does not cause a division by zero in the
    // per-frame figures.
    const double painted = std::max<long>(m.painted, 1);
    state.counters[p + "fps"] = m.painted / std::max(m.seconds, 0.001);
    // 270 frames painted over 300 camera ticks give 90 percent.
    state.counters[p + "shown_pct"] = m.ticks ? 100.0 * m.painted / double(m.ticks) : 0.0;
    state.counters[p + "behind"] = m.behindMean;
    state.counters[p + "behind_max"] = m.behindMax;
    state.counters[p + "cpu_ms"] = 1000.0 * (m.guiCpu + m.converterCpu) / painted;
    state.counters[p + "gui_ms"] = 1000.0 * m.guiCpu / painted;
    state.counters[p + "conv_ms"] = 1000.0 * m.converterCpu / painted;
    state.counters[p + "big_alloc"] = (m.gui.allocations + m.converter.allocations) / painted;
    state.counters[p + "big_copy"] = (m.gui.copies + m.converter.copies) / painted;
    state.counters[p + "starved"] = double(m.starved);
}

LmrApi::Virtual::CameraSettings CameraOf(const Case& c)
{
    LmrApi::Virtual::CameraSettings settings;
    settings.kind = LmrApi::Virtual::CameraKind::Plain;
    settings.id = CAMERA_ID;
    settings.model = "PLAIN SPEED";
    settings.serialNumber = "SPEED";
    settings.family = "Plainfield";
    settings.width = c.width;
    settings.height = c.height;
    settings.pixelFormats = {c.format};
    settings.frameRate = c.frameRate;
    return settings;
}

// Sets up one stamped camera and the window, then measures the minimal viewer and the window in
// turn. The window comes first because its viewport size decides how large the minimal viewer's
// label is. With the default ten seconds, the two warm-ups and measurements take about 26 seconds.
void BM_LiveSpeed(benchmark::State& state, Case c)
{
    for (auto _ : state)
    {
        Run run;
        Run::AddStampedCamera(CameraOf(c));
        auto window = std::make_unique<MainWindow>();
        window->show();
        window->SetProperSizes();
        RunEventLoopFor(200);
        const QSize viewport = MainWindowTestAccess(*window).viewport()->size();

        const Measured minimal = RunMinimalViewer(c, viewport);
        const Measured shown = RunWindow(c, *window);
        Report(state, "min_", minimal);
        Report(state, "win_", shown);
        // CPU time per painted frame of the window over that of the minimal viewer: 12 ms against
        // 8 ms gives 1.5. It is 0 when either painted nothing.
        state.counters["cpu_ratio"] =
            minimal.painted && shown.painted
                ? ((shown.guiCpu + shown.converterCpu) / shown.painted) /
                      ((minimal.guiCpu + minimal.converterCpu) / minimal.painted)
                : 0.0;
        // The machine's one-minute load average, reported because other work running at the time
        // affects both viewers' figures.
        double load[1] = {0.0};
        getloadavg(load, 1);
        state.counters["load1"] = load[0];

        // The window goes before the run object, which was created first and is destroyed at the
        // end of the iteration.
        window.reset();
    }
}

BENCHMARK_CAPTURE(BM_LiveSpeed, BayerRG8_20MP_30fps_debayered, Case{5472, 3648, LmrPixelFormatBayerRG8, 30.0, true})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_LiveSpeed, BayerRG8_20MP_30fps_grey, Case{5472, 3648, LmrPixelFormatBayerRG8, 30.0, false})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
// 2448 by 2048 is 5,013,504 pixels: a quarter of the large frame at four times its rate, so about
// the same number of pixels per second.
BENCHMARK_CAPTURE(BM_LiveSpeed, Mono8_5MP_120fps, Case{2448, 2048, LmrPixelFormatMono8, 120.0, true})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
