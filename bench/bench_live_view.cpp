// The live image of the real main window, offscreen, on a 5-megapixel virtual camera streaming at 30 frames
// per second: how many frames the view shows per second, how many frames behind the camera it is, and
// whether memory stays flat over a long run.
//
// Each frame carries its number: the camera's firmware writes it as 32 black or white pixels at the start of
// the first row, and the benchmark reads it back from the pixmap the view shows after each update.
// TARVELLO_BENCH_SECONDS shortens the run (default 60; memory is compared at 5 s and at the end).

#include "Source/AsynchronousCameraController.h"
#include "Source/CustomListView.h"
#include "Source/MainWindow.h"

#include <LmrApi/LmrApi.h>
#include <LmrApi/Virtual/CameraSettings.h>
#include <LmrApi/Virtual/Firmware.h>
#include <LmrApi/Virtual/VirtualCameras.h>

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

// The benchmark reaches the window's camera list view and image item as the tests do.
class MainWindowTestAccess
{
public:
    explicit MainWindowTestAccess(MainWindow& window) : w(window) {}
    CustomListView* cameraListView() { return w.cameraListView; }
    AsynchronousCameraController* controller() { return w.controller; }
    QGraphicsPixmapItem* pixmapItem() { return w.pixmapItem; }

private:
    MainWindow& w;
};

namespace {

const std::uint32_t SENSOR_WIDTH = 2592;
const std::uint32_t SENSOR_HEIGHT = 1944;
const int STAMP_BITS = 32;

// Frames the sensor has produced so far; the newest one carries this number.
std::atomic<std::uint32_t> framesMade{0};

// Stamps the frame number into the raw Mono8 frame, after the family's own correction.
class StampingFirmware : public LmrApi::Virtual::Firmware
{
public:
    explicit StampingFirmware(std::shared_ptr<LmrApi::Virtual::Firmware> inner) : inner(std::move(inner)) {}

