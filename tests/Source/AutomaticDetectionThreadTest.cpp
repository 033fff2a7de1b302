/*
 * Runs AutomaticDetectionThread on hand-made, random and one very large frame and compares the
 * shapes it lists with expected ones or with ReferenceDetection. GreyFrame turns a grid into an
 * image, a Detection holds that image with the settings, the result list and the mutex shared with
 * the worker, and Shapes makes the list comparable. Settings are changed before the worker is
 * made, which Run does itself before calling Start on the test's own thread. The large-frame test
 * uses a real QThread instead and holds the worker at a chosen row, so that its stop falls at a
 * known point.
 */
#include "Source/AutomaticDetectionThread.h"
#include "Source/Tarvello.h"

#include "ReferenceDetection.h"

#include <QMutex>
#include <QMutexLocker>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

using Grid = std::vector<std::vector<int>>;
using Shape = std::tuple<int, int, int, int, int>;
const std::vector<int> ALL_CODES = {0, 1, 2, 3, 4, 5};

// Draws one grid in whichever format is asked for, so the same picture can go through different
// pixel layouts. The width is taken from row 0, so the grid must be rectangular; an empty grid
// gives a 0 x 0 image without touching row 0.
QImage GreyFrame(const Grid& rows, QImage::Format format = QImage::Format_RGB32)
{
    const int h = static_cast<int>(rows.size());
    const int w = h == 0 ? 0 : static_cast<int>(rows[0].size());
    QImage image(w, h, format);
    if (format == QImage::Format_Indexed8) {
        // A reversed table, so that indices and grey values differ.
        QVector<QRgb> table(256);
        for (int i = 0; i < 256; ++i) {
            table[i] = qRgb(255 - i, 255 - i, 255 - i);
        }
        image.setColorTable(table);
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int g = rows[y][x];
            switch (format) {
            case QImage::Format_Indexed8:
                // For an indexed image setPixel takes a table index, not a colour. Grey 200 is
                // stored as index 55, and table[55] is 255 - 55 = 200; a reader that took the raw
                // byte for brightness would see 55.
                image.setPixel(x, y, 255 - g);
                break;
            case QImage::Format_Grayscale8:
                image.scanLine(y)[x] = static_cast<uchar>(g);
                break;
            case QImage::Format_ARGB32:
                // Alpha varies from pixel to pixel, 0 at (0, 0) and 37 at (1, 0), while the colour
                // channels keep the grey. A detection that let alpha into the brightness would
                // differ from the opaque formats.
                image.setPixel(x, y, qRgba(g, g, g, (x * 37 + y * 11) % 256));
                break;
            default:
                image.setPixel(x, y, qRgb(g, g, g));
            }
        }
    }
    return image;
}

Grid Uniform(int w, int h, int grey)
{
    return Grid(h, std::vector<int>(w, grey));
}

// Takes rows by value, so a shared grid such as DARK stays unchanged. A point is (x, y) while the
// grid is indexed by row first, hence second before first; points must lie inside the grid.
Grid WithBright(Grid rows, const std::vector<std::pair<int, int>>& points, int grey = 200)
{
    for (const auto& p : points) {
        rows[p.second][p.first] = grey;
    }
    return rows;
}

// Keeps the list's order and leaves out value, so comparing two results also checks the sequence
// of entries, while brightness has to be compared separately.
std::vector<Shape> Shapes(const QList<TemporaryDefectInfo>& list)
{
    std::vector<Shape> shapes;
    for (const TemporaryDefectInfo& e : list) {
        shapes.emplace_back(e.x, e.y, e.width, e.height, e.type);
    }
    return shapes;
}

// One run on the calling thread, as the dialog's thread would run it.
struct Detection
{
    QImage image;
    QList<TemporaryDefectInfo> defects;
    int threshold = Tarvello::tresholdDefault;
    int width = 0;
    int height = 0;
    std::vector<int> codes = ALL_CODES;
    QMutex mutex;
    int finished = 0;

    Detection(const QImage& frame, int cameraWidth, int cameraHeight)
        : image(frame)
        , width(cameraWidth)
        , height(cameraHeight)
    {
    }

    // The caller owns the returned worker. It holds the address of this object's mutex and its
    // signal calls a lambda that captures this, so the Detection must outlive it. Connected
    // without a context object, the lambda runs directly in whichever thread emits the signal.
    AutomaticDetectionThread* MakeWorker()
    {
        auto* worker = new AutomaticDetectionThread(nullptr, image, defects, threshold, width, height, codes, &mutex);
        QObject::connect(worker, &AutomaticDetectionThread::DetectionFinished, [this] { ++finished; });
        return worker;
    }

