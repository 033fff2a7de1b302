// The live-image road at 20 megapixels: frames from a virtual camera through the camera controller's
// frame handler into the display double buffer, with a GUI side that copies each announced front image.
#include "Source/AsynchronousCameraController.h"
#include "Source/CustomListView.h"
#include "Source/ImageDoubleBuffer.h"

#include <LmrApi/LmrApi.h>
#include <LmrApi/Virtual/VirtualCameras.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <random>
#include <vector>

namespace {

// 5472 by 3648 gives 19,961,856 pixels, so a raw frame at one byte per pixel takes about 20 MB and
// its RGB32 image 79,847,424 bytes.
constexpr std::uint32_t WIDTH = 5472;
constexpr std::uint32_t HEIGHT = 3648;
constexpr std::size_t PIXELS = std::size_t{WIDTH} * HEIGHT;
// One mebibyte: a raw 8-bit frame is about 19 times larger, while events, strings and log entries
// stay well below it.
constexpr std::size_t LARGE = 1U << 20;

// Atomic because operator new runs on whichever thread allocates. Both counters are
// constant-initialized, so allocations made while other globals are being constructed count
// correctly too.
std::atomic<std::uint64_t> allocations{0};
std::atomic<std::uint64_t> largeAllocations{0};

} // namespace

// Counts every allocation of the process, to show that no frame allocates an image.
void* operator new(std::size_t size)
{
    // Relaxed order is enough, because the counters publish no other data; the benchmark only
    // subtracts two readings of them.
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (size >= LARGE)
        largeAllocations.fetch_add(1, std::memory_order_relaxed);
    // malloc may answer null for a size of zero, which would look like exhausted memory, so an
    // empty request asks for one byte.
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}

// Has to be replaced together with operator new: the memory comes from malloc and must go back
// through free.
void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

