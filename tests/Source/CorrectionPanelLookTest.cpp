/*
 * Renders the right panel and the upload dialog into images and counts the pixels of a given
 * colour within one child widget, so it tests what is painted rather than what the properties say.
 * A test shows its window, waits until it is exposed, grabs it, and passes the rectangle from
 * areaOf with a colour predicate to countPixels. Positive counts are checked against loose lower
 * bounds, which leaves room for differences in font and edge rendering.
 */
#include "CorrectionSetRecords.h"

#include "Source/CorrectionListWidget.h"
#include "Source/FileUploadDialog.h"
#include "Source/RightPanel.h"
#include "Source/TreeModel.h"

#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

// Set TARVELLO_GRAB_DIR to keep the grabs for a look.
void keep(const QImage& image, const char* name)
{
    const QString folder = qEnvironmentVariable("TARVELLO_GRAB_DIR");
    if (!folder.isEmpty())
    {
        image.save(folder + "/" + name);
    }
}

// The window must be an ancestor of the widget, as mapTo requires. The result is in the window's
// coordinates, which match the grabbed image when one widget unit is one image pixel.
QRect areaOf(const QWidget* widget, const QWidget* window)
{
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

int countPixels(const QImage& image, const QRect& area, bool (*match)(QColor))
{
    int count = 0;
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence the <=
    // in both loops.
    for (int y = area.top(); y <= area.bottom(); ++y)
    {
        for (int x = area.left(); x <= area.right(); ++x)
        {
            count += match(image.pixelColor(x, y)) ? 1 : 0;
        }
    }
    return count;
}

// Compares channels with each other, so shaded edge pixels count too: (40, 120, 80) passes, while
// (40, 100, 80) fails because 100 is not above 40 + 60.
bool isGreen(QColor c)
{
    return c.green() > c.red() + 60 && c.green() > c.blue() + 30;
}

// Matches the plain fill only; blended pixels around the caption do not count, which is why the
// test asks for just over half of the button.
bool isUploadRed(QColor c)
{
    return c.red() == 255 && c.green() == 50 && c.blue() == 50;
}

// Lightness is the mean of the largest and smallest channel, so a light grey of 200 passes and
// pure yellow, at 127, does not.
bool isLight(QColor c)
{
    return c.lightness() > 170;
}

bool isYellow(QColor c)
{
    return c.red() > 150 && c.green() > 150 && c.blue() < 100;
}

TEST(CorrectionPanelLook, ActiveSetShowsTheGreenDpcPictureAndTheUploadButtonIsRed)
{
    TreeModel model;
    auto* treeView = new QTreeView;
    treeView->setModel(&model);
    RightPanel panel(nullptr, treeView);
    // Connected before the defects are added below, so that the panel hears of both.
    QObject::connect(&model, &TreeModel::SendNumberOfDefects, &panel, &RightPanel::OnNumberOfDefectsUpdated);
    panel.GetCorrectionSetList()->append(newRecord("Factory", preset()));
    // Only this set has DPC on, so green is expected in the user group's button and nowhere in the
    // preset group's.
    panel.GetCorrectionSetList()->append(newRecord("User1", dpcOn(), fullMetadata()));
    panel.GetCorrectionSetList()->append(newRecord("User2", emptySet()));
    panel.SetCorrectionSets();
    panel.SetDefaultCorrectionSet("User1");
    panel.SetCameraInfo("Orbeno 2040", {0, 1, 2});
    model.addDefectItem(10, 12, 1, 1, 0, 0);
    model.addDefectItem(40, 7, 1, 1, 0, 0);
    panel.resize(340, 665);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));

    const QImage image = panel.grab().toImage();
    keep(image, "right-panel.png");

    auto* user = panel.findChild<CorrectionListWidget*>("userWidget");
    auto* presetGroup = panel.findChild<CorrectionListWidget*>("presetWidget");
    EXPECT_GT(countPixels(image, areaOf(user->GetDpcEnableButton(), &panel), isGreen), 10);
    EXPECT_EQ(countPixels(image, areaOf(presetGroup->GetDpcEnableButton(), &panel), isGreen), 0);

    const QRect upload = areaOf(panel.findChild<QPushButton*>("uploadToCameraButton"), &panel);
    EXPECT_GT(countPixels(image, upload, isUploadRed), upload.width() * upload.height() / 2);

    // The pictures of the enabled pixel-list buttons are light on the dark strip; the others fade.
    const QRect paste = areaOf(panel.findChild<QPushButton*>("pastePixelListButton"), &panel);
    EXPECT_GT(countPixels(image, paste, isLight), 0);
    const QRect copy = areaOf(panel.findChild<QPushButton*>("copyPixelListButton"), &panel);
    EXPECT_EQ(countPixels(image, copy, isLight), 0);
}

TEST(CorrectionPanelLook, DisabledPixelListButtonsAreFaded)
{
    RightPanel panel(nullptr, new QTreeView);
    panel.resize(340, 665);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    auto* paste = panel.findChild<QPushButton*>("pastePixelListButton");
    const QRect area = areaOf(paste, &panel);
    EXPECT_EQ(countPixels(panel.grab().toImage(), area, isLight), 0);

    // The layout stays the same, so the area measured before is used again on a fresh grab.
    paste->setEnabled(true);
    EXPECT_GT(countPixels(panel.grab().toImage(), area, isLight), 0);
}

TEST(CorrectionPanelLook, UploadDialogShowsItsWarningInYellow)
{
    QList<CorrectionSetData*> sets{newRecord("User1", {}, fullMetadata()), newRecord("User2", {}, fullMetadata())};
    {
        // The inner block ends the dialog before qDeleteAll deletes the sets it was given.
        FileUploadDialog dialog(sets.at(0), &sets, nullptr);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        const QImage image = dialog.grab().toImage();
        keep(image, "upload-dialog.png");

        EXPECT_EQ(dialog.size(), QSize(445, 266));
        const QRect warning = areaOf(dialog.findChild<QWidget*>("labelWarning"), &dialog);
        EXPECT_GT(countPixels(image, warning, isYellow), 20);
        const QRect close = areaOf(dialog.findChild<QWidget*>("exitButton"), &dialog);
        EXPECT_GT(countPixels(image, close, isLight), 0);
    }
    qDeleteAll(sets);
}

} // namespace
