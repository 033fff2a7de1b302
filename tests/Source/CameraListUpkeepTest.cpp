/*
 * Runs an AsynchronousCameraController against the virtual SDK and checks how its camera list is
 * filled, follows plug and open events, and reaches the cache file. A test adds virtual cameras,
 * calls Create, changes the virtual hardware and calls Settle before it looks at the rows. Results
 * are read from three places: the rows, the SDK call log and the cache file. The log is cleared
 * right before the step under test so that earlier calls do not count. The file is read only after
 * controller.reset(), because the controller writes it when it goes away.
 */
#include "ControllerTestSupport.h"

#include "Source/CamerasInfoWriterReader.h"

#include <LmrApi/Virtual/VirtualCameras.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace LmrApi;
using namespace LmrApi::Virtual;
using ControllerTest::ControllerFixture;
using ControllerTest::MakeDpcProfile;
using SdkAccessTest::MakeStreamingProfile;
using SdkAccessTest::WaitUntil;

namespace {

// The DPC flag that the cache file holds for the camera; empty when the file does not hold it.
std::optional<bool> CachedDpc(const std::string& id)
{
    // Read from disk on each call, so the answer is what was really written and not what the
    // controller still holds in memory.
    std::vector<CameraAccessInfo> cache;
    CamerasInfoWriterReader::GetInformationFromFile(cache);
    for (const CameraAccessInfo& entry : cache)
    {
        // The first entry with the ID decides; a later duplicate would not be looked at.
        if (entry.id == id)
            return entry.dpc;
    }
    // Kept apart from false, so a test can tell a camera missing from the file from one stored as
    // not supporting DPC.
    return std::nullopt;
}

class CameraListUpkeepTest : public ControllerFixture
{
};

struct StartUpCase
{
    const char* name;
    // Runs before the controller exists, so whatever it sets up is what start-up finds.
    std::function<void()> prepare;
    // Expected row flags and how often an open of the camera was tried while it was listed.
    bool access;
    bool dpc;
    int opens;
    // Whether the cache file written at the end holds the camera, and with which DPC flag.
    bool cachedAfterwards;
    // Compared only when the file holds the camera; in the last case it has no effect.
    bool cachedDpc;
};

TEST_F(CameraListUpkeepTest, StartUpListsEachCameraAndProbesOnlyUnknownOnes)
{
    const std::vector<StartUpCase> cases = {
        {"unknown DPC camera, probed once", [] { AddCamera(MakeDpcProfile("Cam")); }, true, true, 1, true, true},
        {"unknown plain camera, probed once", [] { AddCamera(MakeStreamingProfile("Cam")); }, true, false, 1, true,
         false},
        // The cache's flag wins over what the camera would answer: it is never opened to ask.
        {"cached camera, never opened",
         [] {
             // The cached flag is the opposite of what this plain camera would answer, so a row
             // with dpc true can only have taken it from the file.
             std::vector<CameraAccessInfo> cache;
             cache.emplace_back(true, "Cam");
             CamerasInfoWriterReader::SetInformationToFile(cache);
             AddCamera(MakeStreamingProfile("Cam"));
         },
         true, true, 0, true, true},
        {"cached camera held elsewhere",
         [] {
             // Again the file contradicts the camera: false is stored for a DPC camera. The hold
             // decides the access flag, while the DPC flag still comes from the file.
             std::vector<CameraAccessInfo> cache;
             cache.emplace_back(false, "Cam");
             CamerasInfoWriterReader::SetInformationToFile(cache);
             AddCamera(MakeDpcProfile("Cam"));
             SetHeldByOtherApplication("Cam", true);
         },
         false, false, 0, true, false},
        // One refused attempt; no event follows, so nothing tries again.
        {"unknown camera held elsewhere",
         [] {
             // The refused open yields no answer about DPC, so the row shows false and the camera
             // is left out of the file instead of being stored with a guessed flag.
             AddCamera(MakeDpcProfile("Cam"));
             SetHeldByOtherApplication("Cam", true);
         },
         false, false, 1, false, false},
    };
    for (const StartUpCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Without this the file of the previous case would leak in: the first case stores Cam with
        // true, and the second would then find a known camera, show dpc true and count 0 opens
        // instead of 1.
        QFile::remove("Tarvello.cache");
        Reset();
        c.prepare();
        // Only calls from Create onwards may count as opens.
        ClearCallLog();
        Create();
        // The row is dereferenced next, so a missing one has to end the test here.
        ASSERT_EQ(QStringList{"Cam"}, RowIds());
        EXPECT_EQ(c.access, Row("Cam")->access);
        EXPECT_EQ(c.dpc, Row("Cam")->dpc);
        EXPECT_EQ(c.opens, Count(CameraCalls("Cam"), "Open"));
        EXPECT_EQ(QString(), controller->GetCameraName("Full")) << "nothing is selected at start-up";

        controller.reset();
        const std::optional<bool> cached = CachedDpc("Cam");
        ASSERT_EQ(c.cachedAfterwards, cached.has_value());
        if (cached)
        {
            EXPECT_EQ(c.cachedDpc, *cached);
        }
        LmrSystem::GetInstance().Shutdown();
    }
}

TEST_F(CameraListUpkeepTest, AnEmptyListClosesTheCameraAndSignalsTheWindow)
{
    Create();
    EXPECT_TRUE(RowIds().isEmpty());

    // Both signals write into one list, which keeps their relative order; two separate spies would
    // give only counts.
    QStringList order;
    QObject::connect(controller.get(), &AsynchronousCameraController::CamerasListChangedSignal,
                     [&order] { order << "listChanged"; });
    QObject::connect(controller.get(), &AsynchronousCameraController::SendCloseCameraIfBusy,
                     [&order] { order << "closeIfBusy"; });
    controller->TryRefreshList();
    EXPECT_EQ((QStringList{"listChanged", "closeIfBusy"}), order);
    // Without a selection a start does nothing at all.
    ClearCallLog();
    controller->StartStopAcquisition();
    EXPECT_TRUE(GetCallLog().empty());
    // Still the two entries from the refresh: the start without a selection emitted neither signal
    // again.
    EXPECT_EQ(2, order.size());
}

// The selected camera changes its row from 1 to 0 while it streams, so anything that remembered
// the row number instead of the ID would now point at A.
TEST_F(CameraListUpkeepTest, HotPlugKeepsRowsInTheSdkOrderAndFollowsTheSelectionById)
{
    AddCamera(MakeStreamingProfile("A"));
    AddCamera(MakeStreamingProfile("B"));
    Create();
    ASSERT_EQ((QStringList{"A", "B"}), RowIds());

    Select("B");
    controller->StartStopAcquisition();
    ASSERT_TRUE(controller->GetIfStreaming());

    // A leaves and comes back behind B: B moves to row 0 and keeps streaming.
    QSignalSpy listChanged(controller.get(), &AsynchronousCameraController::CamerasListChangedSignal);
    // Each change is settled by itself, so the list really passes through A B, then B, then B A.
    RemoveCamera("A");
    Settle();
    AddCamera(MakeStreamingProfile("A"));
    Settle();
    EXPECT_EQ((QStringList{"B", "A"}), RowIds());
    EXPECT_TRUE(controller->GetIfStreaming());
    // This signal goes together with the request to close a busy camera, so a hot-plug of another
    // camera must not send it while B streams.
    EXPECT_EQ(0, listChanged.count());
    EXPECT_EQ("B", controller->GetCameraId());
    EXPECT_TRUE(controller->GetCameraName("Full").endsWith("(B)"));

    // The start check compares the camera at the new row with the selection: a stale row would refuse it.
    QSignalSpy errors(controller.get(), &AsynchronousCameraController::ErrorSignal);
    // The first call stops the stream and the second starts it again, which takes it through the
    // start check with the new row.
    controller->StartStopAcquisition();
    controller->StartStopAcquisition();
    EXPECT_TRUE(controller->GetIfStreaming());
    EXPECT_EQ(0, errors.count());
}

TEST_F(CameraListUpkeepTest, UnpluggingTheStreamingCameraStopsItBeforeTheRowGoes)
{
    AddCamera(MakeStreamingProfile("A"));
    AddCamera(MakeDpcProfile("B"));
    Create();
    Select("B");
    controller->StartStopAcquisition();
    ASSERT_TRUE(controller->GetIfStreaming());
    // A picture has to be in the front buffer first, or the check at the end that the buffer is
    // empty would prove nothing.
    ASSERT_TRUE(WaitUntil([this] {
        buffer.Lock();
        const bool shown = !buffer.Front().isNull();
        buffer.Unlock();
        return shown;
    }));

    QStringList order;
    QObject::connect(controller.get(), &AsynchronousCameraController::CameraDisconnected,
                     [&order] { order << "disconnected"; });
    QObject::connect(controller.get(), &AsynchronousCameraController::CamerasListChangedSignal,
                     [&order] { order << "listChanged"; });
    QObject::connect(controller.get(), &AsynchronousCameraController::SendCloseCameraIfBusy,
                     [&order] { order << "closeIfBusy"; });
    // Starting a stream closes the camera once on its own; left in the log, that earlier Close
    // would be the one std::find returns.
    ClearCallLog();
    RemoveCamera("B");
    Settle();

    EXPECT_FALSE(controller->GetIfStreaming());
    // The SDK reports the close of the plug-out before the plug-out itself, so a rebuild may come first.
    EXPECT_EQ(1, order.count("disconnected")) << order.join(",").toStdString();
    EXPECT_GE(order.count("listChanged"), 1);
    EXPECT_EQ(order.count("listChanged"), order.count("closeIfBusy"));
    const std::vector<std::string> calls = CameraCalls("B");
    // If the stop is missing, find returns the end, whose distance equals the number of calls and
    // is not less than any position of Close, so the check below fails as well.
    const auto stop = std::find(calls.begin(), calls.end(), "StopContinuousImageAcquisition");
    const auto close = std::find(calls.begin(), calls.end(), "Close");
    EXPECT_LT(stop - calls.begin(), close - calls.begin()) << ::testing::PrintToString(calls);
    EXPECT_EQ(QStringList{"A"}, RowIds());
    EXPECT_EQ(QString(), controller->GetCameraName("Full"));
    buffer.Lock();
    EXPECT_TRUE(buffer.Front().isNull());
    buffer.Unlock();

    controller.reset();
    EXPECT_FALSE(CachedDpc("B").has_value()) << "an unplugged camera leaves the cache";
    EXPECT_TRUE(CachedDpc("A").has_value());
}

// The SDK holds two cameras but the list has one row, so B is second for the SDK and row 0 here;
// the two numberings must not be mixed up.
TEST_F(CameraListUpkeepTest, ACameraWhoseIdCannotBeReadGetsNoRowAndRowsStayAligned)
{
    AddCamera(MakeStreamingProfile("A"));
    AddCamera(MakeStreamingProfile("B"));
    // The fault stays active, so reading the ID of A again later does not help it into the list.
    Fault fault = Fault::OnCamera("GetID", LmrErrorInternalFault, FaultMode::Always);
    fault.cameraId = "A";
    InjectFault(fault);
    Create();
    ASSERT_EQ(QStringList{"B"}, RowIds());

    // Row 0 must be B's camera, not the unlisted A.
    controller->SetNewIndex(0, "B");
    QSignalSpy errors(controller.get(), &AsynchronousCameraController::ErrorSignal);
    controller->StartStopAcquisition();
    EXPECT_TRUE(controller->GetIfStreaming());
    EXPECT_EQ(0, errors.count());
    EXPECT_EQ("B", controller->GetCameraId());
}

TEST_F(CameraListUpkeepTest, OpenStateEventsRefreshTheOtherRowsAccess)
{
    AddCamera(MakeStreamingProfile("A"));
    AddCamera(MakeStreamingProfile("B"));
    Create();
    Select("A");
    ASSERT_TRUE(Row("A")->access);

    SetHeldByOtherApplication("B", true);
    Settle();
    EXPECT_FALSE(Row("B")->access);
    EXPECT_TRUE(Row("A")->access) << "the application's own camera keeps its flag";

    SetHeldByOtherApplication("B", false);
    Settle();
    EXPECT_TRUE(Row("B")->access);
}

TEST_F(CameraListUpkeepTest, ACameraHeldAtFirstSightIsProbedWhenItIsFreed)
{
    AddCamera(MakeDpcProfile("Cam"));
    SetHeldByOtherApplication("Cam", true);
    Create();
    // False here means that the refused probe brought no answer, not that the camera lacks DPC.
    ASSERT_FALSE(Row("Cam")->dpc);

    SetHeldByOtherApplication("Cam", false);
    Settle();
    EXPECT_TRUE(Row("Cam")->access);
    EXPECT_TRUE(Row("Cam")->dpc);
    controller.reset();
    // Comparing the whole optional fails both for a missing entry and for a stored false.
    EXPECT_EQ(std::optional<bool>(true), CachedDpc("Cam"));
}

TEST_F(CameraListUpkeepTest, AProbeNeverReopensTheCameraThisApplicationHasOpen)
{
    AddCamera(MakeDpcProfile("Cam"));
    // The first probe fails, so the camera stays unprobed until something opens it.
    Fault fault = Fault::OnCamera("Open", LmrErrorInvalidAccess, FaultMode::Once);
    fault.cameraId = "Cam";
    InjectFault(fault);
    Create();
    ASSERT_FALSE(Row("Cam")->access);

    ClearCallLog();
    Select("Cam");
    controller->StartStopAcquisition();
    Settle();
    ASSERT_TRUE(controller->GetIfStreaming());
    const std::vector<std::string> calls = CameraCalls("Cam");
    // The selection's own open (reset, then the real open) and nothing after it.
    EXPECT_EQ(2, Count(calls, "Open"));
    EXPECT_EQ(1, Count(calls, "Close"));
    EXPECT_TRUE(Row("Cam")->access);
    // The flag was unknown after the failed probe, so it must have been learned from the camera
    // that is already open.
    EXPECT_TRUE(Row("Cam")->dpc);
    EXPECT_TRUE(controller->GetIfStreaming());
}

// The foreign camera arrives after start-up, so the filter is checked on the hot-plug path, and it
// must act before a probe opens the camera.
TEST_F(CameraListUpkeepTest, CamerasOfOtherMakersAreNeverListed)
{
    CameraProfile foreign = MakeStreamingProfile("Foreign");
    foreign.transportLayer = TransportLayerKind::Foreign;
    AddCamera(MakeStreamingProfile("Own"));
    Create();
    AddCamera(foreign);
    Settle();
    EXPECT_EQ(QStringList{"Own"}, RowIds());
    EXPECT_EQ(0, Count(CameraCalls("Foreign"), "Open"));
}

TEST_F(CameraListUpkeepTest, CameraNameAndSelectionOutsideTheList)
{
    AddCamera(MakeDpcProfile("Cam"));
    Create();
    Select("Cam");
    // The long form joins model, serial number and ID: ORBENO 1800-60m, a dash, SN-Cam, then Cam
    // in brackets. The word is matched exactly, so "full" gives the short form just as an empty
    // string does.
    EXPECT_EQ("ORBENO 1800-60m-SN-Cam(Cam)", controller->GetCameraName("Full"));
    EXPECT_EQ("ORBENO 1800-60m", controller->GetCameraName(""));
    EXPECT_EQ("ORBENO 1800-60m", controller->GetCameraName("full"));
    EXPECT_TRUE(controller->CheckIfCamerasAreOnTheList());

    // The list has one row, so row 5 is outside it. The valid ID does not rescue the selection,
    // and name, ID and start all behave as if nothing were selected.
    controller->SetNewIndex(5, "Cam");
    EXPECT_FALSE(controller->CheckIfCamerasAreOnTheList());
    EXPECT_EQ(QString(), controller->GetCameraName("Full"));
    EXPECT_EQ(QString(), controller->GetCameraId());
    controller->StartStopAcquisition();
    EXPECT_FALSE(controller->GetIfStreaming());
}

TEST_F(CameraListUpkeepTest, ShutDownStopsTheStreamBeforeClosingAndWritesTheCache)
{
    AddCamera(MakeDpcProfile("Cam"));
    Create();
    Select("Cam");
    controller->StartStopAcquisition();
    ASSERT_TRUE(controller->GetIfStreaming());
    // Drops the open and close made while starting, so the filtered list below holds shutdown
    // calls only.
    ClearCallLog();
    controller.reset();

    std::vector<std::string> order;
    for (const CallRecord& call : GetCallLog())
        if (call.operation == "StopContinuousImageAcquisition" || call.operation == "RevokeAllFrames" ||
            call.operation == "Close" || call.operation == "Shutdown")
            order.push_back(call.operation);
    // The whole list is compared, so a repeated or additional call of these four kinds fails the
    // test too.
    EXPECT_EQ((std::vector<std::string>{"StopContinuousImageAcquisition", "RevokeAllFrames", "Close", "Shutdown"}),
              order);
    EXPECT_TRUE(CachedDpc("Cam").has_value());
}

} // namespace
