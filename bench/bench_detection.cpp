/*
 * Times the automatic defect detection on synthetic 20-megapixel dark frames, at threshold 40 with
 * planted defects and at threshold 0 on noise alone. A plain sum over the pixels of the defect
 * frame gives the cost of merely reading an image, to set the detection times against. The frames
 * come from fixed seeds and are built before the timed loops.
 */
#include "Source/AutomaticDetectionThread.h"

#include <QMutex>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

const int WIDTH = 5472;
const int HEIGHT = 3648;

// Each channel gets noise from 0 to 15, well below the planted defect levels, which start at 60.
QImage NoisyDarkFrame()
{
    QImage frame(WIDTH, HEIGHT, QImage::Format_RGB32);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> noise(0, 15);
    for (int y = 0; y < HEIGHT; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(frame.scanLine(y));
        for (int x = 0; x < WIDTH; ++x) {
            line[x] = qRgb(noise(random), noise(random), noise(random));
        }
    }
    return frame;
}

// 5 000 defects: lone pixels, row and column runs of 2 to 5 pixels, one whole column and one whole row.
QImage FrameWithDefects()
{
    QImage frame = NoisyDarkFrame();
    std::mt19937 random(11);
    // The margin keeps runs inside the frame: the largest column is 5462, and a run of five from
    // there ends at 5466, below 5472.
    std::uniform_int_distribution<int> column(10, WIDTH - 10);
    std::uniform_int_distribution<int> row(10, HEIGHT - 10);
    std::uniform_int_distribution<int> level(60, 255);
    std::uniform_int_distribution<int> length(2, 5);
    for (int i = 0; i < 4998; ++i) {
        const int x = column(random);
        const int y = row(random);
        // Every fourth defect is a run, and every second run is vertical: index 4 runs down, index
        // 8 runs across, index 5 is a lone pixel.
        const int run = i % 4 == 0 ? length(random) : 1;
        const bool vertical = i % 8 == 4;
        const int grey = level(random);
        for (int k = 0; k < run; ++k) {
            frame.setPixel(vertical ? x : x + k, vertical ? y + k : y, qRgb(grey, grey, grey));
        }
    }
    for (int y = 0; y < HEIGHT; ++y) {
        frame.setPixel(1234, y, qRgb(200, 200, 200));
    }
    for (int x = 0; x < WIDTH; ++x) {
        frame.setPixel(x, 2345, qRgb(200, 200, 200));
    }
    return frame;
}

void Detect(benchmark::State& state, const QImage& frame, int threshold)
{
    int width = WIDTH;
    int height = HEIGHT;
    const std::vector<int> codes = {0, 1, 2, 4, 5};
    QMutex mutex;
    QList<TemporaryDefectInfo> defects;
    for (auto _ : state) {
        // The worker reports into this list, so it is emptied first; otherwise entries of earlier
        // iterations would add up in the counter below.
        defects.clear();
        AutomaticDetectionThread worker(nullptr, frame, defects, threshold, width, height, codes, &mutex);
        worker.Start();
        benchmark::DoNotOptimize(defects.size());
    }
    state.counters["entries"] = defects.size();
}

void BM_PlainSum(benchmark::State& state)
{
    const QImage frame = FrameWithDefects();
    for (auto _ : state) {
        // Needs 64 bits: an all-white frame would sum to 15,270,819,840.
        std::uint64_t sum = 0;
        for (int y = 0; y < HEIGHT; ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
            for (int x = 0; x < WIDTH; ++x) {
                sum += qRed(line[x]) + qGreen(line[x]) + qBlue(line[x]);
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}

void BM_DetectionDefaultThreshold(benchmark::State& state)
{
    Detect(state, FrameWithDefects(), 40);
}

void BM_DetectionThresholdZero(benchmark::State& state)
{
    Detect(state, NoisyDarkFrame(), 0);
}

} // namespace

BENCHMARK(BM_PlainSum)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DetectionDefaultThreshold)->Unit(benchmark::kMillisecond);
// Three fixed iterations replace the library's own choice of a count.
BENCHMARK(BM_DetectionThresholdZero)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