    QList<TemporaryDefectInfo> Run()
    {
        std::unique_ptr<AutomaticDetectionThread> worker(MakeWorker());
        // The whole scan happens inside this call, with no event loop needed, so defects is
        // complete on the next line and the worker can be deleted on return.
        worker->Start();
        return defects;
    }
};

TEST(AutomaticDetectionThread, WorkedExampleGivesItsThreeEntriesInOrder)
{
    const Grid rows = {
        {10, 10, 10, 10, 10, 150},
        {10, 200, 200, 200, 45, 150},
        {10, 10, 10, 10, 10, 150},
        {10, 10, 60, 10, 10, 150},
    };
    Detection detection(GreyFrame(rows), 6, 4);
    const QList<TemporaryDefectInfo> result = detection.Run();

    // Entries come in row order of their first pixel: (5, 0), (1, 1), (2, 3). The 45 at (4, 1) is
    // above the 40 used elsewhere as threshold but is darker than its neighbours 200 and 150, so
    // it is filtered out instead of lengthening the row to four pixels.
    EXPECT_EQ(Shapes(result), (std::vector<Shape>{{5, 0, 1, 4, 4}, {1, 1, 3, 1, 2}, {2, 3, 1, 1, 0}}));
    ASSERT_EQ(result.size(), 3);
    EXPECT_DOUBLE_EQ(result[0].value, 150.0);
    EXPECT_DOUBLE_EQ(result[1].value, 200.0);
    EXPECT_DOUBLE_EQ(result[2].value, 60.0);
    EXPECT_EQ(detection.finished, 1);
}

// One row of the table below. The camera's size is separate from the grid's, because a line counts
// as full against the camera: six bright pixels in a row are type 5 on a camera 6 wide, but type 2
// on one 8 wide.
struct EdgeCase
{
    std::string name;
    Grid rows;
    int threshold;
    int cameraWidth;
    int cameraHeight;
    std::vector<int> codes;
    std::vector<Shape> expected;
};

const Grid DARK = Uniform(6, 4, 10);

std::vector<EdgeCase> EdgeCases()
{
    // With the default grey of 200 on a background of 10, these four patterns are far from the
    // threshold of 40, so the cases built on them test grouping and not the threshold.
    const Grid block = WithBright(DARK, {{2, 1}, {3, 1}, {2, 2}, {3, 2}});
    const Grid segment = WithBright(DARK, {{1, 1}, {2, 1}, {3, 1}});
    const Grid row = WithBright(DARK, {{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}});
    const Grid column = WithBright(DARK, {{4, 0}, {4, 1}, {4, 2}, {4, 3}});
    // What is left of a uniform 6 x 4 frame once its 4 x 2 inner pixels drop out, with rows
    // allowed and columns not: two full rows of type 5, and the four side pixels one by one.
    const std::vector<Shape> border = {{0, 0, 6, 1, 5}, {0, 1, 1, 1, 0}, {5, 1, 1, 1, 0}, {0, 2, 1, 1, 0},
        {5, 2, 1, 1, 0}, {0, 3, 6, 1, 5}};
    // Code 2 alone is enough to get type 5, and code 1 to get type 4; type 0 appears even with no
    // codes. On a one-pixel camera, which is both a full column and a full row, the column wins if
    // allowed. A grouped shape is a bounding box: SegmentOverLeftEnd covers 3 x 2 pixels although
    // (3, 2) is dark. Shapes may also overlap, as the second one of UniformAllCodes lies inside
    // the first.
    return {
        {"AllBelowThreshold", DARK, 40, 6, 4, ALL_CODES, {}},
        {"EmptyFrame", {}, 40, 6, 4, ALL_CODES, {}},
        {"ThresholdZeroOnBlack", Uniform(6, 4, 0), 0, 6, 4, ALL_CODES, {}},
        {"UniformAllCodes", Uniform(6, 4, 200), 40, 6, 4, ALL_CODES, {{0, 0, 6, 4, 4}, {5, 1, 1, 2, 1}}},
        {"UniformCodesZeroAndTwo", Uniform(6, 4, 200), 40, 6, 4, {0, 2}, border},
        {"BlockRowsAndColumns", block, 40, 6, 4, {1, 2}, {{2, 1, 2, 2, 1}}},
        {"BlockRowsOnly", block, 40, 6, 4, {2}, {{2, 1, 2, 1, 2}, {2, 2, 2, 1, 2}}},
        {"BlockColumnsOnly", block, 40, 6, 4, {1}, {{2, 1, 1, 2, 1}, {3, 1, 1, 2, 1}}},
        {"BlockNoCodes", block, 40, 6, 4, {}, {{2, 1, 1, 1, 0}, {3, 1, 1, 1, 0}, {2, 2, 1, 1, 0}, {3, 2, 1, 1, 0}}},
        {"FullRowOnCameraWidth", row, 40, 6, 4, ALL_CODES, {{0, 2, 6, 1, 5}}},
        {"FullRowOnWiderCamera", row, 40, 8, 4, ALL_CODES, {{0, 2, 6, 1, 2}}},
        {"FullColumnOnCameraHeight", column, 40, 6, 4, {1}, {{4, 0, 1, 4, 4}}},
        {"FullColumnOnTallerCamera", column, 40, 6, 5, {1}, {{4, 0, 1, 4, 1}}},
        {"SegmentOverLeftEnd", WithBright(segment, {{1, 2}, {2, 2}}), 40, 6, 4, ALL_CODES, {{1, 1, 3, 2, 1}}},
        {"SegmentOverMiddle", WithBright(segment, {{2, 2}}), 40, 6, 4, ALL_CODES,
            {{1, 1, 3, 1, 2}, {2, 2, 1, 1, 0}}},
        {"OnePixelCameraAllCodes", {{200}}, 40, 1, 1, ALL_CODES, {{0, 0, 1, 1, 4}}},
        {"OnePixelCameraRowsOnly", {{200}}, 40, 1, 1, {2}, {{0, 0, 1, 1, 5}}},
        {"NoSupportedCodes", segment, 40, 6, 4, {}, {{1, 1, 1, 1, 0}, {2, 1, 1, 1, 0}, {3, 1, 1, 1, 0}}},
        {"ThresholdEqualToLevelIsCandidate", WithBright(DARK, {{2, 2}}, 40), 40, 6, 4, ALL_CODES,
            {{2, 2, 1, 1, 0}}},
        {"ThresholdAboveLevel", WithBright(DARK, {{2, 2}}, 40), 41, 6, 4, ALL_CODES, {}},
        // 32 pixels wide, so the pixel is found by the scan of 16 pixels at a time, alone in its chunk.
        {"ThresholdEqualToLevelInAFastChunk", WithBright(Uniform(32, 4, 10), {{20, 1}}, 40), 40, 32, 4, ALL_CODES,
            {{20, 1, 1, 1, 0}}},
    };
}

