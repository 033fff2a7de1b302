/*
 * Adapts one SDK camera to the CameraAbstraction interface, so the rest of the correction layer
 * works without SDK types. Callers pass a feature name, register address or file name with the
 * request, and values travel as standard C++ types. The only data member is the camera handle
 * received at construction, so calls share nothing else through this object.
 */
#ifndef DPAL_LMRCAMERA_H
#define DPAL_LMRCAMERA_H

#include "DefectPixelAbstractionLayer/Source/CameraAbstraction.h"

#include <LmrApi/SharedPointerDefines.h>

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace QRV {
namespace DPC {

// The correction layer's camera over the SDK. It caches nothing: every operation looks its feature up again.
class LmrCamera : public CameraAbstraction
{
public:
    // Explicit, so a CameraPtr never turns into an LmrCamera unnoticed where only the raw handle
    // was meant.
    explicit LmrCamera(LmrApi::CameraPtr camera);
    ~LmrCamera();

    bool IsOpen() override;
    std::vector<std::string> GetAvailableFeatures() override;
    FeatureType GetFeatureType(const std::string& name) override;
    void SetFeatureBooleanValue(const std::string& name, bool value) override;
    bool GetFeatureBooleanValue(const std::string& name) override;
    void SetFeatureIntegerValue(const std::string& name, std::int64_t value) override;
    std::int64_t GetFeatureIntegerValue(const std::string& name) override;
    std::int64_t GetFeatureIntegerMin(const std::string& name) override;
    std::int64_t GetFeatureIntegerMax(const std::string& name) override;
    std::int64_t GetFeatureIntegerIncrement(const std::string& name) override;
    void SetFeatureDoubleValue(const std::string& name, double value) override;
    double GetFeatureDoubleValue(const std::string& name) override;
    double GetFeatureDoubleMin(const std::string& name) override;
    double GetFeatureDoubleMax(const std::string& name) override;
    double GetFeatureDoubleIncrement(const std::string& name) override;
    std::string GetFeatureStringValue(const std::string& name) override;
    void SetFeatureStringValue(const std::string& name, std::string value) override;
    // Entries are written and read by name, which is what lets ScopedEnumRestore save an entry as
    // text and later write the same text back.
    void SetFeatureEnumValue(const std::string& name, std::string entry) override;
    std::string GetFeatureEnumValue(const std::string& name) override;
    std::vector<std::string> GetFeatureEnumValues(const std::string& name) override;
    bool IsEnumEntryAvailable(const std::string& name, const std::string& entry) override;
    void RunFeatureCommand(const std::string& name) override;
    bool IsFeatureReadable(const std::string& name) override;
    bool IsFeatureWritable(const std::string& name) override;
    // The register calls move a single 32-bit value each, while the memory calls below take a byte
    // vector of run-time length.
    std::uint32_t ReadRegisterLumraLegacy(const std::uint64_t& address) override;
    void WriteRegisterLumraLegacy(const std::uint64_t& address, std::uint32_t value) override;
    void ReadMemory(const std::uint64_t& address, std::vector<std::uint8_t>& bytes) override;
    void WriteMemory(const std::uint64_t& address, const std::vector<std::uint8_t>& bytes) override;
    bool IsFileAccessSupported() override;
    // Files are handed out as shared FileInterface pointers, so callers depend on neither the
    // SDK's file type nor the wrapper class.
    std::vector<boost::shared_ptr<FileInterface>> GetFiles() override;
    boost::shared_ptr<FileInterface> GetFile(const std::string& name) override;

private:
    // Sole state of the adapter; the shared pointer keeps the SDK camera object alive as long as
    // the adapter exists.
    LmrApi::CameraPtr camera;
};

} // namespace DPC
} // namespace QRV

#endif
