/*
 * Replaces defective pixels in outgoing frames and keeps the descriptions written for files. For a
 * frame, CorrectFrame checks the mode, asks SelectedDatasetFile for a file, decodes its pixels and
 * lets FramePixels overwrite each one in the buffer. The mode, the selection and the file are read
 * anew for every frame, so a change takes effect with the next one. When a step finds nothing
 * usable, the frame stays as it is. OnFileOperation handles the description operation separately
 * and shares no state with the correction.
 */
#include "Profiles/QuorralProFirmware.h"

#include "Profiles/QuorralProDataset.h"

#include <LmrApi/Virtual/Device.h>

#include <mutex>

namespace LmrApi
{
namespace Virtual
{
namespace Profiles
{

namespace
{

const char* const writeDescription = "WriteDescription";
const char* const factoryFile = "DPC_000";

// Decides how far away the nearest pixel of the same colour in a row is: two columns for the
// formats listed, one for any other.
bool IsBayer(LmrPixelFormatType format)
{
    switch (format)
    {
    case LmrPixelFormatBayerGR8: case LmrPixelFormatBayerRG8: case LmrPixelFormatBayerGB8: case LmrPixelFormatBayerBG8:
    case LmrPixelFormatBayerGR10: case LmrPixelFormatBayerRG10: case LmrPixelFormatBayerGB10: case LmrPixelFormatBayerBG10:
    case LmrPixelFormatBayerGR12: case LmrPixelFormatBayerRG12: case LmrPixelFormatBayerGB12: case LmrPixelFormatBayerBG12:
    case LmrPixelFormatBayerGR12Packed: case LmrPixelFormatBayerRG12Packed: case LmrPixelFormatBayerGB12Packed:
    case LmrPixelFormatBayerBG12Packed:
        return true;
    default:
        return false;
    }
}

// Pixel values of one raw frame: 8 bits, 16-bit little-endian words, or 12 bits packed two in three bytes.
class FramePixels
{
public:
    // Bits 16 to 23 of the format value are taken as the bits per pixel, which select the row size
    // and the layout used by Get and Set.
    FramePixels(std::uint8_t* buffer, std::size_t size, std::uint32_t width, std::uint32_t height,
                LmrPixelFormatType format)
        : buffer(buffer), width(width), height(height), bits((static_cast<std::uint32_t>(format) >> 16) & 0xFFu),
          step(IsBayer(format) ? 2 : 1)
    {
        // Rows start on a byte boundary, so an odd 12-bit row is rounded up: 5 pixels take 8
        // bytes. Any other bit count gives 0, which marks the frame invalid and turns Correct into
        // a no-op.
        rowBytes = bits == 8 ? width : bits == 16 ? 2ull * width : bits == 12 ? (3ull * width + 1) / 2 : 0;
        valid = rowBytes != 0 && rowBytes * height <= size;
    }

    // The pixel takes the mean of its nearest neighbours of the same colour in its row.
    void Correct(std::uint32_t x, std::uint32_t y)
    {
        // The coordinates come from a file and may lie outside the current frame; Get and Set do
        // no range check of their own.
        if (!valid || x >= width || y >= height)
            return;
        std::uint32_t sum = 0;
        std::uint32_t count = 0;
        // At an edge one neighbour is enough: with step 2, column 1 takes the value of column 3.
        // With no neighbour on either side the pixel keeps its value.
        if (x >= step)
        {
            sum += Get(x - step, y);
            ++count;
        }
        if (x + step < width)
        {
            sum += Get(x + step, y);
            ++count;
        }
        if (count != 0)
            Set(x, y, sum / count);
    }

private:
    std::uint32_t Get(std::uint32_t x, std::uint32_t y) const
    {
        const std::uint8_t* row = buffer + y * rowBytes;
        if (bits == 8)
            return row[x];
        if (bits == 16)
            return row[2 * x] | row[2 * x + 1] << 8;
        // The middle byte holds the low four bits of both pixels, the even one in its lower half.
        // The bytes AB 3C 12 read as 0xABC and 0x123.
        const std::uint8_t* pair = row + (x / 2) * 3;
        return x % 2 == 0 ? (pair[0] << 4 | (pair[1] & 0x0F)) : (pair[2] << 4 | pair[1] >> 4);
    }

