#ifndef TESTS_DPAL_FAKEQUORRALCAMERA_H
#define TESTS_DPAL_FAKEQUORRALCAMERA_H

#include "DefectPixelAbstractionLayer/Source/CameraAbstraction.h"
#include "tests/DefectPixelAbstractionLayer/FakeQuorralFile.h"
#include "tests/DefectPixelAbstractionLayer/QuorralCallLog.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace QuorralFake {

// A Quorral Pro camera as the adapter sees it: integer, enumeration and string features,
// commands and files, every call logged as "<operation>(<arguments>)". Features that the
// fake does not hold fail with LmrErrorNotFound; memory access is not offered.
class FakeQuorralCamera final : public QRV::DPC::CameraAbstraction
{
public:
    FakeQuorralCamera();

    boost::shared_ptr<FakeQuorralFile> AddFile(const std::string& name, std::vector<std::uint8_t> content,
                                               std::uint64_t sizeMax);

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

    std::shared_ptr<QuorralCallLog> log;
    std::map<std::string, std::int64_t> integers;
    std::map<std::string, std::string> enums;
    std::map<std::string, std::vector<std::string>> enumEntries;
    std::set<std::string> unavailableEntries;
    std::map<std::string, std::string> strings;
    std::set<std::string> commands;
    std::map<std::string, boost::shared_ptr<FakeQuorralFile>> files;

private:
    [[noreturn]] void notOffered(const std::string& call);
    template <typename Map>
    typename Map::mapped_type& feature(Map& features, const std::string& name);
};

} // namespace QuorralFake

#endif
