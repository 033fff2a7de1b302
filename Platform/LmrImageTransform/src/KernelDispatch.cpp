#include "KernelDispatch.h"

#include <atomic>
#include <initializer_list>

namespace LmrTransformDetail
{

namespace
{

bool ProcessorRuns(KernelPath path)
{
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    // Needed when the first conversion runs before the runtime's own start-up code has filled the CPU data.
    __builtin_cpu_init();
    switch (path)
    {
    case KernelPath::Avx2:
        // Also true only when the operating system saves the AVX registers.
        return __builtin_cpu_supports("avx2");
    case KernelPath::Sse2:
        return __builtin_cpu_supports("sse2");
    case KernelPath::Scalar:
        break;
    }
    return true;
#else
    return path == KernelPath::Scalar;
#endif
}

const RowKernels* KernelsOf(KernelPath path)
{
    switch (path)
    {
    case KernelPath::Avx2:
        return Avx2RowKernels();
    case KernelPath::Sse2:
        return Sse2RowKernels();
    case KernelPath::Scalar:
        break;
    }
    return &ScalarRowKernels();
}

const RowKernels& BestKernels()
{
    static const RowKernels* const best = KernelsOf(BestKernelPath());
    return *best;
}

// Null while no test has forced a path.
std::atomic<const RowKernels*> forced{nullptr};
std::atomic<bool> forcedStreaming{false};

// Above the last-level cache of most desktop and workstation processors.
constexpr std::size_t STREAMING_BYTES = std::size_t{32} << 20;

}

KernelPath BestKernelPath()
{
    for (KernelPath path : {KernelPath::Avx2, KernelPath::Sse2})
    {
        if (KernelsOf(path) != nullptr && ProcessorRuns(path))
        {
            return path;
        }
    }
    return KernelPath::Scalar;
}

const RowKernels& ActiveRowKernels()
{
    const RowKernels* kernels = forced.load(std::memory_order_acquire);
    return kernels != nullptr ? *kernels : BestKernels();
}

bool ForceKernelPath(KernelPath path)
{
    const RowKernels* kernels = KernelsOf(path);
    if (kernels == nullptr || !ProcessorRuns(path))
    {
        return false;
    }
    forced.store(kernels, std::memory_order_release);
    return true;
}

bool StreamsOutput(std::size_t outputBytes)
{
    return outputBytes > STREAMING_BYTES || forcedStreaming.load(std::memory_order_relaxed);
}

void ForceStreaming()
{
    forcedStreaming.store(true, std::memory_order_relaxed);
}

void ResetKernelPath()
{
    forced.store(nullptr, std::memory_order_release);
    forcedStreaming.store(false, std::memory_order_relaxed);
}

}
