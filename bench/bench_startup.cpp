// Start-up of the real main window, offscreen, with 20 virtual cameras from a camera configuration file,
// beside a minimal list of the same cameras on the same SDK in the same run.
//
// Figures (milliseconds from the start of construction, SDK start-up included on both sides):
// - list_ms: the camera list view painted with every camera listed;
// - settled_ms: the last change of the camera list (the start-up events of the SDK handled);
// - window_paint_ms: the first paint of the window after show(): until then the mapped window is blank;
// - stall_ms: the longest time the GUI thread spent on one event between show() and settling, that is the
//   longest time a mapped window could not repaint;
// - painted_before_welcome: 1 when the window had painted itself before the welcome dialog appeared.
// The minimal list (BM_MinimalCameraList) is a QListView over a QStringListModel filled with the IDs, models
// and serial numbers the SDK lists. In one process both start after the application and the SDK are up, so
// the in-process pair shows only what building each costs. BM_ProcessStartupTwentyCameras measures both from
// the launch of a fresh process, as the operator waits for them; the goal is the window's list_ms there within
// 2 x the minimal list's. Run it under X (QT_QPA_PLATFORM=xcb, DISPLAY of an Xvfb with a window manager) to
// include the window system's own delay before the first paint.

#include "Source/MainWindow.h"
#include "Source/CustomListView.h"
#include "Source/CamerasList.h"
#include "QtBenchmarkMain.h"

#include <LmrApi/LmrApi.h>
#include <LmrApi/Virtual/VirtualCameras.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListView>
#include <QProcess>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>

class MainWindowTestAccess
{
public:
    explicit MainWindowTestAccess(MainWindow& window) : w(window) {}
    CustomListView* cameraListView() { return w.cameraListView; }

private:
    MainWindow& w;
};

namespace {

const int CAMERAS = 20;

// Milliseconds of the system's monotonic clock, comparable between the benchmark and its child processes.
qint64 Now()
{
    QElapsedTimer clock;
    clock.start();
    return clock.msecsSinceReference();
}

void WriteCameraConfiguration(const QString& path)
{
    static const char* const kinds[] = {"orbeno", "tuvo-u", "quorral-pro", "gige-defect-mask", "gige-column-mask",
                                        "plain"};
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    for (int i = 0; i < CAMERAS; ++i)
        file.write(QStringLiteral("%1 id=DEV_S%2 serial=S%3\n")
                       .arg(QLatin1String(kinds[i % 6]))
                       .arg(i, 2, 10, QLatin1Char('0'))
                       .arg(i, 4, 10, QLatin1Char('0'))
                       .toUtf8());
}

// A fresh SDK state for each run: the configuration file's cameras are plugged in at the next start-up.
class StartupFolders
{
public:
    StartupFolders()
    {
        previous = QDir::currentPath();
        QDir::setCurrent(work.path());
        WriteCameraConfiguration(work.filePath(QStringLiteral("cameras.txt")));
        qputenv("LMRAPI_CAMERAS", work.filePath(QStringLiteral("cameras.txt")).toUtf8());
        LmrApi::Virtual::SetDefaultCamerasEnabled(true);
        LmrApi::Virtual::Reset();
        LmrApi::Virtual::SetStateDirectory(state.path().toStdString());
    }
    ~StartupFolders()
    {
        LmrApi::Virtual::Reset();
        QDir::setCurrent(previous);
    }
    QString StatePath() const { return state.path(); }
    void WriteSettings(bool tutorialFinished)
    {
        QFile ini(work.filePath(QStringLiteral("Tarvello.ini")));
        ini.open(QIODevice::WriteOnly | QIODevice::Truncate);
        ini.write(tutorialFinished ? "[info]\nTutorialFinished=true\nAutomaticDetection=true\n" : "");
    }

private:
    QTemporaryDir state;
    QTemporaryDir work;
    QString previous;
};

// Watches every event of the GUI thread: paints of one window and of one list, and the gaps between events.
class StartupWatch : public QObject
{
public:
    StartupWatch() { qApp->installEventFilter(this); }
    ~StartupWatch() override { qApp->removeEventFilter(this); }

    QWidget* window = nullptr;
    QListView* list = nullptr;
    qint64 shownAt = -1;
    qint64 windowPaintAt = -1;
    qint64 listAt = -1;
    qint64 lastChangeAt = -1;
    qint64 longestStall = 0;
    bool paintedBeforeWelcome = false;
    bool welcomeSeen = false;

