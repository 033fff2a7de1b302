/*
 * Looks for pixels at or above a threshold in an image and hands them over as defect entries.
 * Start does the whole job on the thread that calls it: Scan lists the bright pixels,
 * ClearMultipleDefects keeps local peaks, ToEntries turns them into entries and CreateClusters
 * joins neighbours into row and column pieces. The list stays in row-major order from step to
 * step, and the merges depend on that. Stop only sets flags that the steps poll, so a stopped run
 * still delivers what it has, partly unfiltered or unmerged, and emits DetectionFinished.
 */
#include "Source/AutomaticDetectionThread.h"

#include <QMutexLocker>
#include <QRgb>

#include <algorithm>
#include <array>
#include <utility>

namespace {

// Levels are compared as integers (3 x mean level, 1000 x luma), so no grey level is lost to rounding.
int LevelSum(QRgb colour)
{
    return qRed(colour) + qGreen(colour) + qBlue(colour);
}

int Luma(QRgb colour)
{
    return 299 * qRed(colour) + 587 * qGreen(colour) + 114 * qBlue(colour);
}

// mean >= threshold, with the mean as a double, holds exactly when sum >= 3 x threshold.
int MinimumLevelSum(int threshold)
{
    // A threshold of 100 gives 300, so a pixel of 100, 100, 99 (sum 299) stays out. Above 255 the
    // result is held at 766, one more than the largest sum, so nothing is found; a negative one
    // gives 0 and takes every pixel.
    return static_cast<int>(std::clamp(3LL * threshold, 0LL, 766LL));
}

constexpr int CHUNK = 16;

template <typename Pixel, typename SumOf, typename Out>
void AppendHits(const Pixel* line, int y, int begin, int end, int minimumSum, SumOf sumOf, Out& out)
{
    // Appending in ascending x, row after row, is what gives the list its row-major order.
    for (int x = begin; x < end; ++x) {
        if (sumOf(line[x]) >= minimumSum) {
            out.push_back({x, y});
        }
    }
}

// Candidates are rare on a covered camera: test a chunk at once and look closer only on a hit.
template <typename Pixel, typename SumOf, typename Out>
void ScanPixels(const Pixel* line, int y, int count, int minimumSum, SumOf sumOf, Out& out)
{
    int x = 0;
    // A line of 40 pixels is tested as 0 to 15 and 16 to 31; the last 8 go straight to AppendHits
    // below.
    for (; x + CHUNK <= count; x += CHUNK) {
        int hits = 0;
        for (int k = 0; k < CHUNK; ++k) {
            hits += sumOf(line[x + k]) >= minimumSum ? 1 : 0;
        }
        if (hits != 0) {
            AppendHits(line, y, x, x + CHUNK, minimumSum, sumOf, out);
        }
    }
    AppendHits(line, y, x, count, minimumSum, sumOf, out);
}

// Gives the colours that QImage::pixel gives, through const scan lines for the common formats.
class FrameAccess
{
public:
    // Keeps a reference, so the image must outlive this object. The tables serve the byte formats,
    // where one index lookup then gives a pixel's colour or level sum.
    explicit FrameAccess(const QImage& image)
        : image(image)
        , layout(LayoutOf(image.format()))
    {
        colours.fill(0);
        if (image.format() == QImage::Format_Grayscale8) {
            for (int i = 0; i < 256; ++i) {
                colours[i] = qRgb(i, i, i);
            }
        }
        if (image.format() == QImage::Format_Indexed8) {
            const QVector<QRgb> table = image.colorTable();
            std::copy_n(table.constBegin(), std::min<int>(table.size(), 256), colours.begin());
        }
        for (int i = 0; i < 256; ++i) {
            sums[i] = LevelSum(colours[i]);
        }
    }

    QRgb Pixel(int x, int y) const
    {
        switch (layout) {
        case Layout::Rgb32:
            return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
        case Layout::Byte:
            return colours[image.constScanLine(y)[x]];
        case Layout::Other:
            break;
        }
        return image.pixel(x, y);
    }

