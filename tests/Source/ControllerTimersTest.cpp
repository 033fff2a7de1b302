/*
 * Checks the controller's time-driven work: polling in the automatic modes, the monitor that
 * writes pending exposures and reports the temperature state, and the activation of a temperature
 * setpoint with its wait. Most tests call a timer's slot by name, or stop the timers first, so
 * that the number of ticks is known; a few let real time pass. Results are read from the signal
 * log and from the calls the virtual SDK recorded. The last test repeats the slider and activation
 * path with the controller on a worker thread.
 */
#include "ControllerOpsTestSupport.h"

#include "Source/Tarvello.h"

#include <LmrApi/Virtual/VirtualCameras.h>

#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

using namespace LmrApi;
using namespace LmrApi::Virtual;
using ControllerTest::SelectedCameraFixture;
using SdkAccessTest::WaitUntil;

namespace {

class TimersTest : public SelectedCameraFixture
{
protected:
    // The six temperature features with a state that only the test changes.
    static CameraProfile ManualStateProfile(const std::string& id, const std::string& setpointMode = "Manual")
    {
        CameraProfile profile = SdkAccessTest::MakeStreamingProfile(id);
        // "Stable" and "stable" are separate entries, so that a test can show that the
        // controller's comparison is case-sensitive.
        profile.AddFeature(
            FeatureProfile::Enumeration("SensorTemperatureControlState", {"Stable", "Settling", "stable", "Off"}));
        profile.AddFeature(FeatureProfile::Enumeration("SensorTemperatureControlMode", {"Off", "On"}, "On"));
        profile.AddFeature(FeatureProfile::Enumeration("SensorTemperatureSetpointMode", {"Manual", "Auto"}, setpointMode));
        profile.AddFeature(FeatureProfile::Integer("SensorTemperatureSetpointSelector", 0, 0, 3));
        profile.AddFeature(FeatureProfile::Integer("SensorTemperatureSetpointValue", 20, -40, 60));
        profile.AddFeature(FeatureProfile::Integer("SensorTemperatureSetpointActive", 1, 0, 3));
        return profile;
    }

    void SetState(const std::string& state)
    {
        // Changes the virtual device directly, without the controller taking part. A failing
        // assertion leaves only this helper, and the test goes on.
        ASSERT_EQ(LmrErrorSuccess, GetDevice(cameraId)->Features().SetEnum("SensorTemperatureControlState", state));
    }

    // Runs one monitor tick and returns what it sent.
    QStringList Tick()
    {
        // Discards what earlier steps sent, for instance SetCameraSettings, so that the returned
        // list belongs to this tick alone.
        log->Take();
        Invoke("MonitorExposureTimeAndTemperature");
        return log->Take();
    }

    // The monitor would report the temperature state inside the activation's wait; these tests watch the
    // activation alone.
    void OpenActivating(unsigned activationMs)
    {
        Open(Activating(activationMs));
        controller->StopTimers();
    }

    CameraProfile Activating(unsigned activationMs)
    {
        TemperatureControlOptions options;
        options.activationMs = activationMs;
        options.settleMs = 0;
        CameraProfile profile = SdkAccessTest::MakeStreamingProfile("ACT");
        AddTemperatureControl(profile, options);
        return profile;
    }
};

TEST_F(TimersTest, AutomaticModeSwitchWritesTheModeText)
{
    Open(SdkAccessTest::MakeStreamingProfile("AUTO"));
    // Modes 0, 1 and 2 map to Off, Once and Continuous. 3 and -1 lie just outside on either side
    // and must write nothing; nullptr marks them.
    const struct
    {
        int mode;
        const char* written;
    } cases[] = {{1, "Once"}, {2, "Continuous"}, {0, "Off"}, {3, nullptr}, {-1, nullptr}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mode);
        // Without clearing, the writes of the earlier modes would pile up and the one-element
        // comparison would fail from the second round on.
        ClearCallLog();
        controller->SetExposureMode(c.mode);
        controller->SetGainMode(c.mode);
        const std::vector<std::string> expected =
            c.written ? std::vector<std::string>{c.written} : std::vector<std::string>{};
        EXPECT_EQ(expected, Writes("ExposureAuto"));
        EXPECT_EQ(expected, Writes("GainAuto"));
    }
}

