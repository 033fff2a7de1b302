/*
 * Simulates a camera whose files live in memory, with an optional key feature selecting which
 * content of a file is in use. The camera and the file objects it hands out share one state,
 * holding the files, the feature store and the call log, so a change through one is seen by the
 * others. File calls mostly enter the log first, where an injected failure can stop them before
 * anything changes. Reading and writing need an Open() in the matching mode.
 */
#include "tests/DefectPixelAbstractionLayer/FakeFileCamera.h"

#include "tests/DefectPixelAbstractionLayer/FakeCallLog.h"

#include "QRVTools/src/FeatureHelperException.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <utility>

namespace TarvelloTest {

using QRV::DPC::FileInterface;

// Held by shared pointer from the camera and each file object, so a file object stays usable after
// the camera is gone.
struct FakeFileCameraState
{
    struct File
    {
        Bytes content;
        std::map<std::string, Bytes> perKey;
        std::string keyFeature;
        bool writable = true;
        std::uint64_t sizeMax = 0;
        bool open = false;
        FileInterface::FileOpenMode mode = FileInterface::FileOpenMode::Read;
        // When set, opening for writing empties the content at once, before the first Write().
        bool truncate = true;
    };

    // Looks the key up afresh on each call, so changing the key feature switches the content even
    // while the file is open. A key not used before starts with empty content.
    Bytes& contentOf(File& file)
    {
        return file.keyFeature.empty() ? file.content : file.perKey[features->keyOf(file.keyFeature)];
    }

    // at() throws std::out_of_range for an unknown name, where operator[] would silently create a
    // file.
    File& file(const std::string& name)
    {
        return files.at(name);
    }

    // The camera's base class uses this same store, which is how a feature set through the
    // interface reaches contentOf().
    std::shared_ptr<FakeFeatureStore> features = std::make_shared<FakeFeatureStore>();
    // Keeps the order of adding for GetFiles(), since the map sorts by name.
    std::vector<std::string> fileOrder;
    std::map<std::string, File> files;
    FakeCallLog log;
};

namespace {

std::string modeText(FileInterface::FileOpenMode mode)
{
    return mode == FileInterface::FileOpenMode::Write ? ":Write" : ":Read";
}

} // namespace

// Stores just the state and a name; content and open flag are looked up in the state on each call,
// so two objects for one file agree.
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
    state->log.enter("Open", name, modeText(mode));
    FakeFileCameraState::File& file = state->file(name);
    // Refused before the truncation below, so a failed open keeps the content.
    if (mode == FileOpenMode::Write && !file.writable)
    {
        throw QRV::FeatureHelper::Exception("Could not open file \"" + name + "\" for writing.", LmrErrorInvalidAccess);
    }
    // Opening for writing and closing without a Write() therefore leaves the file empty, unless
    // setTruncateOnWriteOpen() turned this off.
    if (mode == FileOpenMode::Write && file.truncate)
    {
        state->contentOf(file).clear();
    }
    file.open = true;
    file.mode = mode;
}

void FakeCameraFile::Close()
{
    state->log.enter("Close", name);
    state->file(name).open = false;
}

// Empties the content for the current key; the file itself stays listed and can be opened again.
void FakeCameraFile::Delete()
{
    state->log.enter("Delete", name);
    state->contentOf(state->file(name)).clear();
}

void FakeCameraFile::Read(std::vector<std::uint8_t>& bytes, std::uint64_t count)
{
    state->log.enter("Read", name);
    FakeFileCameraState::File& file = state->file(name);
    if (!file.open || file.mode != FileOpenMode::Read)
    {
        throw QRV::FeatureHelper::Exception("File \"" + name + "\" is not open for reading.", LmrErrorInvalidCall);
    }
    const Bytes& content = state->contentOf(file);
    // A count of 0 means the whole file, and a larger count is cut to the size: with 10 bytes
    // stored, 4 reads 4, while 0 and 20 both read 10.
    const std::size_t size = count == 0 ? content.size() : std::min<std::size_t>(count, content.size());
    // For an empty file the caller's vector is left as it was, not cleared.
    if (size > 0)
    {
        bytes.assign(content.begin(), content.begin() + static_cast<std::ptrdiff_t>(size));
    }
}