    // buffer is used only for formats without direct access; the caller keeps it between rows so
    // that it need not be allocated for each one.
    template <typename Out>
    void ScanLine(int y, int minimumSum, std::vector<QRgb>& buffer, Out& out) const
    {
        const int count = image.width();
        switch (layout) {
        case Layout::Rgb32:
            ScanPixels(reinterpret_cast<const QRgb*>(image.constScanLine(y)), y, count, minimumSum,
                [](QRgb colour) { return LevelSum(colour); }, out);
            return;
        case Layout::Byte:
            ScanPixels(image.constScanLine(y), y, count, minimumSum, [this](uchar i) { return sums[i]; }, out);
            return;
        case Layout::Other:
            break;
        }
        buffer.resize(count);
        for (int x = 0; x < count; ++x) {
            buffer[x] = image.pixel(x, y);
        }
        ScanPixels(buffer.data(), y, count, minimumSum, [](QRgb colour) { return LevelSum(colour); }, out);
    }

private:
    enum class Layout { Rgb32, Byte, Other };

    static Layout LayoutOf(QImage::Format format)
    {
        switch (format) {
        case QImage::Format_RGB32:
        // Alpha can stay in the pixel because LevelSum and Luma ignore it. Premultiplied formats
        // fall to Other, where QImage::pixel converts them.
        case QImage::Format_ARGB32:
            return Layout::Rgb32;
        case QImage::Format_Grayscale8:
        case QImage::Format_Indexed8:
            return Layout::Byte;
        default:
            return Layout::Other;
        }
    }

    const QImage& image;
    const Layout layout;
    // An index outside the colour table reads as 0, as QImage::pixel answers it.
    std::array<QRgb, 256> colours;
    std::array<int, 256> sums;
};

// The mean divides by five on the border too; 5 x centre > centre + neighbours keeps that exact.
bool IsPeak(const FrameAccess& frame, int width, int height, int x, int y)
{
    const int centre = Luma(frame.Pixel(x, y));
    int neighbours = 0;
    int sum = 0;
    if (y > 0) {
        sum += Luma(frame.Pixel(x, y - 1));
        ++neighbours;
    }
    if (x > 0) {
        sum += Luma(frame.Pixel(x - 1, y));
        ++neighbours;
    }
    if (x + 1 < width) {
        sum += Luma(frame.Pixel(x + 1, y));
        ++neighbours;
    }
    if (y + 1 < height) {
        sum += Luma(frame.Pixel(x, y + 1));
        ++neighbours;
    }
    // Four equal neighbours give 4 x centre = sum, so a pixel inside a flat area is dropped, while
    // at an edge three equal neighbours leave a bright pixel in. neighbours is 0 only for a 1 x 1
    // image.
    return neighbours == 0 || 4 * centre > sum;
}

// Moves the entries from next on behind the kept ones and drops the rest.
template <typename T>
void KeepTail(std::vector<T>& items, std::size_t kept, std::size_t next)
{
    // kept must not exceed next. With 10 items, kept 3 and next 7, items 7 to 9 move to 3 to 5 and
    // the rest from 6 on is erased.
    if (kept != next) {
        std::copy(items.begin() + next, items.end(), items.begin() + kept);
        items.erase(items.begin() + (kept + items.size() - next), items.end());
    }
}

// For each entry of a row-major list, the index of the entry directly below its position, or -1.
std::vector<int> BelowIndex(const std::vector<TemporaryDefectInfo>& entries)
{
    const std::size_t count = entries.size();
    std::vector<int> below(count, -1);
    std::size_t rowBegin = 0;
    while (rowBegin < count) {
        std::size_t rowEnd = rowBegin;
        while (rowEnd < count && entries[rowEnd].y == entries[rowBegin].y) {
            ++rowEnd;
        }
        if (rowEnd < count && entries[rowEnd].y == entries[rowBegin].y + 1) {
            std::size_t candidate = rowEnd;
            for (std::size_t i = rowBegin; i < rowEnd; ++i) {
                // candidate never moves back, as both rows ascend in x: with x 2 and 7 above x 3
                // and 7, it waits at 3 for the 2 and then moves on to match the 7.
                while (candidate < count && entries[candidate].y == entries[rowEnd].y
                    && entries[candidate].x < entries[i].x) {
                    ++candidate;
                }
                if (candidate < count && entries[candidate].y == entries[rowEnd].y
                    && entries[candidate].x == entries[i].x) {
                    below[i] = static_cast<int>(candidate);
                }
            }
        }
        rowBegin = rowEnd;
    }
    return below;
}

} // namespace

