#include "WindowRoad.h"

#include "Source/AsynchronousCameraController.h"
#include "Source/CustomGraphicsView.h"
#include "Source/LoaderDialog.h"
#include "Source/RightPanel.h"
#include "Source/TreeModel.h"

#include "tests/support/ModalDialogHelper.h"

#include <QAbstractButton>
#include <QColor>
#include <QImage>
#include <QTest>

#include <algorithm>
#include <cstdlib>

using namespace WindowRoad;

namespace {

const QColor ADDED_HERE(57, 130, 223);
const QColor FROM_CAMERA(37, 171, 37);

class ViewMarksRoadTest : public WindowRoadTest
{
protected:
    CustomGraphicsView* View() { return Access().Ui().graphicsView; }

    // The viewport point that the view takes for the pixel (its mapping rounds to whole points).
    QPoint ViewPointOf(const QPoint& pixel)
    {
        const QPoint guess = View()->mapFromScene(QPointF(pixel) + QPointF(0.5, 0.5));
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
            {
                const QPointF scene = View()->mapToScene(guess + QPoint(dx, dy));
                if (static_cast<int>(scene.x()) == pixel.x() && static_cast<int>(scene.y()) == pixel.y())
                    return guess + QPoint(dx, dy);
            }
        return guess;
    }

    // A click on the pixel with the select tool, as the operator marks it.
    void MarkWithMouse(const QPoint& pixel)
    {
        Access().Ui().mouseRectAddButton->setChecked(true);
        View()->centerOn(pixel);
        QTest::mouseClick(View()->viewport(), Qt::LeftButton, Qt::NoModifier, ViewPointOf(pixel));
        ASSERT_TRUE(Covers(List(), pixel.x(), pixel.y())) << "the click listed nothing";
    }

    // Whether the view draws a mark of the colour at the pixel's top-left corner, where its outline runs.
    bool ViewShowsMark(const QPoint& pixel, const QColor& colour)
    {
        View()->centerOn(pixel);
        QCoreApplication::processEvents();
        const QImage shot = View()->viewport()->grab().toImage();
        const QPoint corner = View()->mapFromScene(QPointF(pixel));
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
            {
                const QPoint at = corner + QPoint(dx, dy);
                if (!shot.valid(at))
                    continue;
                const QColor seen = shot.pixelColor(at);
                if (std::abs(seen.red() - colour.red()) <= 12 && std::abs(seen.green() - colour.green()) <= 12 &&
                    std::abs(seen.blue() - colour.blue()) <= 12)
                    return true;
            }
        return false;
    }

    // Clicks the camera's row over a list with entries added here and answers the question with yes.
    void SwitchCameraAnsweringYes(const std::string& id)
    {
        {
            ModalDialogHelper dialogs;
            dialogs.clickButton("confirmButton");
            ClickCameraRow(id);
            ASSERT_EQ(dialogs.handled(), 1);
        }
        ASSERT_TRUE(WaitUntil([&] {
            return Access().Controller()->GetCameraId().toStdString() == id && Access().FirstFrameShown() &&
                   Access().ShownFrameCount() > 0 && Access().CorrectionPanel()->isVisible() &&
                   !Access().Loader()->isVisible();
        })) << "camera " << id << " did not show its live image and pixel list";
    }

    void ZoomIn(int steps)
    {
        auto* zoomIn = window->findChild<QAbstractButton*>("zoomInButton");
        ASSERT_NE(zoomIn, nullptr);
        for (int i = 0; i < steps; ++i)
            QTest::mouseClick(zoomIn, Qt::LeftButton);
    }

    void Upload()
    {
        ModalDialogHelper dialogs(30000);
        dialogs.clickButton("confirmButton");
        QTest::mouseClick(PanelButton("uploadToCameraButton"), Qt::LeftButton);
        ASSERT_EQ(dialogs.handled(), 1);
        ASSERT_TRUE(WaitUntil([&] { return !Access().Loader()->isVisible(); }));
    }
};

// The view draws every listed mark for every camera in a row: after a camera switch over a list with
// entries, after a zoom, a read-back from the camera and a detection on a later camera.
TEST_F(ViewMarksRoadTest, MarksAreDrawnForEveryCameraInARow)
{
    const QPoint pixel(200, 200);
    const CorrectionCamera keldo = CameraNamed("DefectMaskingGigE");
    PickCamera(keldo.id);
    MarkWithMouse(pixel);
    EXPECT_TRUE(ViewShowsMark(pixel, ADDED_HERE)) << "first camera";

    SwitchCameraAnsweringYes(CameraNamed("Orbeno").id);
    MarkWithMouse(pixel);
    Grab("mark after the switch");
    EXPECT_TRUE(ViewShowsMark(pixel, ADDED_HERE)) << "after the switch";
    ZoomIn(3);
    Grab("zoomed");
    EXPECT_TRUE(ViewShowsMark(pixel, ADDED_HERE)) << "zoomed in";

    const CorrectionCamera tuvo = CameraNamed("TuvoU");
    SwitchCameraAnsweringYes(tuvo.id);
    ChooseSet(tuvo.targetSet);
    Access().Tree()->clear();
    MarkWithMouse(pixel);
    Upload();
    ASSERT_EQ(ListEntries(List()), (std::vector<ListEntry>{ListEntry(200, 200, 1, 1, 0, 1)}));
    Grab("read back");
    EXPECT_TRUE(ViewShowsMark(pixel, FROM_CAMERA)) << "read back from the camera";

    PickCamera(keldo.id);
    ChooseSet(keldo.targetSet);
    RunDetection();
    const QVector<DefectInfo> detected = List();
    ASSERT_FALSE(detected.isEmpty());
    const QPoint found(detected.front().x, detected.front().y);
    EXPECT_TRUE(ViewShowsMark(found, ADDED_HERE)) << "detected at " << found.x() << "," << found.y();
}

} // namespace
