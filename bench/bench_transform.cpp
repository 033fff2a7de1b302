/*
 * Measures how long LmrImageTransform needs to turn one large random frame into BGRA32. main
 * registers a memcpy baseline and one transform per table entry, plus cvtColor runs where OpenCV
 * has a code for it. The benchmark library feeds the finished runs to BestRoundReporter, which
 * keeps the smallest time under the benchmark's name. PrintSummary then looks those times up by
 * the same names, so prefixes and table names must match at registration and lookup. With OpenCV
 * built in, the pixels of both libraries are also compared before the timed runs.
 */
#include <LmrImageTransform/LmrImageTransform.h>

#include <benchmark/benchmark.h>

#if defined(TARVELLO_BENCH_OPENCV)
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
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
// Four bytes per BGRA32 pixel: 5472 * 3648 = 19,961,856 pixels give 79,847,424 bytes.
constexpr std::size_t OUTPUT_BYTES = 4 * PIXELS;

// One row of the benchmark table. The name becomes the tail of the benchmark names and the key of
// the summary, so it must be unique.
struct Conversion
{
    const char* name;
    std::uint32_t format;
    int openCvCode;    // the same conversion in OpenCV, -1 when it has none
    int openCvBgrCode; // OpenCV's conversion of the same frame to 24-bit BGR, its fastest colour output
};

#if defined(TARVELLO_BENCH_OPENCV)
constexpr int OPENCV_GREY = cv::COLOR_GRAY2BGRA;
constexpr int OPENCV_GREY_BGR = cv::COLOR_GRAY2BGR;
// The sensor order red, green / green, blue.
constexpr int OPENCV_RGGB = cv::COLOR_BayerRGGB2BGRA;
constexpr int OPENCV_RGGB_BGR = cv::COLOR_BayerRGGB2BGR;
#else
// Without OpenCV the codes still need values for the table below; -1 is the same mark as for a
// format OpenCV has no code for.
constexpr int OPENCV_GREY = -1;
constexpr int OPENCV_GREY_BGR = -1;
constexpr int OPENCV_RGGB = -1;
constexpr int OPENCV_RGGB_BGR = -1;
#endif

// To add a format, one row is enough: registration, comparison and summary all loop over this
// table. Only rows with a code of 0 or more get OpenCV runs.
const Conversion CONVERSIONS[] = {
    {"Mono8", LmrPixelFormatMono8, OPENCV_GREY, OPENCV_GREY_BGR},
    {"Mono12", LmrPixelFormatMono12, -1, -1},
    {"Mono12Packed", LmrPixelFormatMono12Packed, -1, -1},
    {"BayerRG8", LmrPixelFormatBayerRG8, OPENCV_RGGB, OPENCV_RGGB_BGR},
    {"BayerGB8", LmrPixelFormatBayerGB8, -1, -1},
    {"BayerRG12", LmrPixelFormatBayerRG12, -1, -1},
    {"BayerRG12Packed", LmrPixelFormatBayerRG12Packed, -1, -1},
};

// One random source and one destination, shared by all benchmarks: made and touched once, so that no round
// pays for page faults, as a viewer converts every frame into the same image.
const std::vector<std::uint8_t>& Source()
{
    static const std::vector<std::uint8_t> bytes = [] {
        std::mt19937 random(3);
        // As large as the output, so that memcpy can read OUTPUT_BYTES from it; the source formats
        // need at most two bytes per pixel and use just its front part. The fixed seed gives the
        // same frame in each run of the program.
        std::vector<std::uint8_t> values(OUTPUT_BYTES);
        for (std::uint8_t& byte : values)
        {
            byte = static_cast<std::uint8_t>(random());
        }
        return values;
    }();
    return bytes;
}

std::uint8_t* Destination()
{
    // Shared and overwritten by all timed conversions, so its content means nothing after a
    // benchmark; CompareWithOpenCv therefore brings a buffer of its own.
    static std::vector<std::uint8_t> bytes(OUTPUT_BYTES, 1);
    return bytes.data();
}

void BM_Memcpy(benchmark::State& state)
{
    for (auto _ : state)
    {
        std::memcpy(Destination(), Source().data(), OUTPUT_BYTES);
        // Makes the compiler treat the written bytes as observed, so that it cannot drop the copy
        // as unused.
        benchmark::ClobberMemory();
    }
    // Counts output bytes, as BM_Transform does, so that the two throughput figures can be set
    // side by side.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * OUTPUT_BYTES));
}

