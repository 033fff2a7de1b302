/*
 * Checks how a window rectangle is fitted into a screen area and which area a window is given. The
 * fitting cases come from a table, while the other test replaces the real screen with a simulated
 * one. That simulation lasts until it is changed, so the test ends it itself.
 */
#include "Source/ScreenArea.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct Placement
{
    const char* name;
    QRect wanted;
    QRect area;
    QRect fitted;
};

// Prints the case name for a failing parameter; with their spaces the names could not serve as
// test names.
std::ostream& operator<<(std::ostream& out, const Placement& p)
{
    return out << p.name;
}

class ScreenAreaFit : public ::testing::TestWithParam<Placement>
{
};

TEST_P(ScreenAreaFit, KeepsTheWindowInsideTheArea)
{
    EXPECT_EQ(ScreenArea::Fit(GetParam().wanted, GetParam().area), GetParam().fitted);
}

const QRect Hd(0, 0, 1280, 720);
// Starts away from the origin, so confusing a position with a size shows up.
const QRect BelowPanel(1920, 32, 1920, 1048);

// Size is limited first, then position: 1280 - 1262 gives x 18, and 32 + 1048 - 766 gives y 314.
INSTANTIATE_TEST_SUITE_P(
    Placements, ScreenAreaFit,
    ::testing::Values(Placement{"inside stays", {10, 20, 800, 600}, Hd, {10, 20, 800, 600}},
                      Placement{"grown past the right edge moves left", {100, 0, 1262, 700}, Hd, {18, 0, 1262, 700}},
                      Placement{"taller than the area shrinks to it", {0, 0, 1254, 766}, Hd, {0, 0, 1254, 720}},
                      Placement{"wider than the area shrinks to it", {300, 10, 1454, 600}, Hd, {0, 10, 1280, 600}},
                      Placement{"left of the area moves right", {-40, 5, 600, 400}, Hd, {0, 5, 600, 400}},
                      Placement{"under a panel moves down", {2000, 0, 1254, 766}, BelowPanel, {2000, 32, 1254, 766}},
                      Placement{"below the bottom moves up", {1920, 500, 1254, 766}, BelowPanel, {1920, 314, 1254, 766}},
                      Placement{"no area leaves it", {-40, -40, 5000, 5000}, QRect(), {-40, -40, 5000, 5000}}));

TEST(ScreenAreaTest, AWindowGetsItsScreensAreaUnlessATestStandsInAnother)
{
    QWidget window;
    const QRect real = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(ScreenArea::AvailableTo(&window), real);
    ScreenArea::Simulate(QRect(0, 0, 1366, 768));
    EXPECT_EQ(ScreenArea::AvailableTo(&window), QRect(0, 0, 1366, 768));
    // An empty rectangle ends the simulation.
    ScreenArea::Simulate(QRect());
    EXPECT_EQ(ScreenArea::AvailableTo(&window), real);
}

}
