/*
 * Exercises DpcAdapterTuvoU on a virtual camera that shows one set file for two sets, Factory and
 * User. Which list the file gives depends on CorrectionSetSelector, and the same selector decides
 * which set corrects the image. The adapter therefore has to select a set, transfer the file and
 * put the selection back, and many of the tests check that last step, also after failures. Uploads
 * are checked through the adapter, in the camera's own store and by their effect on frames.
 */
#include "DefectPixelAbstractionLayer/Source/ClusterDefect.h"
#include "DefectPixelAbstractionLayer/Source/DpcAdapterTuvoU.h"
#include "DpcFileTestSupport.h"
#include "VirtualCameraSupport.h"

#include <LmrApi/Profiles/TuvoUProfile.h>
#include <LmrApi/Virtual/TestControl.h>

#include <gtest/gtest.h>

#include <functional>

using namespace QRV::DPC;
using namespace DpcFileTest;
using namespace VirtualCameraTesting;
using LmrApi::Virtual::Profiles::MakeTuvoUProfile;
using LmrApi::Virtual::Profiles::TuvoUOptions;

namespace {

const std::uint32_t WIDTH = 100;
const std::uint32_t HEIGHT = 64;
const std::string SET_FILE = "DefectPixelCorrection";
// The virtual camera's own store of the user set: the set file shows it only while the set is selected,
// and the adapter puts the selection back after every transfer.
const std::string USER_STORAGE = "TuvoUSetStorageUser";

// The factory list holds a pixel at (8,2) and a run of three from (50,20). The defects the tests
// upload avoid these positions, so a result shows which set it came from.
TuvoUOptions smallCamera(bool reverseX = false, bool reverseY = false)
{
    TuvoUOptions options;
    options.sensorWidth = WIDTH;
    options.sensorHeight = HEIGHT;
    options.reverseX = reverseX;
    options.reverseY = reverseY;
    options.factoryDefects = {{8, 2, 1}, {50, 20, 3}};
    return options;
}

// Used for the space limit, the byte comparison and the read-backs. A change here also changes the
// encoded size, the expected file below and the expected texts.
SensorDefectList exampleDefects()
{
    return {pixel(5, 10), pixelRow(20, 10, 5), pixel(3, 40)};
}

// The expected user file when exampleDefects() is written to a camera that mirrors X but not Y. It
// is spelled out by hand so that the encoder is not checked against itself, and it depends on
// WIDTH, since a mirrored x is counted from the other edge.
Bytes exampleFileX()
{
    Bytes file = {0x02, 0x00, 0x04, 0x00, 0x48, 0x00, 0x00, 0x00, 0x0E, 0x00, 0x20, 0x00};
    append(file, repeated(0, 10));
    append(file, repeated(2, 6));
    append(file, words({0x800A, 0x0005, 0x4014, 0x4018, 0x8028, 0x0003, 0xC000}));
    append(file, words({0x800A, 0x005E, 0x404F, 0x404B, 0x8028, 0x0060, 0xC000}));
    return file;
}

class VirtualTuvoUTest : public VirtualCameraTest
{
protected:
    // The adapter gets the sole wrapper made by open(). Tests that need several adapters on one
    // camera call open() themselves and keep the pointer.
    DpcAdapterPtr adapterFor(const TuvoUOptions& options)
    {
        return DpcAdapterPtr(new DpcAdapterTuvoU(open(MakeTuvoUProfile(options))));
    }
};

TEST_F(VirtualTuvoUTest, WritesTheUserSetWhileTheFactorySetKeepsItsList)
{
    DpcAdapterPtr tuvo = adapterFor(smallCamera(true, true));
    const CorrectionSetList sets = tuvo->GetAvailableCorrectionSets();
    ASSERT_EQ(2u, sets.size());
    EXPECT_EQ("Factory", sets[0]->getName());
    EXPECT_EQ("User", sets[1]->getName());
    EXPECT_EQ("P(8,2) PR(50,20,3) ", describe(tuvo->ReadCorrectionSet(sets[0])));
    EXPECT_TRUE(tuvo->ReadCorrectionSet(sets[1]).empty());

    tuvo->WriteCorrectionSet(sets[1], {pixel(7, 2), row(20), pixelRow(30, 40, 2)});
    // User, Factory and User are read in turn. As both lists pass through the same file, a read
    // that missed its selection would return the list of the set read before.
    EXPECT_EQ("P(7,2) R(20) PR(30,40,2) ", describe(tuvo->ReadCorrectionSet(sets[1])));
    EXPECT_EQ("P(8,2) PR(50,20,3) ", describe(tuvo->ReadCorrectionSet(sets[0])));
    EXPECT_EQ("P(7,2) R(20) PR(30,40,2) ", describe(tuvo->ReadCorrectionSet(sets[1])));
    EXPECT_EQ("Factory", enumValue("CorrectionSetSelector")) << "the selection is put back";
}

TEST_F(VirtualTuvoUTest, EveryOperationWorksWithTheFamilysOwnNames)
{
    DpcAdapterPtr tuvo = adapterFor(smallCamera());
    CorrectionSetPtr user = set("User");
    EXPECT_EQ(2u, tuvo->GetAvailableCorrectionSetsWithMetadata().size());
    EXPECT_EQ("Factory", tuvo->GetDefaultCorrectionSet()->getName());
    tuvo->SetDefaultCorrectionSet(user);
    EXPECT_EQ("User", enumValue("CorrectionSetDefault"));
    // Preset is not a set of this family, whose sets are Factory and User, so the name is refused.
    EXPECT_EQ("The given CorrectionSet is not valid for CorrectionSetDefault",
              errorOf([&] { tuvo->SetDefaultCorrectionSet(set("Preset")); }));
    tuvo->SetCorrectionSetEnabled(user, true);
    // User is asked twice with Factory in between, because a query about one set must not change
    // the answer for the other.
    EXPECT_TRUE(tuvo->IsCorrectionSetEnabled(user));
    EXPECT_FALSE(tuvo->IsCorrectionSetEnabled(set("Factory")));
    EXPECT_TRUE(tuvo->IsCorrectionSetEnabled(user));
    EXPECT_TRUE(tuvo->IsCorrectionSetWritable(user));
    EXPECT_TRUE(tuvo->IsCorrectionSetAvailable(user));
    EXPECT_TRUE(tuvo->IsSpaceSufficient(user, exampleDefects()));
    tuvo->WriteCorrectionSet(user, exampleDefects());
    EXPECT_EQ("P(5,10) PR(20,10,5) P(3,40) ", describe(tuvo->ReadCorrectionSet(user)));
    EXPECT_EQ("RestoreFactorySettings is not supported by Tuvo-U",
              errorOf([&] { tuvo->RestoreFactorySettings(user); }));
}

TEST_F(VirtualTuvoUTest, ShowsOneSetFileAndKeepsEachSetAcrossARestart)
{
    // The same options, and so the same id, are used after the restart, which lets the new camera
    // find what the first one stored.
    const TuvoUOptions options = smallCamera();
    const boost::shared_ptr<CameraAbstraction> camera = open(MakeTuvoUProfile(options));
    std::vector<std::string> names;
    for (const boost::shared_ptr<FileInterface>& file : camera->GetFiles())
    {
        names.push_back(file->GetName());
    }
    // The camera has two correction sets but lists one file for them; the second name is a
    // different file.
    EXPECT_EQ((std::vector<std::string>{SET_FILE, "UserSetData"}), names);
    DpcAdapterTuvoU(camera).WriteCorrectionSet(set("User"), exampleDefects());

    RestartSystem();
    DpcAdapterTuvoU again(open(MakeTuvoUProfile(options)));
    EXPECT_EQ("P(5,10) PR(20,10,5) P(3,40) ", describe(again.ReadCorrectionSet(set("User"))));
    EXPECT_EQ("P(8,2) PR(50,20,3) ", describe(again.ReadCorrectionSet(set("Factory"))));
}

TEST_F(VirtualTuvoUTest, TheSpaceLimitAllowsExactlyTheCapacity)
{
    // The three defects encode to 58 bytes on this sensor.
    TuvoUOptions fits = smallCamera();
    fits.id = "DEV_TUVOU_FITS";
    fits.setFileCapacity = 58;
    DpcAdapterTuvoU exact(open(MakeTuvoUProfile(fits)));
    EXPECT_TRUE(exact.IsSpaceSufficient(set("User"), exampleDefects()));
    exact.WriteCorrectionSet(set("User"), exampleDefects());
    // Has to come before the second camera is opened, because fileContent() reads from the camera
    // opened last.
    EXPECT_EQ(58u, fileContent(USER_STORAGE).size());

    TuvoUOptions tight = smallCamera();
    tight.id = "DEV_TUVOU_TIGHT";
    tight.setFileCapacity = 57;
    DpcAdapterTuvoU over(open(MakeTuvoUProfile(tight)));
    EXPECT_FALSE(over.IsSpaceSufficient(set("User"), exampleDefects()));
    EXPECT_EQ("Space is not sufficient: Max filesize: 57; Size of Defects: 58",
              errorOf([&] { over.WriteCorrectionSet(set("User"), exampleDefects()); }));
    // The refused write must not leave a partial file, and this camera's user set had no list
    // before.
    EXPECT_TRUE(fileContent(USER_STORAGE).empty());
}

TEST_F(VirtualTuvoUTest, AClusterFailsValidityBeforeAnyFileAccess)
{
    DpcAdapterPtr tuvo = adapterFor(smallCamera());
    // Drops the calls made while opening the camera and building the adapter, so that the log
    // holds the refused write alone.
    LmrApi::Virtual::ClearCallLog();
    EXPECT_EQ("The given CorrectionSet Data is not valid!",
              errorOf([&] {
                  tuvo->WriteCorrectionSet(set("User"), {pixel(1, 1), boost::make_shared<ClusterDefect>(3, 3, 2, 2)});
              }));
    const std::vector<LmrApi::Virtual::CallRecord> calls = LmrApi::Virtual::GetCallLog();
    // An empty log would let the loop below pass without checking anything.
    ASSERT_FALSE(calls.empty());
    for (const LmrApi::Virtual::CallRecord& call : calls)
    {
        // A result of 0 means the feature name begins with "File". None may appear, so the cluster
        // has to be found before a file is opened, let alone erased.
        EXPECT_NE(0u, call.feature.find("File")) << call.feature << " " << call.operation;
    }
    EXPECT_EQ("Factory", enumValue("CorrectionSetSelector")) << "the refused write puts the selection back";
}

TEST_F(VirtualTuvoUTest, ACameraThatMirrorsXStoresTheMirroredXWords)
{
    DpcAdapterPtr tuvo = adapterFor(smallCamera(true, false));
    tuvo->WriteCorrectionSet(set("User"), exampleDefects());
    // A read-back alone would also pass if write and read both left out the mirroring, so the
    // stored bytes are compared as well.
    EXPECT_EQ(exampleFileX(), fileContent(USER_STORAGE));
    EXPECT_EQ("P(5,10) PR(20,10,5) P(3,40) ", describe(tuvo->ReadCorrectionSet(set("User"))));
}

TEST_F(VirtualTuvoUTest, ErasingEmptiesTheUserSetOnTheCamera)
{
    DpcAdapterPtr tuvo = adapterFor(smallCamera());
    CorrectionSetPtr user = set("User");
    tuvo->WriteCorrectionSet(user, exampleDefects());
    tuvo->EraseCorrectionSet(user);
    // Erasing leaves no bytes at all in the user store, and the adapter has to read such an empty
    // file as an empty list.
    EXPECT_TRUE(fileContent(USER_STORAGE).empty());
    EXPECT_TRUE(tuvo->ReadCorrectionSet(user).empty());
    // The Factory read in between makes the adapter select another set and come back, so the
    // second empty result for User is a fresh read.
    EXPECT_EQ("P(8,2) PR(50,20,3) ", describe(tuvo->ReadCorrectionSet(set("Factory"))));
    EXPECT_TRUE(tuvo->ReadCorrectionSet(user).empty());
}

TEST_F(VirtualTuvoUTest, TheFirmwareCorrectsTheUploadedDefectsWhileCorrectionIsOn)
{
    DpcAdapterPtr tuvo = adapterFor(smallCamera(true, true));
    tuvo->WriteCorrectionSet(set("User"), {pixel(5, 10), pixelRow(20, 10, 5), row(33)});
    const std::vector<std::uint8_t> frame = litFrame(WIDTH, HEIGHT, 50, {{5, 10, 1}, {20, 10, 5}, {0, 33, WIDTH}});
    // The list is uploaded, but nothing has enabled the set, so the frame passes through
    // unchanged.
    EXPECT_EQ(frame, corrected(frame, WIDTH, HEIGHT));

    tuvo->SetCorrectionSetEnabled(set("User"), true);
    EXPECT_TRUE(litPixels(corrected(frame, WIDTH, HEIGHT), 50).empty());

    // Selecting the factory set makes its list, not the upload, the active one.
    tuvo->SetCorrectionSetEnabled(set("Factory"), true);
    EXPECT_EQ(frame, corrected(frame, WIDTH, HEIGHT));
    // A second frame with the factory defects lit shows that correction is on and follows the
    // factory list. The unchanged first frame alone could also mean that correction was off.
    const std::vector<std::uint8_t> factoryFrame = litFrame(WIDTH, HEIGHT, 50, {{8, 2, 1}, {50, 20, 3}});
    EXPECT_TRUE(litPixels(corrected(factoryFrame, WIDTH, HEIGHT), 50).empty());

    tuvo->SetCorrectionSetEnabled(set("User"), false);
    EXPECT_EQ(frame, corrected(frame, WIDTH, HEIGHT));
}

// The camera corrects with the selected set and that set's mode: any operation but the switches
// must leave the selection where the operator put it.
TEST_F(VirtualTuvoUTest, QueriesAndTransfersLeaveTheCorrectingSetSelected)
{
    struct Case
    {
        const char* name;
        std::function<void(DpcAdapter&)> run;
    };
    // The return values are dropped on purpose: these steps are run for what they might do to the
    // selection and the mode.
    const std::vector<Case> cases = {
        {"listing with states",
         [](DpcAdapter& a) {
             for (const CorrectionSetPtr& listed : a.GetAvailableCorrectionSetsWithMetadata())
             {
                 a.IsCorrectionSetEnabled(listed);
             }
         }},
        {"read", [](DpcAdapter& a) { a.ReadCorrectionSet(set("User")); }},
        {"space", [](DpcAdapter& a) { a.IsSpaceSufficient(set("User"), exampleDefects()); }},
        {"write", [](DpcAdapter& a) { a.WriteCorrectionSet(set("User"), exampleDefects()); }},
        {"erase",
         [](DpcAdapter& a) {
             CorrectionSetPtr user = set("User");
             a.EraseCorrectionSet(user);
         }},
        {"capabilities",
         [](DpcAdapter& a) {
             a.IsCorrectionSetReadable(set("User"));
             a.IsCorrectionSetWritable(set("User"));
             a.IsCorrectionSetAvailable(set("User"));
             a.GetDefaultCorrectionSet();
         }},
    };
    const std::vector<std::uint8_t> factoryFrame = litFrame(WIDTH, HEIGHT, 50, {{8, 2, 1}, {50, 20, 3}});
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        SCOPED_TRACE(cases[i].name);
        TuvoUOptions options = smallCamera();
        options.id = "DEV_TUVOU_SELECTED_" + std::to_string(i);
        const boost::shared_ptr<CameraAbstraction> camera = open(MakeTuvoUProfile(options));
        // Gives User a list that covers none of the lit factory pixels. If a step left User
        // selected, those pixels would stay lit in the corrected frame.
        DpcAdapterTuvoU(camera).WriteCorrectionSet(set("User"), {pixel(1, 1)});
        DpcAdapterTuvoU(camera).SetCorrectionSetEnabled(set("Factory"), true);
        // Confirms the starting state. Without it, a camera that never corrected the frame would
        // look like a fault of the step under test.
        ASSERT_TRUE(litPixels(corrected(factoryFrame, WIDTH, HEIGHT), 50).empty());

        DpcAdapterTuvoU queried(camera);
        cases[i].run(queried);
        // The state is checked twice, by the selector and mode values and by the corrected frame,
        // since the frame is what the operator sees.
        EXPECT_EQ("Factory", enumValue("CorrectionSetSelector"));
        EXPECT_EQ("On", enumValue("CorrectionMode"));
        EXPECT_TRUE(litPixels(corrected(factoryFrame, WIDTH, HEIGHT), 50).empty()) << "the factory defects reappear";
        EXPECT_EQ("P(8,2) PR(50,20,3) ", describe(DpcAdapterTuvoU(camera).ReadCorrectionSet(set("Factory"))));
    }
}

