/*
 * Follows a camera frame from its raw bytes to the screen and checks each stage on its own. Static
 * converters of the controller fill an RGB32 image, a double buffer hands finished images from a
 * writer to a reader, and a miniature is scaled straight from 8-bit samples. Expected pixels come
 * from hand-worked tables, from a simple per-pixel rule, or from a second road through the
 * transform library or Qt that must give the same result. In the buffer tests pixels are touched
 * between Lock and Unlock, and Swap is called after Unlock. Several checks compare pixel
 * addresses, because sharing or copying an image cannot be seen in its colours.
 */
#include "Source/AsynchronousCameraController.h"
#include "Source/ImageDoubleBuffer.h"
#include "Source/ImageMiniature.h"

#include <LmrApi/LmrPixelFormat.h>

#include <gtest/gtest.h>

#include <QPixmap>

#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using Controller = AsynchronousCameraController;

// Copies line by line, so padding at the end of a line never reaches the result. The image must
// have 32 bits per pixel, since 4 x width bytes are read from each line; a null image gives an
// empty vector.
std::vector<std::uint32_t> Pixels(const QImage& image)
{
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(image.width()) * image.height());
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(pixels.data() + static_cast<std::size_t>(y) * image.width(), image.constScanLine(y),
                    4 * static_cast<std::size_t>(image.width()));
    return pixels;
}

// The fill has three different colour bytes, so it is no grey: a pixel that a converter left out
// cannot pass for a converted one.
QImage Target(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(0xFF345678U);
    return image;
}

// One 2 x 2 frame: its bytes as the camera sends them and the four pixels they must become, row by
// row.
struct GreyCase
{
    const char* name;
    void (*convert)(const std::uint8_t*, QImage&);
    std::vector<std::uint8_t> data;
    std::vector<std::uint32_t> expected;
};

TEST(FrameConversionTest, GreyConvertersTakeTheTopEightBitsOfEachSample)
{
    // Two-byte samples have the low byte first. Bayer10 drops two bits: 0xFF 0x03 is 0x3FF and
    // gives 0xFF, and 0x0401 is masked to 0x001 and gives 0. Bayer12 drops four: 0x1010 is masked
    // to 0x010 and gives 1, the same as 0x0010.
    const std::vector<GreyCase> cases = {
        {"Bayer8", &Controller::TransformBayer8Image, {0x00, 0x80, 0xFF, 0x01},
         {0xFF000000, 0xFF808080, 0xFFFFFFFF, 0xFF010101}},
        // 0x0401 has bit 10 set: masked, it must not spill into the neighbouring colour byte.
        {"Bayer10", &Controller::TransformBayer10Image, {0xFF, 0x03, 0x00, 0x02, 0x01, 0x04, 0x04, 0x00},
         {0xFFFFFFFF, 0xFF808080, 0xFF000000, 0xFF010101}},
        {"Bayer12", &Controller::TransformBayer12Image, {0xFF, 0x0F, 0x00, 0x08, 0x10, 0x10, 0x10, 0x00},
         {0xFFFFFFFF, 0xFF808080, 0xFF010101, 0xFF010101}},
        // The middle byte of each triple (the low nibbles) has no effect.
        {"Bayer12Packed", &Controller::TransformBayer12PackedImage, {0xAB, 0xCD, 0xEF, 0x12, 0x34, 0x56},
         {0xFFABABAB, 0xFFEFEFEF, 0xFF121212, 0xFF565656}},
    };
    for (const GreyCase& c : cases)
    {
        QImage image = Target(2, 2);
        c.convert(c.data.data(), image);
        EXPECT_EQ(c.expected, Pixels(image)) << c.name;
    }
}

