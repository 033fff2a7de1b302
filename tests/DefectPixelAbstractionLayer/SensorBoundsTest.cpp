/*
 * Checks which defects SensorBounds accepts on a 640 x 480 sensor, using a table of defects of
 * each kind with the expected answer. A null defect and one without pixels count as off the
 * sensor, while an empty list of defects passes.
 */
#include "DefectPixelAbstractionLayer/Source/ClusterDefect.h"
#include "DefectPixelAbstractionLayer/Source/ColumnDefect.h"
#include "DefectPixelAbstractionLayer/Source/PixelColumnDefect.h"
#include "DefectPixelAbstractionLayer/Source/PixelDefect.h"
#include "DefectPixelAbstractionLayer/Source/PixelRowDefect.h"
#include "DefectPixelAbstractionLayer/Source/RowDefect.h"
#include "DefectPixelAbstractionLayer/Source/SensorBounds.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

using namespace QRV::DPC;

// The coordinates are 32-bit: each far case would land on the sensor if a bound wrapped.
TEST(SensorBoundsTest, EveryKindIsOnTheSensorOnlyWhenAllItsPixelsAre)
{
    struct Case
    {
        const char* name;
        SensorDefectPtr defect;
        bool onSensor;
    };
    // The last pixel of a run is start + length - 1. In 32 bits 0xFFFFFFFF + 2 - 1 wraps to 0 and
    // 0xFFFFFFF0 + 0x20 - 1 wraps to 15, both of which would seem to fit. A length of 0 at 5 would
    // end at 4 and seem to fit as well, so it must be ruled out separately.
    const std::vector<Case> cases = {
        {"last pixel", boost::make_shared<PixelDefect>(639, 479), true},
        {"pixel right of the sensor", boost::make_shared<PixelDefect>(640, 0), false},
        {"last row", boost::make_shared<RowDefect>(479), true},
        {"row below the sensor", boost::make_shared<RowDefect>(480), false},
        {"last column", boost::make_shared<ColumnDefect>(639), true},
        {"column right of the sensor", boost::make_shared<ColumnDefect>(640), false},
        {"pixel row ending on the last column", boost::make_shared<PixelRowDefect>(630, 0, 10), true},
        {"pixel row one past the last column", boost::make_shared<PixelRowDefect>(631, 0, 10), false},
        {"pixel row whose end wraps to 0", boost::make_shared<PixelRowDefect>(0xFFFFFFFFu, 0, 2), false},
        {"pixel row without pixels", boost::make_shared<PixelRowDefect>(5, 5, 0), false},
        {"pixel column ending on the last row", boost::make_shared<PixelColumnDefect>(0, 470, 10), true},
        {"pixel column whose end wraps", boost::make_shared<PixelColumnDefect>(0, 0xFFFFFFF0u, 0x20), false},
        {"pixel column without pixels", boost::make_shared<PixelColumnDefect>(5, 5, 0), false},
        {"cluster in the corner", boost::make_shared<ClusterDefect>(638, 478, 2, 2), true},
        {"cluster with one pixel off", boost::make_shared<ClusterDefect>(std::vector<PixelDefect>{{0, 0}, {0, 480}}),
         false},
        {"cluster without pixels", boost::make_shared<ClusterDefect>(std::vector<PixelDefect>{}), false},
        {"empty entry", SensorDefectPtr(), false},
    };
    const SensorBounds sensor(640, 480);
    for (const Case& c : cases)
    {
        // The case name is printed on failure, since the loop carries on through the whole table.
        EXPECT_EQ(c.onSensor, sensor.contains(c.defect)) << c.name;
    }
    // Turned into an unsigned number, a width of -1 would become 4294967295 and admit nearly any
    // x. A negative size must hold nothing instead.
    EXPECT_FALSE(SensorBounds(-1, 480).contains(boost::make_shared<PixelDefect>(0, 0)));
    EXPECT_TRUE(sensor.containsAll({}));
    // requireAll reports by throwing, so a defect on the last pixel must pass silently.
    EXPECT_NO_THROW(sensor.requireAll({boost::make_shared<PixelDefect>(639, 479)}));
}
