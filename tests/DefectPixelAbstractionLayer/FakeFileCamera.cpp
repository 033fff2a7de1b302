#include "FakeFileCamera.h"

#include "QRVTools/src/FeatureHelperException.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <set>
#include <utility>

namespace TarvelloTest {

using QRV::DPC::FeatureType;
using QRV::DPC::FileInterface;

struct FakeFileCameraState
{
    struct Feature
    {
        FeatureType type = FeatureType::Unknown;
        std::int64_t integer = 0;
        std::vector<std::string> entries;
        std::set<std::string> unavailable;
        std::string current;
        std::string keyFeature;
        std::map<std::string, std::string> perKey;
    };
    struct File
    {
        Bytes content;
        std::map<std::string, Bytes> perKey;
        std::string keyFeature;
        bool writable = true;
        std::uint64_t sizeMax = 0;
        bool open = false;
        FileInterface::FileOpenMode mode = FileInterface::FileOpenMode::Read;
        bool truncate = true;
    };
    struct Fault
    {
        LmrErrorType code;
        std::size_t afterCalls;
        std::size_t calls;
    };

    void enter(const std::string& operation, const std::string& name = std::string(),
               const std::string& detail = std::string())
    {
        const std::string key = name.empty() ? operation : operation + ":" + name;
        log.push_back(key + detail);
        for (const std::string& faultKey : {operation, key})
        {
            auto found = faults.find(faultKey);
            if (found != faults.end() && found->second.calls++ >= found->second.afterCalls)
            {
                throw QRV::FeatureHelper::Exception("Injected failure of " + key + ".", found->second.code);
            }
        }
    }

    Feature& feature(const std::string& name, FeatureType type)
    {
        auto found = features.find(name);
        if (found == features.end())
        {
            throw QRV::FeatureHelper::Exception("Could not get feature \"" + name + "\".", LmrErrorNotFound);
        }
        if (found->second.type != type)
        {
            throw QRV::FeatureHelper::Exception("Feature \"" + name + "\" has another type.", LmrErrorWrongType);
        }
        return found->second;
    }

    std::string keyOf(const std::string& keyFeature) const
    {
        return keyFeature.empty() ? std::string() : features.at(keyFeature).current;
    }

    std::string& enumSlot(Feature& target)
    {
        if (target.keyFeature.empty())
        {
            return target.current;
        }
        auto inserted = target.perKey.emplace(keyOf(target.keyFeature), target.current);
        return inserted.first->second;
    }

    Bytes& contentOf(File& file)
    {
        return file.keyFeature.empty() ? file.content : file.perKey[keyOf(file.keyFeature)];
    }

    File& file(const std::string& name)
    {
        return files.at(name);
    }

