/*
 * Checks how the transform answers bad arguments: with the right error code and without writing to
 * the destination. Each case starts from a fresh, valid TransformCall, changes as little as needed
 * to make it invalid, runs it and then looks for changed sentinel bytes. A separate test runs the
 * unchanged call, which shows that the failures come from the changes and not from the starting
 * point.
 */
#include "TransformTestImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

using namespace TransformTest;

namespace
{

// Differs from the grey 0x40 and the alpha 0xFF that the valid call writes, so each byte it writes
// can be told from an untouched one.
constexpr std::uint8_t SENTINEL = 0xA5;

// A valid Mono8 4 × 2 call that each case breaks in one way.
struct TransformCall
{
    // Declaring the copy constructor below suppresses the implicit default constructor, so it is
    // asked for here.
    TransformCall() = default;
    // The records point into this object's own buffers.
    TransformCall(const TransformCall&) = delete;
    TransformCall& operator=(const TransformCall&) = delete;

    // The member order matters: members are initialised from top to bottom, and the records below
    // take the addresses of these buffers. The buffers are larger than the 8 and 32 bytes a 4 × 2
    // call uses.
    std::vector<std::uint8_t> raw = std::vector<std::uint8_t>(64, 0x40);
    std::vector<std::uint8_t> bgra = std::vector<std::uint8_t>(256, SENTINEL);
    LmrImage source = MakeImage(LmrPixelFormatMono8, 4, 2, raw.data());
    LmrImage destination = MakeImage(LmrImageFormatBgra32, 4, 2, bgra.data());
    const LmrTransformParameter* parameters = nullptr;
    std::uint32_t count = 0;
    // Passed separately from the records so that a case can send null while the record itself
    // stays valid.
    const LmrImage* sourcePointer = &source;
    LmrImage* destinationPointer = &destination;

    LmrErrorType Run()
    {
        return LmrImageTransform(sourcePointer, destinationPointer, parameters, count);
    }

    // Looks at all 256 bytes, so a write beyond the 32 byte image is noticed as well.
    bool DestinationUntouched() const
    {
        return std::all_of(bgra.begin(), bgra.end(), [](std::uint8_t b) { return b == SENTINEL; });
    }
};

class TransformArguments : public testing::Test
{
protected:
    TransformCall call;
};

}

TEST_F(TransformArguments, ValidCallSucceeds)
{
    EXPECT_EQ(call.Run(), LmrErrorSuccess);
    EXPECT_EQ(call.bgra[0], 0x40);
    // Eight pixels take 32 bytes: byte 31 is the alpha of the last pixel, and byte 32 is the first
    // one the call must leave alone.
    EXPECT_EQ(call.bgra[4 * 8 - 1], 0xFF);
    EXPECT_EQ(call.bgra[4 * 8], SENTINEL);
}

TEST_F(TransformArguments, EveryBadArgumentFailsAndWritesNothing)
{
    const unsigned parameterStorage = 0;
    // The case needs only an address that is not null, to tell a given parameter from a missing
    // one.
    const auto* someParameter = reinterpret_cast<const LmrTransformParameter*>(&parameterStorage);
    struct Case
    {
        std::string name;
        // Takes the call by reference because it cannot be copied. A std::function is used since
        // one of the lambdas captures a pointer, which a plain function pointer could not hold.
        std::function<void(TransformCall&)> breakIt;
        LmrErrorType expected;
    };
    // Cases about a zero or too small dimension change source and destination together; otherwise
    // the mismatch between the two could cause the error instead. Malformed arguments expect
    // LmrErrorBadParameter, while well-formed requests for an unknown format or any parameter
    // expect LmrErrorNotSupported.
    const Case cases[] = {
        {"null source", [](TransformCall& t) { t.sourcePointer = nullptr; }, LmrErrorBadParameter},
        {"null destination", [](TransformCall& t) { t.destinationPointer = nullptr; }, LmrErrorBadParameter},
        {"source size zero", [](TransformCall& t) { t.source.size = 0; }, LmrErrorBadParameter},
        {"source size short", [](TransformCall& t) { t.source.size = sizeof(LmrImage) - 8; },
         LmrErrorBadParameter},
        {"destination size long", [](TransformCall& t) { t.destination.size = sizeof(LmrImage) + 8; },
         LmrErrorBadParameter},
        {"null source data", [](TransformCall& t) { t.source.data = nullptr; }, LmrErrorBadParameter},
        {"null destination data", [](TransformCall& t) { t.destination.data = nullptr; }, LmrErrorBadParameter},
        {"zero width", [](TransformCall& t) { t.source.imageInfo.width = t.destination.imageInfo.width = 0; },
         LmrErrorBadParameter},
        {"zero height",
         [](TransformCall& t) { t.source.imageInfo.height = t.destination.imageInfo.height = 0; },
         LmrErrorBadParameter},
        {"destination narrower", [](TransformCall& t) { t.destination.imageInfo.width = 3; },
         LmrErrorBadParameter},
        {"destination taller", [](TransformCall& t) { t.destination.imageInfo.height = 3; },
         LmrErrorBadParameter},
        {"unknown source format", [](TransformCall& t) { t.source.imageInfo.pixelFormat = 0x01080099; },
         LmrErrorNotSupported},
        {"BGRA32 source", [](TransformCall& t) { t.source.imageInfo.pixelFormat = LmrImageFormatBgra32; },
         LmrErrorNotSupported},
        {"Mono8 destination",
         [](TransformCall& t) { t.destination.imageInfo.pixelFormat = LmrPixelFormatMono8; },
         LmrErrorNotSupported},
        {"parameters counted but missing", [](TransformCall& t) { t.count = 1; }, LmrErrorBadParameter},
        {"a parameter given",
         [someParameter](TransformCall& t) {
             // Pointer and count are set together, since a count without a pointer is the bad
             // parameter case above.
             t.parameters = someParameter;
             t.count = 1;
         },
         LmrErrorNotSupported},
        {"packed with odd width",
         [](TransformCall& t) {
             t.source.imageInfo.pixelFormat = LmrPixelFormatMono12Packed;
             t.source.imageInfo.width = t.destination.imageInfo.width = 3;
         },
         LmrErrorBadParameter},
        {"Bayer one pixel wide",
         [](TransformCall& t) {
             t.source.imageInfo.pixelFormat = LmrPixelFormatBayerRG8;
             t.source.imageInfo.width = t.destination.imageInfo.width = 1;
         },
         LmrErrorBadParameter},
        {"Bayer one row high",
         [](TransformCall& t) {
             t.source.imageInfo.pixelFormat = LmrPixelFormatBayerGB12;
             t.source.imageInfo.height = t.destination.imageInfo.height = 1;
         },
         LmrErrorBadParameter},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so neither a change nor a stray write carries over to the next
        // one.
        TransformCall broken;
        c.breakIt(broken);
        EXPECT_EQ(broken.Run(), c.expected);
        EXPECT_TRUE(broken.DestinationUntouched());
    }
}
