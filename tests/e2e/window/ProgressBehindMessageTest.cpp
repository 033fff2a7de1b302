#include "WindowRoad.h"

#include "Source/LoaderDialog.h"
#include "Source/TreeModel.h"

#include "tests/support/ModalDialogHelper.h"

#include <LmrApi/Virtual/Device.h>
#include <LmrApi/Virtual/Fault.h>
#include <LmrApi/Virtual/TestControl.h>

#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using namespace WindowRoad;

namespace {

class ProgressBehindMessageTest;

// A workflow that shows the progress dialog and ends in an error message.
struct MessageRoad
{
    const char* name;
    const char* title; // of the message the road ends in
    const char* text;  // how its text begins
    std::function<void(ProgressBehindMessageTest&)> run;
};

void PrintTo(const MessageRoad& road, std::ostream* out)
{
    *out << road.name;
}

class ProgressBehindMessageTest : public WindowRoadTest, public ::testing::WithParamInterface<MessageRoad>
{
public:
    using WindowRoadTest::Access;
    using WindowRoadTest::ChooseFile;
    using WindowRoadTest::PanelButton;
    using WindowRoadTest::PickCamera;
    using WindowRoadTest::window;
    using WindowRoadTest::workingFolder;

    void Mark(int x, int y)
    {
        QPointF point(x, y);
        window->SetPressedPoint(point, 1, 1, 0);
    }

    QString DamagedFile()
    {
        const QString path = workingFolder.filePath("damaged.xml");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<PixelList><Pixel LP:=\"0\"><Coordinates x:=\"3\"/></Pixel>");
        return path;
    }

    // The file dialog names the file; the message that follows is the recorder's.
    void ThroughTheFileDialog(const QString& path, const std::function<void()>& open)
    {
        ModalDialogHelper dialogs(20000);
        dialogs.pressKey(Qt::Key_Return, ChooseFile(path));
        open();
        ASSERT_EQ(dialogs.handled(), 1);
    }

    void UploadRefusedByTheCamera()
    {
        const CorrectionCamera camera = CameraNamed("Orbeno");
        PickCamera(camera.id);
        ChooseSet(camera.targetSet);
        Mark(10, 10);
        LmrApi::Virtual::Fault fault = LmrApi::Virtual::Fault::OnFeature(
            "FileOperationExecute", "RunCommand", LmrErrorInternalFault, LmrApi::Virtual::FaultMode::Always);
        fault.cameraId = camera.id;
        LmrApi::Virtual::InjectFault(fault);
        ModalDialogHelper dialogs(20000);
        dialogs.clickButton("confirmButton");
        QTest::mouseClick(PanelButton("uploadToCameraButton"), Qt::LeftButton);
        ASSERT_EQ(dialogs.handled(), 1);
    }
};

// While a message is up the progress dialog is out of the way, and it is gone once the workflow is over.
TEST_P(ProgressBehindMessageTest, NoProgressStandsBehindTheMessage)
{
    const MessageRoad road = GetParam();
    std::vector<bool> progressShownUnder;
    MessageRecorder messages([&](QWidget* message) {
        progressShownUnder.push_back(Access().Loader()->isVisible());
        Grab("message", message);
    });
    road.run(*this);
    ASSERT_TRUE(WaitUntil([&] { return messages.Saw(road.title); })) << "no " << road.title << " message";
    ASSERT_TRUE(WaitUntil([&] { return !Access().Loader()->isVisible(); }));
    EXPECT_EQ(progressShownUnder, std::vector<bool>(progressShownUnder.size(), false));
    const auto& shown = messages.Messages();
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const MessageRecorder::Message& m) {
        return m.title == road.title && m.text.startsWith(road.text);
    })) << "no " << road.title << " message beginning with " << road.text;
    LmrApi::Virtual::ClearFaults();
}