// Returns false when the library refuses the images.
bool PrepareImages(const Conversion& conversion, std::uint8_t* bgra, LmrImage& source, LmrImage& destination)
{
    // Both structures are cleared and given their size before the library fills in the layout for
    // the format. The data pointers follow only when both calls have succeeded.
    source = LmrImage{};
    source.size = sizeof(LmrImage);
    destination = LmrImage{};
    destination.size = sizeof(LmrImage);
    if (LmrSetImageInfoFromPixelFormat(conversion.format, WIDTH, HEIGHT, &source) != LmrErrorSuccess ||
        LmrSetImageInfoFromString("BGRA32", WIDTH, HEIGHT, &destination) != LmrErrorSuccess)
    {
        return false;
    }
    // The image structure wants a writable pointer, but the frame is shared by all benchmarks: it
    // must stay an input, or later rounds would convert other data.
    source.data = const_cast<std::uint8_t*>(Source().data());
    destination.data = bgra;
    return true;
}

// Times the conversion alone; the image descriptions are prepared once, ahead of the loop.
void BM_Transform(benchmark::State& state, const Conversion& conversion)
{
    LmrImage source;
    LmrImage destination;
    if (!PrepareImages(conversion, Destination(), source, destination))
    {
        // A run marked with an error is left out by the reporter, so Best returns -1 for this name
        // and the summary has no row for it.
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
// channels must be the channel count that code produces, 4 for BGRA and 3 for BGR. cvtColor reuses
// a destination of matching size and type; with another count it would allocate its own image and
// the timing would include that.
void BM_OpenCv(benchmark::State& state, int code, int channels)
{
    // Wraps the shared frame without copying it; one byte per pixel, so it reads the first
    // 19,961,856 bytes.
    const cv::Mat source(static_cast<int>(HEIGHT), static_cast<int>(WIDTH), CV_8UC1,
                         const_cast<std::uint8_t*>(Source().data()));
    cv::Mat destination(static_cast<int>(HEIGHT), static_cast<int>(WIDTH), CV_8UC(channels), Destination());
    for (auto _ : state)
    {
        cv::cvtColor(source, destination, code);
        benchmark::ClobberMemory();
    }
    // The BGR output has three bytes per pixel, so its throughput counts 59,885,568 bytes per
    // frame, not the 79,847,424 of BGRA.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * PIXELS * channels));
}

// OpenCV treats the outermost pixels its own way; inside them the bilinear results must agree.
void CompareWithOpenCv(const Conversion& conversion)
{
    // Separate from Destination(), and filled with 1 so that bytes the transform leaves out are
    // likely to show up as differences.
    std::vector<std::uint8_t> bgra(OUTPUT_BYTES, 1);
    LmrImage source;
    LmrImage destination;
    if (!PrepareImages(conversion, bgra.data(), source, destination) ||
        LmrImageTransform(&source, &destination, nullptr, 0) != LmrErrorSuccess)
    {
        std::printf("%s: transform failed\n", conversion.name);
        return;
    }
    const cv::Mat input(static_cast<int>(HEIGHT), static_cast<int>(WIDTH), CV_8UC1,
                        const_cast<std::uint8_t*>(Source().data()));
    cv::Mat expected;
    cv::cvtColor(input, expected, conversion.openCvCode);
    std::size_t differing = 0;
    // Leaves out the first and last row. The inner loop does the same for columns: i runs from 4
    // to 21883, which are pixels 1 to 5470 of 5472.
    for (std::uint32_t y = 1; y + 1 < HEIGHT; ++y)
    {
        const std::uint8_t* ours = bgra.data() + std::size_t{4} * WIDTH * y;
        const std::uint8_t* theirs = expected.ptr<std::uint8_t>(static_cast<int>(y));
        for (std::uint32_t i = 4; i + 4 < 4 * WIDTH; ++i)
        {
            // Counts bytes, alpha included, so one pixel can add up to four.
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
    // Sorts one batch into aggregates, which go on to the console, and single repetitions, which
    // only update the best times. Failed repetitions are dropped, and a batch without aggregates
    // prints nothing.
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
                // emplace leaves an existing entry alone, so the start value of max() counts for
                // the first repetition only, and that one always replaces it. function_name lacks
                // suffixes such as the iteration count, which is why Best finds it under the
                // registered name.
                double& best = bestMilliseconds.emplace(run.run_name.function_name, std::numeric_limits<double>::max())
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
    // The adjusted time is per iteration but in the unit the benchmark was registered with: 5000
    // in microseconds becomes 5000 / 1e3 = 5 ms. Values in milliseconds pass unchanged.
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

// Time of ours as a multiple of theirs: 12 ms against 8 ms gives "1.50", so values below 1 mean
// ours is faster. The -1 that Best returns for a missing benchmark ends up as "-".
std::string Ratio(double ours, double theirs)
{
    if (theirs <= 0)
    {
        return "-";
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", ours / theirs);
    return text;
}

void PrintSummary(const BestRoundReporter& reporter)
{
    // Negative when a filter on the command line left memcpy out; the ratios to it are then
    // printed as 0.00.
    const double memcpyTime = reporter.Best("BM_Memcpy");
    std::printf("\nBest of interleaved rounds, %u x %u frame, one thread\n", WIDTH, HEIGHT);
    std::printf("%-16s %10s %10s %12s %12s\n", "format", "ms/frame", "x memcpy", "x OpenCV", "x OpenCV");
    std::printf("%-16s %10s %10s %12s %12s\n", "", "", "", "(to BGRA)", "(to BGR)");
    std::printf("%-16s %10.2f %10s\n", "memcpy", memcpyTime, "1.00");
    for (const Conversion& conversion : CONVERSIONS)
    {
        const double ours = reporter.Best(std::string("BM_Transform/") + conversion.name);
        if (ours < 0)
        {
            continue;
        }
        std::printf("%-16s %10.2f %10.2f %12s %12s\n", conversion.name, ours,
                    memcpyTime > 0 ? ours / memcpyTime : 0.0,
                    Ratio(ours, reporter.Best(std::string("BM_OpenCv/") + conversion.name)).c_str(),
                    Ratio(ours, reporter.Best(std::string("BM_OpenCvBgr/") + conversion.name)).c_str());
    }
    // OpenCV's own times come as a second block, since the rows above show them only as ratios.
    for (const Conversion& conversion : CONVERSIONS)
    {
        for (const char* kind : {"BM_OpenCv/", "BM_OpenCvBgr/"})
        {
            const double openCv = reporter.Best(kind + std::string(conversion.name));
            if (openCv > 0)
            {
                // kind is a plain pointer; the std::string makes this a comparison of the text and
                // not of addresses.
                std::printf("%-16s %10.2f %10.2f  (OpenCV to %s)\n", conversion.name, openCv,
                            memcpyTime > 0 ? openCv / memcpyTime : 0.0,
                            kind == std::string("BM_OpenCv/") ? "BGRA" : "BGR");
            }
        }
    }
}

}

int main(int argc, char** argv)
{
#if defined(TARVELLO_BENCH_OPENCV)
    // OpenCV may otherwise spread cvtColor over several threads, and the comparison is meant for
    // one.
    cv::setNumThreads(1);
#endif
    // The fixed count replaces the library's search for a suitable number of iterations; a round
    // is the mean of two frames.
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
                                         conversion.openCvCode, 4)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(2);
        }
        if (conversion.openCvBgrCode >= 0)
        {
            benchmark::RegisterBenchmark((std::string("BM_OpenCvBgr/") + conversion.name).c_str(), BM_OpenCv,
                                         conversion.openCvBgrCode, 3)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(2);
        }
#endif
    }
    // Defaults first, so that the caller's flags override them.
    std::vector<char*> arguments{argv[0]};
    // These strings must live until Initialize has parsed them, because the vector holds pointers
    // into them. With --benchmark_repetitions=5 from the caller, the parser sees 30 first and 5
    // last, and the last one counts.
    std::string rounds = "--benchmark_repetitions=30";
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    arguments.push_back(&rounds[0]);
    arguments.push_back(&interleave[0]);
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    int count = static_cast<int>(arguments.size());
    // Removes the flags it knows and lowers count, so whatever is left besides the program name is
    // reported as unrecognised.
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
    {
        return 1;
    }
#if defined(TARVELLO_BENCH_OPENCV)
    for (const Conversion& conversion : CONVERSIONS)
    {
        // Runs after the flags were checked and outside the timed rounds. A difference is only
        // printed; it does not change the exit code.
        if (conversion.openCvCode >= 0)
        {
            CompareWithOpenCv(conversion);
        }
    }
#endif
    BestRoundReporter reporter;
    // Handing over the reporter replaces the default console output and fills the map that
    // PrintSummary reads afterwards.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    PrintSummary(reporter);
    return 0;
}