AutomaticDetectionThread::AutomaticDetectionThread(QObject* parent, const QImage& image,
    QList<TemporaryDefectInfo>& defects, const int& threshold, const int& width, const int& height,
    const std::vector<int>& supportedCodes, QMutex* mutex)
    : QObject(parent)
    , running(false)
    , stopRequested(false)
    , image(image)
    , defects(defects)
    , threshold(threshold)
    , width(width)
    , height(height)
    , supportedCodes(supportedCodes)
    , mutex(mutex)
{
}

// Takes no lock itself: the caller must hold the mutex given to the constructor, or Start could
// read stopRequested as false and set running after this call. It does not wait for the run to
// end.
void AutomaticDetectionThread::Stop()
{
    stopRequested = true;
    running = false;
}

// Scan calls the hook before each row, on the scanning thread; set it before Start, since no lock
// is taken here.
void AutomaticDetectionThread::SetScanRowHook(std::function<void(int row)> hook)
{
    scanRowHook = std::move(hook);
}

void AutomaticDetectionThread::Start()
{
    {
        // Under the caller's mutex, so that a stop issued before this point is never overwritten.
        QMutexLocker lock(mutex);
        // stopRequested is not reset here, so a Start after Stop ends before the first row but
        // still emits DetectionFinished.
        running = !stopRequested;
    }
    std::vector<Candidate> candidates;
    const bool scanned = Scan(candidates);
    if (scanned) {
        ClearMultipleDefects(candidates);
    }
    std::vector<TemporaryDefectInfo> entries = ToEntries(candidates);
    // Swapping with an empty vector frees the memory at once, which clear() would not do.
    std::vector<Candidate>().swap(candidates);
    if (scanned) {
        CreateClusters(entries);
    }
    defects.reserve(defects.size() + static_cast<int>(entries.size()));
    for (const TemporaryDefectInfo& entry : entries) {
        defects.append(entry);
    }
    // Sent before running is cleared, so a directly connected slot in an unstopped run sees
    // IsRunning as true; the results are already in defects.
    emit DetectionFinished();
    running = false;
}

bool AutomaticDetectionThread::IsRunning() const
{
    return running.load(std::memory_order_relaxed);
}

bool AutomaticDetectionThread::Scan(std::vector<Candidate>& candidates) const
{
    const FrameAccess frame(image);
    const int minimumSum = MinimumLevelSum(threshold);
    std::vector<QRgb> buffer;
    for (int y = 0; y < image.height(); ++y) {
        if (!IsRunning()) {
            return false;
        }
        if (scanRowHook) {
            scanRowHook(y);
        }
        frame.ScanLine(y, minimumSum, buffer, candidates);
    }
    return true;
}

void AutomaticDetectionThread::ClearMultipleDefects(std::vector<Candidate>& candidates) const
{
    const FrameAccess frame(image);
    std::size_t kept = 0;
    std::size_t next = 0;
    // Neighbours are read from the image and not from the list, so dropping a candidate does not
    // change the verdict on the next. After a stop the ones not yet tested are kept.
    for (; next < candidates.size() && IsRunning(); ++next) {
        if (IsPeak(frame, image.width(), image.height(), candidates[next].x, candidates[next].y)) {
            candidates[kept++] = candidates[next];
        }
    }
    KeepTail(candidates, kept, next);
}