TEST(AutomaticDetectionThread, EdgeCasesGiveTheirShapesHereAndInTheReference)
{
    // The hand-written shapes are checked against the worker and against ReferenceDetection. This
    // ties the reference to known answers before the random test relies on it as its only source
    // of expected results.
    for (const EdgeCase& edge : EdgeCases()) {
        SCOPED_TRACE(edge.name);
        Detection detection(GreyFrame(edge.rows), edge.cameraWidth, edge.cameraHeight);
        detection.threshold = edge.threshold;
        detection.codes = edge.codes;
        EXPECT_EQ(Shapes(detection.Run()), edge.expected);
        EXPECT_EQ(detection.finished, 1);
        EXPECT_EQ(Shapes(ReferenceDetection(detection.image, edge.threshold, edge.cameraWidth,
                      edge.cameraHeight, edge.codes)),
            edge.expected);
    }
}

// Five equal lumas divided by 5.0 can come out below the luma in floating point; inner pixels must drop.
TEST(AutomaticDetectionThread, InnerPixelsOfUniformFramesDropOutAtEveryGreyLevel)
{
    for (int grey : {52, 100, 128, 254}) {
        SCOPED_TRACE(grey);
        Detection detection(GreyFrame(Uniform(6, 4, grey)), 6, 4);
        // Without codes nothing is grouped, so each surviving pixel is an entry of its own and the
        // entries can be counted as pixels: 24 in the frame less 4 x 2 inner ones leaves 16.
        detection.codes = {};
        const std::vector<Shape> result = Shapes(detection.Run());
        EXPECT_EQ(result.size(), 16u);
        for (const Shape& s : result) {
            const int x = std::get<0>(s);
            const int y = std::get<1>(s);
            EXPECT_TRUE(x == 0 || x == 5 || y == 0 || y == 3) << x << "," << y;
        }
    }
}

