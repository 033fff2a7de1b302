/*
 * Hands out a frame's buffer and the image properties kept beside it. The getters answer straight
 * from the members, without a lock or a test of the API state, and only those returning a pointer
 * can fail.
 */
#include <LmrApi/Frame.h>

namespace LmrApi
{

Frame::Frame(std::uint32_t bufferSize) : buffer(bufferSize), imageSize(bufferSize)
{
}

LmrErrorType Frame::GetReceiveStatus(LmrFrameStatusType& result) const
{
    result = status;
    return LmrErrorSuccess;
}

LmrErrorType Frame::GetImage(std::uint8_t*& image)
{
    // The pointer refers to the frame's own buffer and must not be used after that is gone. It is
    // assigned even when the buffer is empty, so the returned code has to be tested first.
    image = buffer.data();
    return buffer.empty() ? LmrErrorNotFound : LmrErrorSuccess;
}

LmrErrorType Frame::GetImage(const std::uint8_t*& image) const
{
    image = buffer.data();
    return buffer.empty() ? LmrErrorNotFound : LmrErrorSuccess;
}

LmrErrorType Frame::GetBuffer(std::uint8_t*& result)
{
    return GetImage(result);
}

LmrErrorType Frame::GetImageSize(std::uint32_t& size) const
{
    size = imageSize;
    return LmrErrorSuccess;
}

LmrErrorType Frame::GetBufferSize(std::uint32_t& size) const
{
    size = static_cast<std::uint32_t>(buffer.size());
    return LmrErrorSuccess;
}

LmrErrorType Frame::GetWidth(std::uint32_t& result) const
{
    result = width;
    return LmrErrorSuccess;
}

LmrErrorType Frame::GetHeight(std::uint32_t& result) const
{
    result = height;
    return LmrErrorSuccess;
}

LmrErrorType Frame::GetPixelFormat(LmrPixelFormatType& result) const
{
    result = pixelFormat;
    return LmrErrorSuccess;
}

LmrErrorType Frame::GetFrameID(std::uint64_t& result) const
{
    result = frameId;
    return LmrErrorSuccess;
}

}
