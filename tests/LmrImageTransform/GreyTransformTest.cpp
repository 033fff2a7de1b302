/*
 * Checks the conversion of monochrome images to BGRA, where blue, green and red all get the
 * sample's eight most significant bits and alpha is 0xFF. Hand-picked samples test the limits of
 * each format first. Random images of several widths then compare all four formats with plain
 * shifts of the same values. ExpectGrey makes the comparison wherever the expected result is given
 * as one grey value per pixel.
 */
#include "TransformTestImages.h"

#include <gtest/gtest.h>

#include <random>

using namespace TransformTest;

namespace
{

void ExpectGrey(const std::vector<std::uint8_t>& bgra, const std::vector<unsigned>& expected)
{
    // A wrong size ends the helper here, before the loop could read past the end of bgra.
    ASSERT_EQ(bgra.size(), expected.size() * 4);
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(bgra[4 * i], expected[i]) << "pixel " << i;
        EXPECT_EQ(bgra[4 * i + 1], expected[i]) << "pixel " << i;
        EXPECT_EQ(bgra[4 * i + 2], expected[i]) << "pixel " << i;
        EXPECT_EQ(bgra[4 * i + 3], 0xFFu) << "pixel " << i;
    }
}

}

TEST(GreyTransform, Mono8KnownValuesGiveGreyWordsWithOpaqueAlpha)
{
    std::vector<std::uint8_t> raw{0x00, 0x80, 0xFF, 0x12};
    std::vector<std::uint8_t> bgra;
    ASSERT_EQ(Transform(LmrPixelFormatMono8, 4, 1, raw, bgra), LmrErrorSuccess);
    const std::vector<std::uint8_t> expected{0x00, 0x00, 0x00, 0xFF, 0x80, 0x80, 0x80, 0xFF,
                                             0xFF, 0xFF, 0xFF, 0xFF, 0x12, 0x12, 0x12, 0xFF};
    EXPECT_EQ(bgra, expected);
}

TEST(GreyTransform, WordFormatsKeepTheEightMostSignificantBitsAndIgnoreHigherBits)
{
    struct Case
    {
        std::uint32_t format;
        std::vector<unsigned> words;
        std::vector<unsigned> grey;
    };
    // The low bits are cut off, not rounded: in Mono10 the sample 3 gives 0 and 4 gives 1. Bits
    // above the depth are dropped first: 0xFD55 keeps 0x155, which gives 0x55.
    const Case cases[] = {
        {LmrPixelFormatMono10, {0x03FF, 0x0200, 0x0003, 0x0004, 0xFD55}, {0xFF, 0x80, 0x00, 0x01, 0x55}},
        {LmrPixelFormatMono12, {0x0FFF, 0x0AB0, 0x000F, 0x0010, 0xF00F}, {0xFF, 0xAB, 0x00, 0x01, 0x00}},
    };
    for (const Case& c : cases)
    {
        std::vector<std::uint8_t> raw = EncodeWords(c.words);
        std::vector<std::uint8_t> bgra;
        ASSERT_EQ(Transform(c.format, static_cast<std::uint32_t>(c.words.size()), 1, raw, bgra), LmrErrorSuccess);
        ExpectGrey(bgra, c.grey);
    }
}

TEST(GreyTransform, Mono12PackedShowsTheHighBitsOfBothPixelsOfAPair)
{
    // In each three bytes the outer two are the high bits of the two pixels, so 0xAB and 0xEF
    // show. The middle byte, 0xCD, holds only low bits and must leave no trace.
    std::vector<std::uint8_t> raw{0xAB, 0xCD, 0xEF, 0x00, 0xFF, 0xFF};
    std::vector<std::uint8_t> bgra;
    ASSERT_EQ(Transform(LmrPixelFormatMono12Packed, 4, 1, raw, bgra), LmrErrorSuccess);
    ExpectGrey(bgra, {0xAB, 0xEF, 0x00, 0xFF});
}

// Widths around the 16-pixel blocks and several rows catch errors in the block loops, tails and row offsets.
TEST(GreyTransform, EveryMonoFormatMatchesTheShiftedSamplesOnWideImages)
{
    std::mt19937 random(7);
    // Width 2 is all tail and 16 is one full block; 18, 34 and 50 are one, two and three blocks
    // plus two pixels. All are even because the packed format stores pairs.
    for (std::uint32_t width : {2u, 16u, 18u, 34u, 50u})
    {
        const std::uint32_t height = 3;
        std::vector<unsigned> values(std::size_t{width} * height);
        for (unsigned& value : values)
        {
            value = random() & 0xFFF;
        }
        struct Case
        {
            std::uint32_t format;
            std::vector<std::uint8_t> raw;
            std::vector<unsigned> grey;
        };
        std::vector<unsigned> mono8;
        std::vector<unsigned> mono10Words;
        std::vector<unsigned> mono10;
        std::vector<unsigned> mono12;
        std::vector<std::uint8_t> mono8Raw;
        for (unsigned value : values)
        {
            // Each format takes its own part of the value: 0xABC gives 0xBC in Mono8, 0xAF from
            // the low ten bits in Mono10 and 0xAB in Mono12.
            mono8Raw.push_back(static_cast<std::uint8_t>(value & 0xFF));
            mono8.push_back(value & 0xFF);
            mono10Words.push_back(value & 0x3FF);
            mono10.push_back((value & 0x3FF) >> 2);
            mono12.push_back(value >> 4);
        }
        // Both 12-bit formats share one expected result, as they encode the same values in
        // different layouts.
        Case cases[] = {{LmrPixelFormatMono8, mono8Raw, mono8},
                        {LmrPixelFormatMono10, EncodeWords(mono10Words), mono10},
                        {LmrPixelFormatMono12, EncodeWords(values), mono12},
                        {LmrPixelFormatMono12Packed, EncodePacked(values), mono12}};
        for (Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << "format " << std::hex << c.format << std::dec << " width " << width);
            std::vector<std::uint8_t> bgra;
            ASSERT_EQ(Transform(c.format, width, height, c.raw, bgra), LmrErrorSuccess);
            ExpectGrey(bgra, c.grey);
        }
    }
}
