#ifndef BENCH_LIVEVIEWSUPPORT_H
#define BENCH_LIVEVIEWSUPPORT_H

// What the live-view benchmarks share: a firmware that numbers each frame in its pixels, the reading of that
// number back from a shown image, and the window's parts that a benchmark watches.

#include "Source/AsynchronousCameraController.h"
#include "Source/CustomGraphicsView.h"
#include "Source/CustomListView.h"
#include "Source/MainWindow.h"

#include <LmrApi/Virtual/CameraSettings.h>
#include <LmrApi/Virtual/Firmware.h>
#include <LmrApi/Virtual/VirtualCameras.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QGraphicsPixmapItem>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>

// The benchmarks reach the window's parts as the tests do.
class MainWindowTestAccess
{
public:
    explicit MainWindowTestAccess(MainWindow& window) : w(window) {}
    CustomListView* cameraListView() { return w.cameraListView; }
    AsynchronousCameraController* controller() { return w.controller; }
    QGraphicsPixmapItem* pixmapItem() { return w.pixmapItem; }
    QWidget* viewport() { return w.ui.graphicsView->viewport(); }
    bool firstFrameShown() const { return w.firstFrameShown; }
    // As the operator's check box does.
    void switchDebayering() { w.OnDebayeringOnOffStateChanged(); }

private:
    MainWindow& w;
};

namespace LiveView {

const int STAMP_BITS = 32;
// Each bit is a square of this many pixels, so that a debayered image still shows it in the square's middle.
const int STAMP_BLOCK = 8;

// Frames the sensor has produced so far; the newest one carries this number.
inline std::atomic<std::uint32_t> framesMade{0};

inline bool IsEightBit(LmrPixelFormatType format)
{
    return ((format >> 16) & 0xFFU) == 8;
}

// Stamps the frame number into 8-bit raw frames, after the family's own correction.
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
        if (!IsEightBit(pixelFormat) || width < STAMP_BITS * STAMP_BLOCK || height < STAMP_BLOCK ||
            bufferSize < std::size_t(width) * STAMP_BLOCK)
            return;
        const std::uint32_t number = framesMade.fetch_add(1) + 1;
        for (int y = 0; y < STAMP_BLOCK; ++y)
            for (int x = 0; x < STAMP_BITS * STAMP_BLOCK; ++x)
                buffer[std::size_t(y) * width + x] = (number >> (x / STAMP_BLOCK)) & 1u ? 255 : 0;
    }

private:
    std::shared_ptr<LmrApi::Virtual::Firmware> inner;
};

// The number stamped into a converted 32-bit image, read from the middle of each bit's square; 0 for none.
inline std::uint32_t StampedNumber(const QImage& image)
{
    if (image.width() < STAMP_BITS * STAMP_BLOCK || image.height() < STAMP_BLOCK ||
        image.format() != QImage::Format_RGB32)
        return 0;
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(STAMP_BLOCK / 2));
    std::uint32_t number = 0;
    for (int bit = 0; bit < STAMP_BITS; ++bit)
        if (qGray(row[bit * STAMP_BLOCK + STAMP_BLOCK / 2]) > 127)
            number |= 1u << bit;
    return number;
}

inline std::uint32_t StampedNumber(const QPixmap& pixmap)
{
    // A raster pixmap shares its image: nothing is copied.
    return StampedNumber(pixmap.toImage());
}

// The distinct frame numbers a viewer showed, and how far each was behind the camera's newest frame then.
struct ShownFrames
{
    long shown = 0;
    long behindSum = 0;
    std::uint32_t behindMax = 0;
    std::uint32_t last = 0;

    void Count(std::uint32_t number)
    {
        if (number == 0 || number == last)
            return;
        const std::uint32_t newest = framesMade.load();
        const std::uint32_t behind = newest > number ? newest - number : 0;
        last = number;
        ++shown;
        behindSum += behind;
        behindMax = std::max(behindMax, behind);
    }

    double BehindMean() const { return shown ? double(behindSum) / shown : 0.0; }
};

inline double ResidentMegabytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0.0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    if (fields.size() < 2)
        return 0.0;
    return fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

inline void RunEventLoopFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// One run on a clean virtual system in temporary folders, with every message the window shows answered so
// that nothing waits for an operator. Make the window after this and destroy it before.
class Run
{
public:
    Run() : previousFolder(QDir::currentPath())
    {
        QDir::setCurrent(workFolder.path());
        LmrApi::Virtual::SetDefaultCamerasEnabled(false);
        LmrApi::Virtual::Reset();
        LmrApi::Virtual::SetStateDirectory(stateFolder.path().toStdString());
        framesMade = 0;
        QObject::connect(&answer, &QTimer::timeout, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->accept();
        });
        answer.start(100);
    }

    ~Run()
    {
        LmrApi::Virtual::Reset();
        QDir::setCurrent(previousFolder);
    }

    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    // A camera of the settings whose 8-bit frames carry their numbers.
    static void AddStampedCamera(const LmrApi::Virtual::CameraSettings& settings)
    {
        LmrApi::Virtual::CameraProfile profile = LmrApi::Virtual::MakeCamera(settings);
        profile.firmware = std::make_shared<StampingFirmware>(profile.firmware);
        LmrApi::Virtual::AddCamera(profile);
    }

private:
    QTemporaryDir stateFolder;
    QTemporaryDir workFolder;
    const QString previousFolder;
    QTimer answer;
};

} // namespace LiveView

#endif
