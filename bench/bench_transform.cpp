#include <LmrImageTransform/LmrImageTransform.h>

#include <benchmark/benchmark.h>

#if defined(TARVELLO_BENCH_OPENCV)
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

// Conversions of a 20 MP frame to BGRA32, one thread, against memcpy of the output bytes and, when OpenCV is
// built in, against its cvtColor doing the same conversion. Rounds of all benchmarks are interleaved (so
// that a noisy neighbour hits them alike) and the best round of each counts; the table at the end gives the
// ratios.

namespace
{

constexpr std::uint32_t WIDTH = 5472;
constexpr std::uint32_t HEIGHT = 3648;
constexpr std::size_t PIXELS = std::size_t{WIDTH} * HEIGHT;
constexpr std::size_t OUTPUT_BYTES = 4 * PIXELS;

struct Conversion
{
    const char* name;
    std::uint32_t format;
    std::size_t sourceBytes;
    int openCvCode; // -1 when OpenCV has no such conversion
};

#if defined(TARVELLO_BENCH_OPENCV)
constexpr int OPENCV_GREY = cv::COLOR_GRAY2BGRA;
// The sensor order red, green / green, blue.
constexpr int OPENCV_RGGB = cv::COLOR_BayerRGGB2BGRA;
#else
constexpr int OPENCV_GREY = -1;
constexpr int OPENCV_RGGB = -1;
#endif

const Conversion CONVERSIONS[] = {
    {"Mono8", LmrPixelFormatMono8, PIXELS, OPENCV_GREY},
    {"Mono12", LmrPixelFormatMono12, 2 * PIXELS, -1},
    {"Mono12Packed", LmrPixelFormatMono12Packed, 3 * PIXELS / 2, -1},
    {"BayerRG8", LmrPixelFormatBayerRG8, PIXELS, OPENCV_RGGB},
    {"BayerGB8", LmrPixelFormatBayerGB8, PIXELS, -1},
    {"BayerRG12", LmrPixelFormatBayerRG12, 2 * PIXELS, -1},
    {"BayerRG12Packed", LmrPixelFormatBayerRG12Packed, 3 * PIXELS / 2, -1},
};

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

void BM_Memcpy(benchmark::State& state)
{
    const std::vector<std::uint8_t> source = RandomBytes(OUTPUT_BYTES);
    std::vector<std::uint8_t> destination(OUTPUT_BYTES, 1);
    for (auto _ : state)
    {
        std::memcpy(destination.data(), source.data(), destination.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * OUTPUT_BYTES));
}

// Returns false when the library refuses the images.
bool PrepareImages(const Conversion& conversion, std::vector<std::uint8_t>& raw, std::vector<std::uint8_t>& bgra,
                   LmrImage& source, LmrImage& destination)
{
    source = LmrImage{};
    source.size = sizeof(LmrImage);
    destination = LmrImage{};
    destination.size = sizeof(LmrImage);
    if (LmrSetImageInfoFromPixelFormat(conversion.format, WIDTH, HEIGHT, &source) != LmrErrorSuccess ||
        LmrSetImageInfoFromString("BGRA32", WIDTH, HEIGHT, &destination) != LmrErrorSuccess)
    {
        return false;
    }
    source.data = raw.data();
    destination.data = bgra.data();
    return true;
}

void BM_Transform(benchmark::State& state, const Conversion& conversion)
{
    std::vector<std::uint8_t> raw = RandomBytes(conversion.sourceBytes);
    std::vector<std::uint8_t> bgra(OUTPUT_BYTES, 1);
    LmrImage source;
    LmrImage destination;
    if (!PrepareImages(conversion, raw, bgra, source, destination))
    {
        state.SkipWithError("image information refused");
        return;
    }
    for (auto _ : state)
    {
        if (LmrImageTransform(&source, &destination, nullptr, 0) != LmrErrorSuccess)
        {
            state.SkipWithError("transform failed");
            return;
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * OUTPUT_BYTES));
}

#if defined(TARVELLO_BENCH_OPENCV)
void BM_OpenCv(benchmark::State& state, const Conversion& conversion)
{
    std::vector<std::uint8_t> raw = RandomBytes(conversion.sourceBytes);
    const cv::Mat source(static_cast<int>(HEIGHT), static_cast<int>(WIDTH), CV_8UC1, raw.data());
    cv::Mat destination(static_cast<int>(HEIGHT), static_cast<int>(WIDTH), CV_8UC4);
    for (auto _ : state)
    {
        cv::cvtColor(source, destination, conversion.openCvCode);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * OUTPUT_BYTES));
}

