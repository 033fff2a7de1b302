/*
 * Holds the fixed list of known pixel formats and finds an entry by numeric code or by name. The
 * returned pointers refer to static storage, so they stay valid while the program runs and must
 * not be freed. A null result means that the format is unknown.
 */
#include "PixelFormatTable.h"

#include <LmrApi/LmrPixelFormat.h>
#include <LmrImageTransform/LmrImage.h>

#include <cstring>
#include <iterator>

namespace LmrTransformDetail
{

namespace
{

// The flags are bayer, firstRowGreenFirst and firstRowRed, in that order. The two letters after
// Bayer name the first two pixels of row 0: GB starts with green in a row shared with blue, giving
// true, true, false. Formats that are not Bayer leave the last two flags false.
const PixelFormatDescription FORMATS[] = {
    {LmrPixelFormatMono8, "Mono8", SampleLayout::Byte, false, false, false},
    {LmrPixelFormatMono10, "Mono10", SampleLayout::Word10, false, false, false},
    {LmrPixelFormatMono12, "Mono12", SampleLayout::Word12, false, false, false},
    {LmrPixelFormatMono12Packed, "Mono12Packed", SampleLayout::Packed12, false, false, false},
    {LmrPixelFormatBayerGR8, "BayerGR8", SampleLayout::Byte, true, true, true},
    {LmrPixelFormatBayerRG8, "BayerRG8", SampleLayout::Byte, true, false, true},
    {LmrPixelFormatBayerGB8, "BayerGB8", SampleLayout::Byte, true, true, false},
    {LmrPixelFormatBayerBG8, "BayerBG8", SampleLayout::Byte, true, false, false},
    {LmrPixelFormatBayerGR10, "BayerGR10", SampleLayout::Word10, true, true, true},
    {LmrPixelFormatBayerRG10, "BayerRG10", SampleLayout::Word10, true, false, true},
    {LmrPixelFormatBayerGB10, "BayerGB10", SampleLayout::Word10, true, true, false},
    {LmrPixelFormatBayerBG10, "BayerBG10", SampleLayout::Word10, true, false, false},
    {LmrPixelFormatBayerGR12, "BayerGR12", SampleLayout::Word12, true, true, true},
    {LmrPixelFormatBayerRG12, "BayerRG12", SampleLayout::Word12, true, false, true},
    {LmrPixelFormatBayerGB12, "BayerGB12", SampleLayout::Word12, true, true, false},
    {LmrPixelFormatBayerBG12, "BayerBG12", SampleLayout::Word12, true, false, false},
    {LmrPixelFormatBayerGR12Packed, "BayerGR12Packed", SampleLayout::Packed12, true, true, true},
    {LmrPixelFormatBayerRG12Packed, "BayerRG12Packed", SampleLayout::Packed12, true, false, true},
    {LmrPixelFormatBayerGB12Packed, "BayerGB12Packed", SampleLayout::Packed12, true, true, false},
    {LmrPixelFormatBayerBG12Packed, "BayerBG12Packed", SampleLayout::Packed12, true, false, false},
    {LmrImageFormatBgra32, "BGRA32", SampleLayout::Bgra32, false, false, false}};

}

const PixelFormatDescription* FindPixelFormat(std::uint32_t code)
{
    for (const PixelFormatDescription& format : FORMATS)
    {
        if (format.code == code)
        {
            return &format;
        }
    }
    return nullptr;
}

// The match is exact and case-sensitive, so Mono8 is found but mono8 is not. name must not be
// null; LmrSetImageInfoFromString refuses null before calling.
const PixelFormatDescription* FindPixelFormat(const char* name)
{
    for (const PixelFormatDescription& format : FORMATS)
    {
        if (std::strcmp(format.name, name) == 0)
        {
            return &format;
        }
    }
    return nullptr;
}

}
