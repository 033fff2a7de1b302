#include "FormTextFit.h"
#include "WindowRoad.h"

#include "Source/ApplicationStyle.h"
#include "Source/CamerasInfo.h"
#include "Source/CamerasList.h"
#include "Source/CustomListView.h"
#include "Source/RightPanel.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QMap>
#include <QToolTip>
#include <QTranslator>

#include <algorithm>
#include <ostream>
#include <string>

namespace {

using namespace WindowRoad;

// A screen, and how long the ID of the camera shown on it is.
struct TipScreen
{
    const char* name;
    QRect area;
    bool german = false;
    int idLength = 150;
};

void PrintTo(const TipScreen& screen, std::ostream* out)
{
    *out << screen.name;
}

// The window as the application starts it, with its style sheet, on a camera whose name is too long for
// the title bar, every panel open.
class ToolTipFitTest : public ScreenRoadTest<TipScreen>
{
protected:
    void SetUp() override
    {
        previousSheet = qApp->styleSheet();
        qApp->setStyleSheet(ApplicationStyle::Sheet());
        ScreenRoadTest::SetUp();
    }

    void TearDown() override
    {
        QToolTip::hideText();
        ScreenRoadTest::TearDown();
        qApp->setStyleSheet(previousSheet);
    }

    // The tip the operator gets by resting the mouse on the middle of the widget.
    static QLabel* Hover(QWidget* widget)
    {
        const QPoint middle = widget->rect().center();
        QHelpEvent event(QEvent::ToolTip, middle, widget->mapToGlobal(middle));
        QApplication::sendEvent(widget, &event);
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->inherits("QTipLabel") && top->isVisible())
                return qobject_cast<QLabel*>(top);
        return nullptr;
    }

    // The tip of the camera's row in the camera list, which the list shows itself; the row's text is
    // returned in `text`.
    QLabel* HoverRow(const std::string& id, QString* text)
    {
        CustomListView* view = Access().CameraListView();
        const auto* rows = view->GetCamerasList()->GetCamerasList();
        const auto row = std::find_if(rows->begin(), rows->end(),
                                      [&](const CamerasInfo* camera) { return camera->id == id.c_str(); });
        if (row == rows->end())
            return nullptr;
        const QModelIndex index = view->model()->index(int(row - rows->begin()), 0);
        view->scrollTo(index);
        *text = index.data(Qt::DisplayRole).toString();
        const QPoint middle = view->visualRect(index).center();
        QHelpEvent event(QEvent::ToolTip, middle, view->viewport()->mapToGlobal(middle));
        QApplication::sendEvent(view->viewport(), &event);
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->inherits("QTipLabel") && top->isVisible())
                return qobject_cast<QLabel*>(top);
        return nullptr;
    }

    // What the tip looks like where it is wrong; empty when it is dressed by the application's rule (light
    // text of 12 px on black), lies on the screen and shows its whole text.
    std::string Faults(QLabel* tip, const QString& text)
    {
        std::string faults;
        if (QString(tip->text()).remove(QChar(0x200B)) != text)
            faults += " text \"" + tip->text().toStdString() + "\";";
        const QImage image = tip->grab().toImage();
        QMap<QRgb, int> counts;
        int lightest = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
            {
                ++counts[image.pixel(x, y)];
                lightest = std::max(lightest, qGray(image.pixel(x, y)));
            }
        QRgb background = 0;
        for (auto it = counts.begin(); it != counts.end(); ++it)
            if (it.value() > counts.value(background))
                background = it.key();
        if (QColor(background) != QColor(Qt::black))
            faults += " background " + QColor(background).name().toStdString() + ";";
        if (lightest < 150)
            faults += " no light text;";
        if (tip->font().pixelSize() != 12)
            faults += " font of " + std::to_string(tip->font().pixelSize()) + " px;";
        const QRect area = GetParam().area;
        const QRect frame = tip->frameGeometry();
        if (!area.contains(frame))
            faults += " at " + std::to_string(frame.x()) + "," + std::to_string(frame.y()) + " " +
                      std::to_string(frame.width()) + "x" + std::to_string(frame.height()) + ";";
        const QStringList clipped = FormTextFit::ClippedTexts(tip);
        if (!clipped.isEmpty())
            faults += " cut: " + clipped.join(", ").toStdString() + ";";
        return faults;
    }

    QString previousSheet;
};

// Every tip of the window, the whole camera name of the title bar and of the pixel-list panel among them,
// reads white on black as the application's rule dresses tips, and lies whole on the screen, however long
// the camera's ID.
TEST_P(ToolTipFitTest, EveryToolTipIsReadableAndOnTheScreen)
{
    const std::string model = "Quorral Pro 1240-60m with a model name too long for the pixel-list panel";
    const std::string longId = AddLongIdCamera(model, GetParam().idLength);
    PickCamera(longId);
    OpenPanels(true, true, true);
    ASSERT_TRUE(WaitUntil([&] { return !Access().Ui().cameraNameLabel->toolTip().isEmpty(); }));
    window->move(GetParam().area.topLeft());

    QStringList tipped;
    for (QWidget* widget : window->findChildren<QWidget*>())
    {
        if (widget->toolTip().isEmpty() || !widget->isVisible())
            continue;

        tipped << widget->objectName();
        QLabel* tip = Hover(widget);
        ASSERT_NE(tip, nullptr) << widget->objectName().toStdString();
        Grab(widget->objectName(), tip);
        const std::string faults = Faults(tip, widget->toolTip());
        EXPECT_TRUE(faults.empty()) << widget->metaObject()->className() << " " << widget->objectName().toStdString()
                                    << ":" << faults;
    }
    QString rowText;
    QLabel* rowTip = HoverRow(longId, &rowText);
    ASSERT_NE(rowTip, nullptr) << "the camera list row shows no tip";
    Grab("camera list row", rowTip);
    const std::string rowFaults = Faults(rowTip, rowText);
    EXPECT_TRUE(rowFaults.empty()) << "camera list row:" << rowFaults;

    EXPECT_EQ(tipped.count("cameraNameLabel"), 2)
        << "the title bar's and the panel's: " << tipped.join(" ").toStdString();
    EXPECT_GE(tipped.size(), 20) << tipped.join(" ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Screens, ToolTipFitTest,
                         ::testing::Values(TipScreen{"Hd1280x720", QRect(0, 0, 1280, 720)},
                                           TipScreen{"Hd1280x720German", QRect(0, 0, 1280, 720), true},
                                           TipScreen{"FullHd1920x1080BelowAPanel", QRect(0, 32, 1920, 1048)},
                                           TipScreen{"Hd1280x720IdWiderThanTheScreen", QRect(0, 0, 1280, 720), false,
                                                  300}),
                         [](const ::testing::TestParamInfo<TipScreen>& info) { return std::string(info.param.name); });

}