TEST(FrameConversionTest, Bayer8OverWholeBlocksAndATailMatchesThePixelRule)
{
    // 37 x 3 = 111 pixels: six blocks of sixteen and a tail of fifteen.
    QImage image = Target(37, 3);
    std::vector<std::uint8_t> data(111);
    std::vector<std::uint32_t> expected(111);
    for (std::size_t i = 0; i < data.size(); ++i)
    {
        // The factor 37 is odd, so the 111 values modulo 256 are all different, and a pixel that
        // is shifted, swapped or repeated shows up. The first is 11, or 0x0B, which the
        // multiplication below spreads to 0x0B0B0B.
        data[i] = static_cast<std::uint8_t>(i * 37 + 11);
        expected[i] = 0xFF000000U | data[i] * 0x010101U;
    }
    Controller::TransformBayer8Image(data.data(), image);
    EXPECT_EQ(expected, Pixels(image));
}

TEST(FrameConversionTest, PackedConverterWithAnOddPixelCountStopsAtTheLastPixel)
{
    // Three 12-bit samples need four and a half bytes, so the frame ends after five. A converter
    // that finished the second pair would read a sixth byte and write a fourth pixel, both out of
    // bounds.
    const std::vector<std::uint8_t> data = {0xAB, 0xCD, 0xEF, 0x40, 0x00};
    QImage image = Target(3, 1);
    Controller::TransformBayer12PackedImage(data.data(), image);
    EXPECT_EQ((std::vector<std::uint32_t>{0xFFABABAB, 0xFFEFEFEF, 0xFF404040}), Pixels(image));
}

// A frame of 640 x 480 has 307200 pixels: 307200 bytes at 8 bits, 614400 when 10 or 12 bits sit in
// 16-bit words, and 460800 packed, where two pixels share three bytes. The largest case gives
// 8589672450 bytes, about twice what 32 bits can hold.
TEST(FrameConversionTest, FrameBytesFollowTheBitsPerPixelOfTheFormat)
{
    EXPECT_EQ(640U * 480U, Controller::FrameBytes(LmrPixelFormatMono8, 640, 480));
    EXPECT_EQ(640U * 480U, Controller::FrameBytes(LmrPixelFormatBayerBG8, 640, 480));
    EXPECT_EQ(2U * 640U * 480U, Controller::FrameBytes(LmrPixelFormatMono10, 640, 480));
    EXPECT_EQ(2U * 640U * 480U, Controller::FrameBytes(LmrPixelFormatBayerGR12, 640, 480));
    EXPECT_EQ(3U * 640U * 480U / 2U, Controller::FrameBytes(LmrPixelFormatMono12Packed, 640, 480));
    EXPECT_EQ(3U * 640U * 480U / 2U, Controller::FrameBytes(LmrPixelFormatBayerRG12Packed, 640, 480));
    // 64-bit: a sensor at the largest size with 16-bit words does not wrap.
    EXPECT_EQ(2ULL * 65535ULL * 65535ULL, Controller::FrameBytes(LmrPixelFormatMono12, 65535, 65535));
}

// Random samples of the format's own depth, so that the transform library takes them as valid.
std::vector<std::uint8_t> RandomFrame(std::uint32_t format, std::uint32_t width, std::uint32_t height)
{
    // Seeding with the format makes the bytes the same in every run, so a failure can be repeated.
    std::mt19937 random(format);
    std::vector<std::uint8_t> data(Controller::FrameBytes(format, width, height));
    // Bits 16 to 23 of a format code hold the bits each pixel occupies in memory, which for
    // unpacked 10-bit and 12-bit samples is 16.
    const unsigned bitsPerPixel = (format >> 16) & 0xFFU;
    // The low 16 bits identify the format; 3 and 0x0C to 0x0F are the 10-bit ones. The depth
    // matters just for 16-bit words, so the value 12 that 8-bit and packed formats get here has no
    // effect.
    const unsigned depth = (format & 0xFFFFU) == 3 || ((format & 0xFFFFU) >= 0x0C && (format & 0xFFFFU) <= 0x0F)
                               ? 10U
                               : 12U;
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(random());
    // The odd bytes are the high halves of the words. The mask is 0x03 for 10 bits and 0x0F for
    // 12, which keeps samples at or below 0x3FF or 0xFFF.
    if (bitsPerPixel == 16)
        for (std::size_t i = 1; i < data.size(); i += 2)
            data[i] &= static_cast<std::uint8_t>((1U << (depth - 8)) - 1);
    return data;
}

