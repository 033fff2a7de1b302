/*
 * Implements the library's entry points: two fill in an image record from a format code or name,
 * and one converts a grey or Bayer image to BGRA32. Arguments are checked before the conversion
 * starts, and running out of memory comes back as an error code. The setters leave the size field
 * and data pointer alone, so a caller sets size before calling them and data before converting.
 */
#include <LmrImageTransform/LmrImageTransform.h>

#include "FrameConversion.h"
#include "PixelFormatTable.h"

#include <new>

using LmrTransformDetail::FindPixelFormat;
using LmrTransformDetail::PixelFormatDescription;
using LmrTransformDetail::SampleLayout;

namespace
{

bool IsValidRecord(const LmrImage* image)
{
    // The caller fills in size beforehand; a record with a different size is refused before its
    // other fields are read.
    return image != nullptr && image->size == sizeof(LmrImage);
}

LmrErrorType SetImageInfo(const PixelFormatDescription* format, std::uint32_t width, std::uint32_t height,
                          LmrImage* image)
{
    // The record is checked before the format, so a bad record with an unknown format reports
    // LmrErrorBadParameter. Neither failure changes the record.
    if (!IsValidRecord(image) || width == 0 || height == 0)
    {
        return LmrErrorBadParameter;
    }
    if (format == nullptr)
    {
        return LmrErrorNotSupported;
    }
    image->imageInfo.pixelFormat = format->code;
    image->imageInfo.width = width;
    image->imageInfo.height = height;
    return LmrErrorSuccess;
}

bool IsUsableImage(const LmrImage* image)
{
    return IsValidRecord(image) && image->data != nullptr && image->imageInfo.width != 0 &&
           image->imageInfo.height != 0;
}

// sourceFormat can be null after an error, so the caller must test the result before using it.
LmrErrorType CheckTransform(const LmrImage* source, const LmrImage* destination,
                            const LmrTransformParameter* parameters, std::uint32_t count,
                            const PixelFormatDescription*& sourceFormat)
{
    if (!IsUsableImage(source) || !IsUsableImage(destination) || (count != 0 && parameters == nullptr))
    {
        return LmrErrorBadParameter;
    }
    // No parameters are supported, so a non-empty list is refused instead of being ignored.
    if (count != 0)
    {
        return LmrErrorNotSupported;
    }
    sourceFormat = FindPixelFormat(source->imageInfo.pixelFormat);
    // The format table lists BGRA32 so that the setters accept it for a destination; as a source
    // it has to be refused explicitly.
    if (sourceFormat == nullptr || sourceFormat->layout == SampleLayout::Bgra32 ||
        destination->imageInfo.pixelFormat != LmrImageFormatBgra32)
    {
        return LmrErrorNotSupported;
    }
    const std::uint32_t width = source->imageInfo.width;
    const std::uint32_t height = source->imageInfo.height;
    // The conversion neither scales nor crops, so both sizes must match exactly.
    if (destination->imageInfo.width != width || destination->imageInfo.height != height)
    {
        return LmrErrorBadParameter;
    }
    // Packed pairs must not straddle rows, and a mosaic needs a full 2 × 2 cell.
    if ((sourceFormat->layout == SampleLayout::Packed12 && width % 2 != 0) ||
        (sourceFormat->bayer && (width < 2 || height < 2)))
    {
        return LmrErrorBadParameter;
    }
    return LmrErrorSuccess;
}

}

LmrErrorType LmrSetImageInfoFromPixelFormat(std::uint32_t pixelFormat, std::uint32_t width, std::uint32_t height,
                                            LmrImage* image)
{
    return SetImageInfo(FindPixelFormat(pixelFormat), width, height, image);
}

LmrErrorType LmrSetImageInfoFromString(const char* formatName, std::uint32_t width, std::uint32_t height,
                                       LmrImage* image)
{
    // The lookup hands the name to strcmp, which must not get a null pointer.
    if (formatName == nullptr)
    {
        return LmrErrorBadParameter;
    }
    return SetImageInfo(FindPixelFormat(formatName), width, height, image);
}

LmrErrorType LmrImageTransform(const LmrImage* source, LmrImage* destination,
                               const LmrTransformParameter* parameters, std::uint32_t count)
{
    const PixelFormatDescription* format = nullptr;
    const LmrErrorType checked = CheckTransform(source, destination, parameters, count, format);
    if (checked != LmrErrorSuccess)
    {
        return checked;
    }
    // The caller must size both buffers; BGRA32 output takes 4 × width × height bytes, so 640 ×
    // 480 needs 1,228,800.
    const auto* input = static_cast<const std::uint8_t*>(source->data);
    auto* output = static_cast<std::uint8_t*>(destination->data);
    try
    {
        if (format->bayer)
        {
            LmrTransformDetail::ConvertBayerImage(*format, input, output, source->imageInfo.width,
                                                  source->imageInfo.height);
        }
        else
        {
            LmrTransformDetail::ConvertGreyImage(*format, input, output, source->imageInfo.width,
                                                 source->imageInfo.height);
        }
    }
    catch (const std::bad_alloc&)
    {
        // Line buffers are allocated before the first row is written, so the destination is untouched.
        return LmrErrorResourceNotAvailable;
    }
    return LmrErrorSuccess;
}
