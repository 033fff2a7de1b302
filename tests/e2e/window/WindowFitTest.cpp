#include "FormTextFit.h"
#include "WindowRoad.h"

#include "Source/CameraOptionPanel.h"
#include "Source/LeftPanel.h"
#include "Source/LoaderDialog.h"
#include "Source/OverviewPanel.h"
#include "Source/RightPanel.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

#include <ostream>
#include <string>

namespace {

using namespace WindowRoad;

// The available area of a screen of the size the operator's machines have.
struct Screen
{
    const char* name;
    QRect area;
    bool german = false;
};

void PrintTo(const Screen& screen, std::ostream* out)
{
    *out << screen.name;
}

class WindowFitTest : public WindowRoadTest, public ::testing::WithParamInterface<Screen>
{
protected:
    void SetUp() override
    {
        screen = GetParam().area;
        if (GetParam().german)
        {
            ASSERT_TRUE(german.load(":/translations/translations/german.qm"));
            QCoreApplication::installTranslator(&german);
        }
        WindowRoadTest::SetUp();
    }

    void TearDown() override
    {
        WindowRoadTest::TearDown();
        QCoreApplication::removeTranslator(&german);
    }

    static QRect OnScreen(QWidget* widget)
    {
        return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    }

    // The whole window lies on the screen's available area, its own buttons and the panel buttons with it,
    // and every text it shows is whole.
    void ExpectFits(const std::string& step)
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

    QTranslator german;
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

INSTANTIATE_TEST_SUITE_P(Screens, WindowFitTest,
                         ::testing::Values(Screen{"Hd1280x720", QRect(0, 0, 1280, 720)},
                                           Screen{"Hd1280x720German", QRect(0, 0, 1280, 720), true},
                                           Screen{"Wxga1366x768", QRect(0, 0, 1366, 768)},
                                           Screen{"FullHd1920x1080BelowAPanel", QRect(0, 32, 1920, 1048)}),
                         [](const ::testing::TestParamInfo<Screen>& info) { return std::string(info.param.name); });

}