struct FormatCase
{
    const char* name;
    std::uint32_t format;
    void (*grey)(const std::uint8_t*, QImage&); // null: not a grey-converted format
};

// Each format is converted with debayering on and off. The result must equal the library's image,
// except for a Bayer format with debayering off, which must equal its grey converter's image.
TEST(FrameConversionTest, OnlyBayerFramesWithoutDebayeringTakeTheGreyConverters)
{
    const std::vector<FormatCase> cases = {
        {"Mono8", LmrPixelFormatMono8, nullptr},
        {"Mono10", LmrPixelFormatMono10, nullptr},
        {"Mono12", LmrPixelFormatMono12, nullptr},
        {"Mono12Packed", LmrPixelFormatMono12Packed, nullptr},
        {"BayerGR8", LmrPixelFormatBayerGR8, &Controller::TransformBayer8Image},
        {"BayerRG8", LmrPixelFormatBayerRG8, &Controller::TransformBayer8Image},
        {"BayerGB8", LmrPixelFormatBayerGB8, &Controller::TransformBayer8Image},
        {"BayerBG8", LmrPixelFormatBayerBG8, &Controller::TransformBayer8Image},
        {"BayerGR10", LmrPixelFormatBayerGR10, &Controller::TransformBayer10Image},
        {"BayerRG10", LmrPixelFormatBayerRG10, &Controller::TransformBayer10Image},
        {"BayerGB10", LmrPixelFormatBayerGB10, &Controller::TransformBayer10Image},
        {"BayerBG10", LmrPixelFormatBayerBG10, &Controller::TransformBayer10Image},
        {"BayerGR12", LmrPixelFormatBayerGR12, &Controller::TransformBayer12Image},
        {"BayerRG12", LmrPixelFormatBayerRG12, &Controller::TransformBayer12Image},
        {"BayerGB12", LmrPixelFormatBayerGB12, &Controller::TransformBayer12Image},
        {"BayerBG12", LmrPixelFormatBayerBG12, &Controller::TransformBayer12Image},
        {"BayerGR12Packed", LmrPixelFormatBayerGR12Packed, &Controller::TransformBayer12PackedImage},
        {"BayerRG12Packed", LmrPixelFormatBayerRG12Packed, &Controller::TransformBayer12PackedImage},
        {"BayerGB12Packed", LmrPixelFormatBayerGB12Packed, &Controller::TransformBayer12PackedImage},
        {"BayerBG12Packed", LmrPixelFormatBayerBG12Packed, &Controller::TransformBayer12PackedImage},
    };
    // Both sides are even, so the frame consists of whole 2 x 2 mosaic cells, and its 48 pixels
    // fill exactly 72 bytes when packed.
    const std::uint32_t width = 8;
    const std::uint32_t height = 6;
    for (const FormatCase& c : cases)
    {
        const std::vector<std::uint8_t> data = RandomFrame(c.format, width, height);
        QImage library = Target(width, height);
        ASSERT_EQ(0, Controller::CopyToImage(data.data(), c.format, library)) << c.name;

        for (const bool debayering : {true, false})
        {
            // A fresh fill for each setting: a ConvertFrame that returned 0 without writing would
            // leave it standing and fail the comparison.
            QImage converted = Target(width, height);
            ASSERT_EQ(0, Controller::ConvertFrame(data.data(), c.format, debayering, converted)) << c.name;
            QImage expected = Target(width, height);
            if (!debayering && c.grey)
                c.grey(data.data(), expected);
            else
                expected = library;
            EXPECT_EQ(Pixels(expected), Pixels(converted)) << c.name << (debayering ? " debayering" : " grey");
        }
        if (c.grey)
        {
            // The two roads must differ for a colour mosaic, or the dispatch above proves nothing.
            QImage grey = Target(width, height);
            c.grey(data.data(), grey);
            EXPECT_NE(Pixels(grey), Pixels(library)) << c.name;
        }
    }
}