TEST(AutomaticDetectionThread, FrameFormatsGiveTheSameResult)
{
    // The last row puts 41, 40 and 39 side by side, so a format whose brightness came out one
    // level off could change which pixels count as candidates.
    const Grid rows = {
        {10, 10, 10, 10, 10, 150, 10},
        {10, 200, 200, 200, 45, 150, 10},
        {10, 10, 10, 10, 10, 150, 90},
        {10, 10, 60, 10, 10, 150, 10},
        {255, 255, 255, 10, 41, 40, 39},
    };
    const QImage reference = GreyFrame(rows);
    // The reference gets a literal 40, while the runs below keep Tarvello::tresholdDefault. A
    // change of that default therefore has to be followed here.
    const std::vector<Shape> expected = Shapes(ReferenceDetection(reference, 40, 7, 5, ALL_CODES));
    ASSERT_FALSE(expected.empty());
    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_Grayscale8,
             QImage::Format_Indexed8, QImage::Format_RGB888}) {
        SCOPED_TRACE(static_cast<int>(format));
        Detection detection(GreyFrame(rows, format), 7, 5);
        EXPECT_EQ(Shapes(detection.Run()), expected);
    }
}

// Builds a frame of 1 to 9 pixels a side from a palette of 16 colours. The levels crowd around 40
// and the ends of the range, where a comparison off by one shows. Palette colours are opaque, so a
// premultiplied format stores them unchanged.
QImage RandomFrame(std::mt19937& random, QImage::Format format)
{
    static const int levels[] = {0, 10, 39, 40, 41, 45, 52, 100, 128, 150, 200, 254, 255};
    std::uniform_int_distribution<int> side(1, 9);
    std::uniform_int_distribution<int> level(0, static_cast<int>(std::size(levels)) - 1);
    const int w = side(random);
    const int h = side(random);
    // Grayscale8 can hold nothing but grey, and the write further down takes the red channel
    // alone, so its palette must have equal channels. Other formats get a grey palette about half
    // the time.
    const bool grey = format == QImage::Format_Grayscale8 || random() % 2 == 0;
    // A bright share from 10 % to 90 %, so that runs, blocks and lone pixels all occur.
    const int brightShare = 1 + static_cast<int>(random() % 9);
    QVector<QRgb> palette;
    for (int i = 0; i < 16; ++i) {
        const bool bright = static_cast<int>(random() % 10) < brightShare;
        const int r = bright ? levels[level(random)] : static_cast<int>(random() % 20);
        palette.append(grey ? qRgb(r, r, r)
                            : qRgb(r, bright ? levels[level(random)] : r / 2, bright ? levels[level(random)] : 3));
    }
    QImage image(w, h, format);
    if (format == QImage::Format_Indexed8) {
        image.setColorTable(palette);
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int index = static_cast<int>(random() % 16);
            if (format == QImage::Format_Indexed8) {
                image.setPixel(x, y, index);
            } else if (format == QImage::Format_Grayscale8) {
                image.scanLine(y)[x] = static_cast<uchar>(qRed(palette[index]));
            } else {
                image.setPixel(x, y, palette[index]);
            }
        }
    }
    return image;
}

TEST(AutomaticDetectionThread, MatchesTheLiteralStepsOnRandomFrames)
{
    // The fixed seed makes a failing run repeatable with the same standard library. All runs share
    // one generator, so run 1200 can be reached only by making the draws of the runs before it.
    std::mt19937 random(20240611);
    const QImage::Format formats[] = {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_Grayscale8,
        QImage::Format_Indexed8, QImage::Format_RGB888, QImage::Format_ARGB32_Premultiplied};
    // Includes values outside the 8-bit range: -3 lets every pixel through and 300 none, since
    // brightness ends at 255.
    const int thresholds[] = {-3, 0, 20, 40, 41, 100, 255, 300};
    int nonEmpty = 0;
    for (int run = 0; run < 3000; ++run) {
        const QImage::Format format = formats[random() % std::size(formats)];
        QImage frame = RandomFrame(random, format);
        // Covers a camera that matches the frame, is one larger, one smaller, or has size 1. For a
        // frame of side 1 the smaller one is 0.
        const int cameraWidths[] = {frame.width(), frame.width() + 1, frame.width() - 1, 1};
        const int cameraHeights[] = {frame.height(), frame.height() + 1, frame.height() - 1, 1};
        Detection detection(frame, cameraWidths[random() % 4], cameraHeights[random() % 4]);
        detection.threshold = thresholds[random() % std::size(thresholds)];
        detection.codes.clear();
        for (int code = 0; code < 6; ++code) {
            if (random() % 3 != 0) {
                detection.codes.push_back(code);
            }
        }
        const QList<TemporaryDefectInfo> expected = ReferenceDetection(
            frame, detection.threshold, detection.width, detection.height, detection.codes);
        const QList<TemporaryDefectInfo> result = detection.Run();
        ASSERT_EQ(Shapes(result), Shapes(expected)) << "run " << run;
        for (int i = 0; i < result.size(); ++i) {
            // Compared with == and not with a tolerance, so the worker's arithmetic must give
            // exactly the reference's double. The shape check above has already shown that both
            // lists have the same length.
            ASSERT_EQ(result[i].value, expected[i].value) << "run " << run << " entry " << i;
        }
        nonEmpty += expected.isEmpty() ? 0 : 1;
    }
    // Two empty lists also match, so this makes sure that more than a third of the runs compared
    // something.
    EXPECT_GT(nonEmpty, 1000);
}

