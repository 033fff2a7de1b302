#ifndef LMRIMAGETRANSFORM_LMRIMAGETRANSFORM_H
#define LMRIMAGETRANSFORM_LMRIMAGETRANSFORM_H

#include <LmrApi/LmrErrorType.h>
#include <LmrApi/LmrPixelFormat.h>
#include <LmrImageTransform/LmrImage.h>

#include <cstdint>

// No transform parameter kind is offered yet; a call must pass a count of 0.
struct LmrTransformParameter;

// Sets the image information of image from a pixel format code; the data pointer is left as it is.
LmrErrorType LmrSetImageInfoFromPixelFormat(std::uint32_t pixelFormat, std::uint32_t width, std::uint32_t height,
                                            LmrImage* image);

// Same from a format name: "BGRA32" or the name of a source format such as "Mono8" or "BayerRG12Packed".
LmrErrorType LmrSetImageInfoFromString(const char* formatName, std::uint32_t width, std::uint32_t height,
                                       LmrImage* image);

// Converts source into destination (BGRA32 of the same size). On any failure nothing is written.
LmrErrorType LmrImageTransform(const LmrImage* source, LmrImage* destination,
                               const LmrTransformParameter* parameters, std::uint32_t count);

#endif
