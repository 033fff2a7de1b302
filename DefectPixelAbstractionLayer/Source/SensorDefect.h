#ifndef DPAL_SENSORDEFECT_H
#define DPAL_SENSORDEFECT_H

#include "DefectPixelAbstractionLayer/Source/SensorDefectType.h"

#include <boost/shared_ptr.hpp>

#include <vector>

namespace QRV {
namespace DPC {

// Base of the defect kinds. No virtual destructor: every defect is created as its concrete
// kind and handed straight to a boost::shared_ptr, which deletes it as that kind.
class SensorDefect
{
public:
    virtual SensorDefectType GetSensorDefectType() const = 0;
    virtual bool operator==(const SensorDefect& other) const = 0;

protected:
    SensorDefect() = default;
    SensorDefect(const SensorDefect&) = default;
    SensorDefect& operator=(const SensorDefect&) = default;
    ~SensorDefect() = default;
};

using SensorDefectPtr = boost::shared_ptr<SensorDefect>;
using SensorDefectList = std::vector<SensorDefectPtr>;
using SensorDefectTypeList = std::vector<SensorDefectType>;

} // namespace DPC
} // namespace QRV

#endif
