/*
 * Pins down how defects and correction sets behave as plain values: their kind codes, when two of
 * them are equal, which pixels a rectangle expands to and which rectangles are refused. Correction
 * sets are checked for storing, overwriting and comparing metadata. The remaining test fixes the
 * bytes of two text constants. No camera is involved; the objects are built and compared directly.
 */
#include "DefectPixelAbstractionLayer/Source/ClusterDefect.h"
#include "DefectPixelAbstractionLayer/Source/ColumnDefect.h"
#include "DefectPixelAbstractionLayer/Source/CorrectionSet.h"
#include "DefectPixelAbstractionLayer/Source/PixelColumnDefect.h"
#include "DefectPixelAbstractionLayer/Source/PixelDefect.h"
#include "DefectPixelAbstractionLayer/Source/PixelRowDefect.h"
#include "DefectPixelAbstractionLayer/Source/QuorralPro.h"
#include "DefectPixelAbstractionLayer/Source/RowDefect.h"
#include "QRVTools/src/Exception.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <cmath>
#include <utility>
#include <vector>

using namespace QRV::DPC;

namespace {

// Uses the constructor that takes a pixel list, not the rectangle one, so a test can choose the
// order and repeat a pixel.
SensorDefectPtr cluster(std::vector<std::pair<unsigned, unsigned>> coords)
{
    std::vector<PixelDefect> pixels;
    for (const auto& c : coords)
    {
        pixels.emplace_back(c.first, c.second);
    }
    return boost::make_shared<ClusterDefect>(pixels);
}

} // namespace

// The codes are written as numbers, so reordering the enumerators fails here even if the rest
// still compiles.
TEST(SensorDefectTest, KindCodes)
{
    EXPECT_EQ(0, RowDefect(1).GetSensorDefectType());
    EXPECT_EQ(1, ColumnDefect(1).GetSensorDefectType());
    EXPECT_EQ(2, PixelDefect(1, 1).GetSensorDefectType());
    EXPECT_EQ(3, PixelRowDefect(1, 1, 1).GetSensorDefectType());
    EXPECT_EQ(4, PixelColumnDefect(1, 1, 1).GetSensorDefectType());
    EXPECT_EQ(5, ClusterDefect(1, 1, 1, 1).GetSensorDefectType());
}

TEST(SensorDefectTest, EqualityTable)
{
    struct Case
    {
        SensorDefectPtr a;
        SensorDefectPtr b;
        bool equal;
    };
    // The kind counts as well as the position: a pixel at 3, 4 differs from a pixel row of length
    // 1 at the same place. For clusters the order of the pixels does not matter.
    const std::vector<Case> cases = {
        {boost::make_shared<PixelDefect>(3, 4), boost::make_shared<PixelDefect>(3, 4), true},
        {boost::make_shared<PixelDefect>(3, 4), boost::make_shared<PixelDefect>(4, 3), false},
        {boost::make_shared<PixelDefect>(3, 4), boost::make_shared<PixelRowDefect>(3, 4, 1), false},
        {boost::make_shared<RowDefect>(7), boost::make_shared<RowDefect>(7), true},
        {boost::make_shared<RowDefect>(7), boost::make_shared<ColumnDefect>(7), false},
        {boost::make_shared<ColumnDefect>(7), boost::make_shared<ColumnDefect>(8), false},
        {boost::make_shared<PixelRowDefect>(1, 2, 3), boost::make_shared<PixelRowDefect>(1, 2, 3), true},
        {boost::make_shared<PixelRowDefect>(1, 2, 3), boost::make_shared<PixelRowDefect>(1, 2, 4), false},
        {boost::make_shared<PixelColumnDefect>(1, 2, 3), boost::make_shared<PixelColumnDefect>(1, 2, 3), true},
        {boost::make_shared<PixelColumnDefect>(1, 2, 3), boost::make_shared<PixelRowDefect>(1, 2, 3), false},
        {cluster({{1, 1}, {2, 2}}), cluster({{2, 2}, {1, 1}}), true},
        {cluster({{1, 1}, {2, 2}}), cluster({{1, 1}}), false},
        // The comparison looks from the left cluster only.
        {cluster({{1, 1}, {1, 1}}), cluster({{1, 1}, {2, 2}}), true},
        {cluster({{1, 1}, {2, 2}}), cluster({{1, 1}, {1, 1}}), false},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        // Dereferenced on both sides, since comparing the shared pointers would only compare
        // addresses.
        EXPECT_EQ(cases[i].equal, *cases[i].a == *cases[i].b) << "case " << i;
    }
}