std::vector<TemporaryDefectInfo> AutomaticDetectionThread::ToEntries(const std::vector<Candidate>& candidates) const
{
    const FrameAccess frame(image);
    std::vector<TemporaryDefectInfo> entries;
    entries.reserve(candidates.size());
    for (const Candidate& candidate : candidates) {
        const double level = LevelSum(frame.Pixel(candidate.x, candidate.y)) / 3.0;
        entries.emplace_back(candidate.x, candidate.y, 1, 1, 0, level);
    }
    return entries;
}

void AutomaticDetectionThread::CreateClusters(std::vector<TemporaryDefectInfo>& entries) const
{
    // Rows come first: a pixel absorbed into a row piece is no longer there to start or extend a
    // column.
    if (CheckIfDefectSupported(2)) {
        MergeRows(entries);
    }
    if (CheckIfDefectSupported(1)) {
        MergeColumns(entries);
    }
}

// On a row-major list of distinct positions the entries that an anchor absorbs follow it directly, and
// no entry lies to the left of an anchor: one pass gives what the search from the list start gives.
void AutomaticDetectionThread::MergeRows(std::vector<TemporaryDefectInfo>& entries) const
{
    std::size_t kept = 0;
    std::size_t next = 0;
    while (next < entries.size()) {
        TemporaryDefectInfo anchor = entries[next];
        next = CheckIfRow(anchor, entries, next + 1);
        // Stored before the stop check, so an anchor that has taken in its neighbours is not lost.
        entries[kept++] = anchor;
        if (!IsRunning()) {
            break;
        }
    }
    KeepTail(entries, kept, next);
}

std::size_t AutomaticDetectionThread::CheckIfRow(
    TemporaryDefectInfo& anchor, const std::vector<TemporaryDefectInfo>& entries, std::size_t next) const
{
    // With x 10, 11, 12 and 14 in one row, the anchor at 10 gets width 3 and the index of 14 is
    // returned as the next anchor.
    int column = anchor.x + 1;
    while (next < entries.size() && entries[next].y == anchor.y && entries[next].x == column) {
        ++anchor.width;
        anchor.type = 2;
        ++column;
        ++next;
    }
    if (anchor.width == width) {
        anchor.type = 5;
    }
    return next;
}

// Positions do not change in this pass, so the entry below each position is indexed once; an entry
// above an anchor would have absorbed it already.
void AutomaticDetectionThread::MergeColumns(std::vector<TemporaryDefectInfo>& entries) const
{
    const std::vector<int> below = BelowIndex(entries);
    // Marked, not erased, so that the indices in below stay valid until the loop is done.
    std::vector<char> absorbed(entries.size(), 0);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (absorbed[i]) {
            continue;
        }
        CheckIfCol(entries[i], i, below, absorbed);
        if (!IsRunning()) {
            break;
        }
    }
    // Runs after a stop as well, since entries already absorbed are covered by their anchor's
    // height.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!absorbed[i]) {
            entries[kept++] = entries[i];
        }
    }
    entries.erase(entries.begin() + kept, entries.end());
}

void AutomaticDetectionThread::CheckIfCol(TemporaryDefectInfo& anchor, std::size_t anchorIndex,
    const std::vector<int>& below, std::vector<char>& absorbed) const
{
    // Entries at y 3, 4 and 5 with the same x leave one anchor at y 3 with height 3; the walk ends
    // because y grows at each step.
    for (int next = below[anchorIndex]; next >= 0; next = below[next]) {
        absorbed[next] = 1;
        ++anchor.height;
        anchor.type = 1;
    }
    if (anchor.height == height) {
        anchor.type = 4;
    }
}

bool AutomaticDetectionThread::CheckIfDefectSupported(int code) const
{
    return std::find(supportedCodes.begin(), supportedCodes.end(), code) != supportedCodes.end();
}
