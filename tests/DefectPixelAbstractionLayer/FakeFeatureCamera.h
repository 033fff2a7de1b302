#ifndef TESTS_DPAL_FAKEFEATURECAMERA_H
#define TESTS_DPAL_FAKEFEATURECAMERA_H

#include "DefectPixelAbstractionLayer/Source/CameraAbstraction.h"
#include "tests/DefectPixelAbstractionLayer/FakeFeatureStore.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace TarvelloTest {

// What the fake cameras share: the feature calls of the camera interface served from a
// FakeFeatureStore, with the SDK's failure texts and codes. Each call first passes onCall(), where a
// fake logs it and injects failures. By default the fake offers neither memory nor file access.
class FakeFeatureCamera : public QRV::DPC::CameraAbstraction
{
public:
    explicit FakeFeatureCamera(std::shared_ptr<FakeFeatureStore> store = std::make_shared<FakeFeatureStore>());
    virtual ~FakeFeatureCamera();

    void addIntegerFeature(const std::string& name, std::int64_t value, std::int64_t min = 0,
                           std::int64_t max = std::numeric_limits<std::int64_t>::max(), std::int64_t increment = 1);
    void addFloatFeature(const std::string& name, double value, double min = 0.0, double max = 1e9);
    void addBooleanFeature(const std::string& name, bool value);
    void addStringFeature(const std::string& name, const std::string& value);
    // Entries carry the values 0, 1, ... in the given order. With a non-empty keyFeature the
    // value is kept per value of that enumeration feature.
    void addEnumFeature(const std::string& name, const std::vector<std::string>& entries, const std::string& current,
                        const std::string& keyFeature = std::string());
    void addCommandFeature(const std::string& name);
    void removeFeature(const std::string& name);
    void addEnumEntry(const std::string& name, const std::string& entry);
    void removeEnumEntry(const std::string& name, const std::string& entry);
    void setEntryAvailable(const std::string& name, const std::string& entry, bool available);
    void setWritable(const std::string& name, bool writable);

    // The test's view, past logs and faults.
    bool booleanValue(const std::string& name) const;
    std::int64_t integerValue(const std::string& name) const;
    std::string stringValue(const std::string& name) const;
    std::string enumValue(const std::string& name) const;
    std::string enumValueFor(const std::string& name, const std::string& key) const;
    std::size_t commandRuns(const std::string& name) const;
    void setIntegerValue(const std::string& name, std::int64_t value);
    void setStringValue(const std::string& name, const std::string& value);
    void setEnumValue(const std::string& name, const std::string& entry);

    bool IsOpen() override;
    std::vector<std::string> GetAvailableFeatures() override;
    QRV::DPC::FeatureType GetFeatureType(const std::string& name) override;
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
    void SetFeatureEnumValue(const std::string& name, std::string entry) override;
    std::string GetFeatureEnumValue(const std::string& name) override;
    std::vector<std::string> GetFeatureEnumValues(const std::string& name) override;
    bool IsEnumEntryAvailable(const std::string& name, const std::string& entry) override;
    void RunFeatureCommand(const std::string& name) override;
    bool IsFeatureReadable(const std::string& name) override;
    bool IsFeatureWritable(const std::string& name) override;
    std::uint32_t ReadRegisterLumraLegacy(const std::uint64_t& address) override;
    void WriteRegisterLumraLegacy(const std::uint64_t& address, std::uint32_t value) override;
    void ReadMemory(const std::uint64_t& address, std::vector<std::uint8_t>& bytes) override;
    void WriteMemory(const std::uint64_t& address, const std::vector<std::uint8_t>& bytes) override;
    bool IsFileAccessSupported() override;
    std::vector<boost::shared_ptr<QRV::DPC::FileInterface>> GetFiles() override;
    boost::shared_ptr<QRV::DPC::FileInterface> GetFile(const std::string& name) override;

protected:
    // Every interface call starts here; argument is the value set or the entry asked for.
    void enter(const std::string& operation, const std::string& name = std::string(),
               const std::string& argument = std::string());
    // Where a fake logs the call and injects failures.
    virtual void onCall(const std::string& operation, const std::string& name, const std::string& argument);
    [[noreturn]] void notOffered(const std::string& operation);

    FakeFeatureStore& features();

private:
    std::shared_ptr<FakeFeatureStore> m_store;
};

} // namespace TarvelloTest

#endif
