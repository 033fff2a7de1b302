// A detection result of a million defects taken into the real main window's list, offscreen: the time and
// memory of Continue (the list cleared, then every defect added, as the detection dialog does), the cost of
// one live frame before and after (the frame into the view's item, the overview with its marks, the view
// painted; the first frame after on its own), and the time to close the window. TARVELLO_BENCH_DEFECTS
// changes the number of defects.

#include "Source/CustomGraphicsView.h"
#include "Source/OverviewPanel.h"
#include "Source/RightPanel.h"
#include "Source/MainWindow.h"
#include "Source/TreeModel.h"
#include "QtBenchmarkMain.h"

#include <LmrApi/Virtual/VirtualCameras.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsPixmapItem>
#include <QGraphicsView>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <memory>

class MainWindowTestAccess
{
public:
    explicit MainWindowTestAccess(MainWindow& window) : w(window) {}
    TreeModel* treeModel() { return w.treeModel; }
    QGraphicsPixmapItem* pixmapItem() { return w.pixmapItem; }
    QGraphicsView* graphicsView() { return w.ui.graphicsView; }
    // As after a camera start: the overview and the pixel list are open.
    void ShowPanels()
    {
        w.overviewPanel->show();
        w.rightPanel->show();
    }
    void UpdateOverview() { w.UpdateOverview(); }

private:
    MainWindow& w;
};

namespace {

const int SENSOR_WIDTH = 5472;
const int SENSOR_HEIGHT = 3648;

int DefectCount()
{
    const int wanted = qEnvironmentVariableIntValue("TARVELLO_BENCH_DEFECTS");
    return wanted > 0 ? wanted : 1000000;
}

double ResidentMegabytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0.0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() < 2 ? 0.0 : fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The overview's part of a frame: the list handed over, the miniature and its marks drawn.
double OverviewMilliseconds(MainWindowTestAccess& access, int frames)
{
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < frames; ++i)
        access.UpdateOverview();
    return double(clock.nsecsElapsed()) / 1e6 / frames;
}

// What the window does with one new frame, then the paint that shows it.
double FrameMilliseconds(MainWindowTestAccess& access, const QImage& frame, int frames)
{
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < frames; ++i)
    {
        access.pixmapItem()->setPixmap(QPixmap::fromImage(frame));
        access.UpdateOverview();
        access.graphicsView()->viewport()->repaint();
    }
    return double(clock.nsecsElapsed()) / 1e6 / frames;
}

void BM_ContinueWithAMillionDefects(benchmark::State& state)
{
    const int defects = DefectCount();
    for (auto _ : state)
    {
        state.PauseTiming();
        QTemporaryDir work;
        QTemporaryDir cameraState;
        const QString previous = QDir::currentPath();
        QDir::setCurrent(work.path());
        LmrApi::Virtual::SetDefaultCamerasEnabled(false);
        LmrApi::Virtual::Reset();
        LmrApi::Virtual::SetStateDirectory(cameraState.path().toStdString());

        auto window = std::make_unique<MainWindow>();
        MainWindowTestAccess access(*window);
        window->show();
        window->SetProperSizes();
        access.ShowPanels();
        QImage frame(SENSOR_WIDTH, SENSOR_HEIGHT, QImage::Format_RGB32);
        frame.fill(qRgb(20, 20, 20));
        access.graphicsView()->scene()->setSceneRect(0, 0, SENSOR_WIDTH, SENSOR_HEIGHT);
        access.graphicsView()->fitInView(0, 0, SENSOR_WIDTH, SENSOR_HEIGHT, Qt::KeepAspectRatio);
        QApplication::processEvents();
        const double frameBefore = FrameMilliseconds(access, frame, 10);
        const double overviewBefore = OverviewMilliseconds(access, 10);
        const double memoryBefore = ResidentMegabytes();
        state.ResumeTiming();

        QElapsedTimer clock;
        clock.start();
        TreeModel* model = access.treeModel();
        model->clear();
        // Distinct pixels spread over the whole sensor, as a low threshold finds them.
        const qint64 pixels = qint64(SENSOR_WIDTH) * SENSOR_HEIGHT;
        for (int i = 0; i < defects; ++i)
        {
            const qint64 pixel = (qint64(i) * 19) % pixels;
            model->addDefectItem(int(pixel % SENSOR_WIDTH), int(pixel / SENSOR_WIDTH), 1, 1, 0, 0);
        }
        const double addSeconds = clock.elapsed() / 1000.0;
        QApplication::processEvents();
        const double continueSeconds = clock.elapsed() / 1000.0;
        const double memoryAfter = ResidentMegabytes();

        state.PauseTiming();
        // The first paint after Continue draws the marks' picture once; the frames after it show the live cost.
        const double firstFrameAfter = FrameMilliseconds(access, frame, 1);
        const double frameAfter = FrameMilliseconds(access, frame, 10);
        const double overviewAfter = OverviewMilliseconds(access, 10);
        clock.restart();
        window.reset();
        const double closeSeconds = clock.elapsed() / 1000.0;
        LmrApi::Virtual::Reset();
        QDir::setCurrent(previous);

        state.counters["defects"] = defects;
        state.counters["continue_s"] = continueSeconds;
        state.counters["adds_s"] = addSeconds;
        state.counters["continue_MB"] = memoryAfter - memoryBefore;
        state.counters["frame_before_ms"] = frameBefore;
        state.counters["first_frame_after_ms"] = firstFrameAfter;
        state.counters["frame_after_ms"] = frameAfter;
        state.counters["overview_before_ms"] = overviewBefore;
        state.counters["overview_after_ms"] = overviewAfter;
        state.counters["close_s"] = closeSeconds;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ContinueWithAMillionDefects)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
