#include "FormTextFit.h"
#include "WindowRoad.h"

#include "Source/CameraOptionPanel.h"
#include "Source/CamerasList.h"
#include "Source/CustomListView.h"
#include "Source/LeftPanel.h"
#include "Source/LoaderDialog.h"
#include "Source/OverviewPanel.h"
#include "Source/RightPanel.h"

#include <LmrApi/Virtual/CameraSettings.h>
#include <LmrApi/Virtual/DefaultCameras.h>
#include <LmrApi/Virtual/TestControl.h>

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

#include <algorithm>
#include <ostream>
#include <string>

namespace {

using namespace WindowRoad;

class WindowFitTest : public ScreenRoadTest<Screen>
{
protected:
    // The whole window lies on the screen's available area, its own buttons and the panel buttons with it,
    // and every text it shows is whole.
    void ExpectFits(const std::string& step)
    {
        ExpectOnScreen(step);
        // The camera list lays its rows out anew shortly after its width changed.
        QStringList clipped;
        WaitUntil(
            [&] {
                clipped = FormTextFit::ClippedTexts(window.get(), {window->findChild<OverviewPanel*>()});
                return clipped.isEmpty();
            },
            5000);
        Grab(QString::fromStdString(step));
        EXPECT_TRUE(clipped.isEmpty()) << step << ":\n  " << clipped.join("\n  ").toStdString();
    }

    void ExpectOnScreen(const std::string& step)
    {
        const QRect area = GetParam().area;
        EXPECT_TRUE(area.contains(window->frameGeometry()))
            << step << ": window at " << window->frameGeometry().x() << "," << window->frameGeometry().y() << " "
            << window->frameGeometry().width() << "x" << window->frameGeometry().height();
        Ui_MainWindowClass& ui = Access().Ui();
        for (QWidget* widget : {static_cast<QWidget*>(ui.minimizeButton), static_cast<QWidget*>(ui.maximizeButton),
                                static_cast<QWidget*>(ui.exitButton), static_cast<QWidget*>(ui.pixelListButton)})
            EXPECT_TRUE(area.contains(OnScreen(widget))) << step << ": " << widget->objectName().toStdString();
        if (Access().CorrectionPanel()->isVisible())
        {
            EXPECT_TRUE(area.contains(OnScreen(Access().CorrectionPanel()))) << step << ": correction-set panel";
        }
    }

    // A Sirra S-752m like the one of the default set, of the same batch: serial and ID differ at their ends.
    static std::string AddSirraCamera(const std::string& id, const std::string& serial)
    {
        const std::vector<LmrApi::Virtual::CameraSettings> defaults = LmrApi::Virtual::DefaultCameraSettings();
        LmrApi::Virtual::CameraSettings settings = *std::find_if(
            defaults.begin(), defaults.end(), [](const auto& camera) { return camera.model == "Sirra S-752m"; });
        settings.id = id;
        settings.serialNumber = serial;
        EXPECT_EQ(LmrApi::Virtual::AddCamera(LmrApi::Virtual::MakeCamera(settings)), LmrErrorSuccess);
        return id;
    }