namespace {

using namespace LmrApi;
using namespace LmrApi::Virtual;

// Builds the camera's profile: identity first, then the sensor options, which must be complete
// before AddAcquisitionFeatures turns them into features. Mono and Bayer RG formats are both
// offered, so one profile serves each benchmark case.
CameraProfile MakeLargeCamera(std::int64_t pixelFormat, double frameRate)
{
    CameraProfile profile;
    // BM_LiveImage selects the camera by this id, so the two strings must stay the same.
    profile.id = "Bench20MP";
    profile.name = "Bench 20 MP";
    profile.model = "Bench 20 MP";
    profile.serialNumber = "B-1";
    profile.interfaceId = "VirtualInterface0";
    profile.transportLayer = TransportLayerKind::Maker;
    profile.AddFeature(FeatureProfile::String("DeviceFamilyName", "Bench")).ReadOnly();
    profile.AddFeature(FeatureProfile::String("DeviceModelName", "Bench 20 MP")).ReadOnly();
    SensorOptions options;
    options.sensor = SensorDescription::WithFactoryDefects(WIDTH, HEIGHT);
    options.frameRate = frameRate;
    options.pixelFormats = SensorOptions::MonoFormats();
    const std::vector<EnumEntryProfile> bayer = SensorOptions::BayerFormats("RG");
    options.pixelFormats.insert(options.pixelFormats.end(), bayer.begin(), bayer.end());
    options.pixelFormat = pixelFormat;
    AddAcquisitionFeatures(profile, options);
    return profile;
}

// Counts the successful QueueFrame calls in the log. Failed calls are left out, and the caller
// clears the log first so that earlier queueing does not count.
int Queued(const std::vector<CallRecord>& log)
{
    int count = 0;
    for (const CallRecord& call : log)
        count += call.operation == "QueueFrame" && call.result == LmrErrorSuccess ? 1 : 0;
    return count;
}

// Streams for a while at the camera's rate (first argument); counts frames converted (handed back by the
// controller) and images the GUI side copied out of the front buffer, with the GUI taking the second
// argument's milliseconds longer per image.
void BM_LiveImage(benchmark::State& state, std::int64_t pixelFormat, bool debayering)
{
    const double frameRate = static_cast<double>(state.range(0));
    const std::int64_t guiDelayMs = state.range(1);
    // Becomes the working directory, so files written to relative paths land here. It is deleted
    // when the function returns, after the previous directory has been set again.
    QTemporaryDir folder;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    SetStateDirectory(folder.path().toStdString());
    // With the default cameras off and the state reset, the camera added next is the only one,
    // which makes index 0 below refer to it.
    SetDefaultCamerasEnabled(false);
    Reset();
    AddCamera(MakeLargeCamera(pixelFormat, frameRate));

    CustomListView listView;
    // Declared outside the inner block, like the list view, so that both outlive the controller
    // that uses them.
    ImageDoubleBuffer buffer;
    QImage shownImage(WIDTH, HEIGHT, QImage::Format_RGB32);
    int shown = 0;
    {
        AsynchronousCameraController controller(&listView, -1, QString(), false, buffer);
        QObject::connect(&controller, &AsynchronousCameraController::SendPixmapToArea, [&] {
            buffer.Lock();
            const QImage& front = buffer.Front();
            // Nothing is copied while the front image is null. The copy takes the front's own byte
            // count, so a front image must not exceed the 79,847,424 bytes of shownImage.
            if (!front.isNull())
                std::memcpy(shownImage.bits(), front.constBits(), static_cast<std::size_t>(front.sizeInBytes()));
            // Released before the delay below, so a slow viewer holds the lock for the copy only.
            buffer.Unlock();
            ++shown;
            // A GUI slower than the camera: it must get the newest image, never a queue of old ones.
            if (guiDelayMs > 0)
                QThread::msleep(static_cast<unsigned long>(guiDelayMs));
        });
        controller.SetNewIndex(0, "Bench20MP");
        controller.SetDebayeringOnOff(debayering);
        QThread worker;
        controller.moveToThread(&worker);
        worker.start();
        controller.StartStopAcquisition();
        if (!controller.GetIfStreaming())
            state.SkipWithError("the stream did not start");

        // Waits in a nested event loop rather than sleeping, so events for this thread are still
        // delivered meanwhile.
        auto runFor = [](int milliseconds) {
            QEventLoop loop;
            QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
            loop.exec();
        };
        // One second of streaming before the first count keeps the start-up work out of the
        // figures.
        runFor(1000);

        for (auto _ : state)
        {
            // Log, image count and allocation readings all start afresh here, so the figures cover
            // the measured period only.
            ClearCallLog();
            shown = 0;
            const std::uint64_t allocationsBefore = allocations.load();
            const std::uint64_t largeBefore = largeAllocations.load();
            QElapsedTimer timer;
            timer.start();
            runFor(3000);
            // Uses the time that really passed, as the event loop can return later than the
            // requested three seconds.
            const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
            const std::vector<CallRecord> log = GetCallLog();
            const int converted = Queued(log);
            // Stays zero when no frame came back, which avoids a division by zero; 90 frames give
            // a factor of 1/90.
            const double perFrame = converted ? 1.0 / converted : 0.0;
            state.counters["camera_fps"] = frameRate;
            state.counters["converted_fps"] = converted / seconds;
            state.counters["shown_fps"] = shown / seconds;
            state.counters["large_allocs_per_frame"] =
                static_cast<double>(largeAllocations.load() - largeBefore) * perFrame;
            // Small ones are the queued signal events; the call log itself is cleared outside the count.
            state.counters["allocs_per_frame"] =
                static_cast<double>(allocations.load() - allocationsBefore) * perFrame;
        }

        // The same call that started the stream now stops it. The worker must then have finished
        // before the block ends, because destroying a running QThread aborts the program.
        controller.StartStopAcquisition();
        worker.quit();
        worker.wait();
    }
    // Runs after the inner block, when the controller no longer exists to use the system.
    LmrSystem::GetInstance().Shutdown();
    Reset();
    QDir::setCurrent(previous);
}

// The fixed seed gives the same bytes on every run, so timings compare conversions of identical
// input.
std::vector<std::uint8_t> RandomBytes(std::size_t count)
{
    std::mt19937 random(7);
    std::vector<std::uint8_t> bytes(count);
    for (std::uint8_t& byte : bytes)
        byte = static_cast<std::uint8_t>(random());
    return bytes;
}

// The conversion alone, and a memcpy of its output size in the same run as the yardstick.
void BM_Convert(benchmark::State& state, std::uint32_t pixelFormat, bool debayering)
{
    const std::vector<std::uint8_t> raw = RandomBytes(AsynchronousCameraController::FrameBytes(pixelFormat, WIDTH, HEIGHT));
    QImage image(WIDTH, HEIGHT, QImage::Format_RGB32);
    for (auto _ : state)
    {
        if (AsynchronousCameraController::ConvertFrame(raw.data(), pixelFormat, debayering, image) != 0)
            state.SkipWithError("conversion failed");
        // Makes the compiler treat the written pixels as observed, so the work cannot be optimized
        // away.
        benchmark::ClobberMemory();
    }
    // Counts output bytes, four per pixel, so the rate compares directly with BM_MemcpyOutput.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 4 * static_cast<std::int64_t>(PIXELS));
}

void BM_MemcpyOutput(benchmark::State& state)
{
    const std::vector<std::uint8_t> source = RandomBytes(4 * PIXELS);
    // Filling the destination touches its pages before timing starts, which keeps page faults out
    // of the first copy.
    std::vector<std::uint8_t> destination(4 * PIXELS, 1);
    for (auto _ : state)
    {
        std::memcpy(destination.data(), source.data(), destination.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * destination.size()));
}

} // namespace

BENCHMARK(BM_MemcpyOutput)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Convert, Mono8, LmrPixelFormatMono8, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Convert, BayerRG8_grey, LmrPixelFormatBayerRG8, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Convert, BayerRG8_debayered, LmrPixelFormatBayerRG8, true)->Unit(benchmark::kMillisecond);
// The arguments are camera rate and GUI delay: a delay of 50 ms allows at most 20 images a second
// against 60 from the camera. One iteration suffices because the body measures three seconds
// itself, and real time is used because waiting costs hardly any CPU time.
BENCHMARK_CAPTURE(BM_LiveImage, Mono8, LmrPixelFormatMono8, true)
    ->Args({30, 0})->Args({60, 0})->Args({60, 50})->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_LiveImage, BayerRG8_grey, LmrPixelFormatBayerRG8, false)
    ->Args({30, 0})->Args({60, 0})->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_LiveImage, BayerRG8_debayered, LmrPixelFormatBayerRG8, true)
    ->Args({30, 0})->Args({60, 0})->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    // Must be set before the QApplication is constructed, which is when Qt picks its platform.
    // QApplication also takes its own arguments out of argv before the benchmark library reads the
    // rest.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
