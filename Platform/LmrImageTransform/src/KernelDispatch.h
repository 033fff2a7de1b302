#ifndef LMRIMAGETRANSFORM_KERNELDISPATCH_H
#define LMRIMAGETRANSFORM_KERNELDISPATCH_H

#include "RowKernels.h"

#include <cstddef>

namespace LmrTransformDetail
{

enum class KernelPath
{
    Scalar,
    Sse2,
    Avx2
};

// The fastest path that this build has and this processor runs, chosen once.
KernelPath BestKernelPath();

// The kernels a conversion uses: the best path, or the one a test has forced.
const RowKernels& ActiveRowKernels();

// Whether a conversion writing this many bytes streams them past the caches. An image larger than a
// last-level cache would only evict what is there and then be read back from memory anyway; a smaller
// one is left in the cache for its reader.
bool StreamsOutput(std::size_t outputBytes);

// Test-only switches: ForceKernelPath makes every later conversion use the given path and returns false,
// changing nothing, when the path is not built or the processor lacks it; ForceStreaming makes every later
// conversion stream its output, whatever its size. ResetKernelPath returns to the automatic choices.
bool ForceKernelPath(KernelPath path);
void ForceStreaming();
void ResetKernelPath();

}

#endif