TEST_F(TimersTest, ContinuousModePollsTheCameraUntilSwitchedOff)
{
    CameraProfile profile = SdkAccessTest::MakeStreamingProfile("POLL");
    profile.RemoveFeature("GainAuto");
    Open(profile);
    controller->SetGainMode(2);
    EXPECT_TRUE(Writes("GainAuto").empty()) << "no such feature";
    controller->SetExposureMode(2);
    ASSERT_TRUE(WaitUntil([&] { return !log->Of("SendUpdatedSLiderValue").isEmpty(); }))
        << "the 500 ms poll reports the camera's exposure";
    // The last argument is the slider type, 2 for the exposure. As GainAuto was removed, the first
    // report must not be one for the gain.
    EXPECT_TRUE(log->Of("SendUpdatedSLiderValue").first().endsWith(",2)"));
    controller->SetExposureMode(0);
    // Lets a poll that is already due run, then throws its report away, so that the quiet period
    // starts clean.
    QCoreApplication::processEvents();
    log->Take();
    QElapsedTimer quiet;
    quiet.start();
    // 700 ms is longer than the 500 ms poll interval, so a timer still running would have to fire
    // at least once in here.
    while (quiet.elapsed() < 700)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(log->Of("SendUpdatedSLiderValue").isEmpty());
}

TEST_F(TimersTest, PollTakesTheAbsoluteExposureFirstAndOnlyInAnAutomaticMode)
{
    CameraProfile profile = TestSupport::MakeBasicProfile("BOTH");
    SensorOptions options;
    // The camera offers ExposureTime and ExposureTimeAbs at once, which forces the controller to
    // choose.
    options.exposureNames = ExposureFeatureNames::Both;
    AddAcquisitionFeatures(profile, options);
    Open(profile);
    // The mode is set through the SDK and not through SetGainMode, so the slot has to learn from
    // the camera that the gain is automatic.
    ASSERT_EQ(LmrErrorSuccess, Sdk("GainAuto")->SetValue("Once"));
    ASSERT_EQ(LmrErrorSuccess, Sdk("Gain")->SetValue(6.0));
    ClearCallLog();
    Invoke("ExposureSliderAutoChange");
    Invoke("GainSliderAutoChange");
    EXPECT_EQ(QStringList({"SendUpdatedSLiderValue(6,1)"}), log->Take()) << "exposure is Off: nothing";
    ASSERT_EQ(LmrErrorSuccess, Sdk("ExposureAuto")->SetValue("Continuous"));
    ClearCallLog();
    Invoke("ExposureSliderAutoChange");
    EXPECT_EQ(QStringList({"SendUpdatedSLiderValue(10000,2)"}), log->Take());
    // The value 10000 alone does not say which feature it came from. The recorded calls do: the
    // absolute one was read and the other was not.
    const std::vector<std::string> calls = FeatureCalls();
    EXPECT_NE(calls.end(), std::find(calls.begin(), calls.end(), "ExposureTimeAbs.GetValue"));
    EXPECT_EQ(calls.end(), std::find(calls.begin(), calls.end(), "ExposureTime.GetValue"));
}

TEST_F(TimersTest, MonitorWritesTheLastPendingExposureOnceClampedToTheRange)
{
    Open(SdkAccessTest::MakeStreamingProfile("EXP"));
    // Only the last value counts, and 5 lies below the camera's minimum of 10, so the single write
    // must be "10". The second tick finds nothing pending and writes nothing.
    for (double value : {900.0, 800.0, 700.0, 600.0, 5.0})
        controller->UpdateSliderFeatures(value, Tarvello::Exposure);
    EXPECT_TRUE(Writes("ExposureTime").empty()) << "deferred to the monitor";
    Invoke("MonitorExposureTimeAndTemperature");
    Invoke("MonitorExposureTimeAndTemperature");
    EXPECT_EQ(std::vector<std::string>({"10"}), Writes("ExposureTime")) << "one write, of the last value";
    EXPECT_EQ(std::make_pair(10.0, 1000000.0), controller->GetExposureRange());

    ClearCallLog();
    controller->UpdateSliderFeatures(50.0, Tarvello::Exposure);
    // The fault hits the range read of the first tick, which drops the 50. The second tick could
    // read the range again, so its silence shows that the value was not kept for another try.
    InjectFault(Fault::OnFeature("ExposureTime", "GetRange", LmrErrorTimeout));
    Invoke("MonitorExposureTimeAndTemperature");
    Invoke("MonitorExposureTimeAndTemperature");
    EXPECT_TRUE(Writes("ExposureTime").empty()) << "never written unclamped, and dropped";
}

