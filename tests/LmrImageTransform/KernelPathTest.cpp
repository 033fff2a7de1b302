/*
 * Compares each kernel path of the image transform with a slow pixel-by-pixel conversion. The
 * fixture forces one path; the main test then fills a raw frame for each combination of format,
 * size and destination offset, converts it through TransformAt and compares the bytes with
 * Reference. Reference reads its pixels through Sample and Mirror, and Accepted says beforehand
 * which combinations the library has to refuse. The forced path lives outside the fixture, so it
 * is set before each test and put back afterwards. A separate test checks which path is picked for
 * the processor at hand.
 */
#include "TransformTestImages.h"

#include "KernelDispatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>

using namespace TransformTest;
using LmrTransformDetail::KernelPath;

namespace
{

// How samples lie in memory: Byte is one byte per pixel, Word10 and Word12 are two bytes with the
// low one first, and Packed12 puts two pixels into three bytes.
enum class Storage
{
    Byte,
    Word10,
    Word12,
    Packed12
};

// Bayer cells name the colour of the top-left 2 × 2 sites row by row; "" is a grey format.
struct Format
{
    const char* name;
    std::uint32_t code;
    Storage storage;
    const char* cell;
};

// Storage and cell steer the expected result in Sample and Reference, so a wrong entry here shows
// up as a mismatch in the kernels.
const Format FORMATS[] = {
    {"Mono8", LmrPixelFormatMono8, Storage::Byte, ""},
    {"Mono10", LmrPixelFormatMono10, Storage::Word10, ""},
    {"Mono12", LmrPixelFormatMono12, Storage::Word12, ""},
    {"Mono12Packed", LmrPixelFormatMono12Packed, Storage::Packed12, ""},
    {"BayerGR8", LmrPixelFormatBayerGR8, Storage::Byte, "GRBG"},
    {"BayerRG8", LmrPixelFormatBayerRG8, Storage::Byte, "RGGB"},
    {"BayerGB8", LmrPixelFormatBayerGB8, Storage::Byte, "GBRG"},
    {"BayerBG8", LmrPixelFormatBayerBG8, Storage::Byte, "BGGR"},
    {"BayerGR10", LmrPixelFormatBayerGR10, Storage::Word10, "GRBG"},
    {"BayerRG10", LmrPixelFormatBayerRG10, Storage::Word10, "RGGB"},
    {"BayerGB10", LmrPixelFormatBayerGB10, Storage::Word10, "GBRG"},
    {"BayerBG10", LmrPixelFormatBayerBG10, Storage::Word10, "BGGR"},
    {"BayerGR12", LmrPixelFormatBayerGR12, Storage::Word12, "GRBG"},
    {"BayerRG12", LmrPixelFormatBayerRG12, Storage::Word12, "RGGB"},
    {"BayerGB12", LmrPixelFormatBayerGB12, Storage::Word12, "GBRG"},
    {"BayerBG12", LmrPixelFormatBayerBG12, Storage::Word12, "BGGR"},
    {"BayerGR12Packed", LmrPixelFormatBayerGR12Packed, Storage::Packed12, "GRBG"},
    {"BayerRG12Packed", LmrPixelFormatBayerRG12Packed, Storage::Packed12, "RGGB"},
    {"BayerGB12Packed", LmrPixelFormatBayerGB12Packed, Storage::Packed12, "GBRG"},
    {"BayerBG12Packed", LmrPixelFormatBayerBG12Packed, Storage::Packed12, "BGGR"},
};

// Small and odd sizes, and widths on both sides of one and several vector blocks (16 and 32 pixels, with
// the two border pixels and the neighbours each block reads).
const std::pair<std::uint32_t, std::uint32_t> SIZES[] = {
    {1, 1}, {2, 2}, {3, 5}, {17, 9}, {33, 2}, {2, 33}, {4, 1}, {18, 3}, {20, 2}, {35, 3}, {36, 4},
    {37, 3}, {38, 2}, {52, 3}, {66, 5}, {69, 2}, {100, 3}, {131, 4}, {134, 3}};

std::size_t RawBytes(Storage storage, std::uint32_t width, std::uint32_t height)
{
    const std::size_t pixels = std::size_t{width} * height;
    switch (storage)
    {
    case Storage::Word10:
    case Storage::Word12:
        return 2 * pixels;
    case Storage::Packed12:
        // Two pixels take three bytes: 36 × 4 gives 144 pixels and 216 bytes. An odd pixel count
        // rounds down, as 3 × 5 gives 22, but those widths are refused by the transform anyway.
        return 3 * pixels / 2;
    case Storage::Byte:
        break;
    }
    return pixels;
}

// The 8-bit sample of one pixel, decoded from the storage's definition.
unsigned Sample(const Format& format, const std::vector<std::uint8_t>& raw, std::uint32_t width, std::uint32_t x,
                std::uint32_t y)
{
    const std::size_t i = std::size_t{y} * width + x;
    switch (format.storage)
    {
    case Storage::Word10:
        // The mask drops the six unused high bits, which Fill sets at random, and the shift keeps
        // the top 8 of 10 bits. Bytes FF FE make 0xFEFF, masked 0x2FF (767), and give 191.
        return ((raw[2 * i] | raw[2 * i + 1] << 8) & 0x3FFu) >> 2;
    case Storage::Word12:
        return ((raw[2 * i] | raw[2 * i + 1] << 8) & 0xFFFu) >> 4;
    case Storage::Packed12:
        // The middle byte of each triple holds only low bits, so it is skipped. With width 6 a row
        // is 9 bytes, and x = 5 reads byte 3 * 2 + 2 = 8 of its row.
        return raw[std::size_t{y} * (3 * width / 2) + 3 * (x / 2) + (x % 2 == 0 ? 0 : 2)];
    case Storage::Byte:
        break;
    }
    return raw[i];
}

// Reflects a coordinate about the edge pixel without repeating it: for n = 4, -1 becomes 1 and 4
// becomes 2. The parity stays the same, so a mirrored neighbour has the Bayer colour of the one it
// replaces. Asking for a neighbour needs n of at least 2.
std::uint32_t Mirror(int i, std::uint32_t n)
{
    if (i < 0)
    {
        return static_cast<std::uint32_t>(-i);
    }
    return static_cast<std::uint32_t>(i) >= n ? 2 * n - 2 - static_cast<std::uint32_t>(i)
                                              : static_cast<std::uint32_t>(i);
}

// A plain, pixel-by-pixel bilinear demosaic with mirrored borders, or grey for a mono format.
std::vector<std::uint8_t> Reference(const Format& format, const std::vector<std::uint8_t>& raw, std::uint32_t width,
                                    std::uint32_t height)
{
    std::vector<std::uint8_t> bgra;
    const std::string cell = format.cell;
    for (std::uint32_t y = 0; y < height; ++y)
    {
        for (std::uint32_t x = 0; x < width; ++x)
        {
            // Offsets are at most one pixel each way, which a single reflection in Mirror covers.
            auto at = [&](int dx, int dy) {
                return Sample(format, raw, width, Mirror(static_cast<int>(x) + dx, width),
                              Mirror(static_cast<int>(y) + dy, height));
            };
            // A grey format stops at this sample and asks for no neighbour, which is why sizes
            // with a side of 1 work for it.
            unsigned blue = at(0, 0);
            unsigned green = blue;
            unsigned red = blue;
            if (!cell.empty())
            {
                const char site = cell[2 * (y % 2) + x % 2];
                // Adding half the divisor rounds halves up, and the kernels must round the same
                // way: neighbours 0 and 1 average to 1, not 0.
                const unsigned sideways = (at(-1, 0) + at(1, 0) + 1) / 2;
                const unsigned upDown = (at(0, -1) + at(0, 1) + 1) / 2;
                const unsigned cross = (at(-1, 0) + at(1, 0) + at(0, -1) + at(0, 1) + 2) / 4;
                const unsigned corners = (at(-1, -1) + at(1, -1) + at(-1, 1) + at(1, 1) + 2) / 4;
                // Tells whether this row holds the red sites. In "GBRG" the R is at index 2, so 2
                // / 2 = 1 and the odd rows are red.
                const bool redRow = cell.find('R') / 2 == y % 2;
                if (site == 'G')
                {
                    // A green site in a red row has red to its left and right and blue above and
                    // below; in a blue row it is the other way round.
                    red = redRow ? sideways : upDown;
                    blue = redRow ? upDown : sideways;
                }
                else
                {
                    // A red or blue site has green on its four sides and the opposite colour on
                    // its four corners.
                    green = cross;
                    red = site == 'R' ? at(0, 0) : corners;
                    blue = site == 'B' ? at(0, 0) : corners;
                }
            }
            bgra.insert(bgra.end(), {static_cast<std::uint8_t>(blue), static_cast<std::uint8_t>(green),
                                     static_cast<std::uint8_t>(red), 0xFF});
        }
    }
    return bgra;
}

// Packed formats need an even width because two pixels share three bytes, and Bayer formats need
// two pixels each way to hold a whole cell. Check this before calling Reference, whose mirroring
// relies on it.
bool Accepted(const Format& format, std::uint32_t width, std::uint32_t height)
{
    const bool bayer = format.cell[0] != '\0';
    return !(format.storage == Storage::Packed12 && width % 2 != 0) && !(bayer && (width < 2 || height < 2));
}

// Uniform bytes, or only the extremes 0, 1, 254, 255, where a carry or a rounding slip shows first.
std::vector<std::uint8_t> Fill(std::size_t count, bool extremes, std::mt19937& random)
{
    static const std::uint8_t EXTREMES[] = {0, 1, 254, 255};
    std::vector<std::uint8_t> raw(count);
    for (std::uint8_t& byte : raw)
    {
        byte = extremes ? EXTREMES[random() % 4] : static_cast<std::uint8_t>(random());
    }
    return raw;
}

// Converts into a buffer at the given byte offset from an allocation's start, so that rows start at
// every alignment the vector stores care about; the bytes around the image must stay untouched.
LmrErrorType TransformAt(std::uint32_t format, std::uint32_t width, std::uint32_t height,
                         std::vector<std::uint8_t>& raw, std::size_t offset, std::vector<std::uint8_t>& bgra)
{
    const std::size_t bytes = std::size_t{4} * width * height;
    // Guard bytes lie on both sides: offset bytes in front and 64 behind. The offset must not
    // exceed 64, the length of the pattern the front is compared with.
    std::vector<std::uint8_t> buffer(offset + bytes + 64, 0x5A);
    const LmrImage source = MakeImage(format, width, height, raw.data());
    LmrImage destination = MakeImage(LmrImageFormatBgra32, width, height, buffer.data() + offset);
    const LmrErrorType result = LmrImageTransform(&source, &destination, nullptr, 0);
    const std::vector<std::uint8_t> untouched(64, 0x5A);
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(offset), untouched.begin()));
    EXPECT_TRUE(std::equal(buffer.end() - 64, buffer.end(), untouched.begin()));
    // Only the image itself is handed back, so after a refused call the caller sees nothing but
    // the 0x5A fill.
    bgra.assign(buffer.begin() + static_cast<std::ptrdiff_t>(offset),
                buffer.begin() + static_cast<std::ptrdiff_t>(offset + bytes));
    return result;
}