    std::vector<std::string> featureOrder;
    std::map<std::string, Feature> features;
    std::vector<std::string> fileOrder;
    std::map<std::string, File> files;
    std::map<std::string, Fault> faults;
    std::vector<std::string> log;
};

namespace {

[[noreturn]] void unsupported(const std::string& operation)
{
    throw QRV::FeatureHelper::Exception("The fake camera does not offer " + operation + ".", LmrErrorNotSupported);
}

std::string modeText(FileInterface::FileOpenMode mode)
{
    return mode == FileInterface::FileOpenMode::Write ? ":Write" : ":Read";
}

} // namespace

FakeCameraFile::FakeCameraFile(boost::shared_ptr<FakeFileCameraState> state, std::string name)
    : state(std::move(state))
    , name(std::move(name))
{
}

std::string FakeCameraFile::GetName()
{
    return name;
}

bool FakeCameraFile::IsOpen()
{
    return state->file(name).open;
}

void FakeCameraFile::Open(FileOpenMode mode)
{
    state->enter("Open", name, modeText(mode));
    FakeFileCameraState::File& file = state->file(name);
    if (mode == FileOpenMode::Write && !file.writable)
    {
        throw QRV::FeatureHelper::Exception("Could not open file \"" + name + "\" for writing.", LmrErrorInvalidAccess);
    }
    if (mode == FileOpenMode::Write && file.truncate)
    {
        state->contentOf(file).clear();
    }
    file.open = true;
    file.mode = mode;
}

void FakeCameraFile::Close()
{
    state->enter("Close", name);
    state->file(name).open = false;
}

void FakeCameraFile::Delete()
{
    state->enter("Delete", name);
    state->contentOf(state->file(name)).clear();
}

void FakeCameraFile::Read(std::vector<std::uint8_t>& bytes, std::uint64_t count)
{
    state->enter("Read", name);
    FakeFileCameraState::File& file = state->file(name);
    if (!file.open || file.mode != FileOpenMode::Read)
    {
        throw QRV::FeatureHelper::Exception("File \"" + name + "\" is not open for reading.", LmrErrorInvalidCall);
    }
    const Bytes& content = state->contentOf(file);
    const std::size_t size = count == 0 ? content.size() : std::min<std::size_t>(count, content.size());
    if (size > 0)
    {
        bytes.assign(content.begin(), content.begin() + static_cast<std::ptrdiff_t>(size));
    }
}

void FakeCameraFile::Append(const std::vector<std::uint8_t>& bytes)
{
    state->enter("Append", name);
    Bytes& content = state->contentOf(state->file(name));
    content.insert(content.end(), bytes.begin(), bytes.end());
}

void FakeCameraFile::Write(const std::vector<std::uint8_t>& bytes)
{
    state->enter("Write", name);
    FakeFileCameraState::File& file = state->file(name);
    if (!file.open || file.mode != FileOpenMode::Write)
    {
        throw QRV::FeatureHelper::Exception("File \"" + name + "\" is not open for writing.", LmrErrorInvalidCall);
    }
    if (bytes.size() > file.sizeMax)
    {
        throw QRV::FeatureHelper::Exception("File \"" + name + "\" cannot hold that many bytes.", LmrErrorInvalidValue);
    }
    // As on the camera, a transfer of no bytes leaves the content alone.
    if (!bytes.empty())
    {
        state->contentOf(file) = bytes;
    }
}

std::uint64_t FakeCameraFile::GetSize()
{
    state->enter("GetSize", name);
    return state->contentOf(state->file(name)).size();
}

std::uint64_t FakeCameraFile::GetSizeMax()
{
    state->enter("GetSizeMax", name);
    return state->file(name).sizeMax;
}

bool FakeCameraFile::IsWritable()
{
    state->enter("IsWritable", name);
    return state->file(name).writable;
}

FakeFileCamera::FakeFileCamera()
    : state(boost::make_shared<FakeFileCameraState>())
{
}

FakeFileCamera::~FakeFileCamera() = default;

void FakeFileCamera::addIntegerFeature(const std::string& name, std::int64_t value)
{
    state->featureOrder.push_back(name);
    FakeFileCameraState::Feature& feature = state->features[name];
    feature.type = FeatureType::Integer;
    feature.integer = value;
}

void FakeFileCamera::addEnumFeature(const std::string& name, const std::vector<std::string>& entries,
                                    const std::string& current, const std::string& keyFeature)
{
    state->featureOrder.push_back(name);
    FakeFileCameraState::Feature& feature = state->features[name];
    feature.type = FeatureType::Enumeration;
    feature.entries = entries;
    feature.current = current;
    feature.keyFeature = keyFeature;
}

void FakeFileCamera::addPlainFeature(const std::string& name)
{
    state->featureOrder.push_back(name);
    state->features[name].type = FeatureType::Boolean;
}

void FakeFileCamera::setEntryAvailable(const std::string& name, const std::string& entry, bool available)
{
    std::set<std::string>& unavailable = state->features.at(name).unavailable;
    if (available)
    {
        unavailable.erase(entry);
    }
    else
    {
        unavailable.insert(entry);
    }
}

std::string FakeFileCamera::enumValue(const std::string& name) const
{
    return state->enumSlot(state->features.at(name));
}

std::string FakeFileCamera::enumValueFor(const std::string& name, const std::string& key) const
{
    const FakeFileCameraState::Feature& feature = state->features.at(name);
    auto found = feature.perKey.find(key);
    return found == feature.perKey.end() ? feature.current : found->second;
}

void FakeFileCamera::addFile(const std::string& name, const Bytes& content, bool writable, std::uint64_t sizeMax,
                             const std::string& keyFeature)
{
    state->fileOrder.push_back(name);
    FakeFileCameraState::File& file = state->files[name];
    file.content = content;
    file.writable = writable;
    file.sizeMax = sizeMax;
    file.keyFeature = keyFeature;
}

void FakeFileCamera::setFileContent(const std::string& name, const Bytes& content, const std::string& key)
{
    FakeFileCameraState::File& file = state->file(name);
    (file.keyFeature.empty() ? file.content : file.perKey[key]) = content;
}

Bytes FakeFileCamera::fileContent(const std::string& name, const std::string& key) const
{
    FakeFileCameraState::File& file = state->file(name);
    return file.keyFeature.empty() ? file.content : file.perKey[key];
}

void FakeFileCamera::setTruncateOnWriteOpen(const std::string& name, bool truncate)
{
    state->file(name).truncate = truncate;
}

void FakeFileCamera::failOperation(const std::string& key, LmrErrorType code, std::size_t afterCalls)
{
    state->faults[key] = FakeFileCameraState::Fault{code, afterCalls, 0};
}

const std::vector<std::string>& FakeFileCamera::calls() const
{
    return state->log;
}

std::size_t FakeFileCamera::callCount(const std::string& entry) const
{
    return static_cast<std::size_t>(std::count(state->log.begin(), state->log.end(), entry));
}

void FakeFileCamera::clearLog()
{
    state->log.clear();
}

bool FakeFileCamera::IsOpen()
{
    state->enter("IsOpen");
    return true;
}

std::vector<std::string> FakeFileCamera::GetAvailableFeatures()
{
    state->enter("GetAvailableFeatures");
    return state->featureOrder;
}

FeatureType FakeFileCamera::GetFeatureType(const std::string& name)
{
    state->enter("GetFeatureType", name);
    auto found = state->features.find(name);
    if (found == state->features.end())
    {
        throw QRV::FeatureHelper::Exception("Could not get feature \"" + name + "\".", LmrErrorNotFound);
    }
    return found->second.type;
}

void FakeFileCamera::SetFeatureBooleanValue(const std::string&, bool)
{
    unsupported("SetFeatureBooleanValue");
}

bool FakeFileCamera::GetFeatureBooleanValue(const std::string&)
{
    unsupported("GetFeatureBooleanValue");
}

void FakeFileCamera::SetFeatureIntegerValue(const std::string& name, std::int64_t value)
{
    state->enter("SetFeatureIntegerValue", name, "=" + std::to_string(value));
    state->feature(name, FeatureType::Integer).integer = value;
}

std::int64_t FakeFileCamera::GetFeatureIntegerValue(const std::string& name)
{
    state->enter("GetFeatureIntegerValue", name);
    return state->feature(name, FeatureType::Integer).integer;
}

std::int64_t FakeFileCamera::GetFeatureIntegerMin(const std::string&)
{
    unsupported("GetFeatureIntegerMin");
}

std::int64_t FakeFileCamera::GetFeatureIntegerMax(const std::string&)
{
    unsupported("GetFeatureIntegerMax");
}

std::int64_t FakeFileCamera::GetFeatureIntegerIncrement(const std::string&)
{
    unsupported("GetFeatureIntegerIncrement");
}

void FakeFileCamera::SetFeatureDoubleValue(const std::string&, double)
{
    unsupported("SetFeatureDoubleValue");
}

double FakeFileCamera::GetFeatureDoubleValue(const std::string&)
{
    unsupported("GetFeatureDoubleValue");
}

double FakeFileCamera::GetFeatureDoubleMin(const std::string&)
{
    unsupported("GetFeatureDoubleMin");
}

double FakeFileCamera::GetFeatureDoubleMax(const std::string&)
{
    unsupported("GetFeatureDoubleMax");
}

double FakeFileCamera::GetFeatureDoubleIncrement(const std::string&)
{
    unsupported("GetFeatureDoubleIncrement");
}

std::string FakeFileCamera::GetFeatureStringValue(const std::string&)
{
    unsupported("GetFeatureStringValue");
}

void FakeFileCamera::SetFeatureStringValue(const std::string&, std::string)
{
    unsupported("SetFeatureStringValue");
}

void FakeFileCamera::SetFeatureEnumValue(const std::string& name, std::string entry)
{
    state->enter("SetFeatureEnumValue", name, "=" + entry);
    FakeFileCameraState::Feature& feature = state->feature(name, FeatureType::Enumeration);
    if (std::find(feature.entries.begin(), feature.entries.end(), entry) == feature.entries.end())
    {
        throw QRV::FeatureHelper::Exception("Could not get enum entry \"" + entry + "\" of feature \"" + name + "\".",
                                            LmrErrorNotFound);
    }
    if (feature.unavailable.count(entry) != 0)
    {
        throw QRV::FeatureHelper::Exception("Could not set enum value \"" + entry + "\" of feature \"" + name + "\".",
                                            LmrErrorInvalidValue);
    }
    state->enumSlot(feature) = entry;
}

std::string FakeFileCamera::GetFeatureEnumValue(const std::string& name)
{
    state->enter("GetFeatureEnumValue", name);
    return state->enumSlot(state->feature(name, FeatureType::Enumeration));
}

std::vector<std::string> FakeFileCamera::GetFeatureEnumValues(const std::string& name)
{
    state->enter("GetFeatureEnumValues", name);
    return state->feature(name, FeatureType::Enumeration).entries;
}

bool FakeFileCamera::IsEnumEntryAvailable(const std::string& name, const std::string& entry)
{
    state->enter("IsEnumEntryAvailable", name, "=" + entry);
    const FakeFileCameraState::Feature& feature = state->feature(name, FeatureType::Enumeration);
    const bool known = std::find(feature.entries.begin(), feature.entries.end(), entry) != feature.entries.end();
    return known && feature.unavailable.count(entry) == 0;
}

void FakeFileCamera::RunFeatureCommand(const std::string&)
{
    unsupported("RunFeatureCommand");
}

bool FakeFileCamera::IsFeatureReadable(const std::string&)
{
    unsupported("IsFeatureReadable");
}

bool FakeFileCamera::IsFeatureWritable(const std::string&)
{
    unsupported("IsFeatureWritable");
}

std::uint32_t FakeFileCamera::ReadRegisterLumraLegacy(const std::uint64_t&)
{
    unsupported("ReadRegisterLumraLegacy");
}

void FakeFileCamera::WriteRegisterLumraLegacy(const std::uint64_t&, std::uint32_t)
{
    unsupported("WriteRegisterLumraLegacy");
}

void FakeFileCamera::ReadMemory(const std::uint64_t&, std::vector<std::uint8_t>&)
{
    unsupported("ReadMemory");
}

void FakeFileCamera::WriteMemory(const std::uint64_t&, const std::vector<std::uint8_t>&)
{
    unsupported("WriteMemory");
}

bool FakeFileCamera::IsFileAccessSupported()
{
    state->enter("IsFileAccessSupported");
    return true;
}

std::vector<boost::shared_ptr<FileInterface>> FakeFileCamera::GetFiles()
{
    state->enter("GetFiles");
    std::vector<boost::shared_ptr<FileInterface>> files;
    for (const std::string& name : state->fileOrder)
    {
        files.push_back(boost::shared_ptr<FileInterface>(new FakeCameraFile(state, name)));
    }
    return files;
}

boost::shared_ptr<FileInterface> FakeFileCamera::GetFile(const std::string& name)
{
    state->enter("GetFile", name);
    if (state->files.count(name) == 0)
    {
        return boost::shared_ptr<FileInterface>();
    }
    return boost::shared_ptr<FileInterface>(new FakeCameraFile(state, name));
}

} // namespace TarvelloTest
