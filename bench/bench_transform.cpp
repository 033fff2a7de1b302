#include <LmrImageTransform/LmrImageTransform.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

namespace
{

constexpr std::uint32_t WIDTH = 5472;
constexpr std::uint32_t HEIGHT = 3648;
constexpr std::size_t PIXELS = std::size_t{WIDTH} * HEIGHT;

std::vector<std::uint8_t> RandomBytes(std::size_t count)
{
    std::mt19937 random(3);
    std::vector<std::uint8_t> bytes(count);
    for (std::uint8_t& byte : bytes)
    {
        byte = static_cast<std::uint8_t>(random());
    }
    return bytes;
}

std::size_t SourceBytes(std::uint32_t format)
{
    switch (format)
    {
    case LmrPixelFormatMono10:
    case LmrPixelFormatMono12:
    case LmrPixelFormatBayerRG12:
        return 2 * PIXELS;
    case LmrPixelFormatMono12Packed:
    case LmrPixelFormatBayerRG12Packed:
        return 3 * PIXELS / 2;
    default:
        return PIXELS;
    }
}

// The baseline: copying a frame of the output's size.
void BM_MemcpyOutputSize(benchmark::State& state)
{
    const std::vector<std::uint8_t> source = RandomBytes(4 * PIXELS);
    std::vector<std::uint8_t> destination(4 * PIXELS, 1);
    for (auto _ : state)
    {
        std::memcpy(destination.data(), source.data(), destination.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * destination.size()));
}

void BM_Transform(benchmark::State& state, std::uint32_t format)
{
    std::vector<std::uint8_t> raw = RandomBytes(SourceBytes(format));
    std::vector<std::uint8_t> bgra(4 * PIXELS, 1);
    LmrImage source{};
    source.size = sizeof(LmrImage);
    LmrImage destination{};
    destination.size = sizeof(LmrImage);
    if (LmrSetImageInfoFromPixelFormat(format, WIDTH, HEIGHT, &source) != LmrErrorSuccess ||
        LmrSetImageInfoFromString("BGRA32", WIDTH, HEIGHT, &destination) != LmrErrorSuccess)
    {
        state.SkipWithError("image information refused");
        return;
    }
    source.data = raw.data();
    destination.data = bgra.data();
    for (auto _ : state)
    {
        if (LmrImageTransform(&source, &destination, nullptr, 0) != LmrErrorSuccess)
        {
            state.SkipWithError("transform failed");
            return;
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bgra.size()));
}

}

BENCHMARK(BM_MemcpyOutputSize)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Transform, Mono8, LmrPixelFormatMono8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Transform, Mono12, LmrPixelFormatMono12)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Transform, Mono12Packed, LmrPixelFormatMono12Packed)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Transform, BayerRG8, LmrPixelFormatBayerRG8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Transform, BayerRG12, LmrPixelFormatBayerRG12)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Transform, BayerRG12Packed, LmrPixelFormatBayerRG12Packed)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
