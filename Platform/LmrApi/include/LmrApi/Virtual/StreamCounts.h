#ifndef LMRAPI_VIRTUAL_STREAMCOUNTS_H
#define LMRAPI_VIRTUAL_STREAMCOUNTS_H

#include <cstdint>

namespace LmrApi
{
namespace Virtual
{

// What a camera's sensor did since the camera was plugged in.
struct StreamCounts
{
    // Frame-rate ticks while an acquisition ran.
    std::uint64_t ticks = 0;
    // Ticks that found no frame queued: the camera lost that frame for want of a buffer.
    std::uint64_t starved = 0;
};

}
}

#endif