void FakeCameraFile::Append(const std::vector<std::uint8_t>& bytes)
{
    state->log.enter("Append", name);
    Bytes& content = state->contentOf(state->file(name));
    content.insert(content.end(), bytes.begin(), bytes.end());
}

void FakeCameraFile::Write(const std::vector<std::uint8_t>& bytes)
{
    state->log.enter("Write", name);
    FakeFileCameraState::File& file = state->file(name);
    if (!file.open || file.mode != FileOpenMode::Write)
    {
        throw QRV::FeatureHelper::Exception("File \"" + name + "\" is not open for writing.", LmrErrorInvalidCall);
    }
    // The limit itself is allowed: with sizeMax 4, four bytes are stored and five throw, leaving
    // the content as it was. Each write replaces the content, so this one transfer is all that
    // counts.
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
    state->log.enter("GetSize", name);
    return state->contentOf(state->file(name)).size();
}

std::uint64_t FakeCameraFile::GetSizeMax()
{
    state->log.enter("GetSizeMax", name);
    return state->file(name).sizeMax;
}

bool FakeCameraFile::IsWritable()
{
    state->log.enter("IsWritable", name);
    return state->file(name).writable;
}

// Delegates so that the state exists before the base class needs its feature store.
FakeFileCamera::FakeFileCamera()
    : FakeFileCamera(boost::make_shared<FakeFileCameraState>())
{
}

// Bases are initialized before members, so state->features is read before the parameter is moved
// from.
FakeFileCamera::FakeFileCamera(boost::shared_ptr<FakeFileCameraState> state)
    : FakeFeatureCamera(state->features)
    , state(std::move(state))
{
}

FakeFileCamera::~FakeFileCamera() = default;

void FakeFileCamera::addPlainFeature(const std::string& name)
{
    addBooleanFeature(name, false);
}

// Add each name once, as a repeated one would be listed twice. With a key feature the content
// given here is not the one read; fill it per key with setFileContent().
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

// The key matters only for a file with a key feature and is ignored otherwise.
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
    state->log.failOn(key, code, afterCalls);
}

const std::vector<std::string>& FakeFileCamera::calls() const
{
    return state->log.calls();
}

std::size_t FakeFileCamera::callCount(const std::string& entry) const
{
    return state->log.count(entry);
}

void FakeFileCamera::clearLog()
{
    state->log.clear();
}

void FakeFileCamera::onCall(const std::string& operation, const std::string& name, const std::string& argument)
{
    // The "=" is added only when there is an argument: setting an integer to 5 passes "=5", while
    // a getter passes an empty string.
    state->log.enter(operation, name, argument.empty() ? std::string() : "=" + argument);
}

bool FakeFileCamera::IsFileAccessSupported()
{
    state->log.enter("IsFileAccessSupported");
    return true;
}

std::vector<boost::shared_ptr<FileInterface>> FakeFileCamera::GetFiles()
{
    state->log.enter("GetFiles");
    std::vector<boost::shared_ptr<FileInterface>> files;
    for (const std::string& name : state->fileOrder)
    {
        files.push_back(boost::shared_ptr<FileInterface>(new FakeCameraFile(state, name)));
    }
    return files;
}

boost::shared_ptr<FileInterface> FakeFileCamera::GetFile(const std::string& name)
{
    state->log.enter("GetFile", name);
    // Checked here because a file object with an unknown name would throw std::out_of_range on
    // later use; the caller gets a null pointer instead.
    if (state->files.count(name) == 0)
    {
        return boost::shared_ptr<FileInterface>();
    }
    return boost::shared_ptr<FileInterface>(new FakeCameraFile(state, name));
}

} // namespace TarvelloTest