TEST(SensorDefectTest, RectangleClusterListsColumnByColumn)
{
    ClusterDefect rect(10, 20, 2, 3);
    // x is the outer step and y the inner one, so a width of 2 and a height of 3 give all of
    // column 10 before column 11.
    const std::vector<std::pair<unsigned, unsigned>> expected = {{10, 20}, {10, 21}, {10, 22},
                                                                 {11, 20}, {11, 21}, {11, 22}};
    std::vector<PixelDefect> pixels = rect.getPixels();
    // Stops the test on a mismatch, because the loop below indexes the expected list by the number
    // of actual pixels.
    ASSERT_EQ(expected.size(), pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i)
    {
        EXPECT_EQ(expected[i].first, pixels[i].getX());
        EXPECT_EQ(expected[i].second, pixels[i].getY());
    }
    // A side of zero is allowed and yields an empty list, not an exception.
    EXPECT_TRUE(ClusterDefect(5, 5, 0, 3).getPixels().empty());
    EXPECT_TRUE(ClusterDefect(5, 5, 3, 0).getPixels().empty());
}

TEST(SensorDefectTest, ImpossibleClusterRectanglesAreRefused)
{
    // The right edge wraps in 32 bits: 0xFFFFFFF0 + 0x20 becomes 0x10.
    EXPECT_THROW(ClusterDefect(0xFFFFFFF0u, 0, 0x20, 1), QRV::System::Exception);
    // The pixel count wraps too: multiplied in 32 bits, this product is 1.
    EXPECT_THROW(ClusterDefect(0, 0, 0xFFFFFFFFu, 0xFFFFFFFFu), QRV::System::Exception);
    // 65535 * 65535 = 4294836225 still fits in 32 bits, so an overflow check alone would let it
    // through.
    EXPECT_THROW(ClusterDefect(0, 0, 65535, 65535), QRV::System::Exception);
    // One column more than the largest supported sensor of 4096 x 4096 pixels.
    EXPECT_THROW(ClusterDefect(0, 0, 4097, 4096), QRV::System::Exception);
    // The limit is on the number of pixels, not on a side: 65536 x 1 is far wider than 4096 but
    // holds few pixels.
    EXPECT_EQ(65536u, ClusterDefect(0, 0, 65536, 1).getPixels().size());
}

TEST(CorrectionSetTest, MetadataOverwriteAndAbsence)
{
    CorrectionSet set("User");
    EXPECT_EQ("User", set.getName());
    // A missing name gives an empty result that tests as false, so callers must check before
    // dereferencing.
    EXPECT_FALSE(set.getMetadata("Gain"));
    set.setMetadata("Gain", 2.0);
    set.setMetadata("Gain", 3.5);
    ASSERT_TRUE(set.getMetadata("Gain"));
    EXPECT_DOUBLE_EQ(3.5, *set.getMetadata("Gain"));
    // Setting the same name twice replaced the value and did not add a second entry.
    EXPECT_EQ(1u, set.getMetadataSize());
    set.setMetadata("Temperature", 35.0);
    EXPECT_EQ(2u, set.getAllMetadata().size());
    set.clearAllMetadata();
    EXPECT_EQ(0u, set.getMetadataSize());
}

TEST(CorrectionSetTest, EqualityTable)
{
    auto make = [](const std::string& name, std::vector<std::pair<std::string, double>> entries) {
        CorrectionSet set(name);
        for (const auto& e : entries)
        {
            set.setMetadata(e.first, e.second);
        }
        return set;
    };
    // Names found in only one of the two sets do not make them differ as long as both have the
    // same number of entries. A shared name with different values does, as the next line shows.
    EXPECT_TRUE(make("A", {{"Gain", 1.0}}) == make("A", {{"Temperature", 1.0}}));
    EXPECT_FALSE(make("A", {{"Gain", 1.0}}) == make("A", {{"Gain", 2.0}}));
    EXPECT_TRUE(make("A", {{"Gain", 1.0}}) != make("A", {{"Gain", 2.0}}));
    // NaN is not equal to itself, so a set that contains one does not even equal an identical set.
    EXPECT_FALSE(make("A", {{"Gain", std::nan("")}}) == make("A", {{"Gain", std::nan("")}}));
    EXPECT_FALSE(make("A", {}) == make("a", {}));
    // Here the number of entries differs, which is enough for inequality.
    EXPECT_FALSE(make("A", {{"Gain", 1.0}}) == make("A", {}));
    EXPECT_TRUE(make("A", {{"Gain", 1.0}, {"ExposureTime", 5.0}}) == make("A", {{"ExposureTime", 5.0}, {"Gain", 1.0}}));
}

TEST(QuorralProConstantsTest, SignsAreTwoByteUtf8)
{
    EXPECT_EQ(std::string("\xC2\xB0"), QuorralPro::DEGREESIGN);
    // Size counts bytes, not characters: the single sign takes two in UTF-8, where a one-byte
    // encoding would give 1.
    EXPECT_EQ(2u, QuorralPro::DEGREESIGN.size());
    EXPECT_EQ(std::string("\xC2\xB5"), QuorralPro::MICROSIGN);
    EXPECT_EQ("ExposureTime", QuorralPro::CORRECTION_SET_METADATA_EXPOSURE);
}