TEST(FrameConversionTest, CopyToImageRefusesTargetsItCannotFill)
{
    // 256 bytes are more than the 32 that an 8 x 4 Mono8 frame needs, so the refusals below cannot
    // come from short data.
    const std::vector<std::uint8_t> data(64 * 4, 0x40);

    // ARGB32 has the same 32 bits per pixel as RGB32, so the format itself must be checked, not
    // the pixel size.
    QImage alpha(8, 4, QImage::Format_ARGB32);
    EXPECT_EQ(LmrErrorBadParameter, Controller::CopyToImage(data.data(), LmrPixelFormatMono8, alpha));

    // Lines padded past 4 x width.
    std::vector<std::uint8_t> padded(4 * 40, 0);
    // Eight pixels take 32 bytes but each line here is 40 long. The image uses the vector's memory
    // without copying it, so the vector has to outlive the image.
    QImage wide(padded.data(), 8, 4, 40, QImage::Format_RGB32);
    EXPECT_EQ(LmrErrorWrongType, Controller::CopyToImage(data.data(), LmrPixelFormatMono8, wide));

    QImage image = Target(8, 4);
    EXPECT_NE(0, Controller::CopyToImage(data.data(), 0x0123ABCDU, image));
    EXPECT_EQ(std::vector<std::uint32_t>(32, 0xFF345678U), Pixels(image)) << "a refused call writes nothing";

    // The same data and image now succeed with a known format, which shows that the format code
    // alone caused the refusal above.
    ASSERT_EQ(0, Controller::CopyToImage(data.data(), LmrPixelFormatMono8, image));
    EXPECT_EQ(std::vector<std::uint32_t>(32, 0xFF404040U), Pixels(image));
}

TEST(ImageDoubleBufferTest, NewImagesAreBlackSeparateAndSwapFlipsThem)
{
    ImageDoubleBuffer buffer;
    EXPECT_TRUE(buffer.Front().isNull());
    EXPECT_TRUE(buffer.Back().isNull());

    buffer.SetImages(6, 4);
    buffer.Lock();
    for (QImage* image : {&buffer.Front(), &buffer.Back()})
    {
        EXPECT_EQ(QImage::Format_RGB32, image->format());
        EXPECT_EQ(QSize(6, 4), image->size());
        EXPECT_EQ(std::vector<std::uint32_t>(24, 0xFF000000U), Pixels(*image));
    }
    // Writer and reader work on the two images at once: they must not share their pixels.
    EXPECT_NE(buffer.Front().constBits(), buffer.Back().constBits());
    buffer.Back().fill(0xFF00FF00U);
    // The address is taken after the fill, which may itself give the image new memory. constBits
    // never detaches, so asking for it changes nothing.
    const uchar* back = buffer.Back().constBits();
    buffer.Unlock();

    buffer.Swap();
    buffer.Lock();
    // The same address in front means that Swap exchanges the images and copies no pixels.
    EXPECT_EQ(back, buffer.Front().constBits());
    EXPECT_EQ(0xFF00FF00U, buffer.Front().pixel(5, 3));
    // The new back is the former front, still black. A writer therefore finds old pixels in the
    // back and has to overwrite all of them.
    EXPECT_EQ(0xFF000000U, buffer.Back().pixel(0, 0));
    buffer.Unlock();

    buffer.SetDefImages();
    EXPECT_TRUE(buffer.Front().isNull());
    EXPECT_TRUE(buffer.Back().isNull());
}

