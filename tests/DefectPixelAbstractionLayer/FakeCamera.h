#ifndef TESTS_DPAL_FAKECAMERA_H
#define TESTS_DPAL_FAKECAMERA_H

#include "DefectPixelAbstractionLayer/Source/CameraAbstraction.h"

#include <LmrApi/LmrErrorType.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace TarvelloTest {

// An in-test camera for the correction layer: features by name, a sparse memory of mapped
// regions (any access outside them fails, registers are big-endian), logs of every call and
// memory transfer, and injected SDK failures. Failures throw QRV::FeatureHelper::Exception with
// the texts the SDK-backed camera uses.
class FakeCamera : public QRV::DPC::CameraAbstraction
{
public:
    struct MemoryAccess
    {
        std::uint64_t address;
        std::vector<std::uint8_t> bytes;
    };

    // Runs after every successful memory or register write, as a camera's firmware would.
    using WriteHook = std::function<void(FakeCamera& camera, std::uint64_t address, const std::vector<std::uint8_t>& bytes)>;

    FakeCamera();
    ~FakeCamera();

    void addIntegerFeature(const std::string& name, std::int64_t value, std::int64_t min = 0,
                           std::int64_t max = std::numeric_limits<std::int64_t>::max(), std::int64_t increment = 1);
    void addFloatFeature(const std::string& name, double value, double min = 0.0, double max = 1e9);
    void addBooleanFeature(const std::string& name, bool value);
    void addStringFeature(const std::string& name, const std::string& value);
    // Entries carry the values 0, 1, ... in the given order.
    void addEnumFeature(const std::string& name, const std::vector<std::string>& entries, const std::string& current);
    void addCommandFeature(const std::string& name);
    void removeFeature(const std::string& name);

    bool booleanValue(const std::string& name) const;
    std::int64_t integerValue(const std::string& name) const;
    std::string enumValue(const std::string& name) const;
    std::size_t commandRuns(const std::string& name) const;

    void mapMemory(std::uint64_t address, std::size_t size);
    void poke(std::uint64_t address, const std::vector<std::uint8_t>& bytes);
    std::vector<std::uint8_t> peek(std::uint64_t address, std::size_t size) const;
    void setRegister(std::uint64_t address, std::uint32_t value);
    std::uint32_t registerValue(std::uint64_t address) const;
    void setWriteHook(WriteHook hook);

    // Fails the matching calls after the first afterCalls of them succeeded. The key is an
    // operation name ("WriteMemory") or an operation and a feature ("GetFeatureBooleanValue:DefectMaskEnable").
    void failOperation(const std::string& key, LmrErrorType code, std::size_t afterCalls = 0);
    void clearFaults();

    // Operation names in call order, each followed by ":" and the feature name where there is one.
    const std::vector<std::string>& calls() const;
    std::size_t callCount(const std::string& entry) const;
    // Memory reads (ReadMemory and register reads) with the bytes read, and writes with the bytes written.
    const std::vector<MemoryAccess>& memoryReads() const;
    const std::vector<MemoryAccess>& memoryWrites() const;
    void clearLogs();

    void setOpen(bool open);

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

private:
    struct Feature
    {
        QRV::DPC::FeatureType type = QRV::DPC::FeatureType::Unknown;
        std::int64_t integer = 0;
        std::int64_t integerMin = 0;
        std::int64_t integerMax = 0;
        std::int64_t increment = 1;
        double real = 0.0;
        double realMin = 0.0;
        double realMax = 0.0;
        double realIncrement = 0.0;
        bool boolean = false;
        std::string text;
        std::vector<std::string> entries;
        std::size_t runs = 0;
    };
    struct Fault
    {
        LmrErrorType code;
        std::size_t afterCalls;
        std::size_t calls;
    };

    void addFeature(const std::string& name, const Feature& feature);
    void enter(const std::string& operation, const std::string& name = std::string());
    Feature& feature(const std::string& name, QRV::DPC::FeatureType type, const std::string& failureText);
    const Feature& knownFeature(const std::string& name) const;
    std::vector<std::uint8_t>* region(std::uint64_t address, std::size_t size, std::size_t& offset);
    const std::vector<std::uint8_t>* region(std::uint64_t address, std::size_t size, std::size_t& offset) const;
    void readMemory(std::uint64_t address, std::vector<std::uint8_t>& bytes);
    void writeMemory(std::uint64_t address, const std::vector<std::uint8_t>& bytes);

    std::vector<std::string> m_featureOrder;
    std::map<std::string, Feature> m_features;
    std::map<std::uint64_t, std::vector<std::uint8_t>> m_memory;
    std::map<std::string, Fault> m_faults;
    std::vector<std::string> m_calls;
    std::vector<MemoryAccess> m_reads;
    std::vector<MemoryAccess> m_writes;
    WriteHook m_writeHook;
    bool m_open;
};

} // namespace TarvelloTest

#endif
