/*
 * Checks the conversion of Bayer mosaics to BGRA against bilinear demosaicing with neighbours
 * mirrored at the borders. Small hand-made cells and flat scenes have results known in advance,
 * while random mosaics are compared with ReferencePixel, a slow and simple second implementation.
 * The deeper formats are compared with the 8-bit conversion of their high bits, so they rely on
 * the 8-bit tests holding. SiteAt is the common base: it tells which colour a pixel carries, both
 * when a mosaic is built and when its result is predicted.
 */
#include "TransformTestImages.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace TransformTest;

namespace
{

// Green has two kinds because its neighbours differ: on a red row red lies left and right and blue
// above and below, and on a blue row it is the other way round.
enum class Site
{
    Red,
    GreenOnRedRow,
    GreenOnBlueRow,
    Blue
};

struct BayerOrder
{
    std::string name;
    std::uint32_t format8;
    std::uint32_t format10;
    std::uint32_t format12;
    std::uint32_t format12Packed;
    Site cell[2][2]; // [y][x] of the top-left 2 × 2 cell
};

// Each order is named after the first two sites of the top row. GR has green and red there, with
// blue and green below.
const BayerOrder ORDERS[] = {
    {"GR", LmrPixelFormatBayerGR8, LmrPixelFormatBayerGR10, LmrPixelFormatBayerGR12, LmrPixelFormatBayerGR12Packed,
     {{Site::GreenOnRedRow, Site::Red}, {Site::Blue, Site::GreenOnBlueRow}}},
    {"RG", LmrPixelFormatBayerRG8, LmrPixelFormatBayerRG10, LmrPixelFormatBayerRG12, LmrPixelFormatBayerRG12Packed,
     {{Site::Red, Site::GreenOnRedRow}, {Site::GreenOnBlueRow, Site::Blue}}},
    {"GB", LmrPixelFormatBayerGB8, LmrPixelFormatBayerGB10, LmrPixelFormatBayerGB12, LmrPixelFormatBayerGB12Packed,
     {{Site::GreenOnBlueRow, Site::Blue}, {Site::Red, Site::GreenOnRedRow}}},
    {"BG", LmrPixelFormatBayerBG8, LmrPixelFormatBayerBG10, LmrPixelFormatBayerBG12, LmrPixelFormatBayerBG12Packed,
     {{Site::Blue, Site::GreenOnBlueRow}, {Site::GreenOnRedRow, Site::Red}}},
};

// The cell repeats every two pixels both ways, so parity is enough: x = 5, y = 2 reads cell[0][1].
Site SiteAt(const BayerOrder& order, std::uint32_t x, std::uint32_t y)
{
    return order.cell[y % 2][x % 2];
}

// Mosaic of a flat scene: every red site 200, every blue site 30, greens 100 on red rows and 60 on blue rows.
std::vector<std::uint8_t> FlatMosaic(const BayerOrder& order, std::uint32_t width, std::uint32_t height)
{
    std::vector<std::uint8_t> raw;
    for (std::uint32_t y = 0; y < height; ++y)
    {
        for (std::uint32_t x = 0; x < width; ++x)
        {
            const Site site = SiteAt(order, x, y);
            raw.push_back(site == Site::Red ? 200 : site == Site::Blue ? 30 : site == Site::GreenOnRedRow ? 100 : 60);
        }
    }
    return raw;
}

// Reflects about the edge pixel without repeating it: for n = 5, -1 becomes 1 and 5 becomes 3.
// This keeps the parity and therefore the colour of the site. It holds for i from -1 to n and
// needs n of at least 2.
int Mirror(int i, int n)
{
    if (i < 0)
    {
        return -i;
    }
    return i >= n ? 2 * n - 2 - i : i;
}

// Bilinear demosaic written from its definition, with neighbours mirrored at the borders.
Bgra ReferencePixel(const BayerOrder& order, const std::vector<std::uint8_t>& raw, int width, int height, int x,
                    int y)
{
    auto at = [&](int dx, int dy) {
        return static_cast<unsigned>(raw[static_cast<std::size_t>(Mirror(y + dy, height)) * width +
                                         Mirror(x + dx, width)]);
    };
    const unsigned centre = at(0, 0);
    // Adding 2 before dividing by 4 rounds to the nearest whole number, with halves going up: a
    // sum of 7 gives 2. The means of two add 1 for the same reason.
    const unsigned cross = (at(-1, 0) + at(1, 0) + at(0, -1) + at(0, 1) + 2) / 4;
    const unsigned corners = (at(-1, -1) + at(1, -1) + at(-1, 1) + at(1, 1) + 2) / 4;
    const unsigned sideways = (at(-1, 0) + at(1, 0) + 1) / 2;
    const unsigned upDown = (at(0, -1) + at(0, 1) + 1) / 2;
    switch (SiteAt(order, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)))
    {
    // Around a red site the diagonal neighbours are blue and the direct ones green; around a blue
    // site the diagonal ones are red.
    case Site::Red:
        return {corners, cross, centre, 0xFF};
    case Site::Blue:
        return {centre, cross, corners, 0xFF};
    case Site::GreenOnRedRow:
        return {upDown, centre, sideways, 0xFF};
    case Site::GreenOnBlueRow:
        // Leaves the switch for the return below it, so the function ends in a return on every
        // path.
        break;
    }
    return {sideways, centre, upDown, 0xFF};
}

