/*
 * Shows dialogs with and without a simulated desktop compositor and checks what becomes of their
 * shadow margin. Each case builds its dialog through a factory, grabs it as an image and samples
 * single pixels. Without a compositor the window must be exactly its content and opaque at the
 * border; with one it must keep a translucent margin. The simulated state is not tied to a window,
 * so the fixture sets it before a dialog is made and resets it after each test.
 */
#include "Source/AutomaticDetectorDialog.h"
#include "Source/DesktopCompositing.h"
#include "Source/OnboardDialog.h"
#include "Source/TreeModel.h"
#include "Source/WelcomeDialog.h"

#include <QApplication>
#include <QImage>
#include <QLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

namespace {

// A frameless window that casts its content's shadow into a translucent margin of its own.
struct ShadowedWindow
{
    const char* name;
    std::function<std::unique_ptr<QDialog>(TreeModel*)> make;
    QRgb fill;        // the content's colour, which fills the rounded corners of the opaque window
    QSize translucent; // the window's size with its margin
    bool casts;       // whether the content casts a shadow into the margin
};

std::ostream& operator<<(std::ostream& out, const ShadowedWindow& window)
{
    return out << window.name;
}

// The four corners and the middle of each edge. The last pixel is at size minus one: 579x504 gives
// right 578 and bottom 503, with edge middles at x 289 and y 251.
std::vector<QPoint> BorderPoints(const QSize& size)
{
    const int right = size.width() - 1;
    const int bottom = size.height() - 1;
    return {{0, 0}, {right, 0}, {0, bottom}, {right, bottom}, {right / 2, 0}, {right / 2, bottom}, {0, bottom / 2},
            {right, bottom / 2}};
}

class ShadowMargin : public ::testing::TestWithParam<ShadowedWindow>
{
protected:
    void TearDown() override { DesktopCompositing::Simulate(std::nullopt); }

    QImage Shown(bool composites)
    {
        DesktopCompositing::Simulate(composites);
        window = GetParam().make(&model);
        window->show();
        QApplication::processEvents();
        return window->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    }

    TreeModel model;
    // Declared after the model so that it is destroyed first: the dialog may have been built with
    // a pointer to that model.
    std::unique_ptr<QDialog> window;
};

TEST_P(ShadowMargin, WithoutACompositorTheWindowIsItsOpaqueContentWithNoBlackBorder)
{
    const QImage grab = Shown(false);
    EXPECT_FALSE(window->testAttribute(Qt::WA_TranslucentBackground));
    ASSERT_EQ(window->layout()->itemAt(0)->widget()->geometry(), window->rect());
    // The points come from the image's size, not the window's, so they stay on its border if the
    // grab is scaled.
    for (const QPoint& at : BorderPoints(grab.size())) {
        const QRgb pixel = grab.pixel(at);
        EXPECT_EQ(qAlpha(pixel), 255) << at.x() << "," << at.y();
        EXPECT_NE(pixel & RGB_MASK, 0u) << at.x() << "," << at.y();
    }
    // The fill is written without alpha, so full opacity is added: 0x252627 is compared as
    // 0xff252627.
    EXPECT_EQ(grab.pixel(0, 0), GetParam().fill | 0xff000000u);

    // The content keeps its size: only the margin went.
    DesktopCompositing::Simulate(true);
    const auto translucent = GetParam().make(&model);
    translucent->show();
    QApplication::processEvents();
    // The whole opaque window is compared with just the content widget of the translucent one,
    // whose window is larger by the margin.
    EXPECT_EQ(window->size(), translucent->layout()->itemAt(0)->widget()->size());
}

TEST_P(ShadowMargin, WithACompositorTheMarginStaysTranslucentAroundTheContent)
{
    const QImage grab = Shown(true);
    EXPECT_TRUE(window->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(window->size(), GetParam().translucent);
    EXPECT_LT(qAlpha(grab.pixel(0, 0)), 255);
    const QRect content = window->layout()->itemAt(0)->widget()->geometry();
    if (GetParam().casts) {
        // Just outside the content's edge, half way down its left side.
        EXPECT_GT(qAlpha(grab.pixel(content.left() - 2, content.center().y())), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, ShadowMargin,
    ::testing::Values(
        ShadowedWindow{"DetectionDialog",
                       [](TreeModel* model) {
                           return std::make_unique<AutomaticDetectorDialog>(nullptr, model, "Mono8", 64, 48,
                                                                            std::vector<int>{0, 1, 2});
                       },
                       0x252627, QSize(495, 390), true},
        ShadowedWindow{"Tour", [](TreeModel*) { return std::make_unique<OnboardDialog>(nullptr); }, 0x252627,
                       QSize(579, 504), false},
        ShadowedWindow{"Welcome", [](TreeModel*) { return std::make_unique<WelcomeDialog>(nullptr); }, 0x131415,
                       QSize(619, 394), false}),
    [](const ::testing::TestParamInfo<ShadowedWindow>& info) { return info.param.name; });

}