TEST_F(TimersTest, TemperatureWarningFollowsTheStateSequence)
{
    Open(ManualStateProfile("TEMP"));
    controller->SetCameraSettings();
    // The steps fit this rule: a warning follows when the state differs from the previous one and
    // is not exactly "Stable". "stable" after "Stable" therefore warns, "Off" after "stable"
    // warns, and the second "Off" does not because nothing changed. The first step has no previous
    // state.
    const struct
    {
        const char* state;
        bool warning;
    } steps[] = {{"Stable", false}, {"Stable", false}, {"Settling", true}, {"Stable", false},
                 {"stable", true},  {"Off", true},     {"Off", false}};
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.state);
        SetState(step.state);
        const QStringList sent = Tick();
        const QString state = QString("SendTemperatureControlStateValue(%1)").arg(step.state);
        const QString warning = QString("SendTemperatureStatusUnstable(%1)").arg(step.state);
        // The state itself is sent on each of these ticks, and the warning, if any, comes after
        // it.
        EXPECT_EQ(step.warning ? QStringList({state, warning}) : QStringList({state}), sent);
    }
    InjectFault(Fault::OnFeature("SensorTemperatureControlState", "GetValue", LmrErrorTimeout));
    EXPECT_TRUE(Tick().isEmpty()) << "a failed read sends nothing";
}

TEST_F(TimersTest, ANewTargetOfTheActiveSetpointWarnsOnceUntilTheSensorIsStableAgain)
{
    TemperatureControlOptions options;
    options.settleMs = 300;
    CameraProfile profile = SdkAccessTest::MakeStreamingProfile("SETTLE");
    AddTemperatureControl(profile, options);
    Open(profile);
    // With the timers stopped, only Tick reads the state. A tick in between could use up the
    // single warning before the test looks.
    controller->StopTimers();
    controller->SetCameraSettings();
    EXPECT_EQ(QStringList({"SendTemperatureControlStateValue(Stable)"}), Tick());
    controller->UpdateSliderFeatures(-15.0, Tarvello::SetPointValue);
    EXPECT_EQ(QStringList({"SendTemperatureControlStateValue(Settling)", "SendTemperatureStatusUnstable(Settling)"}),
              Tick());
    QStringList sent;
    // Each round adds one tick until Stable shows up. The ticks before it repeat Settling, which
    // is no change and so must bring no further warning.
    ASSERT_TRUE(WaitUntil([&] {
        sent << Tick();
        return sent.contains("SendTemperatureControlStateValue(Stable)");
    }));
    EXPECT_TRUE(sent.filter("SendTemperatureStatusUnstable").isEmpty());
}

TEST_F(TimersTest, ActiveSetpointIsReportedOnlyInTheAutomaticSetpointMode)
{
    Open(ManualStateProfile("MANUAL"));
    controller->SetCameraSettings();
    SetState("Stable");
    EXPECT_EQ(QStringList({"SendTemperatureControlStateValue(Stable)"}), Tick());
    controller.reset();
    LmrApi::LmrSystem::GetInstance().Shutdown();
    LmrApi::Virtual::Reset();

    Open(ManualStateProfile("AUTOSET", "Auto"));
    controller->SetCameraSettings();
    SetState("Stable");
    // The 1 is the initial SensorTemperatureSetpointActive value from ManualStateProfile. The
    // manual camera above holds the same value, so its silence comes from the mode.
    EXPECT_EQ(QStringList({"SendTemperatureControlStateValue(Stable)", "SendActiveSetpointValue(1)"}), Tick());
}

