/*
 * Translates between the virtual sensor's factory defects, the defect objects the adapters read
 * and write, and flat pixel lists. GroundTruthAs and OneOfEachKind build lists to upload, each
 * limited to the kinds a family stores. Results are then compared either object by object with
 * SameDefects, or by covered area with PixelsOf, where it does not matter which kinds hold the
 * pixels.
 */
#include "Defects.h"

#include "DefectPixelAbstractionLayer/Source/ClusterDefect.h"
#include "DefectPixelAbstractionLayer/Source/ColumnDefect.h"
#include "DefectPixelAbstractionLayer/Source/PixelColumnDefect.h"
#include "DefectPixelAbstractionLayer/Source/PixelDefect.h"
#include "DefectPixelAbstractionLayer/Source/PixelRowDefect.h"
#include "DefectPixelAbstractionLayer/Source/RowDefect.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <sstream>

namespace EndToEnd
{

using namespace QRV::DPC;
using LmrApi::Virtual::SensorDefectShape;
using LmrApi::Virtual::SensorPixel;

namespace
{

// Puts the new object into its smart pointer at once, so callers never hold a raw pointer they
// would have to delete.
template <typename Defect, typename... Arguments>
SensorDefectPtr make(Arguments... arguments)
{
    return SensorDefectPtr(new Defect(arguments...));
}

bool has(const SensorDefectTypeList& kinds, SensorDefectType kind)
{
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// Covers the rectangle row by row with the far edges excluded: x 5, y 7, width 3, height 1 gives
// 5,7 then 6,7 then 7,7. Nothing is clipped here.
void addPixels(SensorDefectList& defects, std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height)
{
    for (std::uint32_t row = y; row < y + height; ++row)
        for (std::uint32_t column = x; column < x + width; ++column)
            defects.push_back(make<PixelDefect>(column, row));
}

}

Pixels PixelsOf(const SensorDefectList& defects, std::uint32_t width, std::uint32_t height)
{
    Pixels pixels;
    // Clips at the right and bottom edges: with a width of 128, a run of 4 from x 126 adds only
    // 126 and 127.
    auto add = [&](std::uint32_t x, std::uint32_t y, std::uint32_t runWidth, std::uint32_t runHeight) {
        for (std::uint32_t row = y; row < y + runHeight && row < height; ++row)
            for (std::uint32_t column = x; column < x + runWidth && column < width; ++column)
                pixels.push_back({column, row});
    };
    for (const SensorDefectPtr& defect : defects)
    {
        // Rows and columns carry a single coordinate, so their extent comes from the width and
        // height passed in. Clusters are added through their member pixels.
        if (auto* pixel = dynamic_cast<PixelDefect*>(defect.get()))
            add(pixel->getX(), pixel->getY(), 1, 1);
        else if (auto* run = dynamic_cast<PixelRowDefect*>(defect.get()))
            add(run->getX(), run->getY(), run->getWidth(), 1);
        else if (auto* part = dynamic_cast<PixelColumnDefect*>(defect.get()))
            add(part->getX(), part->getY(), 1, part->getHeight());
        else if (auto* row = dynamic_cast<RowDefect*>(defect.get()))
            add(0, row->getY(), width, 1);
        else if (auto* column = dynamic_cast<ColumnDefect*>(defect.get()))
            add(column->getX(), 0, 1, height);
        else if (auto* cluster = dynamic_cast<ClusterDefect*>(defect.get()))
            for (PixelDefect& member : cluster->getPixels())
                add(member.getX(), member.getY(), 1, 1);
    }
    // Sorting has to come first because unique removes only neighbouring equals. Overlapping
    // defects, such as a row crossing a column, then count their shared pixel once.
    std::sort(pixels.begin(), pixels.end());
    pixels.erase(std::unique(pixels.begin(), pixels.end()), pixels.end());
    return pixels;
}

SensorDefectList GroundTruthAs(const LmrApi::Virtual::SensorDescription& sensor, const SensorDefectTypeList& kinds)
{
    SensorDefectList defects;
    for (const LmrApi::Virtual::SensorDefect& defect : sensor.defects)
    {
        switch (defect.shape)
        {
        // Needs no check of the kinds, unlike the shapes below, as each family in
        // DefaultSetFamilies stores single pixels.
        case SensorDefectShape::Pixel:
            defects.push_back(make<PixelDefect>(defect.x, defect.y));
            break;
        case SensorDefectShape::HorizontalRun:
            if (has(kinds, SensorDefectType::PixelRow))
                defects.push_back(make<PixelRowDefect>(defect.x, defect.y, defect.length));
            else
                addPixels(defects, defect.x, defect.y, defect.length, 1);
            break;
        case SensorDefectShape::VerticalRun:
            if (has(kinds, SensorDefectType::PixelColumn))
                defects.push_back(make<PixelColumnDefect>(defect.x, defect.y, defect.length));
            else
                addPixels(defects, defect.x, defect.y, 1, defect.length);
            break;
        case SensorDefectShape::Column:
            // Without the Column kind, one factory column turns into as many pixel defects as the
            // sensor is high, for example 96 on a sensor of 128 x 96.
            if (has(kinds, SensorDefectType::Column))
                defects.push_back(make<ColumnDefect>(defect.x));
            else
                addPixels(defects, defect.x, 0, 1, sensor.height);
            break;
        case SensorDefectShape::Row:
            if (has(kinds, SensorDefectType::Row))
                defects.push_back(make<RowDefect>(defect.y));
            else
                addPixels(defects, 0, defect.y, sensor.width, 1);
            break;
        }
    }
    return defects;
}

// Positions are fractions of the sensor size. For 128 x 96 they are pixel 33,24, row 49, column
// 96, a run from 16,72 to 19,72 and a column part from 81,12 to 81,15.
SensorDefectList OneOfEachKind(const SensorDefectTypeList& kinds, std::uint32_t width, std::uint32_t height)
{
    SensorDefectList defects;
    for (SensorDefectType kind : kinds)
    {
        switch (kind)
        {
        case SensorDefectType::Pixel:
            defects.push_back(make<PixelDefect>(width / 4 + 1, height / 4));
            break;
        case SensorDefectType::Row:
            defects.push_back(make<RowDefect>(height / 2 + 1));
            break;
        case SensorDefectType::Column:
            defects.push_back(make<ColumnDefect>(width * 3 / 4));
            break;
        case SensorDefectType::PixelRow:
            defects.push_back(make<PixelRowDefect>(width / 8, height * 3 / 4, 4u));
            break;
        case SensorDefectType::PixelColumn:
            defects.push_back(make<PixelColumnDefect>(width * 5 / 8 + 1, height / 8, 4u));
            break;
        // Adds nothing, so the list is then shorter than the list of kinds.
        case SensorDefectType::Cluster:
            break;
        }
    }
    return defects;
}

bool SameDefects(const SensorDefectList& a, const SensorDefectList& b)
{
    if (a.size() != b.size())
        return false;
    // Each entry of b may be matched once only. Otherwise {p, p} would equal {p, q}, since both p
    // would find the same partner. With equal sizes, a partner for each entry of a also means that
    // none of b is left over.
    std::vector<bool> used(b.size(), false);
    for (const SensorDefectPtr& defect : a)
    {
        bool found = false;
        for (std::size_t i = 0; i < b.size() && !found; ++i)
        {
            if (!used[i] && *defect == *b[i])
                used[i] = found = true;
        }
        if (!found)
            return false;
    }
    return true;
}

std::string Describe(const SensorDefectList& defects)
{
    std::ostringstream text;
    for (const SensorDefectPtr& defect : defects)
    {
        // Rows and columns are printed by their one coordinate, because PixelsOf would expand them
        // to the full bounds used below.
        if (auto* row = dynamic_cast<RowDefect*>(defect.get()))
            text << "R(" << row->getY() << ") ";
        else if (auto* column = dynamic_cast<ColumnDefect*>(defect.get()))
            text << "C(" << column->getX() << ") ";
        else
        {
            // The bounds are set far beyond the test sensors so that a defect lying outside the
            // sensor still shows up in the failure text.
            for (const SensorPixel& pixel : PixelsOf({defect}, 65535, 65535))
                text << "(" << pixel.x << "," << pixel.y << ")";
            text << " ";
        }
    }
    return text.str();
}

}
