#ifndef LMRIMAGETRANSFORM_LINEUNPACK_H
#define LMRIMAGETRANSFORM_LINEUNPACK_H

#include <cstdint>

namespace LmrTransformDetail
{

// Little-endian 16-bit words holding `bits` significant bits, reduced to their 8 most significant bits.
// Bits above the format's depth are ignored so that they cannot spill into the result.
void UnpackWordRow(const std::uint8_t* source, std::uint8_t* line, std::uint32_t width, unsigned bits);

// 12-bit pixel pairs in 3 bytes; bytes 0 and 2 already hold the 8 most significant bits. Width is even.
void UnpackPackedRow(const std::uint8_t* source, std::uint8_t* line, std::uint32_t width);

}

#endif