INSTANTIATE_TEST_SUITE_P(
    Roads, ProgressBehindMessageTest,
    ::testing::Values(
        MessageRoad{"DamagedFile", "Error", "File is corrupted",
                    [](ProgressBehindMessageTest& test) {
                        test.PickCamera(CameraNamed("DefectMaskingGigE").id);
                        test.ThroughTheFileDialog(test.DamagedFile(), [&] {
                            QTest::mouseClick(test.Access().Ui().importButton, Qt::LeftButton);
                        });
                    }},
        MessageRoad{"FileBeforeAnyCamera", "Error", "To load .xml file",
                    [](ProgressBehindMessageTest& test) {
                        test.ThroughTheFileDialog(test.DamagedFile(), [&] { test.window->LoadXmlFile(); });
                    }},
        MessageRoad{"FileNotWritten", "Error", "The pixel list could not be saved",
                    [](ProgressBehindMessageTest& test) {
                        test.PickCamera(CameraNamed("Orbeno").id);
                        test.Mark(10, 10);
                        const QString path = test.workingFolder.filePath("missing/list.xml");
                        test.ThroughTheFileDialog(path, [&] {
                            QTest::mouseClick(test.PanelButton("exportToFileButton"), Qt::LeftButton);
                        });
                    }},
        MessageRoad{"EmptyListSaved", "Loading info", "List is empty!",
                    [](ProgressBehindMessageTest& test) {
                        test.PickCamera(CameraNamed("Orbeno").id);
                        test.Access().Tree()->clear();
                        QTest::mouseClick(test.PanelButton("exportToFileButton"), Qt::LeftButton);
                    }},
        MessageRoad{"RefusedUpload", "Camera info", "",
                    [](ProgressBehindMessageTest& test) { test.UploadRefusedByTheCamera(); }}),
    [](const ::testing::TestParamInfo<MessageRoad>& info) { return std::string(info.param.name); });

// A camera start, with the reverse-X/Y note between two of its steps or without it.
struct StartRoad
{
    const char* name;
    bool reversed;
};

void PrintTo(const StartRoad& road, std::ostream* out)
{
    *out << road.name;
}

// Notes, as the window gives the pixel list's buttons to a camera that corrects defects, how many of its
// progress steps are done.
class StepsAtTheButtons : public QObject
{
public:
    StepsAtTheButtons(QWidget* button, LoaderDialog* loader) : button(button), loader(loader)
    {
        button->installEventFilter(this);
    }

    std::vector<std::pair<int, int>> doneOfAll; // one entry per time the buttons were given

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == button && event->type() == QEvent::EnabledChange && button->isEnabled())
        {
            int done = 0;
            int all = 0;
            for (QLabel* label : loader->findChildren<QLabel*>())
                if (label->objectName().isEmpty() && label->text().contains("<img"))
                {
                    ++all;
                    done += label->text().contains("Path Copy 4.svg");
                }
            doneOfAll.emplace_back(done, all);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* button;
    LoaderDialog* loader;
};

class ProgressAcrossMessageTest : public WindowRoadTest, public ::testing::WithParamInterface<StartRoad>
{
};

// A message between two steps of a workflow leaves its progress where it is: the steps after it are done as
// they are reached, as in a start without the message.
TEST_P(ProgressAcrossMessageTest, TheStepsAfterTheMessageAreDoneAsTheyAreReached)
{
    // A camera without correction first, so that the start of the next one gives the pixel list's buttons.
    const std::string plainId = "DEV_000F3119D0A3";
    ClickCameraRow(plainId);
    ASSERT_TRUE(WaitUntil([&] { return Access().FirstFrameShown() && !Access().Loader()->isVisible(); }));
    ASSERT_FALSE(Access().DpcSupported());

    const CorrectionCamera camera = CameraNamed("Orbeno");
    if (GetParam().reversed)
    {
        ASSERT_EQ(LmrApi::Virtual::GetDevice(camera.id)->Features().SetBool("ReverseX", true), LmrErrorSuccess);
    }
    StepsAtTheButtons steps(PanelButton("exportToFileButton"), Access().Loader());
    MessageRecorder messages;
    PickCamera(camera.id);
    EXPECT_EQ(messages.Saw("Camera info"), GetParam().reversed);
    // Setting the index, reading the settings and adjusting the overview are done; the stream's start is not.
    EXPECT_EQ(steps.doneOfAll, (std::vector<std::pair<int, int>>{{3, 4}}));
}

INSTANTIATE_TEST_SUITE_P(Starts, ProgressAcrossMessageTest,
                         ::testing::Values(StartRoad{"WithoutANote", false}, StartRoad{"AfterTheReverseNote", true}),
                         [](const ::testing::TestParamInfo<StartRoad>& info) { return std::string(info.param.name); });

} // namespace