    void Set(std::uint32_t x, std::uint32_t y, std::uint32_t value)
    {
        std::uint8_t* row = buffer + y * rowBytes;
        if (bits == 8)
            row[x] = static_cast<std::uint8_t>(value);
        else if (bits == 16)
        {
            row[2 * x] = static_cast<std::uint8_t>(value);
            row[2 * x + 1] = static_cast<std::uint8_t>(value >> 8);
        }
        else
        {
            // The middle byte is shared, so the half belonging to the other pixel is kept.
            std::uint8_t* pair = row + (x / 2) * 3;
            if (x % 2 == 0)
            {
                pair[0] = static_cast<std::uint8_t>(value >> 4);
                pair[1] = static_cast<std::uint8_t>((pair[1] & 0xF0) | (value & 0x0F));
            }
            else
            {
                pair[2] = static_cast<std::uint8_t>(value >> 4);
                pair[1] = static_cast<std::uint8_t>((pair[1] & 0x0F) | (value & 0x0F) << 4);
            }
        }
    }

    std::uint8_t* buffer;
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t bits;
    std::uint32_t step;
    std::uint64_t rowBytes = 0;
    bool valid = false;
};

}

LmrErrorType QuorralProFirmware::OnFileOperation(Device& device, const std::string& file, FileOperation, bool)
{
    std::string operation;
    // Other operations return success untouched, leaving the status the file store gave them.
    if (device.Features().GetEnum("FileOperationSelector", operation) != LmrErrorSuccess ||
        operation != writeDescription)
        return LmrErrorSuccess;
    // The file store does not know this operation and has reported "Failure"; the firmware runs it.
    std::string description;
    // On this path the status is left unchanged and the error goes back to the caller.
    if (!device.Files().Has(file) ||
        device.Features().GetString("FileDescriptionBuffer", description) != LmrErrorSuccess)
        return LmrErrorNotFound;
    // A later description of the same file replaces the earlier one.
    descriptions[file] = description;
    device.Features().SetEnum("FileOperationStatus", "Success");
    return LmrErrorSuccess;
}

void QuorralProFirmware::CorrectFrame(Device& device, std::uint8_t* buffer, std::size_t bufferSize,
                                      std::uint32_t width, std::uint32_t height, LmrPixelFormatType pixelFormat)
{
    std::string mode;
    if (device.Features().GetEnum("DPCMode", mode) != LmrErrorSuccess || mode != "On")
        return;
    const std::string file = SelectedDatasetFile(device);
    std::vector<std::uint8_t> content;
    if (file.empty() || device.Files().GetContent(file, content) != LmrErrorSuccess)
        return;
    FramePixels frame(buffer, bufferSize, width, height, pixelFormat);
    // Pixels are corrected in place in file order, so a pixel next to an earlier one reads its
    // corrected value.
    for (const QuorralProPixel& pixel : DecodeQuorralProPixels(content))
        frame.Correct(pixel.x, pixel.y);
}

std::string QuorralProFirmware::GetDescription(const std::string& file) const
{
    const auto found = descriptions.find(file);
    // An unknown file and a file with an empty description both give an empty string.
    return found == descriptions.end() ? std::string() : found->second;
}

std::string QuorralProFirmware::SelectedDatasetFile(Device& device) const
{
    std::string automatic;
    // The automatic choice wins over the selected id. An empty result means there is no set to
    // apply.
    if (device.Features().GetEnum("DPCDatasetAuto", automatic) == LmrErrorSuccess && automatic == "On")
        return device.Files().Has(factoryFile) ? factoryFile : std::string();
    std::int64_t selected = 0;
    if (device.Features().GetInteger("DPCDatasetFileId", selected) != LmrErrorSuccess)
        return std::string();
    for (const std::string& name : device.Files().GetNames())
    {
        std::int64_t id = 0;
        // The prefix test is needed because the id function accepts any name ending in an
        // underscore and digits. The first matching name is used.
        if (name.compare(0, 4, "DPC_") == 0 && QuorralProDatasetFileId(name, id) && id == selected)
            return name;
    }
    return std::string();
}

}
}
}