    // The camera's row as the list draws it, once its badge lies over it.
    QImage CameraRow(const std::string& id)
    {
        CustomListView* view = Access().CameraListView();
        const auto* rows = view->GetCamerasList()->GetCamerasList();
        const auto row = std::find_if(rows->begin(), rows->end(),
                                      [&](const CamerasInfo* camera) { return camera->id == id.c_str(); });
        EXPECT_NE(row, rows->end()) << id << " is not listed";
        if (row == rows->end())
            return QImage();
        const QModelIndex index = view->model()->index(int(row - rows->begin()), 0);
        view->scrollTo(index);
        EXPECT_TRUE(WaitUntil(
            [&] {
                const QWidget* badge = view->indexWidget(index);
                const QRect area = view->visualRect(index);
                return badge && area.right() < view->viewport()->width() && area.contains(badge->geometry()) &&
                       badge->geometry().top() == area.top() && badge->geometry().height() == area.height();
            },
            5000))
            << id << ": the badge lies over its row";
        return view->viewport()->grab(view->visualRect(index)).toImage();
    }

};

// Every combination of the three side panels, opened in the window the operator left nearest the right
// edge of his screen: the window grows only as far as the screen allows and stays on it.
TEST_P(WindowFitTest, EveryCombinationOfPanelsStaysOnTheScreen)
{
    PickCamera(CameraNamed("QuorralPro").id);
    const QRect area = GetParam().area;
    window->move(area.right() + 1 - window->width(), area.top());
    ExpectFits("camera chosen");
    for (int combination = 0; combination < 8; ++combination)
    {
        const bool cameras = combination & 1;
        const bool settings = combination & 2;
        const bool pixelList = combination & 4;
        OpenPanels(cameras, settings, pixelList);
        ExpectFits(std::string("panels") + (cameras ? " cameras" : "") + (settings ? " settings" : "") +
                   (pixelList ? " pixel-list" : ""));
    }
    // Where the screen has room, the side panels keep the widths they are made for.
    if (area.width() >= 1920)
    {
        EXPECT_EQ(Access().CameraListPanel()->width(), Access().CameraListPanel()->maximumWidth());
        EXPECT_EQ(Access().OptionPanel()->width(), Access().OptionPanel()->sizeHint().width());
    }
}

// A camera's long ID shortens the title instead of widening the window; the whole name stays in the tool
// tip, and a camera with a short ID afterwards finds the window as it was.
TEST_P(WindowFitTest, ALongCameraIdNeverWidensTheWindow)
{
    const std::string longId = AddLongIdCamera();
    PickCamera(CameraNamed("Orbeno").id);
    OpenPanels(true, true, true);
    const QSize shortIdMinimum = window->minimumSize();
    const QSize shortIdSize = window->size();
    ExpectFits("short ID");

    PickCamera(longId);
    OpenPanels(true, true, true);
    QLabel* title = Access().Ui().cameraNameLabel;
    EXPECT_TRUE(title->toolTip().contains(QString::fromStdString(longId))) << title->toolTip().toStdString();
    EXPECT_FALSE(title->text().contains(QString::fromStdString(longId)));
    EXPECT_EQ(window->minimumSize(), shortIdMinimum);
    EXPECT_EQ(window->size(), shortIdSize);
    ExpectFits("long ID");

    PickCamera(CameraNamed("Orbeno").id);
    OpenPanels(true, true, true);
    EXPECT_EQ(window->minimumSize(), shortIdMinimum);
    EXPECT_EQ(window->size(), shortIdSize);
    EXPECT_TRUE(title->toolTip().isEmpty()) << title->toolTip().toStdString();
    ExpectFits("short ID again");
}

// Two cameras of one batch, with the three side panels open: however narrow the camera list, their rows
// keep the digits that tell them apart and so never look alike.
TEST_P(WindowFitTest, CamerasOfOneBatchHaveRowsOfTheirOwn)
{
    const std::string first = AddSirraCamera("DEV_000F3119D0B7", "SR752-0007433");
    const std::string second = AddSirraCamera("DEV_000F3119D0B8", "SR752-0007434");
    PickCamera(CameraNamed("QuorralPro").id);
    OpenPanels(true, true, true);
    ExpectFits("cameras of one batch");
    const QImage firstRow = CameraRow(first);
    const QImage secondRow = CameraRow(second);
    ASSERT_FALSE(firstRow.isNull());
    ASSERT_EQ(firstRow.size(), secondRow.size());
    // The serial's digits stand on a line above the ID's: the rows differ on two lines.
    int top = firstRow.height();
    int bottom = -1;
    for (int y = 0; y < firstRow.height(); ++y)
        for (int x = 0; x < firstRow.width(); ++x)
            if (firstRow.pixel(x, y) != secondRow.pixel(x, y))
            {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    QFont rowFont = Access().CameraListView()->font();
    rowFont.setBold(true);
    EXPECT_GT(bottom - top, QFontMetrics(rowFont).height())
        << "the serials and the IDs differ visibly in a list " << Access().CameraListView()->viewport()->width()
        << " pixels wide, from " << top << " to " << bottom;
}

// The operator makes the window as narrow as it goes: a long camera name is shortened further instead of
// holding the window at the width of its text.
TEST_P(WindowFitTest, AWindowShowingALongCameraIdIsMadeAsNarrowAsAnyOther)
{
    const std::string longId = AddLongIdCamera("Quorral Pro 1240-60m", 100);
    const auto narrowest = [&] {
        window->resize(1, window->height());
        QCoreApplication::processEvents();
        return window->width();
    };
    PickCamera(CameraNamed("Orbeno").id);
    const int shortIdWidth = narrowest();
    const int shortIdHint = window->minimumSizeHint().width();

    PickCamera(longId);
    EXPECT_TRUE(Access().Ui().cameraNameLabel->toolTip().contains(QString::fromStdString(longId)));
    int longIdWidth = 0;
    // The window takes its new minimum once the layout has seen the new name.
    WaitUntil([&] { return (longIdWidth = narrowest()) <= shortIdWidth; }, 5000);
    EXPECT_EQ(longIdWidth, shortIdWidth);
    EXPECT_EQ(window->minimumSizeHint().width(), shortIdHint);
    Grab("long ID, narrowest");
}

// On a screen smaller than the window's panels need, the window's minimum is the screen: the window, its own
// buttons and the correction-set panel stay on it with any panels open, where the panels scroll and the image
// shrinks instead.
class SmallScreenTest : public WindowFitTest
{
};

TEST_P(SmallScreenTest, EveryCombinationOfPanelsKeepsTheWindowOnTheScreen)
{
    PickCamera(CameraNamed("QuorralPro").id);
    for (int combination = 0; combination < 8; ++combination)
    {
        const bool cameras = combination & 1;
        const bool settings = combination & 2;
        const bool pixelList = combination & 4;
        OpenPanels(cameras, settings, pixelList);
        const std::string step = std::string("panels") + (cameras ? " cameras" : "") + (settings ? " settings" : "") +
                                 (pixelList ? " pixel-list" : "");
        ExpectOnScreen(step);
        EXPECT_LE(window->minimumWidth(), GetParam().area.width()) << step;
        EXPECT_LE(window->minimumHeight(), GetParam().area.height()) << step;
        Grab(QString::fromStdString(step));
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, SmallScreenTest,
                         ::testing::Values(Screen{"Svga800x600", QRect(0, 0, 800, 600)},
                                           Screen{"Svga800x600BelowAPanel", QRect(0, 28, 800, 572)}),
                         [](const ::testing::TestParamInfo<Screen>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Screens, WindowFitTest,
                         ::testing::Values(Screen{"Hd1280x720", QRect(0, 0, 1280, 720)},
                                           Screen{"Hd1280x720German", QRect(0, 0, 1280, 720), true},
                                           Screen{"Wxga1366x768", QRect(0, 0, 1366, 768)},
                                           Screen{"FullHd1920x1080BelowAPanel", QRect(0, 32, 1920, 1048)}),
                         [](const ::testing::TestParamInfo<Screen>& info) { return std::string(info.param.name); });

}