// 0 is "no frame yet": the window counts a front whose number is above the last it saw at a restart, so every
// frame swapped in, the first one included, has a number above every earlier one.
TEST(ImageDoubleBufferTest, FramesAreNumberedFromOneAndOnAcrossRestarts)
{
    struct Case
    {
        const char* steps; // S swaps a frame in, I starts (new images), D stops (no images)
        std::uint64_t front;
        std::uint64_t last;
    };
    // In ISSI two frames are swapped in and then new images are made: the front holds no frame and
    // reads 0, while the last number stays 2. One more swap, as in ISSIS, gives 3 and not 1.
    for (const Case& c : {Case{"", 0, 0}, Case{"IS", 1, 1}, Case{"ISSS", 3, 3}, Case{"ISSI", 0, 2},
                          Case{"ISSIS", 3, 3}, Case{"ISD", 0, 1}, Case{"ISDIS", 2, 2}})
    {
        ImageDoubleBuffer buffer;
        for (const char* step = c.steps; *step; ++step)
        {
            if (*step == 'S')
                buffer.Swap();
            else if (*step == 'I')
                buffer.SetImages(2, 2);
            else
                buffer.SetDefImages();
        }
        buffer.Lock();
        EXPECT_EQ(buffer.FrontFrameNumber(), c.front) << c.steps;
        EXPECT_EQ(buffer.LastFrameNumber(), c.last) << c.steps;
        buffer.Unlock();
    }
}

// The window's pixmap keeps the pixels of the front it was made from until the next frame is shown. A writer
// that is ahead of the window must write elsewhere: writing into those pixels would copy the whole image
// first, once per frame. A copy that something keeps for longer (the detection's frame) costs one new image.
TEST(ImageDoubleBufferTest, AWriterAheadOfTheWindowNeitherCopiesNorChangesTheShownPixels)
{
    struct Case
    {
        const char* name;
        bool keepFirstFrame;
        // Three images are enough for the window's pixels, the current front and the back being
        // written. A frame kept elsewhere ties up a fourth.
        std::size_t mostImages;
    };
    for (const Case& c : {Case{"window only", false, 3}, Case{"a frame kept meanwhile", true, 4}})
    {
        ImageDoubleBuffer buffer;
        buffer.SetImages(64, 32);
        // Collects the distinct addresses that were written to; a buffer that made an image for
        // each of the twelve frames could exceed the limit.
        std::set<const uchar*> written;
        QPixmap shown;
        QImage kept;
        // Plays the writer for one frame: it fills the back under the lock, releases the lock and
        // then swaps.
        auto write = [&](QRgb colour) {
            buffer.Lock();
            QImage& back = buffer.Back();
            // A detached image has no other holder, so the fill below writes in place. On a shared
            // one Qt would first copy all the pixels.
            EXPECT_TRUE(back.isDetached()) << c.name;
            back.fill(colour);
            written.insert(back.constBits());
            buffer.Unlock();
            buffer.Swap();
        };
        // Each round writes two frames and shows the first, so the writer is always one ahead. Six
        // rounds give the colours 0 to 11, and the last front therefore ends in 0x0B.
        for (QRgb frame = 0; frame < 12; frame += 2)
        {
            write(0xFF100000U | frame);
            buffer.Lock();
            shown = QPixmap::fromImage(buffer.Front());
            // Kept is null in the first round alone, so it holds frame 0 to the end, and its
            // colour is checked after the loop.
            if (c.keepFirstFrame && kept.isNull())
                kept = shown.toImage();
            buffer.Unlock();
            // The window has not caught up with this one.
            write(0xFF100000U | (frame + 1));
            EXPECT_EQ(0xFF100000U | frame, shown.toImage().pixel(63, 31)) << c.name;
        }
        EXPECT_LE(written.size(), c.mostImages) << c.name << ": images are made once, not once per frame";
        buffer.Lock();
        EXPECT_EQ(0xFF10000BU, buffer.Front().pixel(0, 0)) << c.name;
        buffer.Unlock();
        if (c.keepFirstFrame)
        {
            EXPECT_EQ(0xFF100000U, kept.pixel(0, 0));
        }
    }
}