void ExpectPixel(const Bgra& actual, const Bgra& expected, std::uint32_t x, std::uint32_t y)
{
    EXPECT_EQ(actual.blue, expected.blue) << "blue at " << x << "," << y;
    EXPECT_EQ(actual.green, expected.green) << "green at " << x << "," << y;
    EXPECT_EQ(actual.red, expected.red) << "red at " << x << "," << y;
    EXPECT_EQ(actual.alpha, expected.alpha) << "alpha at " << x << "," << y;
}

}

TEST(BayerTransform, TwoByTwoCellGivesTheExpectedColoursForEveryOrder)
{
    // Green is the site's own value or the mean of its four mirrored neighbours (100 and 60 twice each: 80).
    struct Case
    {
        std::uint32_t format;
        std::vector<std::uint8_t> raw;
        // In the order of the pixels: top left, top right, bottom left, bottom right.
        unsigned green[4];
    };
    // For GR the top right pixel is red with 100 on both sides and 60 above and below, counting
    // mirrored neighbours: (100 + 100 + 60 + 60 + 2) / 4 = 80.
    const Case cases[] = {
        {LmrPixelFormatBayerGR8, {100, 200, 30, 60}, {100, 80, 80, 60}},
        {LmrPixelFormatBayerRG8, {200, 100, 60, 30}, {80, 100, 60, 80}},
        {LmrPixelFormatBayerGB8, {60, 30, 200, 100}, {60, 80, 80, 100}},
        {LmrPixelFormatBayerBG8, {30, 60, 100, 200}, {80, 60, 100, 80}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "format " << std::hex << c.format);
        std::vector<std::uint8_t> raw = c.raw;
        std::vector<std::uint8_t> bgra;
        ASSERT_EQ(Transform(c.format, 2, 2, raw, bgra), LmrErrorSuccess);
        for (std::uint32_t i = 0; i < 4; ++i)
        {
            // All red samples are 200 and all blue ones 30, so only green differs between the
            // pixels.
            ExpectPixel(PixelAt(bgra, 2, i % 2, i / 2), {30, c.green[i], 200, 0xFF}, i % 2, i / 2);
        }
    }
}

// A flat scene must come out flat up to the last row and column; a wrong border neighbour shows as a colour cast.
TEST(BayerTransform, FlatSceneStaysFlatIncludingBordersForEveryOrderAndSize)
{
    for (const BayerOrder& order : ORDERS)
    {
        // Even and odd sizes end on different sites of the cell, so each order is tried with
        // different colours at the right and bottom borders.
        for (std::uint32_t size : {4u, 5u, 21u})
        {
            SCOPED_TRACE("order " + order.name + " size " + std::to_string(size));
            std::vector<std::uint8_t> raw = FlatMosaic(order, size, size);
            std::vector<std::uint8_t> bgra;
            ASSERT_EQ(Transform(order.format8, size, size, raw, bgra), LmrErrorSuccess);
            for (std::uint32_t y = 0; y < size; ++y)
            {
                for (std::uint32_t x = 0; x < size; ++x)
                {
                    const Site site = SiteAt(order, x, y);
                    // A green site keeps its own value, 100 or 60. Red and blue sites see two
                    // greens of each kind, which average to 80.
                    const unsigned green = site == Site::GreenOnRedRow ? 100 : site == Site::GreenOnBlueRow ? 60 : 80;
                    ExpectPixel(PixelAt(bgra, size, x, y), {30, green, 200, 0xFF}, x, y);
                }
            }
        }
    }
}

