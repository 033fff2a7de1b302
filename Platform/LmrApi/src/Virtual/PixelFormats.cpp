/*
 * Holds one fixed table of pixel formats and answers from it: a lookup by numeric code, the byte
 * size of a frame, and the enum entries for a list of formats. The size and the entries go through
 * the same lookup, so a format missing from the table yields 0 bytes and no entry.
 */
#include <LmrApi/Virtual/PixelFormats.h>

namespace LmrApi
{
namespace Virtual
{

const std::vector<PixelFormatInfo>& AllPixelFormats()
{
    // Built at the first call and never changed, so pointers into it from FindPixelFormat stay
    // valid until static objects are destroyed.
    static const std::vector<PixelFormatInfo> formats = {
        {LmrPixelFormatMono8, "Mono8", 8, false, ""},
        {LmrPixelFormatMono10, "Mono10", 10, false, ""},
        {LmrPixelFormatMono12, "Mono12", 12, false, ""},
        {LmrPixelFormatMono12Packed, "Mono12Packed", 12, true, ""},
        {LmrPixelFormatBayerGR8, "BayerGR8", 8, false, "GRBG"},
        {LmrPixelFormatBayerRG8, "BayerRG8", 8, false, "RGGB"},
        {LmrPixelFormatBayerGB8, "BayerGB8", 8, false, "GBRG"},
        {LmrPixelFormatBayerBG8, "BayerBG8", 8, false, "BGGR"},
        {LmrPixelFormatBayerGR10, "BayerGR10", 10, false, "GRBG"},
        {LmrPixelFormatBayerRG10, "BayerRG10", 10, false, "RGGB"},
        {LmrPixelFormatBayerGB10, "BayerGB10", 10, false, "GBRG"},
        {LmrPixelFormatBayerBG10, "BayerBG10", 10, false, "BGGR"},
        {LmrPixelFormatBayerGR12, "BayerGR12", 12, false, "GRBG"},
        {LmrPixelFormatBayerRG12, "BayerRG12", 12, false, "RGGB"},
        {LmrPixelFormatBayerGB12, "BayerGB12", 12, false, "GBRG"},
        {LmrPixelFormatBayerBG12, "BayerBG12", 12, false, "BGGR"},
        {LmrPixelFormatBayerGR12Packed, "BayerGR12Packed", 12, true, "GRBG"},
        {LmrPixelFormatBayerRG12Packed, "BayerRG12Packed", 12, true, "RGGB"},
        {LmrPixelFormatBayerGB12Packed, "BayerGB12Packed", 12, true, "GBRG"},
        {LmrPixelFormatBayerBG12Packed, "BayerBG12Packed", 12, true, "BGGR"},
    };
    return formats;
}

const PixelFormatInfo* FindPixelFormat(std::int64_t code)
{
    for (const PixelFormatInfo& format : AllPixelFormats())
        if (static_cast<std::int64_t>(format.code) == code)
            return &format;
    return nullptr;
}

std::uint64_t PayloadSize(LmrPixelFormatType format, std::uint32_t width, std::uint32_t height)
{
    const PixelFormatInfo* info = FindPixelFormat(format);
    if (!info)
        return 0;
    // Widened before the multiplication, because 65536 x 65536 would already wrap to 0 in 32 bits.
    const std::uint64_t pixels = std::uint64_t(width) * height;
    // Two packed samples share three bytes and an odd last one takes two: 3 pixels are 36 bits,
    // rounded up to 5 bytes. Unpacked samples over 8 bits take two whole bytes.
    if (info->packed)
        return (pixels * 12 + 7) / 8;
    return pixels * (info->bits > 8 ? 2 : 1);
}

std::vector<EnumEntryProfile> PixelFormatEntries(const std::vector<LmrPixelFormatType>& formats)
{
    std::vector<EnumEntryProfile> entries;
    // The order and the duplicates of the input are kept.
    for (LmrPixelFormatType format : formats)
        if (const PixelFormatInfo* info = FindPixelFormat(format))
            entries.push_back({info->name, static_cast<std::int64_t>(format), true});
    return entries;
}

}
}