    void OnAttached(LmrApi::Virtual::Device& device) override
    {
        if (inner)
            inner->OnAttached(device);
    }
    void OnFeatureRead(LmrApi::Virtual::Device& device, const std::string& feature) override
    {
        if (inner)
            inner->OnFeatureRead(device, feature);
    }
    LmrErrorType OnFeatureWritten(LmrApi::Virtual::Device& device, const std::string& feature) override
    {
        return inner ? inner->OnFeatureWritten(device, feature) : LmrErrorSuccess;
    }
    LmrErrorType OnCommandRun(LmrApi::Virtual::Device& device, const std::string& feature) override
    {
        return inner ? inner->OnCommandRun(device, feature) : LmrErrorSuccess;
    }
    LmrErrorType OnFileOperation(LmrApi::Virtual::Device& device, const std::string& file,
                                 LmrApi::Virtual::FileOperation operation, bool succeeded) override
    {
        return inner ? inner->OnFileOperation(device, file, operation, succeeded) : LmrErrorSuccess;
    }
    void OnMemoryRead(LmrApi::Virtual::Device& device, std::uint64_t address, std::uint64_t size) override
    {
        if (inner)
            inner->OnMemoryRead(device, address, size);
    }
    LmrErrorType OnMemoryWritten(LmrApi::Virtual::Device& device, std::uint64_t address, std::uint64_t size) override
    {
        return inner ? inner->OnMemoryWritten(device, address, size) : LmrErrorSuccess;
    }
    void CorrectFrame(LmrApi::Virtual::Device& device, std::uint8_t* buffer, std::size_t bufferSize, std::uint32_t width,
                      std::uint32_t height, LmrPixelFormatType pixelFormat) override
    {
        if (inner)
            inner->CorrectFrame(device, buffer, bufferSize, width, height, pixelFormat);
        if (pixelFormat != LmrPixelFormatMono8 || bufferSize < STAMP_BITS)
            return;
        const std::uint32_t number = framesMade.fetch_add(1) + 1;
        for (int bit = 0; bit < STAMP_BITS; ++bit)
            buffer[bit] = (number >> bit) & 1u ? 255 : 0;
    }

private:
    std::shared_ptr<LmrApi::Virtual::Firmware> inner;
};

std::uint32_t ShownFrameNumber(const QPixmap& pixmap)
{
    if (pixmap.width() < STAMP_BITS)
        return 0;
    const QImage stamp = pixmap.copy(0, 0, STAMP_BITS, 1).toImage().convertToFormat(QImage::Format_RGB32);
    std::uint32_t number = 0;
    for (int bit = 0; bit < STAMP_BITS; ++bit)
        if (qGray(stamp.pixel(bit, 0)) > 127)
            number |= 1u << bit;
    return number;
}

double ResidentMegabytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0.0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    if (fields.size() < 2)
        return 0.0;
    return fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void RunEventLoopFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

void BM_LiveView5MegapixelAt30Fps(benchmark::State& state)
{
    const int seconds = std::max(6, qEnvironmentVariableIntValue("TARVELLO_BENCH_SECONDS") > 0
                                        ? qEnvironmentVariableIntValue("TARVELLO_BENCH_SECONDS")
                                        : 60);
    for (auto _ : state)
    {
        QTemporaryDir stateFolder;
        QTemporaryDir workFolder;
        const QString previousFolder = QDir::currentPath();
        QDir::setCurrent(workFolder.path());
        LmrApi::Virtual::SetDefaultCamerasEnabled(false);
        LmrApi::Virtual::Reset();
        LmrApi::Virtual::SetStateDirectory(stateFolder.path().toStdString());

        LmrApi::Virtual::CameraSettings settings;
        settings.kind = LmrApi::Virtual::CameraKind::Plain;
        settings.id = "DEV_5MP";
        settings.model = "PLAIN 5M";
        settings.serialNumber = "5M";
        settings.family = "Plainfield";
        settings.width = SENSOR_WIDTH;
        settings.height = SENSOR_HEIGHT;
        settings.pixelFormats = {LmrPixelFormatMono8};
        LmrApi::Virtual::CameraProfile profile = LmrApi::Virtual::MakeCamera(settings);
        profile.firmware = std::make_shared<StampingFirmware>(profile.firmware);
        LmrApi::Virtual::AddCamera(profile);
        framesMade = 0;

        // Any message the window shows is answered, so that nothing waits for an operator.
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->accept();
        });
        answer.start(100);

        auto window = std::make_unique<MainWindow>();
        window->show();
        window->SetProperSizes();
        MainWindowTestAccess access(*window);
        emit access.cameraListView()->SendCurrentIndex(0, QString::fromStdString(settings.id));

        // Measured after the window's own slot has put the new image into the view.
        bool measuring = false;
        std::uint32_t lastShown = 0;
        long shown = 0;
        long behindSum = 0;
        std::uint32_t behindMax = 0;
        QObject::connect(access.controller(), &AsynchronousCameraController::SendPixmapToArea, window.get(), [&] {
            const std::uint32_t number = ShownFrameNumber(access.pixmapItem()->pixmap());
            if (!measuring || number == 0 || number == lastShown)
                return;
            const std::uint32_t newest = framesMade.load();
            const std::uint32_t behind = newest > number ? newest - number : 0;
            lastShown = number;
            ++shown;
            behindSum += behind;
            behindMax = std::max(behindMax, behind);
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
        state.counters["shown_fps"] = shown / measuredSeconds;
        state.counters["behind_mean_frames"] = shown ? double(behindSum) / shown : 0.0;
        state.counters["behind_max_frames"] = behindMax;
        state.counters["rss_5s_MB"] = memoryAt5s;
        state.counters["rss_end_MB"] = memoryAtEnd;
        state.counters["run_s"] = seconds;

        window.reset();
        LmrApi::Virtual::Reset();
        QDir::setCurrent(previousFolder);
    }
}
BENCHMARK(BM_LiveView5MegapixelAt30Fps)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
