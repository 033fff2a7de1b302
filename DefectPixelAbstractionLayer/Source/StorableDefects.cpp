/*
 * Rewrites a defect list into the kinds a camera can store, breaking the others down into single
 * pixels. fit first checks the whole list, then builds the result one kind at a time, calling
 * pixelsOf for whatever goes into the pixel group. Neither method compares coordinates with the
 * sensor size; the size only sets how long a full row or column becomes.
 */
#include "DefectPixelAbstractionLayer/Source/StorableDefects.h"

#include "DefectPixelAbstractionLayer/Source/ClusterDefect.h"
#include "DefectPixelAbstractionLayer/Source/ColumnDefect.h"
#include "DefectPixelAbstractionLayer/Source/PixelColumnDefect.h"
#include "DefectPixelAbstractionLayer/Source/PixelDefect.h"
#include "DefectPixelAbstractionLayer/Source/PixelRowDefect.h"
#include "DefectPixelAbstractionLayer/Source/RowDefect.h"
#include "DefectPixelAbstractionLayer/Source/SensorBounds.h"
#include "QRVTools/src/Exception.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <set>
#include <utility>

namespace QRV {
namespace DPC {

namespace {

// Appends row by row: x 2, y 5, width 3, height 1 gives (2, 5), (3, 5) and (4, 5). A width or
// height of 0 adds nothing.
void appendRectangle(SensorDefectList& pixels, std::uint32_t x, std::uint32_t y, std::uint32_t width,
                     std::uint32_t height)
{
    for (std::uint32_t row = 0; row < height; ++row)
    {
        for (std::uint32_t column = 0; column < width; ++column)
        {
            pixels.push_back(boost::make_shared<PixelDefect>(x + column, y + row));
        }
    }
}

// A cluster counts as not stored even when kinds lists it, which sends it down the pixel route in
// fit.
bool isStored(const SensorDefectTypeList& kinds, SensorDefectType kind)
{
    return kind != SensorDefectType::Cluster && std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

} // namespace

// An empty pointer or a type without a case gives an empty list. A single pixel comes back as the
// same object, while the other kinds yield newly made pixels.
SensorDefectList StorableDefects::pixelsOf(const SensorDefectPtr& defect, std::uint32_t sensorWidth,
                                           std::uint32_t sensorHeight)
{
    SensorDefectList pixels;
    if (!defect)
    {
        return pixels;
    }
    switch (defect->GetSensorDefectType())
    {
    case SensorDefectType::Pixel:
        pixels.push_back(defect);
        break;
    case SensorDefectType::Row:
        appendRectangle(pixels, 0, static_cast<RowDefect&>(*defect).getY(), sensorWidth, 1);
        break;
    case SensorDefectType::Column:
        appendRectangle(pixels, static_cast<ColumnDefect&>(*defect).getX(), 0, 1, sensorHeight);
        break;
    case SensorDefectType::PixelRow: {
        auto& run = static_cast<PixelRowDefect&>(*defect);
        appendRectangle(pixels, run.getX(), run.getY(), run.getWidth(), 1);
        break;
    }
    case SensorDefectType::PixelColumn: {
        auto& run = static_cast<PixelColumnDefect&>(*defect);
        appendRectangle(pixels, run.getX(), run.getY(), 1, run.getHeight());
        break;
    }
    case SensorDefectType::Cluster:
        for (PixelDefect pixel : static_cast<ClusterDefect&>(*defect).getPixels())
        {
            pixels.push_back(boost::make_shared<PixelDefect>(pixel.getX(), pixel.getY()));
        }
        break;
    }
    return pixels;
}

// Example on a 4 x 4 sensor with kinds Pixel, Row: a row at y 3 and a column at x 2 become the
// pixels (2, 0) to (2, 3), followed by the row itself.
SensorDefectList StorableDefects::fit(const SensorDefectTypeList& kinds, const SensorDefectList& defects,
                                      std::uint32_t sensorWidth, std::uint32_t sensorHeight)
{
    const bool storesPixels = isStored(kinds, SensorDefectType::Pixel);
    // The whole list is checked before anything is built; the loops below dereference each entry
    // and rely on no empty one being left.
    for (const SensorDefectPtr& defect : defects)
    {
        if (!defect)
        {
            throw System::Exception("The defect list holds an empty entry.", true);
        }
        if (!storesPixels && !isStored(kinds, defect->GetSensorDefectType()))
        {
            throw System::Exception("The " + SensorBounds::describe(defect) + " is of a kind this camera cannot store.",
                                    true);
        }
    }
    SensorDefectList fitted;
    // Only a starting size: a broken-down row makes the list longer, a repeated pixel shorter.
    fitted.reserve(defects.size());
    // A pixel that two listed defects cover is stored once: twice, it would only take the camera's room.
    std::set<std::pair<std::uint32_t, std::uint32_t>> pixelsTaken;
    const auto appendPixel = [&](const SensorDefectPtr& pixel) {
        auto& coordinates = static_cast<PixelDefect&>(*pixel);
        // insert reports false in second for coordinates already taken, so the first defect in
        // list order supplies the pixel. Pixels under a defect stored as its own kind are not
        // entered here.
        if (pixelsTaken.insert({coordinates.getX(), coordinates.getY()}).second)
        {
            fitted.push_back(pixel);
        }
    };
    // The outer loop runs over kinds to group the result in that order. A kind should be listed
    // once, since Row listed twice would add its rows twice.
    for (SensorDefectType kind : kinds)
    {
        // As kind comes from kinds itself, this skips just Cluster.
        if (!isStored(kinds, kind))
        {
            continue;
        }
        for (const SensorDefectPtr& defect : defects)
        {
            const SensorDefectType own = defect->GetSensorDefectType();
            // The pixel group takes real pixels and defects whose own kind is not stored; the
            // latter match no other pass, so they enter the result here alone.
            if (kind == SensorDefectType::Pixel && (own == kind || !isStored(kinds, own)))
            {
                for (const SensorDefectPtr& pixel : pixelsOf(defect, sensorWidth, sensorHeight))
                {
                    appendPixel(pixel);
                }
            }
            else if (own == kind)
            {
                fitted.push_back(defect);
            }
        }
    }
    fitted.shrink_to_fit();
    return fitted;
}

} // namespace DPC
} // namespace QRV
