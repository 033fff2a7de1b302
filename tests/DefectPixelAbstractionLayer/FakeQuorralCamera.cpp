#include "tests/DefectPixelAbstractionLayer/FakeQuorralCamera.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <utility>

namespace QuorralFake {

namespace {

std::string call(const std::string& operation, const std::string& name, const std::string& argument = "")
{
    return operation + "(" + name + (argument.empty() ? "" : "," + argument) + ")";
}

} // namespace

FakeQuorralCamera::FakeQuorralCamera()
    : log(std::make_shared<QuorralCallLog>())
    , integers{{"SensorWidth", 100}, {"SensorHeight", 64}, {"DPCDatasetFileId", 0x2000}}
    , enums{{"DPCDatasetAuto", "On"}, {"DPCMode", "Off"}, {"FileSelector", "DPC_000"},
            {"FileOperationSelector", "Open"}}
    , enumEntries{{"DPCDatasetAuto", {"Off", "On"}},
                  {"DPCMode", {"Off", "On"}},
                  {"FileSelector", {}},
                  {"FileOperationSelector", {"Open", "Close", "Read", "Write", "Delete", "WriteDescription"}}}
    , strings{{"FileDescriptionBuffer", ""}}
    , commands{"FileOperationExecute"}
{
}

boost::shared_ptr<FakeQuorralFile> FakeQuorralCamera::AddFile(const std::string& name,
                                                              std::vector<std::uint8_t> content,
                                                              std::uint64_t sizeMax)
{
    const auto file = boost::make_shared<FakeQuorralFile>(name, std::move(content), sizeMax, log);
    files[name] = file;
    enumEntries["FileSelector"].push_back(name);
    return file;
}

template <typename Map>
typename Map::mapped_type& FakeQuorralCamera::feature(Map& features, const std::string& name)
{
    const auto found = features.find(name);
    if (found == features.end())
    {
        throw QRV::FeatureHelper::Exception("Feature " + name + " not found.", LmrErrorNotFound);
    }
    return found->second;
}

void FakeQuorralCamera::notOffered(const std::string& what)
{
    log->Record(what);
    throw QRV::FeatureHelper::Exception(what + " is not offered by the fake.", LmrErrorNotImplemented);
}

bool FakeQuorralCamera::IsOpen()
{
    return true;
}

std::vector<std::string> FakeQuorralCamera::GetAvailableFeatures()
{
    notOffered("GetAvailableFeatures()");
}

QRV::DPC::FeatureType FakeQuorralCamera::GetFeatureType(const std::string& name)
{
    notOffered(call("GetFeatureType", name));
}

void FakeQuorralCamera::SetFeatureBooleanValue(const std::string& name, bool)
{
    notOffered(call("SetFeatureBooleanValue", name));
}

bool FakeQuorralCamera::GetFeatureBooleanValue(const std::string& name)
{
    notOffered(call("GetFeatureBooleanValue", name));
}

void FakeQuorralCamera::SetFeatureIntegerValue(const std::string& name, std::int64_t value)
{
    log->Record(call("SetFeatureIntegerValue", name, std::to_string(value)));
    feature(integers, name) = value;
}

std::int64_t FakeQuorralCamera::GetFeatureIntegerValue(const std::string& name)
{
    log->Record(call("GetFeatureIntegerValue", name));
    return feature(integers, name);
}

std::int64_t FakeQuorralCamera::GetFeatureIntegerMin(const std::string& name)
{
    notOffered(call("GetFeatureIntegerMin", name));
}

std::int64_t FakeQuorralCamera::GetFeatureIntegerMax(const std::string& name)
{
    notOffered(call("GetFeatureIntegerMax", name));
}

std::int64_t FakeQuorralCamera::GetFeatureIntegerIncrement(const std::string& name)
{
    notOffered(call("GetFeatureIntegerIncrement", name));
}

void FakeQuorralCamera::SetFeatureDoubleValue(const std::string& name, double)
{
    notOffered(call("SetFeatureDoubleValue", name));
}

double FakeQuorralCamera::GetFeatureDoubleValue(const std::string& name)
{
    notOffered(call("GetFeatureDoubleValue", name));
}

double FakeQuorralCamera::GetFeatureDoubleMin(const std::string& name)
{
    notOffered(call("GetFeatureDoubleMin", name));
}

double FakeQuorralCamera::GetFeatureDoubleMax(const std::string& name)
{
    notOffered(call("GetFeatureDoubleMax", name));
}

double FakeQuorralCamera::GetFeatureDoubleIncrement(const std::string& name)
{
    notOffered(call("GetFeatureDoubleIncrement", name));
}

std::string FakeQuorralCamera::GetFeatureStringValue(const std::string& name)
{
    log->Record(call("GetFeatureStringValue", name));
    return feature(strings, name);
}

void FakeQuorralCamera::SetFeatureStringValue(const std::string& name, std::string value)
{
    log->Record(call("SetFeatureStringValue", name, value));
    feature(strings, name) = std::move(value);
}

void FakeQuorralCamera::SetFeatureEnumValue(const std::string& name, std::string entry)
{
    log->Record(call("SetFeatureEnumValue", name, entry));
    const std::vector<std::string>& entries = feature(enumEntries, name);
    if (std::find(entries.begin(), entries.end(), entry) == entries.end())
    {
        throw QRV::FeatureHelper::Exception("Entry " + entry + " of " + name + " not found.", LmrErrorNotFound);
    }
    feature(enums, name) = std::move(entry);
}

std::string FakeQuorralCamera::GetFeatureEnumValue(const std::string& name)
{
    log->Record(call("GetFeatureEnumValue", name));
    return feature(enums, name);
}

std::vector<std::string> FakeQuorralCamera::GetFeatureEnumValues(const std::string& name)
{
    log->Record(call("GetFeatureEnumValues", name));
    return feature(enumEntries, name);
}

bool FakeQuorralCamera::IsEnumEntryAvailable(const std::string& name, const std::string& entry)
{
    log->Record(call("IsEnumEntryAvailable", name, entry));
    const std::vector<std::string>& entries = feature(enumEntries, name);
    return std::find(entries.begin(), entries.end(), entry) != entries.end()
           && unavailableEntries.count(entry) == 0;
}

void FakeQuorralCamera::RunFeatureCommand(const std::string& name)
{
    log->Record(call("RunFeatureCommand", name));
    if (commands.count(name) == 0)
    {
        throw QRV::FeatureHelper::Exception("Command " + name + " not found.", LmrErrorNotFound);
    }
}

bool FakeQuorralCamera::IsFeatureReadable(const std::string& name)
{
    notOffered(call("IsFeatureReadable", name));
}

bool FakeQuorralCamera::IsFeatureWritable(const std::string& name)
{
    notOffered(call("IsFeatureWritable", name));
}

std::uint32_t FakeQuorralCamera::ReadRegisterLumraLegacy(const std::uint64_t&)
{
    notOffered("ReadRegisterLumraLegacy()");
}

void FakeQuorralCamera::WriteRegisterLumraLegacy(const std::uint64_t&, std::uint32_t)
{
    notOffered("WriteRegisterLumraLegacy()");
}

void FakeQuorralCamera::ReadMemory(const std::uint64_t&, std::vector<std::uint8_t>&)
{
    notOffered("ReadMemory()");
}

void FakeQuorralCamera::WriteMemory(const std::uint64_t&, const std::vector<std::uint8_t>&)
{
    notOffered("WriteMemory()");
}

bool FakeQuorralCamera::IsFileAccessSupported()
{
    return true;
}

std::vector<boost::shared_ptr<QRV::DPC::FileInterface>> FakeQuorralCamera::GetFiles()
{
    log->Record("GetFiles()");
    std::vector<boost::shared_ptr<QRV::DPC::FileInterface>> all;
    for (const auto& file : files)
    {
        all.push_back(file.second);
    }
    return all;
}

boost::shared_ptr<QRV::DPC::FileInterface> FakeQuorralCamera::GetFile(const std::string& name)
{
    log->Record(call("GetFile", name));
    const auto found = files.find(name);
    if (found == files.end())
    {
        return nullptr;
    }
    return found->second;
}

} // namespace QuorralFake
