/*
 * Simulates a camera whose memory is a set of separately mapped byte blocks. The camera calls pass
 * through enter and then readMemory or writeMemory, which find the block, copy the bytes and
 * record the access; a write finally runs the test's hook. Tests prepare and inspect the same
 * memory with poke, peek and the register helpers, which skip the records and the hook. Blocks
 * have to be mapped before they are used, and call texts and armed failures are kept in m_log.
 */
#include "tests/DefectPixelAbstractionLayer/FakeCamera.h"

#include "QRVTools/src/Exception.h"
#include "QRVTools/src/FeatureHelperException.h"

#include <boost/format.hpp>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace TarvelloTest {

namespace {

// The message shows the low 32 bits of the address.
std::string memoryText(const char* pattern, std::uint64_t address)
{
    return (boost::format(pattern) % static_cast<std::uint32_t>(address)).str();
}

} // namespace

FakeCamera::FakeCamera()
    : m_open(true)
{
}

FakeCamera::~FakeCamera() = default;

void FakeCamera::mapMemory(std::uint64_t address, std::size_t size)
{
    // The new block is filled with zeros. Mapping the same start address again replaces the block
    // and loses its contents.
    m_memory[address] = std::vector<std::uint8_t>(size, 0);
}

std::vector<std::uint8_t>* FakeCamera::region(std::uint64_t address, std::size_t size, std::size_t& offset)
{
    // The lookup lives in the const overload. Casting const away is valid because this object is
    // not const here.
    const auto* found = static_cast<const FakeCamera*>(this)->region(address, size, offset);
    return const_cast<std::vector<std::uint8_t>*>(found);
}

// Finds the block that holds the whole range and sets offset to the position inside it, or returns
// nullptr. With 16 bytes mapped at 0x1000, address 0x100C gives offset 12: 4 bytes fit, 5 do not.
// Adjacent blocks are not joined, so a range across their border counts as unmapped.
const std::vector<std::uint8_t>* FakeCamera::region(std::uint64_t address, std::size_t size,
                                                    std::size_t& offset) const
{
    // upper_bound gives the first block that starts after the address, so the one before it is the
    // candidate. If there is none before it, the address lies below all blocks.
    auto next = m_memory.upper_bound(address);
    if (next == m_memory.begin())
    {
        return nullptr;
    }
    const auto& candidate = *std::prev(next);
    offset = static_cast<std::size_t>(address - candidate.first);
    // offset is already set at this point, so callers have to test the pointer and not the offset.
    if (offset + static_cast<std::uint64_t>(size) > candidate.second.size())
    {
        return nullptr;
    }
    return &candidate.second;
}

void FakeCamera::poke(std::uint64_t address, const std::vector<std::uint8_t>& bytes)
{
    std::size_t offset = 0;
    auto* target = region(address, bytes.size(), offset);
    if (target == nullptr)
    {
        // A std::logic_error marks a mistake in the test itself, unlike the SDK-style exception
        // that readMemory and writeMemory throw.
        throw std::logic_error("poke outside the mapped memory of the fake camera");
    }
    std::copy(bytes.begin(), bytes.end(), target->begin() + static_cast<std::ptrdiff_t>(offset));
}

std::vector<std::uint8_t> FakeCamera::peek(std::uint64_t address, std::size_t size) const
{
    std::size_t offset = 0;
    const auto* source = region(address, size, offset);
    if (source == nullptr)
    {
        throw std::logic_error("peek outside the mapped memory of the fake camera");
    }
    const auto begin = source->begin() + static_cast<std::ptrdiff_t>(offset);
    return std::vector<std::uint8_t>(begin, begin + static_cast<std::ptrdiff_t>(size));
}

// Registers are stored most significant byte first: 0x01020304 lies in memory as 01 02 03 04.
// registerValue and the two register calls use the same order.
void FakeCamera::setRegister(std::uint64_t address, std::uint32_t value)
{
    poke(address, {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
                   static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)});
}

std::uint32_t FakeCamera::registerValue(std::uint64_t address) const
{
    const std::vector<std::uint8_t> bytes = peek(address, 4);
    // The casts come before the shifts, since a byte would otherwise be promoted to int and a
    // shift by 24 could reach the sign bit.
    return static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16
        | static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3];
}

void FakeCamera::setWriteHook(WriteHook hook)
{
    m_writeHook = std::move(hook);
}

void FakeCamera::failOperation(const std::string& key, LmrErrorType code, std::size_t afterCalls)
{
    m_log.failOn(key, code, afterCalls);
}

void FakeCamera::clearFaults()
{
    m_log.clearFaults();
}

const std::vector<std::string>& FakeCamera::calls() const
{
    return m_log.calls();
}

