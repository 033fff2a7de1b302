/*
 * Checks the two functions that fill in an image record's format, width and height, one from a
 * pixel format code and the other from a format name. Every test starts with BlankRecord, whose
 * filler bytes reveal which fields a call wrote. Successful calls must leave the data pointer
 * alone, and failing calls must leave the entire record unchanged, which SameRecord checks byte by
 * byte.
 */
#include "TransformTestImages.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace TransformTest;

namespace
{

LmrImage BlankRecord()
{
    LmrImage image;
    // The filler also sets any padding bytes, which the byte-wise comparison would otherwise read
    // uninitialised.
    std::memset(&image, 0x77, sizeof image);
    // The size must be right before a call, because a record with a different size is refused.
    image.size = sizeof(LmrImage);
    return image;
}

bool SameRecord(const LmrImage& a, const LmrImage& b)
{
    return std::memcmp(&a, &b, sizeof(LmrImage)) == 0;
}

}

TEST(ImageInfo, PixelFormatCodeSetsFormatAndSizeButNotTheData)
{
    const std::uint32_t formats[] = {
        LmrPixelFormatMono8,           LmrPixelFormatMono10,          LmrPixelFormatMono12,
        LmrPixelFormatMono12Packed,    LmrPixelFormatBayerGR8,        LmrPixelFormatBayerRG8,
        LmrPixelFormatBayerGB8,        LmrPixelFormatBayerBG8,        LmrPixelFormatBayerGR10,
        LmrPixelFormatBayerRG10,       LmrPixelFormatBayerGB10,       LmrPixelFormatBayerBG10,
        LmrPixelFormatBayerGR12,       LmrPixelFormatBayerRG12,       LmrPixelFormatBayerGB12,
        LmrPixelFormatBayerBG12,       LmrPixelFormatBayerGR12Packed, LmrPixelFormatBayerRG12Packed,
        LmrPixelFormatBayerGB12Packed, LmrPixelFormatBayerBG12Packed};
    for (std::uint32_t format : formats)
    {
        LmrImage image = BlankRecord();
        // This pointer is only filler and is never followed, just compared after the call.
        void* const data = image.data;
        ASSERT_EQ(LmrSetImageInfoFromPixelFormat(format, 5472, 3648, &image), LmrErrorSuccess) << std::hex << format;
        EXPECT_EQ(image.imageInfo.pixelFormat, format);
        EXPECT_EQ(image.imageInfo.width, 5472u);
        EXPECT_EQ(image.imageInfo.height, 3648u);
        EXPECT_EQ(image.data, data);
    }
}

TEST(ImageInfo, NamesGiveTheSameFormatAsTheirCodes)
{
    LmrImage image = BlankRecord();
    ASSERT_EQ(LmrSetImageInfoFromString("BGRA32", 640, 480, &image), LmrErrorSuccess);
    EXPECT_EQ(image.imageInfo.pixelFormat, LmrImageFormatBgra32);
    EXPECT_EQ(image.imageInfo.width, 640u);
    EXPECT_EQ(image.imageInfo.height, 480u);
    // The same record is used again, so the second name must replace the format set by the first.
    ASSERT_EQ(LmrSetImageInfoFromString("BayerRG12Packed", 8, 4, &image), LmrErrorSuccess);
    EXPECT_EQ(image.imageInfo.pixelFormat, static_cast<std::uint32_t>(LmrPixelFormatBayerRG12Packed));
}

TEST(ImageInfo, BadArgumentsFailAndLeaveTheRecordAsItWas)
{
    const LmrImage original = BlankRecord();
    LmrImage image = original;
    // An unknown code or name is not supported, whereas a zero width or height or a null pointer
    // is a bad parameter.
    EXPECT_EQ(LmrSetImageInfoFromPixelFormat(0x01080099, 4, 4, &image), LmrErrorNotSupported);
    EXPECT_EQ(LmrSetImageInfoFromPixelFormat(0, 4, 4, &image), LmrErrorNotSupported);
    EXPECT_EQ(LmrSetImageInfoFromPixelFormat(LmrPixelFormatMono8, 0, 4, &image), LmrErrorBadParameter);
    EXPECT_EQ(LmrSetImageInfoFromPixelFormat(LmrPixelFormatMono8, 4, 0, &image), LmrErrorBadParameter);
    EXPECT_EQ(LmrSetImageInfoFromPixelFormat(LmrPixelFormatMono8, 4, 4, nullptr), LmrErrorBadParameter);
    // Names are case-sensitive: BGRA32 is accepted above, but its lower-case form is not.
    EXPECT_EQ(LmrSetImageInfoFromString("bgra32", 4, 4, &image), LmrErrorNotSupported);
    EXPECT_EQ(LmrSetImageInfoFromString("", 4, 4, &image), LmrErrorNotSupported);
    EXPECT_EQ(LmrSetImageInfoFromString(nullptr, 4, 4, &image), LmrErrorBadParameter);
    EXPECT_EQ(LmrSetImageInfoFromString("BGRA32", 4, 4, nullptr), LmrErrorBadParameter);
    // All the failing calls shared this record, so one comparison at the end covers them together.
    EXPECT_TRUE(SameRecord(image, original));

    // With a size four bytes too small, otherwise good arguments must fail in both functions. The
    // copy is taken after this change, so the comparison expects the wrong size to remain as well.
    image.size = sizeof(LmrImage) - 4;
    const LmrImage wrongSize = image;
    EXPECT_EQ(LmrSetImageInfoFromPixelFormat(LmrPixelFormatMono8, 4, 4, &image), LmrErrorBadParameter);
    EXPECT_EQ(LmrSetImageInfoFromString("BGRA32", 4, 4, &image), LmrErrorBadParameter);
    EXPECT_TRUE(SameRecord(image, wrongSize));
}
