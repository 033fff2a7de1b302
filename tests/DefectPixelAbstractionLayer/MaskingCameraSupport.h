/*
 * Provides synthetic Mono8 frames and small helpers for tests of defect correction on an emulated
 * camera. A test builds a frame with a smooth background, brightens the pixels that play the
 * defects, lets the device correct the buffer and then counts the bright pixels left or compares
 * single values with a neighbour mean. The other helpers compare defect lists, turn an exception
 * into its message and pick the memory writes out of the shared call log.
 */
#ifndef TESTS_DPAL_MASKINGCAMERASUPPORT_H
#define TESTS_DPAL_MASKINGCAMERASUPPORT_H

#include "DefectPixelAbstractionLayer/Source/SensorDefect.h"
#include "QRVTools/src/Exception.h"

#include <LmrApi/Virtual/VirtualCameras.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace MaskingCamera {

using Bytes = std::vector<std::uint8_t>;

// The background ends at 30 + 119 = 149, so neither it nor a mean of two background values can
// reach 250. brightCount relies on this gap.
const std::uint8_t Bright = 250;

// A smooth background, so that a neighbour mean differs from the bright defect value.
inline std::uint8_t background(std::uint32_t x, std::uint32_t y)
{
    // The remainder keeps values between 30 and 149. Example: (10, 5) gives 30 + (30 + 35) % 120 =
    // 95.
    return static_cast<std::uint8_t>(30 + (3 * x + 7 * y) % 120);
}

inline std::uint8_t mean(std::uint8_t a, std::uint8_t b)
{
    // The sum is computed as int, so it cannot overflow a byte, and the division rounds down: 31
    // and 34 give 32.
    return static_cast<std::uint8_t>((a + b) / 2);
}

struct Mono8Frame
{
    Mono8Frame(std::uint32_t frameWidth, std::uint32_t frameHeight)
        : width(frameWidth)
        , height(frameHeight)
        , pixels(frameWidth * frameHeight)
    {
        for (std::uint32_t y = 0; y < height; ++y)
        {
            for (std::uint32_t x = 0; x < width; ++x)
            {
                at(x, y) = background(x, y);
            }
        }
    }

    // Pixels are stored row by row without padding. The index is not checked, so x must stay below
    // width and y below height.
    std::uint8_t& at(std::uint32_t x, std::uint32_t y) { return pixels[y * width + x]; }

    // The rectangle is not clipped; x + w and y + h must stay within the frame.
    void brighten(std::uint32_t x, std::uint32_t y, std::uint32_t w = 1, std::uint32_t h = 1)
    {
        for (std::uint32_t row = y; row < y + h; ++row)
        {
            for (std::uint32_t column = x; column < x + w; ++column)
            {
                at(column, row) = Bright;
            }
        }
    }

    std::size_t brightCount() const
    {
        std::size_t count = 0;
        for (std::uint8_t value : pixels)
        {
            count += value == Bright ? 1 : 0;
        }
        return count;
    }

    void correctBy(LmrApi::Virtual::Device& device)
    {
        // The device gets the frame's own buffer, one byte per pixel, so the size equals width *
        // height.
        device.CorrectFrame(pixels.data(), pixels.size(), width, height, LmrPixelFormatMono8);
    }

    std::uint32_t width;
    std::uint32_t height;
    Bytes pixels;
};

inline ::testing::AssertionResult sameDefects(const QRV::DPC::SensorDefectList& expected,
                                              const QRV::DPC::SensorDefectList& actual)
{
    if (expected.size() != actual.size())
    {
        return ::testing::AssertionFailure() << actual.size() << " defects instead of " << expected.size();
    }
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        // Compares the defects themselves, not the pointers, and by position: the same defects in
        // another order count as different. Neither list may hold a null pointer.
        if (!(*expected[i] == *actual[i]))
        {
            return ::testing::AssertionFailure() << "defect " << i << " differs";
        }
    }
    return ::testing::AssertionSuccess();
}

// The message of the QRV::System::Exception the call throws, or "no exception".
inline std::string messageOf(const std::function<void()>& call)
{
    try
    {
        call();
    }
    catch (const QRV::System::Exception& error)
    {
        return error.GetMessage();
    }
    return "no exception";
}

// The sizes of the memory writes in the call log, with their addresses.
inline std::vector<std::pair<std::uint64_t, std::uint64_t>> memoryWrites()
{
    std::vector<std::pair<std::uint64_t, std::uint64_t>> writes;
    for (const LmrApi::Virtual::CallRecord& call : LmrApi::Virtual::GetCallLog())
    {
        if (call.operation == "WriteMemory")
        {
            // Each pair is (address, size), in the order of the log. Clear the log first to see
            // the writes of a single step.
            writes.emplace_back(call.address, call.size);
        }
    }
    return writes;
}

} // namespace MaskingCamera

#endif