TEST_F(VirtualTuvoUTest, TheSelectionIsPutBackAfterAFailedTransferAndAFailedPutBackIsAnError)
{
    using LmrApi::Virtual::Fault;
    using LmrApi::Virtual::FaultMode;
    // One camera is shared by short-lived adapters, so what carries over from step to step is the
    // camera's state.
    const boost::shared_ptr<CameraAbstraction> camera = open(MakeTuvoUProfile(smallCamera()));
    DpcAdapterTuvoU(camera).WriteCorrectionSet(set("User"), exampleDefects());
    DpcAdapterTuvoU(camera).SetCorrectionSetEnabled(set("Factory"), true);

    // The camera drops the transfer: the read fails, and the factory set is selected again.
    const int dropped = LmrApi::Virtual::InjectFault(
        Fault::OnFeature("FileOperationExecute", "RunCommand", LmrErrorInternalFault, FaultMode::Always));
    const std::string readError = errorOf([&] { DpcAdapterTuvoU(camera).ReadCorrectionSet(set("User")); });
    LmrApi::Virtual::RemoveFault(dropped);
    EXPECT_NE("no exception", readError);
    // "back to" belongs to the message of a failed put-back. Its absence shows that the transfer
    // itself is reported and that the selection was restored without error.
    EXPECT_EQ(std::string::npos, readError.find("back to")) << readError;
    EXPECT_EQ("Factory", enumValue("CorrectionSetSelector"));
    EXPECT_EQ("On", enumValue("CorrectionMode"));

    // Selecting the user set works, putting the factory set back does not: the read is no success.
    const int refused = LmrApi::Virtual::InjectFault(
        Fault::OnFeature("CorrectionSetSelector", "SetValue", LmrErrorInvalidAccess, FaultMode::OnNthCall, 2));
    const std::string restoreError = errorOf([&] { DpcAdapterTuvoU(camera).ReadCorrectionSet(set("User")); });
    LmrApi::Virtual::RemoveFault(refused);
    EXPECT_EQ(0u, restoreError.find("Could not set CorrectionSetSelector back to Factory: ")) << restoreError;
    // User stays selected, and with it the correcting set has changed. That is why the read must
    // fail even though the transfer worked.
    EXPECT_EQ("User", enumValue("CorrectionSetSelector"));

    // Both fail: the transfer's failure is told first, the failed put-back after it.
    DpcAdapterTuvoU(camera).SetCorrectionSetEnabled(set("Factory"), true);
    LmrApi::Virtual::InjectFault(
        Fault::OnFeature("FileOperationExecute", "RunCommand", LmrErrorInternalFault, FaultMode::Always));
    LmrApi::Virtual::InjectFault(
        Fault::OnFeature("CorrectionSetSelector", "SetValue", LmrErrorInvalidAccess, FaultMode::OnNthCall, 2));
    const std::string bothErrors = errorOf([&] { DpcAdapterTuvoU(camera).ReadCorrectionSet(set("User")); });
    LmrApi::Virtual::ClearFaults();
    // The combined text must begin like the plain read error, of which the first 20 characters are
    // compared; the put-back message follows on a new line.
    EXPECT_EQ(0u, bothErrors.find(readError.substr(0, 20))) << bothErrors;
    EXPECT_NE(std::string::npos, bothErrors.find("\nCould not set CorrectionSetSelector back to Factory: "))
        << bothErrors;
    // With the faults cleared the same camera reads normally again, and the list uploaded at the
    // start has survived the failed transfers. This read starts with User selected and so returns
    // to User.
    EXPECT_EQ("P(5,10) PR(20,10,5) P(3,40) ", describe(DpcAdapterTuvoU(camera).ReadCorrectionSet(set("User"))));
    EXPECT_EQ("User", enumValue("CorrectionSetSelector")) << "the last put-back failed, so the user set stays selected";
}

} // namespace
