#ifndef LMRAPI_PROFILES_DEFECTWORDS_H
#define LMRAPI_PROFILES_DEFECTWORDS_H

#include <LmrApi/LmrPixelFormat.h>
#include <LmrApi/Profiles/PixelRun.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace LmrApi
{
namespace Virtual
{
namespace Profiles
{

// The row-ordered 16-bit words in which both camera families store their defects: a row marker
// (0x8000 | y), then single pixels (x) and runs (0x4000 | first, 0x4000 | last), ended by 0xC000.
namespace DefectWords
{

const std::uint16_t RowMarker = 0x8000;
const std::uint16_t RunWord = 0x4000;
const std::uint16_t EndWord = 0xC000;

// The words of the runs, rows ascending and columns ascending within a row, without the end word.
std::vector<std::uint16_t> Encode(std::vector<PixelRun> runs);

// The runs of the words in bytes [begin, end): stops at the end word or at the end of the range; a run
// start without its end word is dropped.
std::vector<PixelRun> Decode(const std::vector<std::uint8_t>& bytes, std::size_t begin, std::size_t end);

void Append16(std::vector<std::uint8_t>& bytes, std::uint16_t value);
void Append32(std::vector<std::uint8_t>& bytes, std::uint32_t value);
// False when the value would lie beyond the bytes.
bool Read16(const std::vector<std::uint8_t>& bytes, std::size_t position, std::uint16_t& value);
bool Read32(const std::vector<std::uint8_t>& bytes, std::size_t position, std::uint32_t& value);

// Replaces each listed pixel of a raw frame by its neighbours of the same colour: single pixels by their
// left and right neighbours, runs by the rows above and below. Mono and Bayer formats of 8 bits or 16-bit
// containers; other formats and frames smaller than width x height are left alone.
void CorrectPixels(const std::vector<PixelRun>& runs, std::uint8_t* buffer, std::size_t bufferSize,
                   std::uint32_t width, std::uint32_t height, LmrPixelFormatType pixelFormat);

}
}
}
}

#endif