// The converter takes the overview's miniature from the frame itself where each sample is shown as its
// grey. The miniature must be exactly what the window would get by scaling the converted image.
TEST(FrameMiniatureTest, AMiniatureFromTheFrameIsTheConvertedImageScaledAsQtScalesIt)
{
    struct Format
    {
        const char* name;
        std::uint32_t format;
        bool debayering;
    };
    // Mono8 is grey under both settings, while the 8-bit Bayer formats are shown as grey just
    // without debayering.
    const Format formats[] = {{"Mono8", LmrPixelFormatMono8, true},           {"Mono8 grey", LmrPixelFormatMono8, false},
                              {"BayerGR8", LmrPixelFormatBayerGR8, false}, {"BayerRG8", LmrPixelFormatBayerRG8, false},
                              {"BayerGB8", LmrPixelFormatBayerGB8, false}, {"BayerBG8", LmrPixelFormatBayerBG8, false}};
    struct Sizes
    {
        QSize image;
        QSize bounds;
    };
    // The bounds limit both sides while the aspect ratio stays: 640 x 480 into 100 x 80 gives 100
    // x 75. The list also has odd sizes, a single pixel, and 30 x 20 into 90 x 60, which enlarges.
    const Sizes sizes[] = {{{2448, 2048}, {471, 391}}, {{640, 480}, {100, 80}},  {{37, 23}, {33, 21}},
                           {{64, 48}, {1, 1}},         {{1000, 999}, {123, 457}}, {{1936, 1216}, {489, 409}},
                           {{30, 20}, {90, 60}}};
    for (const Format& f : formats)
    {
        // FromGrey8 takes one byte per pixel as its grey, so this condition must hold before a
        // frame may be passed to it.
        ASSERT_TRUE(Controller::ShownAsGrey8(f.format, f.debayering)) << f.name;
        for (const Sizes& s : sizes)
        {
            SCOPED_TRACE(testing::Message() << f.name << " " << s.image.width() << "x" << s.image.height() << " into "
                                            << s.bounds.width() << "x" << s.bounds.height());
            const auto data = RandomFrame(f.format, s.image.width(), s.image.height());
            QImage converted = Target(s.image.width(), s.image.height());
            ASSERT_EQ(0, Controller::ConvertFrame(data.data(), f.format, f.debayering, converted));
            // The fast transformation picks single source pixels and blends none, so an exact
            // match is possible. The last conversion restores the 32-bit layout that Pixels relies
            // on, whatever format the pixmap returns.
            const QImage expected = QPixmap::fromImage(converted)
                                        .scaled(s.bounds, Qt::KeepAspectRatio, Qt::FastTransformation)
                                        .toImage()
                                        .convertToFormat(QImage::Format_RGB32);
            QImage miniature;
            ImageMiniature::FromGrey8(data.data(), s.image.width(), s.image.height(), s.bounds, miniature);
            ASSERT_EQ(expected.size(), miniature.size());
            // SizeFor has to predict the size that FromGrey8 really makes, for callers that need
            // it without a frame.
            EXPECT_EQ(ImageMiniature::SizeFor(s.image, s.bounds), miniature.size());
            EXPECT_EQ(Pixels(expected), Pixels(miniature));
        }
    }
}

