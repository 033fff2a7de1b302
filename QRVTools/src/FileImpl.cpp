/*
 * Drives a camera file by selecting the file and an operation, running the execute command and
 * then requiring the status "Success". Data moves in chunks through the camera's access buffer:
 * each round sets the length, executes, and compares the reported result and offset with what was
 * expected. The selectors, offset and length live on the camera and are shared with other files,
 * so public operations select their file again instead of relying on an earlier call. Failed SDK
 * calls mostly surface as FeatureHelper::Exception, other failures as System::Exception.
 */
#include "QRVTools/src/FileImpl.h"

#include "QRVTools/src/Exception.h"
#include "QRVTools/src/FeatureCollection.h"
#include "QRVTools/src/FeatureHelperException.h"

#include <LmrApi/Feature.h>

#include <boost/format.hpp>

#include <algorithm>
#include <utility>

namespace QRV {
namespace FeatureHelper {
namespace FileAccess {

namespace {

void Check(LmrErrorType error, const std::string& text)
{
    if (error != LmrErrorSuccess)
    {
        throw FeatureHelper::Exception(text, error);
    }
}

// The pattern has to use %1% as its one placeholder, because boost::format throws when the
// argument count does not match.
std::string Formatted(const char* pattern, const std::string& first)
{
    return (boost::format(pattern) % first).str();
}

// A failed read counts as a different value, which makes the selecting callers go on and write the
// feature.
bool ShowsText(const LmrApi::FeaturePtr& feature, const std::string& wanted)
{
    std::string current;
    return feature->GetValue(current) == LmrErrorSuccess && current == wanted;
}

void Report(const TaskObserverPtr& observer, double progress)
{
    if (observer)
    {
        observer->SetProgress(progress);
    }
}

// Called between chunks, so an abort takes effect before the next chunk starts and leaves the
// earlier ones transferred.
void CheckNotAborted(const TaskObserverPtr& observer)
{
    if (observer && observer->IsAborted())
    {
        throw System::Exception("Process aborted by user.");
    }
}

} // namespace

FileAccess::FileImpl::FileImpl(boost::shared_ptr<FeatureCollection> features, const std::string& name)
    : features(std::move(features))
    , name(name)
    , open(false)
    , writable(false)
{
    // this-> is required: the parameter of the same name was moved into the member and is empty by
    // now.
    if (!this->features)
    {
        throw System::Exception("No file access feature collection passed.");
    }
    // Comes before the status read, so that the status belongs to this file and not to the one
    // selected last.
    SelectFile();
    const LmrApi::FeaturePtr fileStatus = this->features->GetFileStatus();
    // The camera may still hold the file open from an earlier use.
    if (fileStatus && ShowsText(fileStatus, "Open"))
    {
        // If this close fails, its exception leaves the constructor and no object is created.
        Close();
    }
    open = false;
    writable = IsWritableImpl();
}

FileAccess::FileImpl::~FileImpl()
{
    if (!open)
    {
        return;
    }
    try
    {
        Close();
    }
    catch (...)
    {
        // A destructor must not throw; the camera closes the file at the next Open anyway.
    }
}

LmrApi::CameraPtr FileAccess::FileImpl::GetCamera() const
{
    return features->GetCamera();
}

std::string FileAccess::FileImpl::GetName() const
{
    return name;
}

bool FileAccess::FileImpl::IsWritable() const
{
    return writable;
}

void FileAccess::FileImpl::Open(const std::string& mode)
{
    SelectFileOperation("Open");
    const LmrApi::FeaturePtr openMode = features->GetFileOpenMode();
    if (!ShowsText(openMode, mode))
    {
        Check(openMode->SetValue(mode), Formatted("Could not select file open mode \"%1%\".", mode));
    }
    // Outside the try block: when the command itself fails to run, no Close is sent.
    Check(features->GetFileOperationExecute()->RunCommand(), "Could not execute file operation.");
    try
    {
        CheckOperationStatus();
    }
    catch (const System::Exception&)
    {
        // The command ran, so the camera may hold the file open; left so, it refuses every later operation.
        CloseAfterFailedOpen();
        throw;
    }
    // Reached after a "Success" status, so the destructor does not try to close a file whose open
    // failed.
    open = true;
}

void FileAccess::FileImpl::Close()
{
    // A throw here leaves open set, and the destructor then tries the close once more.
    ExecuteOperation("Close");
    open = false;
}

void FileAccess::FileImpl::Delete()
{
    ExecuteOperation("Delete");
}

std::int64_t FileAccess::FileImpl::GetSize() const
{
    // The size feature reports on the selected file, and another FileImpl may have moved the
    // selector since the last call.
    SelectFile();
    std::int64_t size = 0;
    Check(features->GetFileSize()->GetValue(size), "Could not get file size.");
    // Callers size buffers and offsets from it.
    if (size < 0)
    {
        throw System::Exception("Invalid file size found.");
    }
    return size;
}

void FileAccess::FileImpl::Write(const std::uint8_t* data, std::uint64_t length, const TaskObserverPtr& observer)
{
    // A null pointer is accepted together with length 0, which is what the vector overload passes
    // for an empty vector.
    if (length > 0 && data == nullptr)
    {
        throw System::Exception("No data passed.");
    }
    WriteFrom(0, data, length, observer);
}

void FileAccess::FileImpl::Write(const std::vector<std::uint8_t>& data, const TaskObserverPtr& observer)
{
    Write(data.empty() ? nullptr : data.data(), data.size(), observer);
}

void FileAccess::FileImpl::Append(const std::uint8_t* data, std::uint64_t length, const TaskObserverPtr& observer)
{
    if (length > 0 && data == nullptr)
    {
        throw System::Exception("No data passed.");
    }
    // Starts at the current end: with a size of 500, appending 200 bytes begins at offset 500 and
    // must finish at 700.
    WriteFrom(GetSize(), data, length, observer);
}

void FileAccess::FileImpl::Append(const std::vector<std::uint8_t>& data, const TaskObserverPtr& observer)
{
    Append(data.empty() ? nullptr : data.data(), data.size(), observer);
}

// Example: start 500, length 2500 and a maximum chunk of 1024 give chunks of 1024, 1024 and 452.
// The offsets checked are 1524, 2548 and 3000, and the progress reported is about 0.41, 0.82 and
// 1.0.
void FileAccess::FileImpl::WriteFrom(std::int64_t start, const std::uint8_t* data, std::uint64_t length,
                                     const TaskObserverPtr& observer)
{
    // Selected once for the whole transfer. The loop runs the ExecuteOperation overload that
    // selects nothing, so file and operation must stay as they are until it ends.
    SelectFileOperation("Write");
    SetOffset(start);
    Report(observer, 0.0);
    // With nothing to write no command is executed, yet the observer still sees the start and the
    // end.
    if (length == 0)
    {
        Report(observer, 1.0);
        return;
    }
    const std::int64_t total = static_cast<std::int64_t>(length);
    std::int64_t done = start;
    std::int64_t remaining = total;
    const std::uint8_t* position = data;
    while (remaining >= 1)
    {
        CheckNotAborted(observer);
        // Also sets the access length on the camera, so it has to precede the execute command.
        const std::int64_t chunk = NextChunk(remaining, true);
        const std::vector<std::uint8_t> bytes(position, position + chunk);
        // The buffer must hold the chunk before the command runs, since the command takes its data
        // from there.
        Check(features->GetFileAccessBuffer()->SetValue(bytes), "Could not write into access buffer.");
        ExecuteOperation();
        CheckResult(chunk, "Invalid size written by file operation.");
        done += chunk;
        position += chunk;
        remaining -= chunk;
        // The loop does not set the offset itself; it relies on the camera advancing it by each
        // chunk and stops with an exception if it did not.
        CheckOffset(done);
        Report(observer, 1.0 - static_cast<double>(remaining) / static_cast<double>(total));
        // The camera can declare the rest unnecessary. The write then ends as a success with bytes
        // unsent; after the last chunk the question is skipped, as 1.0 has already been reported.
        if (remaining >= 1 && IsUpdateNotRequired())
        {
            Report(observer, 1.0);
            return;
        }
    }
}

void FileAccess::FileImpl::Read(std::uint8_t* buffer, std::uint64_t* length, const TaskObserverPtr& observer) const
{
    if (length == nullptr)
    {
        throw System::Exception("No size passed.");
    }
    // A nonzero request is taken as it is and not compared with the file size.
    std::uint64_t size = *length;
    if (size == 0)
    {
        // GetSize rejects negative values, so the cast keeps the number unchanged.
        size = static_cast<std::uint64_t>(GetSize());
    }
    if (buffer == nullptr)
    {
        *length = size;
        return;
    }
    // Applies when a buffer comes with *length 0 and the file has content: for a file of 300
    // bytes, 300 > 0 throws before anything is copied.
    if (size > *length)
    {
        throw System::Exception("Not enough data passed.");
    }
    Report(observer, 0.0);
    if (size == 0)
    {
        Report(observer, 1.0);
        *length = 0;
        return;
    }
    SelectFileOperation("Read");
    // Reads begin at the start of the file; there is no way to pass another offset.
    SetOffset(0);
    const std::int64_t total = static_cast<std::int64_t>(size);
    std::int64_t done = 0;
    std::int64_t remaining = total;
    std::uint8_t* position = buffer;
    while (remaining >= 1)
    {
        CheckNotAborted(observer);
        const std::int64_t chunk = NextChunk(remaining, false);
        ExecuteOperation();
        CheckResult(chunk, "Invalid size read by file operation.");
        std::vector<std::uint8_t> bytes;
        Check(features->GetFileAccessBuffer()->GetValue(bytes), "Could not read access buffer.");
        // The buffer may return more bytes than the chunk, of which the first chunk bytes are
        // used. Fewer would make the copy below run past the end of bytes.
        if (bytes.size() < static_cast<std::uint64_t>(chunk))
        {
            throw System::Exception("Insufficient data read from access buffer.");
        }
        std::copy(bytes.begin(), bytes.begin() + chunk, position);
        done += chunk;
        position += chunk;
        remaining -= chunk;
        CheckOffset(done);
        Report(observer, 1.0 - static_cast<double>(remaining) / static_cast<double>(total));
    }
    *length = size;
}

void FileAccess::FileImpl::Read(std::vector<std::uint8_t>& data, const TaskObserverPtr& observer) const
{
    Read(data, 0, observer);
}

void FileAccess::FileImpl::Read(std::vector<std::uint8_t>& data, std::uint64_t count,
                                const TaskObserverPtr& observer) const
{
    if (count == 0)
    {
        // With a null buffer this is a size query that stores the file size in count, hence the
        // empty observer.
        Read(nullptr, &count, TaskObserverPtr());
        if (count == 0)
        {
            return;
        }
    }
    // Sized before the read because the pointer overload writes straight into the vector. If that
    // read throws, data keeps this size with the chunks copied so far.
    data.resize(count);
    Read(data.data(), &count, observer);
    data.resize(count);
}

std::vector<std::uint8_t> FileAccess::FileImpl::Read(const TaskObserverPtr& observer) const
{
    // Starts out empty, so an empty file yields an empty result.
    std::vector<std::uint8_t> data;
    Read(data, 0, observer);
    return data;
}

void FileAccess::FileImpl::SelectFile() const
{
    const LmrApi::FeaturePtr selector = features->GetFileSelector();
    if (!ShowsText(selector, name))
    {
        Check(selector->SetValue(name), Formatted("Could not select file \"%1%\".", name));
    }
}

void FileAccess::FileImpl::SelectFileOperation(const std::string& operation) const
{
    // The file is chosen before the operation, so the operation selector is read and written with
    // this file in place.
    SelectFile();
    const LmrApi::FeaturePtr selector = features->GetFileOperationSelector();
    if (!ShowsText(selector, operation))
    {
        Check(selector->SetValue(operation),
              (boost::format("Could not select operation \"%1%\" for file \"%2%\".") % operation % name).str());
    }
}

// Runs whatever file and operation are currently selected; callers must have called
// SelectFileOperation. The overload with a name does both steps.
void FileAccess::FileImpl::ExecuteOperation() const
{
    Check(features->GetFileOperationExecute()->RunCommand(), "Could not execute file operation.");
    CheckOperationStatus();
}

void FileAccess::FileImpl::CheckOperationStatus() const
{
    std::string status;
    Check(features->GetFileOperationStatus()->GetValue(status), "Could not get file operation status.");
    // The command being accepted is not enough: a status text other than exactly "Success" counts
    // as failure and is quoted in the message.
    if (status != "Success")
    {
        throw System::Exception(
            (boost::format("Unsuccessful file operation execution  for file \"%1%\" (Status: %2%).") % name % status)
                .str());
    }
}

void FileAccess::FileImpl::CloseAfterFailedOpen() const
{
    try
    {
        // Bypasses Close, so the open flag stays untouched. FeatureHelper::Exception derives from
        // System::Exception and is swallowed below as well.
        ExecuteOperation("Close");
    }
    catch (const System::Exception&)
    {
        // Best effort: the failure of the open is the one reported.
    }
}

void FileAccess::FileImpl::ExecuteOperation(const std::string& operation) const
{
    SelectFileOperation(operation);
    ExecuteOperation();
}

void FileAccess::FileImpl::SetOffset(std::int64_t offset) const
{
    SelectFile();
    const LmrApi::FeaturePtr feature = features->GetFileAccessOffset();
    std::int64_t current = 0;
    // Skips the write when the camera is already at the offset; if the position cannot be read, it
    // is set regardless.
    if (feature->GetValue(current) == LmrErrorSuccess && current == offset)
    {
        return;
    }
    Check(feature->SetValue(offset), "Could not set file offset.");
}

// Uses deletability as the test for write access: "Delete" is selected but not executed, and the
// execute command is asked whether it is writable. The operation selector stays on "Delete"
// afterwards, which later operations correct by selecting their own. A failure to select the file
// itself is not caught and reaches the caller.
bool FileAccess::FileImpl::IsWritableImpl()
{
    SelectFile();
    try
    {
        SelectFileOperation("Delete");
        bool result = false;
        return features->GetFileOperationExecute()->IsWritable(result) == LmrErrorSuccess && result;
    }
    catch (const System::Exception&)
    {
        // A camera that cannot tell is treated as read-only.
        return false;
    }
}

std::int64_t FileAccess::FileImpl::NextChunk(std::int64_t remaining, bool rangeIsFeatureError) const
{
    const LmrApi::FeaturePtr length = features->GetFileAccessLength();
    std::int64_t minimum = 0;
    std::int64_t maximum = 0;
    const LmrErrorType rangeRead = length->GetRange(minimum, maximum);
    if (rangeRead != LmrErrorSuccess)
    {
        // Writes pass true and get an exception with the SDK error code; reads pass false and get
        // the plain one.
        if (rangeIsFeatureError)
        {
            throw FeatureHelper::Exception("Could not get range of file access length.", rangeRead);
        }
        throw System::Exception("Could not get range of file access length.");
    }
    // Chunks of no bytes would never finish the transfer.
    if (maximum < 1)
    {
        throw System::Exception("Invalid maximum of file access length found.");
    }
    // Also applies to the last piece: with a minimum of 4 and 2 bytes left this throws, although
    // earlier chunks have gone through.
    if (remaining < minimum)
    {
        throw System::Exception("Block size too large for file access length minimum value.");
    }
    // With a maximum of 1024, 3000 remaining bytes give 1024 and 452 give 452.
    const std::int64_t chunk = std::min(remaining, maximum);
    Check(length->SetValue(chunk), "Could not set file access length file operation.");
    return chunk;
}

void FileAccess::FileImpl::CheckResult(std::int64_t chunk, const char* sizeMismatch) const
{
    std::int64_t result = 0;
    Check(features->GetFileOperationResult()->GetValue(result), "Could not get file operation result.");
    // A short transfer is an error and is not retried with the rest.
    if (result != chunk)
    {
        throw System::Exception(sizeMismatch);
    }
}

void FileAccess::FileImpl::CheckOffset(std::int64_t done) const
{
    std::int64_t offset = 0;
    Check(features->GetFileAccessOffset()->GetValue(offset), "Could not get file offset.");
    if (offset != done)
    {
        throw System::Exception("Invalid file offset found.");
    }
}

bool FileAccess::FileImpl::IsUpdateNotRequired() const
{
    // The feature is optional; without it the answer is false and a write sends its full length.
    const LmrApi::FeaturePtr processStatus = features->GetFileProcessStatus();
    return processStatus && ShowsText(processStatus, "UpdateNotRequired");
}

} // namespace FileAccess
} // namespace FeatureHelper
} // namespace QRV