    void Shown()
    {
        shownAt = Now();
        lastEventAt = shownAt;
    }
    void Changed() { lastChangeAt = Now(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const qint64 now = Now();
        if (shownAt >= 0)
        {
            longestStall = std::max(longestStall, now - lastEventAt);
            lastEventAt = now;
        }
        if (event->type() == QEvent::Paint && shownAt >= 0)
        {
            QWidget* widget = qobject_cast<QWidget*>(watched);
            if (widget && widget->window() == window && windowPaintAt < 0)
                windowPaintAt = now;
            if (list && watched == list->viewport() && listAt < 0 && list->model()->rowCount() == CAMERAS)
                listAt = now;
        }
        return false;
    }

private:
    qint64 lastEventAt = 0;
};

// True once the SDK has delivered its call-backs and the GUI thread has handled what they queued, with the
// list complete and painted.
bool Settled(const StartupWatch& watch, qint64& changeSeen)
{
    LmrApi::Virtual::WaitForCallbacks();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    const bool quiet = watch.lastChangeAt == changeSeen;
    changeSeen = watch.lastChangeAt;
    return quiet && watch.listAt >= 0 && watch.windowPaintAt >= 0;
}

void WaitUntilSettled(const StartupWatch& watch)
{
    qint64 changeSeen = -2;
    int quietPasses = 0;
    QElapsedTimer limit;
    limit.start();
    while (quietPasses < 3 && limit.elapsed() < 60000)
        quietPasses = Settled(watch, changeSeen) ? quietPasses + 1 : 0;
}

// The figures of one start-up, in milliseconds from `origin`.
struct Figures
{
    double list = -1;
    double settled = -1;
    double windowPaint = -1;
    double stall = -1;
    double paintedBeforeWelcome = -1;
};

Figures FiguresOf(const StartupWatch& watch, qint64 origin)
{
    Figures figures;
    figures.list = double(watch.listAt - origin);
    figures.settled = watch.lastChangeAt < 0 ? figures.list : double(watch.lastChangeAt - origin);
    figures.windowPaint = double(watch.windowPaintAt - watch.shownAt);
    figures.stall = double(watch.longestStall);
    figures.paintedBeforeWelcome = watch.welcomeSeen ? (watch.paintedBeforeWelcome ? 1 : 0) : -1;
    return figures;
}

void Report(benchmark::State& state, const Figures& figures)
{
    state.counters["list_ms"] = figures.list;
    state.counters["settled_ms"] = figures.settled;
    state.counters["window_paint_ms"] = figures.windowPaint;
    state.counters["stall_ms"] = figures.stall;
    if (figures.paintedBeforeWelcome >= 0)
        state.counters["painted_before_welcome"] = figures.paintedBeforeWelcome;
}

// As main does: construct, show, size the panels, run the first-start welcome, which is answered once the
// list behind it has settled.
void RunWindow(StartupWatch& watch)
{
    auto window = std::make_unique<MainWindow>();
    MainWindowTestAccess access(*window);
    watch.window = window.get();
    watch.list = access.cameraListView();
    QAbstractItemModel* model = access.cameraListView()->model();
    QObject::connect(model, &QAbstractItemModel::rowsInserted, [&] { watch.Changed(); });
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, [&] { watch.Changed(); });
    QObject::connect(model, &QAbstractItemModel::dataChanged, [&] { watch.Changed(); });
    window->show();
    watch.Shown();
    window->SetProperSizes();
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        watch.welcomeSeen = true;
        watch.paintedBeforeWelcome = watch.windowPaintAt >= 0;
        answer.stop();
        WaitUntilSettled(watch);
        dialog->reject();
    });
    answer.start(0);
    window->WelcomingDialog();
    answer.stop();
    WaitUntilSettled(watch);
}

void RunMinimalList(StartupWatch& watch)
{
    LmrApi::LmrSystem& system = LmrApi::LmrSystem::GetInstance();
    system.Startup();
    QStringListModel model;
    QListView view;
    watch.window = &view;
    watch.list = &view;
    view.resize(300, 600);
    LmrApi::CameraPtrVector cameras;
    system.GetCameras(cameras);
    QStringList rows;
    for (const LmrApi::CameraPtr& camera : cameras)
    {
        std::string id, name, serial;
        camera->GetID(id);
        camera->GetModel(name);
        camera->GetSerialNumber(serial);
        rows << QString::fromStdString(name + "-" + serial + "\n(" + id + ")");
    }
    model.setStringList(rows);
    view.setModel(&model);
    view.show();
    watch.Shown();
    watch.Changed();
    WaitUntilSettled(watch);
    system.Shutdown();
}

