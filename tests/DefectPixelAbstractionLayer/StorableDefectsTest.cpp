/*
 * Checks how StorableDefects turns a mixed defect list into one that a camera family can hold. The
 * first test expands defects of different kinds to pixels on a 4 x 3 sensor, whose size bounds
 * rows and columns; the second gives fit() the kinds a family stores. Results are compared as text
 * from describe(), so their order counts as well as their content.
 */
#include "DefectPixelAbstractionLayer/Source/ClusterDefect.h"
#include "DefectPixelAbstractionLayer/Source/ColumnDefect.h"
#include "DefectPixelAbstractionLayer/Source/PixelColumnDefect.h"
#include "DefectPixelAbstractionLayer/Source/StorableDefects.h"
#include "DpcFileTestSupport.h"

#include <gtest/gtest.h>

using namespace QRV::DPC;
using namespace DpcFileTest;

namespace {

const std::uint32_t WIDTH = 4;
const std::uint32_t HEIGHT = 3;

TEST(StorableDefects, EachKindGoesAsThePixelsItCovers)
{
    struct Case
    {
        SensorDefectPtr defect;
        std::string pixels;
    };
    const std::vector<Case> cases = {
        {pixel(2, 1), "P(2,1) "},
        {row(1), "P(0,1) P(1,1) P(2,1) P(3,1) "},
        {boost::make_shared<ColumnDefect>(3), "P(3,0) P(3,1) P(3,2) "},
        {pixelRow(1, 2, 2), "P(1,2) P(2,2) "},
        {boost::make_shared<PixelColumnDefect>(0, 1, 2), "P(0,1) P(0,2) "},
        {boost::make_shared<ClusterDefect>(1, 0, 2, 2), "P(1,0) P(1,1) P(2,0) P(2,1) "},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.pixels, describe(StorableDefects::pixelsOf(c.defect, WIDTH, HEIGHT))) << c.pixels;
    }
}

TEST(StorableDefects, StoredKindsStayAndTheRestJoinThePixelsInListOrder)
{
    // Column 3 gives (3,0) to (3,2), pixel (1,1) follows, and the cluster adds just (0,1) because
    // (1,1) is already there; pixel (3,1) is dropped for the same reason. Row 2 also covers (3,2),
    // yet that pixel stays: a stored row does not absorb pixels.
    const SensorDefectList defects = {row(2), pixelRow(0, 0, 2), boost::make_shared<ColumnDefect>(3), pixel(1, 1),
                                      boost::make_shared<ClusterDefect>(0, 1, 2, 1), pixel(3, 1)};
    EXPECT_EQ("P(3,0) P(3,1) P(3,2) P(1,1) P(0,1) R(2) PR(0,0,2) ",
              describe(StorableDefects::fit({SensorDefectType::Pixel, SensorDefectType::Row, SensorDefectType::PixelRow,
                                             SensorDefectType::Cluster},
                                            defects, WIDTH, HEIGHT)))
        << "a cluster is never stored as one, even where the family lists the kind; a pixel covered twice goes once";
    // The row and the pixel row are listed kinds, so the column is the first entry that would need
    // single pixels, and the message names it.
    EXPECT_EQ("The column defect at x 3 is of a kind this camera cannot store.",
              errorOf([&] { StorableDefects::fit({SensorDefectType::Row, SensorDefectType::PixelRow}, defects, WIDTH, HEIGHT); }))
        << "a family without single pixels cannot take the other kinds";
}

} // namespace
