/*
 * Measures how fast a virtual 5472 x 3648 Mono8 camera delivers frames, first at a requested rate
 * of 100000 per second, then at 30. Each benchmark opens its own camera, starts acquisition with a
 * CountingObserver and blocks in WaitBeyond while FrameReceived counts arrivals. The count and
 * last frame ID, guarded by one mutex, are all that passes between the two sides.
 */
#include <LmrApi/LmrApi.h>
#include <LmrApi/Virtual/VirtualCameras.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <unistd.h>

namespace
{

using namespace LmrApi;
using namespace LmrApi::Virtual;

constexpr std::uint32_t WIDTH = 5472;
constexpr std::uint32_t HEIGHT = 3648;

// Hands every frame straight back and lets the benchmark wait for the next one.
class CountingObserver : public IFrameObserver
{
public:
    explicit CountingObserver(CameraPtr frameCamera) : IFrameObserver(std::move(frameCamera))
    {
    }

    void FrameReceived(const FramePtr frame) override
    {
        std::uint64_t id = 0;
        frame->GetFrameID(id);
        {
            // Both values change under one lock, so a waiter reads an ID that belongs to the count
            // it gets.
            std::lock_guard<std::mutex> lock(mutex);
            ++count;
            lastId = id;
        }
        arrived.notify_all();
        // Acquisition runs on three frames, so each must be queued again or delivery would run
        // dry.
        camera->QueueFrame(frame);
    }

    // Blocks until more than `seen` frames have arrived, then returns the current count, which may
    // have grown by more than one; `id` is that of the latest frame. Passing the result back as
    // `seen` waits for a newer frame.
    std::uint64_t WaitBeyond(std::uint64_t seen, std::uint64_t& id)
    {
        std::unique_lock<std::mutex> lock(mutex);
        arrived.wait(lock, [&] { return count > seen; });
        id = lastId;
        return count;
    }

private:
    std::mutex mutex;
    std::condition_variable arrived;
    std::uint64_t count = 0;
    std::uint64_t lastId = 0;
};

CameraPtr OpenCamera(const std::string& id, double frameRate)
{
    static char folder[] = "/tmp/tarvello-bench-sensor-XXXXXX";
    // mkdtemp rewrites the X's in place, so the array is writable; being static, one folder serves
    // every call in the process.
    static const bool made = mkdtemp(folder) != nullptr;
    if (made)
        SetStateDirectory(folder);
    SetDefaultCamerasEnabled(false);
    LmrSystem::GetInstance().Startup();
    CameraProfile profile;
    profile.id = id;
    profile.name = "Bench " + id;
    SensorOptions options;
    options.sensor = SensorDescription::WithFactoryDefects(WIDTH, HEIGHT);
    options.frameRate = frameRate;
    options.frameRateMaximum = 100000.0;
    AddAcquisitionFeatures(profile, options);
    AddCamera(profile);
    CameraPtr camera;
    LmrSystem::GetInstance().GetCameraByID(id, camera);
    camera->Open(LmrAccessModeFull);
    return camera;
}

void CloseCamera(const CameraPtr& camera, const std::string& id)
{
    // Delivery stops before the frames are revoked and the camera closed; `id` must be the one
    // given to OpenCamera.
    camera->StopContinuousImageAcquisition();
    camera->RevokeAllFrames();
    camera->Close();
    RemoveCamera(id);
}

// The sensor thread unpaced: one iteration is one 20-megapixel Mono8 frame rendered and delivered.
void BM_SensorMono8Unpaced(benchmark::State& state)
{
    const CameraPtr camera = OpenCamera("BenchUnpaced", 100000.0);
    auto observer = std::make_shared<CountingObserver>(camera);
    camera->StartContinuousImageAcquisition(3, observer);
    std::uint64_t id = 0;
    // The first frame is awaited before the loop, which keeps acquisition start-up out of the
    // timing.
    std::uint64_t seen = observer->WaitBeyond(0, id);
    for (auto _ : state)
        seen = observer->WaitBeyond(seen, id);
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * std::int64_t(WIDTH) * HEIGHT);
    CloseCamera(camera, "BenchUnpaced");
}
BENCHMARK(BM_SensorMono8Unpaced)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// At 30 frames per second for 90 frames: the delivered rate and the frames the sensor lost for want of time
// or of a buffer (gaps in the frame IDs).
void BM_SensorMono8At30fps(benchmark::State& state)
{
    const CameraPtr camera = OpenCamera("Bench30", 30.0);
    constexpr std::uint64_t frames = 90;
    double rate = 0.0;
    double lost = 0.0;
    for (auto _ : state)
    {
        auto observer = std::make_shared<CountingObserver>(camera);
        camera->StartContinuousImageAcquisition(3, observer);
        std::uint64_t firstId = 0;
        std::uint64_t lastId = 0;
        std::uint64_t seen = observer->WaitBeyond(0, firstId);
        const auto start = std::chrono::steady_clock::now();
        // The clock starts at the first frame, so 90 further frames need a count of 91, about 3 s
        // at full rate.
        while (seen < frames + 1)
            seen = observer->WaitBeyond(seen, lastId);
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        // Stopping here lets another iteration start with a new observer counting from zero.
        camera->StopContinuousImageAcquisition();
        camera->RevokeAllFrames();
        rate = double(seen - 1) / elapsed.count();
        // IDs spanning 92 over 90 further frames mean 2 were lost.
        lost = double(lastId - firstId) - double(seen - 1);
    }
    state.counters["frames_per_second"] = rate;
    state.counters["frames_lost"] = lost;
    CloseCamera(camera, "Bench30");
}
BENCHMARK(BM_SensorMono8At30fps)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}

BENCHMARK_MAIN();