struct PathCase
{
    KernelPath path;
    bool streaming;
};

// The result becomes part of a test name, for which GoogleTest takes only letters, digits and
// underscores, and it must differ between cases.
std::string CaseName(const PathCase& param)
{
    const char* name = "Scalar";
    switch (param.path)
    {
    case KernelPath::Avx2:
        name = "Avx2";
        break;
    case KernelPath::Sse2:
        name = "Sse2";
        break;
    case KernelPath::Scalar:
        break;
    }
    return std::string(name) + (param.streaming ? "Streaming" : "");
}

std::string PathName(const testing::TestParamInfo<PathCase>& info)
{
    return CaseName(info.param);
}

// Keeps the test list free of the parameter's padding bytes.
void PrintTo(const PathCase& param, std::ostream* out)
{
    *out << CaseName(param);
}

class KernelPathTest : public testing::TestWithParam<PathCase>
{
protected:
    void SetUp() override
    {
        // A path that cannot be forced skips the test instead of failing it, so the suite also
        // runs on older processors and other builds.
        if (!LmrTransformDetail::ForceKernelPath(GetParam().path))
        {
            GTEST_SKIP() << "this build or processor has no such path";
        }
        if (GetParam().streaming)
        {
            LmrTransformDetail::ForceStreaming();
        }
    }