// Writes the camera-support cache the way a first run does.
void RunFirstStart(StartupFolders& folders)
{
    folders.WriteSettings(true);
    {
        MainWindow first;
        QCoreApplication::processEvents();
    }
    LmrApi::Virtual::Reset();
}

// In this process, from the start of construction: what the application's own code costs.
// cache 0: first start without the camera-support cache (every camera is opened once); 1: second start.
// welcome 1: no settings file, so the welcome dialog opens over the window.
// One measured start-up per iteration, from just before `run`; `prepare` readies the fresh folders.
template <typename Prepare, typename Run>
void MeasureInProcess(benchmark::State& state, Prepare prepare, Run run)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        StartupFolders folders;
        prepare(folders);
        state.ResumeTiming();
        StartupWatch watch;
        const qint64 origin = Now();
        run(watch);
        state.PauseTiming();
        Report(state, FiguresOf(watch, origin));
        state.ResumeTiming();
    }
}

void BM_StartupTwentyCameras(benchmark::State& state)
{
    const bool cached = state.range(0) != 0;
    const bool welcome = state.range(1) != 0;
    MeasureInProcess(
        state,
        [&](StartupFolders& folders) {
            if (cached)
                RunFirstStart(folders);
            folders.WriteSettings(!welcome);
        },
        RunWindow);
}
BENCHMARK(BM_StartupTwentyCameras)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"cache", "welcome"})
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_MinimalCameraList(benchmark::State& state)
{
    MeasureInProcess(state, [](StartupFolders&) {}, RunMinimalList);
}
BENCHMARK(BM_MinimalCameraList)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();

// A child process of this program runs one start-up and prints its monotonic stamps.
int RunChild(const QString& what)
{
    StartupWatch watch;
    if (what == QLatin1String("minimal"))
        RunMinimalList(watch);
    else
        RunWindow(watch);
    std::printf("list %lld settled %lld shown %lld paint %lld stall %lld welcome %d %d\n",
                static_cast<long long>(watch.listAt), static_cast<long long>(watch.lastChangeAt),
                static_cast<long long>(watch.shownAt), static_cast<long long>(watch.windowPaintAt),
                static_cast<long long>(watch.longestStall), watch.welcomeSeen ? 1 : 0,
                watch.paintedBeforeWelcome ? 1 : 0);
    return 0;
}

bool RunChildProcess(const QString& what, StartupFolders& folders, Figures& figures)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LMRAPI_STATE_DIR"), folders.StatePath());
    child.setProcessEnvironment(environment);
    child.setWorkingDirectory(QDir::currentPath());
    const qint64 origin = Now();
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--startup-child"), what});
    if (!child.waitForFinished(120000) || child.exitCode() != 0)
        return false;
    const QStringList fields = QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char(' '));
    if (fields.size() < 13)
        return false;
    const auto stamp = [&](int i) { return fields[i].toLongLong(); };
    figures.list = double(stamp(1) - origin);
    figures.settled = stamp(3) < 0 ? figures.list : double(stamp(3) - origin);
    figures.windowPaint = double(stamp(7) - stamp(5));
    figures.stall = double(stamp(9));
    figures.paintedBeforeWelcome = stamp(11) ? double(stamp(12)) : -1;
    return true;
}

// From the launch of a process, as the operator sees it: the window against the minimal list, both in fresh
// processes of this program. kind 0: the minimal list; 1: the window on a first start (no cache, welcome);
// 2: the window on a later start (cache, no welcome).
void BM_ProcessStartupTwentyCameras(benchmark::State& state)
{
    const int kind = int(state.range(0));
    for (auto _ : state)
    {
        state.PauseTiming();
        StartupFolders folders;
        if (kind == 2)
            RunFirstStart(folders);
        folders.WriteSettings(kind == 2);
        state.ResumeTiming();
        Figures figures;
        if (!RunChildProcess(kind == 0 ? QStringLiteral("minimal") : QStringLiteral("window"), folders, figures))
        {
            state.SkipWithError("the child process failed");
            break;
        }
        state.PauseTiming();
        Report(state, figures);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ProcessStartupTwentyCameras)
    ->DenseRange(0, 2)
    ->ArgName("kind")
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && QByteArray(argv[1]) == "--startup-child")
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication application(argc, argv);
        return RunChild(QString::fromLocal8Bit(argv[2]));
    }
    return RunWidgetBenchmarks(argc, argv);
}
