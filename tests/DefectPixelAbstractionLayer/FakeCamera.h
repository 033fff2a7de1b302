#ifndef TESTS_DPAL_FAKECAMERA_H
#define TESTS_DPAL_FAKECAMERA_H

#include "tests/DefectPixelAbstractionLayer/FakeCallLog.h"
#include "tests/DefectPixelAbstractionLayer/FakeFeatureCamera.h"

#include <LmrApi/LmrErrorType.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace TarvelloTest {

// An in-test camera for the correction layer: features by name, a sparse memory of mapped
// regions (any access outside them fails, registers are big-endian), logs of every call and
// memory transfer, and injected SDK failures. Failures throw QRV::FeatureHelper::Exception with
// the texts the SDK-backed camera uses.
class FakeCamera : public FakeFeatureCamera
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
    std::uint32_t ReadRegisterLumraLegacy(const std::uint64_t& address) override;
    void WriteRegisterLumraLegacy(const std::uint64_t& address, std::uint32_t value) override;
    void ReadMemory(const std::uint64_t& address, std::vector<std::uint8_t>& bytes) override;
    void WriteMemory(const std::uint64_t& address, const std::vector<std::uint8_t>& bytes) override;
    bool IsFileAccessSupported() override;

protected:
    void onCall(const std::string& operation, const std::string& name, const std::string& argument) override;

private:
    std::vector<std::uint8_t>* region(std::uint64_t address, std::size_t size, std::size_t& offset);
    const std::vector<std::uint8_t>* region(std::uint64_t address, std::size_t size, std::size_t& offset) const;
    void readMemory(std::uint64_t address, std::vector<std::uint8_t>& bytes);
    void writeMemory(std::uint64_t address, const std::vector<std::uint8_t>& bytes);

    std::map<std::uint64_t, std::vector<std::uint8_t>> m_memory;
    FakeCallLog m_log;
    std::vector<MemoryAccess> m_reads;
    std::vector<MemoryAccess> m_writes;
    WriteHook m_writeHook;
    bool m_open;
};

} // namespace TarvelloTest

#endif