TEST_F(TimersTest, ANewCameraStartsWithoutTheLastTemperatureStateOfTheOldOne)
{
    // Added before the controller starts, so that both cameras are in the list when the selection
    // changes.
    ASSERT_EQ(LmrErrorSuccess, AddCamera(ManualStateProfile("OTHER")));
    Open(ManualStateProfile("FIRST"));
    controller->SetCameraSettings();
    SetState("Stable");
    Tick();
    Select("OTHER");
    // The helpers address the camera by this id. If it stayed on FIRST, SetState would change the
    // camera that is no longer selected.
    cameraId = "OTHER";
    ASSERT_TRUE(controller->CheckIfCamerasAreOnTheList());
    SetState("Settling");
    EXPECT_EQ(QStringList({"SendTemperatureControlStateValue(Settling)"}), Tick())
        << "no warning: the stable state belonged to another camera";
}

TEST_F(TimersTest, QuickActivationReportsTheNewSetpointThenDone)
{
    OpenActivating(100);
    ASSERT_EQ(LmrErrorSuccess, Sdk("SensorTemperatureSetpointSelector")->SetValue(std::int64_t{2}));
    // Returns only when the activation has ended, so the log can be read straight away. The new
    // active value comes before the done signal.
    controller->OnActivateSetpoint();
    EXPECT_EQ(QStringList({"SendActiveSetpointValue(2)", "SendSetpointActivationDone()"}), log->Take());
    std::vector<std::string> calls = FeatureCalls();
    // The bounds frame the wait: more than one question shows that it did not give up after the
    // first, and fewer than 30 within about 100 ms shows that it is no busy loop.
    EXPECT_GT(std::count(calls.begin(), calls.end(), "SensorTemperatureSetpointActivate.IsCommandDone"), 1)
        << "polled while it ran";
    EXPECT_LT(std::count(calls.begin(), calls.end(), "SensorTemperatureSetpointActivate.IsCommandDone"), 30)
        << "the wait rests between rounds";
}

