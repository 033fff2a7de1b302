/*
 * Finds bright pixels in an image and joins neighbours into row and column segments, working on
 * one list that each step changes in place. Scan collects the pixels at or above the threshold,
 * Filter drops those that do not stand out from their neighbours, and the two merge passes then
 * grow one entry and delete the ones it absorbs. Rows go before columns, so the column pass sees
 * what the row pass has left.
 */
#include "ReferenceDetection.h"

#include <algorithm>

namespace {

using List = QList<TemporaryDefectInfo>;

// The weights add up to 1000, so the result is the brightness times 1000 as an exact integer, at
// most 255000. Even five times that fits an int.
int LumaAt(const QImage& image, int x, int y)
{
    const QRgb colour = image.pixel(x, y);
    return 299 * qRed(colour) + 587 * qGreen(colour) + 114 * qBlue(colour);
}

// The level is the plain mean of the three channels and not the weighted value used by Filter. A
// pixel equal to the threshold is kept.
void Scan(const QImage& image, int threshold, List& list)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb colour = image.pixel(x, y);
            const double level = (qRed(colour) + qGreen(colour) + qBlue(colour)) / 3.0;
            if (level >= threshold) {
                list.append(TemporaryDefectInfo(x, y, 1, 1, 0, level));
            }
        }
    }
}

void Filter(const QImage& image, List& list)
{
    int i = 0;
    while (i < list.size()) {
        const int x = list[i].x;
        const int y = list[i].y;
        const int centre = LumaAt(image, x, y);
        int sum = centre;
        int inside = 0;
        const int neighbours[4][2] = {{x, y - 1}, {x - 1, y}, {x + 1, y}, {x, y + 1}};
        for (const auto& n : neighbours) {
            if (n[0] >= 0 && n[0] < image.width() && n[1] >= 0 && n[1] < image.height()) {
                sum += LumaAt(image, n[0], n[1]);
                ++inside;
            }
        }
        // Keeps a pixel brighter than the mean of itself and four neighbours. Neighbours outside
        // the image add nothing while the factor stays 5: on an even, non-black area an inner
        // pixel has 5c against 5c and goes, a corner 5c against 3c and stays.
        if (inside == 0 || 5 * centre > sum) {
            ++i;
        } else {
            // The index stays, because the next entry has just moved into this place.
            list.removeAt(i);
        }
    }
}

int Find(const List& list, int x, int y)
{
    for (int i = 0; i < list.size(); ++i) {
        if (list[i].x == x && list[i].y == y) {
            return i;
        }
    }
    return -1;
}

// Taking out an entry before the anchor shifts the anchor down by one. It is a reference to the
// caller's loop counter, so that stays right too.
void Remove(List& list, int found, int& anchor)
{
    list.removeAt(found);
    if (found < anchor) {
        --anchor;
    }
}

// The leftward loop only swaps positions until the anchor holds the leftmost x; the rightward loop
// then absorbs the rest. With x 4, 5, 6 and the anchor at 5, the swap puts the anchor at 4, and
// taking in 5 and 6 gives width 3.
void CheckIfRow(List& list, int& anchor, int cameraWidth)
{
    for (int c = list[anchor].x - 1;; --c) {
        const int found = Find(list, c, list[anchor].y);
        if (found < 0) {
            break;
        }
        list[found].x = list[anchor].x;
        list[anchor].x = c;
        list[anchor].type = 2;
    }
    for (int c = list[anchor].x + 1;; ++c) {
        const int found = Find(list, c, list[anchor].y);
        if (found < 0) {
            break;
        }
        ++list[anchor].width;
        list[anchor].type = 2;
        Remove(list, found, anchor);
    }
    if (list[anchor].width == cameraWidth) {
        list[anchor].type = 5;
    }
}

// Mirrors CheckIfRow for y and height. Find compares start positions only, so a row segment is met
// here by its left end.
void CheckIfCol(List& list, int& anchor, int cameraHeight)
{
    for (int c = list[anchor].y - 1;; --c) {
        const int found = Find(list, list[anchor].x, c);
        if (found < 0) {
            break;
        }
        list[found].y = list[anchor].y;
        list[anchor].y = c;
        list[anchor].type = 1;
    }
    for (int c = list[anchor].y + 1;; ++c) {
        const int found = Find(list, list[anchor].x, c);
        if (found < 0) {
            break;
        }
        ++list[anchor].height;
        list[anchor].type = 1;
        Remove(list, found, anchor);
    }
    if (list[anchor].height == cameraHeight) {
        list[anchor].type = 4;
    }
}

bool Supported(const std::vector<int>& codes, int code)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

} // namespace

QList<TemporaryDefectInfo> ReferenceDetection(
    const QImage& image, int threshold, int cameraWidth, int cameraHeight, const std::vector<int>& codes)
{
    List list;
    Scan(image, threshold, list);
    Filter(image, list);
    if (Supported(codes, 2)) {
        for (int i = 0; i < list.size(); ++i) {
            CheckIfRow(list, i, cameraWidth);
        }
    }
    if (Supported(codes, 1)) {
        for (int i = 0; i < list.size(); ++i) {
            CheckIfCol(list, i, cameraHeight);
        }
    }
    return list;
}
