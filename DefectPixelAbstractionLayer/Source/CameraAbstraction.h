/*
 * Gives the correction code one set of calls to a camera, whatever driver stands behind it. A
 * caller reaches settings by feature name and typed getter or setter, and the defect table by
 * device address, in 32-bit registers or byte blocks. The established GigE adapter uses both
 * routes: features supply the sensor size and the correction switch, registers the entry counts,
 * and memory blocks the table. The object is shared through CameraAbstractionPtr, so its users
 * keep it alive together.
 */
#ifndef DPAL_CAMERAABSTRACTION_H
#define DPAL_CAMERAABSTRACTION_H

#include "DefectPixelAbstractionLayer/Source/FeatureType.h"
#include "DefectPixelAbstractionLayer/Source/FileInterface.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace QRV {
namespace DPC {

// The camera as the correction layer sees it. No virtual destructor: cameras are created as
// their concrete class and handed straight to a boost::shared_ptr of this base.
class CameraAbstraction
{
public:
    virtual bool IsOpen() = 0;
    virtual std::vector<std::string> GetAvailableFeatures() = 0;
    // Callers ask this before picking a typed accessor: the GigE adapter drives its correction
    // switch through enum or boolean calls depending on the answer.
    virtual FeatureType GetFeatureType(const std::string& name) = 0;
    virtual void SetFeatureBooleanValue(const std::string& name, bool value) = 0;
    virtual bool GetFeatureBooleanValue(const std::string& name) = 0;
    virtual void SetFeatureIntegerValue(const std::string& name, std::int64_t value) = 0;
    virtual std::int64_t GetFeatureIntegerValue(const std::string& name) = 0;
    virtual std::int64_t GetFeatureIntegerMin(const std::string& name) = 0;
    virtual std::int64_t GetFeatureIntegerMax(const std::string& name) = 0;
    virtual std::int64_t GetFeatureIntegerIncrement(const std::string& name) = 0;
    virtual void SetFeatureDoubleValue(const std::string& name, double value) = 0;
    virtual double GetFeatureDoubleValue(const std::string& name) = 0;
    virtual double GetFeatureDoubleMin(const std::string& name) = 0;
    virtual double GetFeatureDoubleMax(const std::string& name) = 0;
    virtual double GetFeatureDoubleIncrement(const std::string& name) = 0;
    virtual std::string GetFeatureStringValue(const std::string& name) = 0;
    virtual void SetFeatureStringValue(const std::string& name, std::string value) = 0;
    virtual void SetFeatureEnumValue(const std::string& name, std::string entry) = 0;
    virtual std::string GetFeatureEnumValue(const std::string& name) = 0;
    // The order of the names matters to the GigE adapter, which expects the off entry first and
    // the on entry second.
    virtual std::vector<std::string> GetFeatureEnumValues(const std::string& name) = 0;
    virtual bool IsEnumEntryAvailable(const std::string& name, const std::string& entry) = 0;
    virtual void RunFeatureCommand(const std::string& name) = 0;
    virtual bool IsFeatureReadable(const std::string& name) = 0;
    virtual bool IsFeatureWritable(const std::string& name) = 0;
    virtual std::uint32_t ReadRegisterLumraLegacy(const std::uint64_t& address) = 0;
    virtual void WriteRegisterLumraLegacy(const std::uint64_t& address, std::uint32_t value) = 0;
    // The size of the vector on entry sets how many bytes are wanted, so callers size it first; an
    // empty vector asks for nothing.
    virtual void ReadMemory(const std::uint64_t& address, std::vector<std::uint8_t>& bytes) = 0;
    virtual void WriteMemory(const std::uint64_t& address, const std::vector<std::uint8_t>& bytes) = 0;
    virtual bool IsFileAccessSupported() = 0;
    virtual std::vector<boost::shared_ptr<FileInterface>> GetFiles() = 0;
    virtual boost::shared_ptr<FileInterface> GetFile(const std::string& name) = 0;

protected:
    // Protected, so deleting through a base pointer does not compile. A shared_ptr built from the
    // concrete pointer remembers how to destroy the concrete class.
    CameraAbstraction() = default;
    CameraAbstraction(const CameraAbstraction&) = default;
    CameraAbstraction& operator=(const CameraAbstraction&) = default;
    ~CameraAbstraction() = default;
};

using CameraAbstractionPtr = boost::shared_ptr<CameraAbstraction>;

} // namespace DPC
} // namespace QRV

#endif