TEST(AutomaticDetectionThread, EntriesAlreadyInTheListStayInFront)
{
    Detection detection(GreyFrame(WithBright(DARK, {{2, 2}})), 6, 4);
    // The entry lies outside the 6 x 4 frame, so the scan could not have produced it; finding it
    // first shows that the worker appends and does not clear the list.
    detection.defects.append(TemporaryDefectInfo(9, 9, 2, 2, 3, 7.0));
    EXPECT_EQ(Shapes(detection.Run()), (std::vector<Shape>{{9, 9, 2, 2, 3}, {2, 2, 1, 1, 0}}));
}

TEST(AutomaticDetectionThread, StopBeforeStartCancelsTheRun)
{
    Detection detection(GreyFrame(Uniform(6, 4, 200)), 6, 4);
    std::unique_ptr<AutomaticDetectionThread> worker(detection.MakeWorker());
    {
        // Stop is called with the shared mutex held and so must not lock it itself, as a QMutex is
        // not recursive by default. The block releases it before Start.
        QMutexLocker lock(&detection.mutex);
        worker->Stop();
    }
    worker->Start();
    EXPECT_TRUE(detection.defects.isEmpty());
    EXPECT_EQ(detection.finished, 1);
}

// A stop during the scan ends it at the next row. The worker is held at a row in the middle of a large frame
// until the stop has been made, so the outcome does not depend on how fast the machine scans: the held row is
// listed as found, unfiltered, and no later row, however bright, ever is.
TEST(AutomaticDetectionThread, StopFromAnotherThreadEndsALargeScanQuickly)
{
    const int w = 5472;
    const int h = 3648;
    const int held = h / 2;
    QImage frame(w, h, QImage::Format_RGB32);
    frame.fill(qRgb(5, 5, 5));
    for (int y : {held, held + 1, h - 1}) {
        for (int x = 0; x < w; ++x) {
            frame.setPixel(x, y, qRgb(250, 250, 250));
        }
    }
    Detection detection(frame, w, h);
    std::unique_ptr<AutomaticDetectionThread> worker(detection.MakeWorker());
    std::mutex gate;
    std::condition_variable changed;
    bool reached = false;
    bool stopped = false;
    // Called by the scan with a row number. At the held row it reports its arrival and then waits,
    // which releases gate so that the test can go on. It must be called without the shared mutex
    // held, or the test could not take that mutex to stop the worker.
    worker->SetScanRowHook([&](int row) {
        if (row != held) {
            return;
        }
        std::unique_lock<std::mutex> lock(gate);
        reached = true;
        changed.notify_all();
        changed.wait(lock, [&] { return stopped; });
    });
    std::atomic<int> finished(0);
    QThread thread;
    worker->moveToThread(&thread);
    QObject::connect(&thread, &QThread::started, worker.get(), &AutomaticDetectionThread::Start);
    // The QThread object belongs to the test's thread, which sits in wait() without an event loop.
    // A queued quit would not be delivered there and the wait would not end, so the connection has
    // to be direct.
    QObject::connect(worker.get(), &AutomaticDetectionThread::DetectionFinished, &thread, &QThread::quit,
        Qt::DirectConnection);
    QObject::connect(worker.get(), &AutomaticDetectionThread::DetectionFinished, worker.get(),
        [&finished] { ++finished; }, Qt::DirectConnection);
    thread.start();
    {
        std::unique_lock<std::mutex> lock(gate);
        changed.wait(lock, [&] { return reached; });
    }
    {
        QMutexLocker lock(&detection.mutex);
        // Comes before stopped is set. Released first, the worker could scan the bright row held +
        // 1 before it saw the stop.
        worker->Stop();
    }
    {
        std::lock_guard<std::mutex> lock(gate);
        stopped = true;
    }
    changed.notify_all();
    ASSERT_TRUE(thread.wait());
    EXPECT_EQ(finished.load(), 1);
    // A full bright row would normally be one entry. Here it is 5472 single ones, because the stop
    // comes before filtering and grouping.
    EXPECT_EQ(detection.defects.size(), w);
    for (const TemporaryDefectInfo& entry : detection.defects) {
        ASSERT_EQ(entry.y, held);
    }
}

} // namespace
