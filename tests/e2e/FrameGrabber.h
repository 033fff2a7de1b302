#ifndef TESTS_E2E_FRAMEGRABBER_H
#define TESTS_E2E_FRAMEGRABBER_H

#include <LmrApi/LmrApi.h>

#include <cstdint>
#include <vector>

namespace EndToEnd
{

// Streams until a few frames have arrived and returns the raw bytes of the last complete one; empty when
// the camera delivers none in time.
std::vector<std::uint8_t> GrabFrame(const LmrApi::CameraPtr& camera);

}

#endif
