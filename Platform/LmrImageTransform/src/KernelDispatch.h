#ifndef LMRIMAGETRANSFORM_KERNELDISPATCH_H
#define LMRIMAGETRANSFORM_KERNELDISPATCH_H

#include "RowKernels.h"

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

// Test-only switch: makes every later conversion use the given path. Returns false, and changes nothing,
// when the path is not built or the processor lacks it. ResetKernelPath returns to the best path.
bool ForceKernelPath(KernelPath path);
void ResetKernelPath();

}

#endif
