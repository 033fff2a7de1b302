/*
 * Keeps a camera file's bytes in a vector and plays open, read, write and close against it. Calls
 * other than IsOpen are logged first and checked afterwards, so a refused read or write still
 * leaves a log entry. Reading needs the file opened for reading, appending and writing need it
 * opened for writing, and a violation throws a FeatureHelper exception.
 */
#include "tests/DefectPixelAbstractionLayer/FakeQuorralFile.h"

#include "QRVTools/src/FeatureHelperException.h"

#include <utility>

namespace QuorralFake {

FakeQuorralFile::FakeQuorralFile(std::string name, std::vector<std::uint8_t> content, std::uint64_t sizeMax,
                                 std::shared_ptr<TarvelloTest::FakeCallLog> log)
    : content(std::move(content))
    , sizeMax(sizeMax)
    , name(std::move(name))
    , log(std::move(log))
{
}

std::string FakeQuorralFile::GetName()
{
    record("GetName");
    return name;
}

bool FakeQuorralFile::IsOpen()
{
    // Asks only whether a mode is set, and leaves no log entry.
    return static_cast<bool>(openMode);
}

void FakeQuorralFile::Open(FileOpenMode mode)
{
    record("Open", mode == FileOpenMode::Read ? "Read" : "Write");
    // Opening for writing keeps the old bytes, and opening an already open file just switches its
    // mode.
    openMode = mode;
}

void FakeQuorralFile::Close()
{
    record("Close");
    openMode = boost::none;
}

void FakeQuorralFile::Delete()
{
    record("Delete");
    // Only the bytes go; the open mode and the camera's entry for the file stay.
    content.clear();
}

void FakeQuorralFile::Read(std::vector<std::uint8_t>& bytes, std::uint64_t count)
{
    record("Read", std::to_string(count));
    requireOpen(FileOpenMode::Read, "Read");
    if (count > content.size())
    {
        throw QRV::FeatureHelper::Exception("Read past the end of " + name + ".", LmrErrorBadParameter);
    }
    // A count of 0 means the whole content, and reads start at the first byte each time. With 5
    // bytes stored, 0 gives 5, 3 gives the first 3, and 6 has already thrown above.
    const std::uint64_t taken = count == 0 ? content.size() : count;
    bytes.assign(content.begin(), content.begin() + static_cast<std::ptrdiff_t>(taken));
}

void FakeQuorralFile::Append(const std::vector<std::uint8_t>& bytes)
{
    record("Append", std::to_string(bytes.size()));
    requireOpen(FileOpenMode::Write, "Append");
    content.insert(content.end(), bytes.begin(), bytes.end());
}

void FakeQuorralFile::Write(const std::vector<std::uint8_t>& bytes)
{
    record("Write", std::to_string(bytes.size()));
    requireOpen(FileOpenMode::Write, "Write");
    if (bytes.size() > sizeMax)
    {
        throw QRV::FeatureHelper::Exception("The data do not fit into " + name + ".", LmrErrorInvalidValue);
    }
    // Replaces the whole content; data of exactly sizeMax bytes still fit.
    content = bytes;
}

std::uint64_t FakeQuorralFile::GetSize()
{
    record("GetSize");
    return content.size();
}

std::uint64_t FakeQuorralFile::GetSizeMax()
{
    record("GetSizeMax");
    return sizeMax;
}

bool FakeQuorralFile::IsWritable()
{
    record("IsWritable");
    return true;
}

void FakeQuorralFile::record(const std::string& operation, const std::string& argument)
{
    log->record(name + "." + operation + "(" + argument + ")");
}

void FakeQuorralFile::requireOpen(FileOpenMode mode, const std::string& operation)
{
    // An empty optional is unequal to either mode, so a closed file fails in the same way as one
    // opened for the other direction.
    if (openMode != mode)
    {
        throw QRV::FeatureHelper::Exception(operation + " of " + name + " needs the file opened for it.",
                                            LmrErrorInvalidAccess);
    }
}

} // namespace QuorralFake