// OpenCV treats the outermost pixels its own way; inside them the bilinear results must agree.
void CompareWithOpenCv(const Conversion& conversion)
{
    std::vector<std::uint8_t> raw = RandomBytes(conversion.sourceBytes);
    std::vector<std::uint8_t> bgra(OUTPUT_BYTES, 1);
    LmrImage source;
    LmrImage destination;
    if (!PrepareImages(conversion, raw, bgra, source, destination) ||
        LmrImageTransform(&source, &destination, nullptr, 0) != LmrErrorSuccess)
    {
        std::printf("%s: transform failed\n", conversion.name);
        return;
    }
    const cv::Mat input(static_cast<int>(HEIGHT), static_cast<int>(WIDTH), CV_8UC1, raw.data());
    cv::Mat expected;
    cv::cvtColor(input, expected, conversion.openCvCode);
    std::size_t differing = 0;
    for (std::uint32_t y = 1; y + 1 < HEIGHT; ++y)
    {
        const std::uint8_t* ours = bgra.data() + std::size_t{4} * WIDTH * y;
        const std::uint8_t* theirs = expected.ptr<std::uint8_t>(static_cast<int>(y));
        for (std::uint32_t i = 4; i + 4 < 4 * WIDTH; ++i)
        {
            differing += ours[i] != theirs[i] ? 1 : 0;
        }
    }
    std::printf("%-16s output inside the border %s OpenCV's (%zu bytes differ)\n", conversion.name,
                differing == 0 ? "identical to" : "DIFFERS from", differing);
}
#endif

// Keeps the best round of every benchmark and shows only the aggregates on the console.
class BestRoundReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        std::vector<Run> aggregates;
        for (const Run& run : runs)
        {
            if (run.run_type == Run::RT_Aggregate)
            {
                aggregates.push_back(run);
            }
            else if (!run.error_occurred)
            {
                double& best = bestMilliseconds.emplace(run.run_name.str(), std::numeric_limits<double>::max())
                                   .first->second;
                best = std::min(best, Milliseconds(run));
            }
        }
        if (!aggregates.empty())
        {
            ConsoleReporter::ReportRuns(aggregates);
        }
    }

    // Best time in milliseconds, or a negative value when the benchmark did not run.
    double Best(const std::string& name) const
    {
        const auto found = bestMilliseconds.find(name);
        return found == bestMilliseconds.end() ? -1.0 : found->second;
    }

private:
    static double Milliseconds(const Run& run)
    {
        const double perIteration = run.GetAdjustedRealTime();
        switch (run.time_unit)
        {
        case benchmark::kNanosecond:
            return perIteration / 1e6;
        case benchmark::kMicrosecond:
            return perIteration / 1e3;
        case benchmark::kSecond:
            return perIteration * 1e3;
        case benchmark::kMillisecond:
            break;
        }
        return perIteration;
    }

    std::map<std::string, double> bestMilliseconds;
};

void PrintSummary(const BestRoundReporter& reporter)
{
    const double memcpyTime = reporter.Best("BM_Memcpy");
    std::printf("\nBest of interleaved rounds, %u x %u frame, one thread\n", WIDTH, HEIGHT);
    std::printf("%-16s %10s %10s %10s\n", "format", "ms/frame", "x memcpy", "x OpenCV");
    std::printf("%-16s %10.2f %10s %10s\n", "memcpy", memcpyTime, "1.00", "");
    for (const Conversion& conversion : CONVERSIONS)
    {
        const double ours = reporter.Best(std::string("BM_Transform/") + conversion.name);
        if (ours < 0)
        {
            continue;
        }
        const double openCv = reporter.Best(std::string("BM_OpenCv/") + conversion.name);
        char openCvRatio[32] = "-";
        if (openCv > 0)
        {
            std::snprintf(openCvRatio, sizeof openCvRatio, "%.2f", ours / openCv);
        }
        std::printf("%-16s %10.2f %10.2f %10s\n", conversion.name, ours, memcpyTime > 0 ? ours / memcpyTime : 0.0,
                    openCvRatio);
        if (openCv > 0)
        {
            std::printf("%-16s %10.2f %10.2f\n", (std::string("  OpenCV ") + conversion.name).c_str(), openCv,
                        memcpyTime > 0 ? openCv / memcpyTime : 0.0);
        }
    }
}

}

int main(int argc, char** argv)
{
#if defined(TARVELLO_BENCH_OPENCV)
    cv::setNumThreads(1);
#endif
    benchmark::RegisterBenchmark("BM_Memcpy", BM_Memcpy)->Unit(benchmark::kMillisecond)->Iterations(2);
    for (const Conversion& conversion : CONVERSIONS)
    {
        benchmark::RegisterBenchmark((std::string("BM_Transform/") + conversion.name).c_str(), BM_Transform,
                                     conversion)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(2);
#if defined(TARVELLO_BENCH_OPENCV)
        if (conversion.openCvCode >= 0)
        {
            benchmark::RegisterBenchmark((std::string("BM_OpenCv/") + conversion.name).c_str(), BM_OpenCv,
                                         conversion)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(2);
        }
#endif
    }
    // Defaults first, so that the caller's flags override them.
    std::vector<char*> arguments{argv[0]};
    std::string rounds = "--benchmark_repetitions=30";
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    arguments.push_back(&rounds[0]);
    arguments.push_back(&interleave[0]);
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
    {
        return 1;
    }
#if defined(TARVELLO_BENCH_OPENCV)
    for (const Conversion& conversion : CONVERSIONS)
    {
        if (conversion.openCvCode >= 0)
        {
            CompareWithOpenCv(conversion);
        }
    }
#endif
    BestRoundReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    PrintSummary(reporter);
    return 0;
}
