#ifndef LMRAPI_FRAME_H
#define LMRAPI_FRAME_H

#include <LmrApi/LmrCommonTypes.h>
#include <LmrApi/LmrErrorType.h>
#include <LmrApi/LmrPixelFormat.h>

#include <atomic>
#include <cstdint>
#include <vector>

namespace LmrApi
{

namespace Virtual
{
class Acquisition;
}

// One frame buffer of an acquisition. It owns its memory, so the image stays valid for as long as the
// application holds the frame, also after the frames were revoked.
class Frame
{
public:
    explicit Frame(std::uint32_t bufferSize);

    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    LmrErrorType GetReceiveStatus(LmrFrameStatusType& status) const;
    LmrErrorType GetImage(std::uint8_t*& image);
    LmrErrorType GetImage(const std::uint8_t*& image) const;
    LmrErrorType GetBuffer(std::uint8_t*& buffer);
    LmrErrorType GetImageSize(std::uint32_t& size) const;
    LmrErrorType GetBufferSize(std::uint32_t& size) const;
    LmrErrorType GetWidth(std::uint32_t& width) const;
    LmrErrorType GetHeight(std::uint32_t& height) const;
    LmrErrorType GetPixelFormat(LmrPixelFormatType& pixelFormat) const;
    // Counts every frame the sensor took in this acquisition, also those dropped for want of a buffer.
    LmrErrorType GetFrameID(std::uint64_t& frameId) const;

private:
    friend class Virtual::Acquisition;

    std::vector<std::uint8_t> buffer;
    std::uint32_t imageSize = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    LmrPixelFormatType pixelFormat = LmrPixelFormatMono8;
    LmrFrameStatusType status = LmrFrameStatusInvalid;
    std::uint64_t frameId = 0;
    // The acquisition the frame is announced to (0: none) and whether it waits in its queue.
    std::atomic<std::uint64_t> acquisitionId{0};
    bool queued = false;
};

}

#endif