    void TearDown() override
    {
        // GoogleTest calls this after a skipped SetUp too. Without it the next test would start
        // with this test's path still forced.
        LmrTransformDetail::ResetKernelPath();
    }
};

}

// Raw buffers are exactly as large as the frame, so a vector load past a row's or the frame's end is
// caught by the address sanitizer in the test build. Destination offsets of 0, 4 and 1 bytes give rows that
// streamed stores can align, rows they can align only for grey, and rows they cannot align at all.
TEST_P(KernelPathTest, EveryFormatAndSizeMatchesThePlainReference)
{
    // The fixed seed, together with a Fill for every combination, even the refused ones, gives
    // each path the same frames and makes a failure repeatable.
    std::mt19937 random(23);
    for (const Format& format : FORMATS)
    {
        for (const auto& size : SIZES)
        {
            const std::uint32_t width = size.first;
            const std::uint32_t height = size.second;
            for (std::size_t offset : {0, 4, 1})
            {
                // Offset 4 doubles as the switch for extreme bytes; offsets 0 and 1 use uniform
                // ones.
                const bool extremes = offset == 4;
                SCOPED_TRACE(std::string(format.name) + " " + std::to_string(width) + "x" + std::to_string(height) +
                             " at offset " + std::to_string(offset) + (extremes ? " extremes" : " uniform"));
                std::vector<std::uint8_t> raw = Fill(RawBytes(format.storage, width, height), extremes, random);
                std::vector<std::uint8_t> bgra;
                const LmrErrorType result = TransformAt(format.code, width, height, raw, offset, bgra);
                if (!Accepted(format, width, height))
                {
                    EXPECT_EQ(result, LmrErrorBadParameter);
                    // A refusal must come before the first write, so the whole image area still
                    // holds the fill pattern.
                    EXPECT_EQ(bgra, std::vector<std::uint8_t>(bgra.size(), 0x5A));
                    continue;
                }
                ASSERT_EQ(result, LmrErrorSuccess);
                const std::vector<std::uint8_t> expected = Reference(format, raw, width, height);
                // Guards the indexing below, which reads both buffers at the same position.
                ASSERT_EQ(bgra.size(), expected.size());
                for (std::size_t i = 0; i < expected.size(); ++i)
                {
                    if (bgra[i] != expected[i])
                    {
                        // Byte 75 of a 17 pixel wide image is pixel 18, reported as 1,1 byte 3,
                        // which is alpha.
                        const std::size_t pixel = i / 4;
                        // The braces widen the bytes to unsigned; a uint8_t would be streamed as a
                        // character.
                        ADD_FAILURE() << "first difference at pixel " << pixel % width << "," << pixel / width
                                      << " byte " << i % 4 << ": " << unsigned{bgra[i]} << " instead of "
                                      << unsigned{expected[i]};
                        // One difference per image is enough; a broken kernel would otherwise
                        // report thousands of bytes.
                        break;
                    }
                }
            }
        }
    }
}

