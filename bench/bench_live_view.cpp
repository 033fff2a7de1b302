// The live image of the real main window, offscreen, on a 5-megapixel virtual camera streaming at 30 frames
// per second: how many frames the view shows per second, how many frames behind the camera it is, and
// whether memory stays flat over a long run.
//
// Each frame carries its number: the camera's firmware writes it as 32 black or white squares at the start of
// the first rows, and the benchmark reads it back from the pixmap the view shows after each update.
// TARVELLO_BENCH_SECONDS shortens the run (default 60; memory is compared at 5 s and at the end).

#include "LiveViewSupport.h"

#include <LmrApi/LmrApi.h>
#include <LmrApi/Virtual/CameraSettings.h>
#include <LmrApi/Virtual/Firmware.h>
#include <LmrApi/Virtual/VirtualCameras.h>

#include "Source/ScreenArea.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGraphicsPixmapItem>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>

namespace {

using namespace LiveView;

const std::uint32_t SENSOR_WIDTH = 2592;
const std::uint32_t SENSOR_HEIGHT = 1944;

void BM_LiveView5MegapixelAt30Fps(benchmark::State& state)
{
    const int seconds = std::max(6, qEnvironmentVariableIntValue("TARVELLO_BENCH_SECONDS") > 0
                                        ? qEnvironmentVariableIntValue("TARVELLO_BENCH_SECONDS")
                                        : 60);
    for (auto _ : state)
    {
        Run run;
        LmrApi::Virtual::CameraSettings settings;
        settings.kind = LmrApi::Virtual::CameraKind::Plain;
        settings.id = "DEV_5MP";
        settings.model = "PLAIN 5M";
        settings.serialNumber = "5M";
        settings.family = "Plainfield";
        settings.width = SENSOR_WIDTH;
        settings.height = SENSOR_HEIGHT;
        settings.pixelFormats = {LmrPixelFormatMono8};
        Run::AddStampedCamera(settings);

        auto window = std::make_unique<MainWindow>();
        window->show();
        window->SetProperSizes();
        MainWindowTestAccess access(*window);
        emit access.cameraListView()->SendCurrentIndex(0, QString::fromStdString(settings.id));

        // Measured after the window's own slot has put the new image into the view.
        bool measuring = false;
        ShownFrames frames;
        QObject::connect(access.controller(), &AsynchronousCameraController::SendPixmapToArea, window.get(), [&] {
            if (measuring)
                frames.Count(StampedNumber(access.pixmapItem()->pixmap()));
        });

        RunEventLoopFor(5000);
        const double memoryAt5s = ResidentMegabytes();
        const std::uint32_t madeAt5s = framesMade.load();
        QElapsedTimer elapsed;
        elapsed.start();
        measuring = true;
        RunEventLoopFor((seconds - 5) * 1000);
        measuring = false;
        const double measuredSeconds = elapsed.elapsed() / 1000.0;
        const double memoryAtEnd = ResidentMegabytes();
        const std::uint32_t madeInRun = framesMade.load() - madeAt5s;

        state.counters["camera_fps"] = madeInRun / measuredSeconds;
        state.counters["shown_fps"] = frames.shown / measuredSeconds;
        state.counters["behind_mean_frames"] = frames.BehindMean();
        state.counters["behind_max_frames"] = frames.behindMax;
        state.counters["rss_5s_MB"] = memoryAt5s;
        state.counters["rss_end_MB"] = memoryAtEnd;
        state.counters["run_s"] = seconds;

        window.reset();
    }
}
BENCHMARK(BM_LiveView5MegapixelAt30Fps)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // The offscreen platform's one screen is smaller than the main window; it is measured at its own size.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        ScreenArea::Simulate(QRect(0, 0, 1920, 1080));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
