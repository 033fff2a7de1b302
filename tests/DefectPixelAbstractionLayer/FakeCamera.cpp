#include "FakeCamera.h"

#include "QRVTools/src/Exception.h"
#include "QRVTools/src/FeatureHelperException.h"

#include <boost/format.hpp>

#include <algorithm>
#include <stdexcept>
#include <utility>

using QRV::DPC::FeatureType;

namespace TarvelloTest {

namespace {

std::string featureText(const char* pattern, const std::string& name)
{
    return (boost::format(pattern) % name).str();
}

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

void FakeCamera::addFeature(const std::string& name, const Feature& feature)
{
    if (m_features.find(name) == m_features.end())
    {
        m_featureOrder.push_back(name);
    }
    m_features[name] = feature;
}

void FakeCamera::addIntegerFeature(const std::string& name, std::int64_t value, std::int64_t min, std::int64_t max,
                                   std::int64_t increment)
{
    Feature feature;
    feature.type = FeatureType::Integer;
    feature.integer = value;
    feature.integerMin = min;
    feature.integerMax = max;
    feature.increment = increment;
    addFeature(name, feature);
}

void FakeCamera::addFloatFeature(const std::string& name, double value, double min, double max)
{
    Feature feature;
    feature.type = FeatureType::Float;
    feature.real = value;
    feature.realMin = min;
    feature.realMax = max;
    addFeature(name, feature);
}

void FakeCamera::addBooleanFeature(const std::string& name, bool value)
{
    Feature feature;
    feature.type = FeatureType::Boolean;
    feature.boolean = value;
    addFeature(name, feature);
}

void FakeCamera::addStringFeature(const std::string& name, const std::string& value)
{
    Feature feature;
    feature.type = FeatureType::String;
    feature.text = value;
    addFeature(name, feature);
}

void FakeCamera::addEnumFeature(const std::string& name, const std::vector<std::string>& entries,
                                const std::string& current)
{
    Feature feature;
    feature.type = FeatureType::Enumeration;
    feature.entries = entries;
    feature.text = current;
    addFeature(name, feature);
}

void FakeCamera::addCommandFeature(const std::string& name)
{
    Feature feature;
    feature.type = FeatureType::Command;
    addFeature(name, feature);
}

void FakeCamera::removeFeature(const std::string& name)
{
    m_features.erase(name);
    m_featureOrder.erase(std::remove(m_featureOrder.begin(), m_featureOrder.end(), name), m_featureOrder.end());
}

const FakeCamera::Feature& FakeCamera::knownFeature(const std::string& name) const
{
    const auto found = m_features.find(name);
    if (found == m_features.end())
    {
        throw std::logic_error("The fake camera has no feature " + name);
    }
    return found->second;
}

bool FakeCamera::booleanValue(const std::string& name) const
{
    return knownFeature(name).boolean;
}

std::int64_t FakeCamera::integerValue(const std::string& name) const
{
    return knownFeature(name).integer;
}

std::string FakeCamera::enumValue(const std::string& name) const
{
    return knownFeature(name).text;
}

std::size_t FakeCamera::commandRuns(const std::string& name) const
{
    return knownFeature(name).runs;
}

void FakeCamera::mapMemory(std::uint64_t address, std::size_t size)
{
    m_memory[address] = std::vector<std::uint8_t>(size, 0);
}

std::vector<std::uint8_t>* FakeCamera::region(std::uint64_t address, std::size_t size, std::size_t& offset)
{
    const auto* found = static_cast<const FakeCamera*>(this)->region(address, size, offset);
    return const_cast<std::vector<std::uint8_t>*>(found);
}

const std::vector<std::uint8_t>* FakeCamera::region(std::uint64_t address, std::size_t size,
                                                    std::size_t& offset) const
{
    auto next = m_memory.upper_bound(address);
    if (next == m_memory.begin())
    {
        return nullptr;
    }
    const auto& candidate = *std::prev(next);
    offset = static_cast<std::size_t>(address - candidate.first);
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

void FakeCamera::setRegister(std::uint64_t address, std::uint32_t value)
{
    poke(address, {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
                   static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)});
}

std::uint32_t FakeCamera::registerValue(std::uint64_t address) const
{
    const std::vector<std::uint8_t> bytes = peek(address, 4);
    return static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16
        | static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3];
}

void FakeCamera::setWriteHook(WriteHook hook)
{
    m_writeHook = std::move(hook);
}

void FakeCamera::failOperation(const std::string& key, LmrErrorType code, std::size_t afterCalls)
{
    m_faults[key] = Fault{code, afterCalls, 0};
}

void FakeCamera::clearFaults()
{
    m_faults.clear();
}

const std::vector<std::string>& FakeCamera::calls() const
{
    return m_calls;
}

std::size_t FakeCamera::callCount(const std::string& entry) const
{
    return static_cast<std::size_t>(std::count(m_calls.begin(), m_calls.end(), entry));
}

const std::vector<FakeCamera::MemoryAccess>& FakeCamera::memoryReads() const
{
    return m_reads;
}

const std::vector<FakeCamera::MemoryAccess>& FakeCamera::memoryWrites() const
{
    return m_writes;
}

void FakeCamera::clearLogs()
{
    m_calls.clear();
    m_reads.clear();
    m_writes.clear();
}

void FakeCamera::setOpen(bool open)
{
    m_open = open;
}

void FakeCamera::enter(const std::string& operation, const std::string& name)
{
    const std::string entry = name.empty() ? operation : operation + ":" + name;
    m_calls.push_back(entry);
    std::vector<std::string> keys = {operation};
    if (entry != operation)
    {
        keys.push_back(entry);
    }
    for (const std::string& key : keys)
    {
        auto fault = m_faults.find(key);
        if (fault != m_faults.end() && fault->second.calls++ >= fault->second.afterCalls)
        {
            throw QRV::FeatureHelper::Exception("Injected failure of " + entry + ".", fault->second.code);
        }
    }
}

FakeCamera::Feature& FakeCamera::feature(const std::string& name, FeatureType type, const std::string& failureText)
{
    auto found = m_features.find(name);
    if (found == m_features.end())
    {
        throw QRV::FeatureHelper::Exception(featureText("Could not get feature \"%1%\".", name), LmrErrorNotFound);
    }
    if (type != FeatureType::Unknown && found->second.type != type)
    {
        throw QRV::FeatureHelper::Exception(failureText, LmrErrorWrongType);
    }
    return found->second;
}

bool FakeCamera::IsOpen()
{
    m_calls.push_back("IsOpen");
    return m_open;
}

std::vector<std::string> FakeCamera::GetAvailableFeatures()
{
    m_calls.push_back("GetAvailableFeatures");
    return m_open ? m_featureOrder : std::vector<std::string>();
}

FeatureType FakeCamera::GetFeatureType(const std::string& name)
{
    enter("GetFeatureType", name);
    return feature(name, FeatureType::Unknown, "").type;
}

void FakeCamera::SetFeatureBooleanValue(const std::string& name, bool value)
{
    enter("SetFeatureBooleanValue", name);
    feature(name, FeatureType::Boolean, featureText("Could not set value of feature \"%1%\".", name)).boolean = value;
}

bool FakeCamera::GetFeatureBooleanValue(const std::string& name)
{
    enter("GetFeatureBooleanValue", name);
    return feature(name, FeatureType::Boolean, featureText("Could not get value of feature \"%1%\".", name)).boolean;
}

void FakeCamera::SetFeatureIntegerValue(const std::string& name, std::int64_t value)
{
    enter("SetFeatureIntegerValue", name);
    Feature& target = feature(name, FeatureType::Integer, featureText("Could not set value of feature \"%1%\".", name));
    if (value < target.integerMin || value > target.integerMax)
    {
        throw QRV::FeatureHelper::Exception(featureText("Could not set value of feature \"%1%\".", name),
                                            LmrErrorInvalidValue);
    }
    target.integer = value;
}

std::int64_t FakeCamera::GetFeatureIntegerValue(const std::string& name)
{
    enter("GetFeatureIntegerValue", name);
    return feature(name, FeatureType::Integer, featureText("Could not get value of feature \"%1%\".", name)).integer;
}

std::int64_t FakeCamera::GetFeatureIntegerMin(const std::string& name)
{
    enter("GetFeatureIntegerMin", name);
    return feature(name, FeatureType::Integer, featureText("Could not get min of feature \"%1%\".", name)).integerMin;
}

std::int64_t FakeCamera::GetFeatureIntegerMax(const std::string& name)
{
    enter("GetFeatureIntegerMax", name);
    return feature(name, FeatureType::Integer, featureText("Could not get max of feature \"%1%\".", name)).integerMax;
}

std::int64_t FakeCamera::GetFeatureIntegerIncrement(const std::string& name)
{
    enter("GetFeatureIntegerIncrement", name);
    return feature(name, FeatureType::Integer, featureText("Could not get increment of feature \"%1%\".", name))
        .increment;
}

void FakeCamera::SetFeatureDoubleValue(const std::string& name, double value)
{
    enter("SetFeatureDoubleValue", name);
    feature(name, FeatureType::Float, featureText("Could not set value of feature \"%1%\".", name)).real = value;
}

double FakeCamera::GetFeatureDoubleValue(const std::string& name)
{
    enter("GetFeatureDoubleValue", name);
    return feature(name, FeatureType::Float, featureText("Could not get value of feature \"%1%\".", name)).real;
}

double FakeCamera::GetFeatureDoubleMin(const std::string& name)
{
    enter("GetFeatureDoubleMin", name);
    return feature(name, FeatureType::Float, featureText("Could not get min of feature \"%1%\".", name)).realMin;
}

double FakeCamera::GetFeatureDoubleMax(const std::string& name)
{
    enter("GetFeatureDoubleMax", name);
    return feature(name, FeatureType::Float, featureText("Could not get max of feature \"%1%\".", name)).realMax;
}

double FakeCamera::GetFeatureDoubleIncrement(const std::string& name)
{
    enter("GetFeatureDoubleIncrement", name);
    return feature(name, FeatureType::Float, featureText("Could not get increment of feature \"%1%\".", name))
        .realIncrement;
}

std::string FakeCamera::GetFeatureStringValue(const std::string& name)
{
    enter("GetFeatureStringValue", name);
    return feature(name, FeatureType::String, featureText("Could not get value of feature \"%1%\".", name)).text;
}

void FakeCamera::SetFeatureStringValue(const std::string& name, std::string value)
{
    enter("SetFeatureStringValue", name);
    feature(name, FeatureType::String, featureText("Could not set value of feature \"%1%\".", name)).text =
        std::move(value);
}

void FakeCamera::SetFeatureEnumValue(const std::string& name, std::string entry)
{
    enter("SetFeatureEnumValue", name);
    Feature& target = feature(name, FeatureType::Enumeration,
                              (boost::format("Could not get enum entry \"%1%\" of feature \"%2%\".") % entry % name).str());
    if (std::find(target.entries.begin(), target.entries.end(), entry) == target.entries.end())
    {
        throw QRV::FeatureHelper::Exception(
            (boost::format("Could not get enum entry \"%1%\" of feature \"%2%\".") % entry % name).str(),
            LmrErrorNotFound);
    }
    target.text = std::move(entry);
}

std::string FakeCamera::GetFeatureEnumValue(const std::string& name)
{
    enter("GetFeatureEnumValue", name);
    return feature(name, FeatureType::Enumeration, featureText("Could not get value of feature \"%1%\".", name)).text;
}

std::vector<std::string> FakeCamera::GetFeatureEnumValues(const std::string& name)
{
    enter("GetFeatureEnumValues", name);
    return feature(name, FeatureType::Enumeration, featureText("Could not enum entries \"%1%\".", name)).entries;
}

bool FakeCamera::IsEnumEntryAvailable(const std::string& name, const std::string& entry)
{
    enter("IsEnumEntryAvailable", name);
    const Feature& target = feature(
        name, FeatureType::Enumeration,
        (boost::format("Could not query availability of enum entry \"%1%\" from feature \"%2%\".") % entry % name).str());
    return std::find(target.entries.begin(), target.entries.end(), entry) != target.entries.end();
}

void FakeCamera::RunFeatureCommand(const std::string& name)
{
    enter("RunFeatureCommand", name);
    ++feature(name, FeatureType::Command, featureText("Could not run command \"%1%\".", name)).runs;
}

bool FakeCamera::IsFeatureReadable(const std::string& name)
{
    enter("IsFeatureReadable", name);
    feature(name, FeatureType::Unknown, "");
    return true;
}

bool FakeCamera::IsFeatureWritable(const std::string& name)
{
    enter("IsFeatureWritable", name);
    feature(name, FeatureType::Unknown, "");
    return true;
}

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
    if (m_writeHook)
    {
        m_writeHook(*this, address, bytes);
    }
}

std::uint32_t FakeCamera::ReadRegisterLumraLegacy(const std::uint64_t& address)
{
    enter("ReadRegisterLumraLegacy");
    std::vector<std::uint8_t> bytes(4);
    readMemory(address, bytes);
    return static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16
        | static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3];
}

void FakeCamera::WriteRegisterLumraLegacy(const std::uint64_t& address, std::uint32_t value)
{
    enter("WriteRegisterLumraLegacy");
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
    m_calls.push_back("IsFileAccessSupported");
    if (!m_open)
    {
        throw QRV::System::Exception("Camera must be opened to query File Access compatibility.", true);
    }
    return false;
}

std::vector<boost::shared_ptr<QRV::DPC::FileInterface>> FakeCamera::GetFiles()
{
    if (!IsFileAccessSupported())
    {
        throw QRV::System::Exception("File Access is not supported.", true);
    }
    return {};
}

boost::shared_ptr<QRV::DPC::FileInterface> FakeCamera::GetFile(const std::string&)
{
    m_calls.push_back("GetFile");
    return boost::shared_ptr<QRV::DPC::FileInterface>();
}

} // namespace TarvelloTest