// Whatever step fails, the done signal must still come, or the button would stay locked. The
// active setpoint is read back only when the command was started, which is why the first two cases
// expect no value.
TEST_F(TimersTest, FailingActivationsReleaseTheButtonWithoutAMessage)
{
    OpenActivating(100);
    const struct
    {
        const char* name;
        Fault fault;
        const char* active; // nullptr: not read
    } cases[] = {
        {"missing command", Fault::OnFeature("SensorTemperatureSetpointActivate", "GetFeatureByName", LmrErrorNotFound),
         nullptr},
        {"refused command", Fault::OnFeature("SensorTemperatureSetpointActivate", "RunCommand", LmrErrorInvalidAccess),
         nullptr},
        {"failed done question", Fault::OnFeature("SensorTemperatureSetpointActivate", "IsCommandDone", LmrErrorTimeout),
         "SendActiveSetpointValue(0)"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ClearFaults();
        InjectFault(c.fault);
        controller->OnActivateSetpoint();
        QStringList expected;
        if (c.active)
            expected << c.active;
        expected << "SendSetpointActivationDone()";
        EXPECT_EQ(expected, log->Take());
    }
}

TEST_F(TimersTest, ASecondRequestInsideTheWaitIsRefusedAndReleased)
{
    OpenActivating(200);
    // Queued first, but delivered only when the direct call below waits and handles events, so it
    // arrives in the middle of the running activation.
    QMetaObject::invokeMethod(controller.get(), "OnActivateSetpoint", Qt::QueuedConnection);
    controller->OnActivateSetpoint();
    // The first done signal belongs to the refused inner request. The value and the second done
    // signal come from the outer one, which carries on undisturbed, and a single RunCommand
    // confirms that the refused request never reached the camera.
    EXPECT_EQ(QStringList({"SendSetpointActivationDone()", "SendActiveSetpointValue(0)", "SendSetpointActivationDone()"}),
              log->Take());
    const std::vector<std::string> calls = FeatureCalls();
    EXPECT_EQ(1, std::count(calls.begin(), calls.end(), "SensorTemperatureSetpointActivate.RunCommand"));
}

TEST_F(TimersTest, SlowActivationEndsAfterFiveSecondsWithTheTimeoutMessage)
{
    // An activation of 60 s cannot finish within the 5 s limit, so the time-out must end the wait.
    // Setpoint 1 was selected but did not become active, hence the 0 in the report.
    OpenActivating(60000);
    ASSERT_EQ(LmrErrorSuccess, Sdk("SensorTemperatureSetpointSelector")->SetValue(std::int64_t{1}));
    QElapsedTimer elapsed;
    elapsed.start();
    controller->OnActivateSetpoint();
    EXPECT_GE(elapsed.elapsed(), 4900) << "timers may fire a little early";
    EXPECT_LT(elapsed.elapsed(), 8000);
    EXPECT_EQ(QStringList({"ErrorSignal(Activating new sensor temperature setpoint has run into a timeout!)",
                           "SendActiveSetpointValue(0)", "SendSetpointActivationDone()"}),
              log->Take())
        << "the active set-point as it reads then";
}

TEST_F(TimersTest, AnEarlierActivationsTimeoutDoesNotEndTheNextOne)
{
    OpenActivating(3000);
    QElapsedTimer elapsed;
    elapsed.start();
    controller->OnActivateSetpoint();
    ASSERT_EQ(QStringList({"SendActiveSetpointValue(0)", "SendSetpointActivationDone()"}), log->Take());
    ASSERT_EQ(LmrErrorSuccess, Sdk("SensorTemperatureSetpointSelector")->SetValue(std::int64_t{3}));
    // The second activation runs from about 3 s to 6 s; the first one's 5 s time-out falls inside it.
    controller->OnActivateSetpoint();
    // Two full waits of 3 s make about 6 s. If the first activation's time-out were still armed,
    // the second would end near 5 s with an error message and without the value 3.
    EXPECT_GE(elapsed.elapsed(), 5900);
    EXPECT_EQ(QStringList({"SendActiveSetpointValue(3)", "SendSetpointActivationDone()"}), log->Take());
}

// As in the application: the controller on the image worker thread, the timers and the main window's direct
// calls on the GUI thread, the panel's requests queued to the worker.
TEST_F(TimersTest, OnTheWorkerThreadSliderWritesReachTheCameraWhileTheGuiQueriesTheExposure)
{
    Open(Activating(100));
    QSignalSpy done(controller.get(), &AsynchronousCameraController::SendSetpointActivationDone);
    QThread worker;
    // An object can be moved only from the thread it lives in, so this happens here, before the
    // worker starts.
    controller->moveToThread(&worker);
    worker.start();
    for (int step = 1; step <= 20; ++step)
    {
        // Queued calls find the slot by its name and argument types at run time, so a renamed slot
        // or a changed parameter type shows up only when the test runs.
        QMetaObject::invokeMethod(controller.get(), "UpdateSliderFeatures", Qt::QueuedConnection,
                                  Q_ARG(double, 100.0 * step), Q_ARG(int, Tarvello::Exposure));
        // The range query also adjusts the stored exposure, so it touches the value the worker is
        // changing at that moment. Neither query may push a newer slider value aside.
        controller->GetExposureRange();
        controller->GetCurrentExposure();
        QThread::msleep(5);
    }
    QMetaObject::invokeMethod(controller.get(), "OnActivateSetpoint", Qt::QueuedConnection);
    // 2000 is 100 times the last step, 20. Intermediate values may be skipped, as the monitor
    // writes only what is pending at its tick, but the last one has to arrive.
    EXPECT_TRUE(WaitUntil([&] { return FloatValue("ExposureTime") == 2000.0 && done.count() == 1; }))
        << "the monitor on the worker writes the last value";
    // The event loop has to end and the thread has to finish before the QThread object goes out of
    // scope, because destroying a running QThread aborts the program.
    worker.quit();
    ASSERT_TRUE(worker.wait(60000));
}

} // namespace