TEST(FrameMiniatureTest, OnlyEightBitGreysAreTakenFromTheFrame)
{
    const struct
    {
        std::uint32_t format;
        bool debayering;
        // True where one byte is one shown grey. Debayering mixes neighbouring samples into
        // colours, and deeper samples are not one byte each, so both rule it out.
        bool fromFrame;
    } cases[] = {{LmrPixelFormatMono8, true, true},       {LmrPixelFormatBayerRG8, false, true},
                 {LmrPixelFormatBayerRG8, true, false},   {LmrPixelFormatBayerBG8, true, false},
                 {LmrPixelFormatMono10, false, false},    {LmrPixelFormatMono12, true, false},
                 {LmrPixelFormatMono12Packed, false, false}, {LmrPixelFormatBayerGR10, false, false},
                 {LmrPixelFormatBayerGB12, false, false}, {LmrPixelFormatBayerBG12Packed, false, false}};
    for (const auto& c : cases)
        EXPECT_EQ(c.fromFrame, Controller::ShownAsGrey8(c.format, c.debayering)) << std::hex << c.format;
}

TEST(FrameMiniatureTest, KeepsItsMemoryWhileTheSizeStaysAndIsNullWithoutBounds)
{
    const auto data = RandomFrame(LmrPixelFormatMono8, 320, 240);
    QImage miniature;
    ImageMiniature::FromGrey8(data.data(), 320, 240, QSize(100, 100), miniature);
    ASSERT_EQ(QSize(100, 75), miniature.size());
    const uchar* memory = miniature.constBits();
    ImageMiniature::FromGrey8(data.data(), 320, 240, QSize(100, 100), miniature);
    EXPECT_EQ(memory, miniature.constBits()) << "made once, not once per frame";

    // A copy still held elsewhere keeps its pixels: the next miniature goes into memory of its own.
    const QImage held = miniature;
    // Held and miniature share one block of memory at this point; writing into it would change the
    // held picture as well.
    ImageMiniature::FromGrey8(data.data(), 320, 240, QSize(100, 100), miniature);
    EXPECT_NE(held.constBits(), miniature.constBits());

    // A default QSize is -1 x -1, so invalid bounds are covered along with a zero on either side.
    for (const QSize bounds : {QSize(), QSize(0, 50), QSize(50, 0)})
    {
        ImageMiniature::FromGrey8(data.data(), 320, 240, bounds, miniature);
        EXPECT_TRUE(miniature.isNull());
    }
    // The bounds are valid here, so it is the missing frame that must leave the miniature null.
    ImageMiniature::FromGrey8(nullptr, 320, 240, QSize(100, 100), miniature);
    EXPECT_TRUE(miniature.isNull());
}

TEST(ImageDoubleBufferTest, MiniaturesSwapWithTheirImagesAndGoWithThem)
{
    ImageDoubleBuffer buffer;
    buffer.SetImages(64, 32);
    buffer.SetMiniatureBounds(QSize(16, 9));
    EXPECT_EQ(QSize(16, 9), buffer.MiniatureBounds());
    buffer.Lock();
    buffer.Back().fill(0xFF112233U);
    // The test plays the converter and puts the miniature in place itself. 16 x 8 is what a 64 x
    // 32 image becomes within 16 x 9.
    buffer.BackMiniature() = QImage(16, 8, QImage::Format_RGB32);
    buffer.BackMiniature().fill(0xFF112233U);
    EXPECT_TRUE(buffer.FrontMiniature().isNull());
    buffer.Unlock();
    buffer.Swap();
    buffer.Lock();
    EXPECT_EQ(0xFF112233U, buffer.Front().pixel(0, 0));
    EXPECT_EQ(0xFF112233U, buffer.FrontMiniature().pixel(0, 0));
    // The back received the front's null miniature, so the two slots are exchanged, like the
    // images, and not copied.
    EXPECT_TRUE(buffer.BackMiniature().isNull());
    buffer.Unlock();

    buffer.SetImages(64, 32);
    EXPECT_TRUE(buffer.FrontMiniature().isNull()) << "a new stream shows no miniature of the last";
    buffer.SetDefImages();
    EXPECT_TRUE(buffer.FrontMiniature().isNull());
}

} // namespace