std::size_t FakeCamera::callCount(const std::string& entry) const
{
    return m_log.count(entry);
}

const std::vector<FakeCamera::MemoryAccess>& FakeCamera::memoryReads() const
{
    return m_reads;
}

const std::vector<FakeCamera::MemoryAccess>& FakeCamera::memoryWrites() const
{
    return m_writes;
}

// Empties the records but keeps the memory, the hook, the open state and the armed failures with
// their counts.
void FakeCamera::clearLogs()
{
    m_log.clear();
    m_reads.clear();
    m_writes.clear();
}

void FakeCamera::setOpen(bool open)
{
    m_open = open;
}

// The detail is dropped, so entries read "operation" or "operation:name", which is the form
// callCount has to be given.
void FakeCamera::onCall(const std::string& operation, const std::string& name, const std::string&)
{
    m_log.enter(operation, name);
}

bool FakeCamera::IsOpen()
{
    // The base result is ignored; m_open decides the answer.
    FakeFeatureCamera::IsOpen();
    return m_open;
}

std::vector<std::string> FakeCamera::GetAvailableFeatures()
{
    // The base is called even when the camera is closed, and its names are then replaced by an
    // empty list.
    std::vector<std::string> names = FakeFeatureCamera::GetAvailableFeatures();
    return m_open ? names : std::vector<std::string>();
}

// The size of the caller's vector sets how much is read. An empty vector skips the lookup, so it
// succeeds even at an unmapped address and is still recorded, whereas a failed read is not.
void FakeCamera::readMemory(std::uint64_t address, std::vector<std::uint8_t>& bytes)
{
    if (!bytes.empty())
    {
        std::size_t offset = 0;
        const auto* source = static_cast<const FakeCamera*>(this)->region(address, bytes.size(), offset);
        if (source == nullptr)
        {
            throw QRV::FeatureHelper::Exception(memoryText("Error reading memory %1$#x.", address),
                                                LmrErrorInvalidAccess);
        }
        const auto begin = source->begin() + static_cast<std::ptrdiff_t>(offset);
        std::copy(begin, begin + static_cast<std::ptrdiff_t>(bytes.size()), bytes.begin());
    }
    m_reads.push_back(MemoryAccess{address, bytes});
}

void FakeCamera::writeMemory(std::uint64_t address, const std::vector<std::uint8_t>& bytes)
{
    if (!bytes.empty())
    {
        std::size_t offset = 0;
        auto* target = region(address, bytes.size(), offset);
        if (target == nullptr)
        {
            throw QRV::FeatureHelper::Exception(memoryText("Error writing memory %1$#x.", address),
                                                LmrErrorInvalidAccess);
        }
        std::copy(bytes.begin(), bytes.end(), target->begin() + static_cast<std::ptrdiff_t>(offset));
    }
    m_writes.push_back(MemoryAccess{address, bytes});
    // Runs last, when memory and m_writes already show the write, so a hook can play the device's
    // reaction to it. Changes made through poke or setRegister do not come back here and cannot
    // recurse. Empty writes reach the hook as well.
    if (m_writeHook)
    {
        m_writeHook(*this, address, bytes);
    }
}

std::uint32_t FakeCamera::ReadRegisterLumraLegacy(const std::uint64_t& address)
{
    // Comes before the memory access, so if it throws, no read is recorded. The other memory calls
    // keep the same order, which leaves memory unchanged when a write is refused here.
    enter("ReadRegisterLumraLegacy");
    std::vector<std::uint8_t> bytes(4);
    readMemory(address, bytes);
    return static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16
        | static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3];
}

void FakeCamera::WriteRegisterLumraLegacy(const std::uint64_t& address, std::uint32_t value)
{
    enter("WriteRegisterLumraLegacy");
    // The write is recorded, and passed to the hook, as four bytes rather than as a number.
    writeMemory(address, {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
                          static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)});
}

void FakeCamera::ReadMemory(const std::uint64_t& address, std::vector<std::uint8_t>& bytes)
{
    enter("ReadMemory");
    readMemory(address, bytes);
}

void FakeCamera::WriteMemory(const std::uint64_t& address, const std::vector<std::uint8_t>& bytes)
{
    enter("WriteMemory");
    writeMemory(address, bytes);
}

bool FakeCamera::IsFileAccessSupported()
{
    // The base is asked before the open check, so an exception from it takes precedence over the
    // one for a closed camera.
    const bool supported = FakeFeatureCamera::IsFileAccessSupported();
    if (!m_open)
    {
        throw QRV::System::Exception("Camera must be opened to query File Access compatibility.", true);
    }
    return supported;
}

} // namespace TarvelloTest