TEST(BayerTransform, RandomMosaicMatchesTheBilinearDefinitionEverywhere)
{
    // The fixed seed gives the same mosaics in every run, so a failure can be repeated.
    std::mt19937 random(11);
    // At 2 x 2 every pixel needs mirrored neighbours in both directions. The other sizes mix odd
    // and even widths and heights.
    const std::pair<std::uint32_t, std::uint32_t> sizes[] = {{2, 2}, {3, 3}, {4, 4}, {5, 2}, {17, 3}, {18, 5},
                                                             {34, 4}, {51, 7}};
    for (const BayerOrder& order : ORDERS)
    {
        for (const auto& size : sizes)
        {
            const std::uint32_t width = size.first;
            const std::uint32_t height = size.second;
            SCOPED_TRACE("order " + order.name + " " + std::to_string(width) + "x" + std::to_string(height));
            std::vector<std::uint8_t> raw(std::size_t{width} * height);
            for (std::uint8_t& value : raw)
            {
                value = static_cast<std::uint8_t>(random());
            }
            std::vector<std::uint8_t> bgra;
            ASSERT_EQ(Transform(order.format8, width, height, raw, bgra), LmrErrorSuccess);
            for (std::uint32_t y = 0; y < height; ++y)
            {
                for (std::uint32_t x = 0; x < width; ++x)
                {
                    ExpectPixel(PixelAt(bgra, width, x, y),
                                ReferencePixel(order, raw, static_cast<int>(width), static_cast<int>(height),
                                               static_cast<int>(x), static_cast<int>(y)),
                                x, y);
                }
            }
        }
    }
}

// Deeper formats are demosaiced from their 8 most significant bits; bits above the depth are ignored.
TEST(BayerTransform, DeeperFormatsMatchTheEightBitMosaicOfTheirHighBits)
{
    // One set of 12-bit values feeds all the deeper formats, so that their results can be
    // compared.
    std::mt19937 random(5);
    // The width is even because the packed format stores pixels in pairs.
    const std::uint32_t width = 38;
    const std::uint32_t height = 5;
    for (const BayerOrder& order : ORDERS)
    {
        SCOPED_TRACE("order " + order.name);
        std::vector<unsigned> values(std::size_t{width} * height);
        for (unsigned& value : values)
        {
            value = random() & 0xFFF;
        }
        std::vector<std::uint8_t> high8;
        std::vector<unsigned> words10;
        std::vector<unsigned> words12;
        std::vector<std::uint8_t> high8Of10;
        for (unsigned value : values)
        {
            // The value 0xABC gives 0xAB for 12 bits. Its low ten bits are 0x2BC, which give 0xAF
            // for 10 bits.
            high8.push_back(static_cast<std::uint8_t>(value >> 4));
            // The bits above the depth are set on purpose: 0xABC is stored as 0xFABC for 12 bits
            // and 0xFEBC for 10. A conversion that let them through would give other colours.
            words12.push_back(value | 0xF000);
            words10.push_back((value & 0x3FF) | 0xFC00);
            high8Of10.push_back(static_cast<std::uint8_t>((value & 0x3FF) >> 2));
        }
        std::vector<std::uint8_t> expected12;
        std::vector<std::uint8_t> expected10;
        // The expected images come from the 8-bit conversion itself, so any difference below comes
        // from how the deeper samples are read.
        ASSERT_EQ(Transform(order.format8, width, height, high8, expected12), LmrErrorSuccess);
        ASSERT_EQ(Transform(order.format8, width, height, high8Of10, expected10), LmrErrorSuccess);

        std::vector<std::uint8_t> raw10 = EncodeWords(words10);
        std::vector<std::uint8_t> raw12 = EncodeWords(words12);
        std::vector<std::uint8_t> rawPacked = EncodePacked(values);
        std::vector<std::uint8_t> bgra;
        ASSERT_EQ(Transform(order.format10, width, height, raw10, bgra), LmrErrorSuccess);
        EXPECT_EQ(bgra, expected10);
        ASSERT_EQ(Transform(order.format12, width, height, raw12, bgra), LmrErrorSuccess);
        EXPECT_EQ(bgra, expected12);
        ASSERT_EQ(Transform(order.format12Packed, width, height, rawPacked, bgra), LmrErrorSuccess);
        // Packed and unpacked 12-bit data hold the same values, so both must match the same image.
        EXPECT_EQ(bgra, expected12);
    }
}