// Streaming is paired with the two vector paths only. All cases are held to the same reference, so
// passing them also shows that the paths agree with each other.
INSTANTIATE_TEST_SUITE_P(Paths, KernelPathTest,
                         testing::Values(PathCase{KernelPath::Scalar, false}, PathCase{KernelPath::Sse2, false},
                                         PathCase{KernelPath::Sse2, true}, PathCase{KernelPath::Avx2, false},
                                         PathCase{KernelPath::Avx2, true}),
                         PathName);

// A build that lost its AVX2 code generation would silently fall back to the slower path.
TEST(KernelDispatch, TheBestPathIsTheWidestThisProcessorRuns)
{
#if defined(__GNUC__) && defined(__x86_64__)
    // SSE2 belongs to every x86-64 processor, so it is the lowest result expected here.
    const bool avx2 = __builtin_cpu_supports("avx2");
    EXPECT_EQ(LmrTransformDetail::BestKernelPath(), avx2 ? KernelPath::Avx2 : KernelPath::Sse2);
    // Compares addresses, so the active table has to be the very object of the chosen path. This
    // holds only while no path is forced.
    EXPECT_EQ(&LmrTransformDetail::ActiveRowKernels(),
              avx2 ? LmrTransformDetail::Avx2RowKernels() : LmrTransformDetail::Sse2RowKernels());
#else
    EXPECT_EQ(LmrTransformDetail::BestKernelPath(), KernelPath::Scalar);
#endif
}
