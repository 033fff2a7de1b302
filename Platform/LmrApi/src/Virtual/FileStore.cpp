/*
 * Keeps the contents of a camera's files and carries out the operations chosen through its
 * features. The client selects a file, an operation and an open mode, sets offset, length and
 * buffer, and Execute reads all of that from the FeatureStore. It then writes the outcome back as
 * status and result, and Refresh brings the features that depend on the selected file up to date.
 * Names of persistent files whose content changed gather in dirtyFiles until TakeDirtyFiles
 * collects them.
 */
#include <LmrApi/Virtual/FileStore.h>

#include <LmrApi/Virtual/FeatureStore.h>

#include <algorithm>

namespace LmrApi
{
namespace Virtual
{

using Lock = std::lock_guard<std::recursive_mutex>;

namespace
{
const char* const fileSelector = "FileSelector";
const char* const operationSelector = "FileOperationSelector";
const char* const operationExecute = "FileOperationExecute";
const char* const openMode = "FileOpenMode";
const char* const accessBuffer = "FileAccessBuffer";
const char* const accessOffset = "FileAccessOffset";
const char* const accessLength = "FileAccessLength";
const char* const operationStatus = "FileOperationStatus";
const char* const operationResult = "FileOperationResult";
const char* const fileSize = "FileSize";
const char* const fileStatus = "FileStatus";

// Leaves operation unchanged when the name is unknown.
bool OperationFromName(const std::string& name, FileOperation& operation)
{
    static const std::pair<const char*, FileOperation> names[] = {
        {"Open", FileOperation::Open},   {"Close", FileOperation::Close}, {"Read", FileOperation::Read},
        {"Write", FileOperation::Write}, {"Delete", FileOperation::Delete}};
    for (const auto& candidate : names)
        if (name == candidate.first)
        {
            operation = candidate.second;
            return true;
        }
    return false;
}
}

// Files without a name and repeated names are skipped, so the first definition counts. The
// separate order list keeps the sequence of the profiles for GetNames.
FileStore::FileStore(std::recursive_mutex& storeMutex, FeatureStore& featureStore,
                     const std::vector<FileProfile>& profiles)
    : mutex(storeMutex), features(featureStore)
{
    for (const FileProfile& profile : profiles)
    {
        if (profile.name.empty() || files.count(profile.name))
            continue;
        File file;
        file.capacity = profile.capacity;
        file.writable = profile.writable;
        file.persistent = profile.persistent;
        file.content = profile.initialContent;
        // Content beyond the capacity is cut off, so no file starts larger than it may be: 10
        // bytes with a capacity of 8 keep the first 8.
        if (file.content.size() > file.capacity)
            file.content.resize(file.capacity);
        files[profile.name] = std::move(file);
        order.push_back(profile.name);
    }
}

bool FileStore::Has(const std::string& name) const
{
    Lock lock(mutex);
    return files.count(name) != 0;
}

std::vector<std::string> FileStore::GetNames() const
{
    Lock lock(mutex);
    return order;
}

LmrErrorType FileStore::GetContent(const std::string& name, std::vector<std::uint8_t>& content) const
{
    Lock lock(mutex);
    auto found = files.find(name);
    if (found == files.end())
        return LmrErrorNotFound;
    content = found->second.content;
    return LmrErrorSuccess;
}

// Replaces the content directly, whether or not the file is open or writable. Content that is too
// large is refused as a whole, not cut.
LmrErrorType FileStore::SetContent(const std::string& name, const std::vector<std::uint8_t>& content)
{
    Lock lock(mutex);
    auto found = files.find(name);
    if (found == files.end())
        return LmrErrorNotFound;
    if (content.size() > found->second.capacity)
        return LmrErrorInvalidValue;
    found->second.content = content;
    if (found->second.persistent)
        dirtyFiles.insert(name);
    // The file may be the selected one, whose size shows in FileSize.
    Refresh();
    return LmrErrorSuccess;
}

LmrErrorType FileStore::GetCapacity(const std::string& name, std::uint64_t& capacity) const
{
    Lock lock(mutex);
    auto found = files.find(name);
    if (found == files.end())
        return LmrErrorNotFound;
    capacity = found->second.capacity;
    return LmrErrorSuccess;
}

bool FileStore::IsOpen(const std::string& name) const
{
    Lock lock(mutex);
    auto found = files.find(name);
    return found != files.end() && found->second.open;
}

bool FileStore::IsWritable(const std::string& name) const
{
    Lock lock(mutex);
    auto found = files.find(name);
    return found != files.end() && found->second.writable;
}

LmrErrorType FileStore::SetWritable(const std::string& name, bool writable)
{
    Lock lock(mutex);
    auto found = files.find(name);
    if (found == files.end())
        return LmrErrorNotFound;
    found->second.writable = writable;
    Refresh();
    return LmrErrorSuccess;
}

bool FileStore::IsPersistent(const std::string& name) const
{
    Lock lock(mutex);
    auto found = files.find(name);
    return found != files.end() && found->second.persistent;
}

bool FileStore::IsSelectionFeature(const std::string& name)
{
    return name == fileSelector || name == operationSelector || name == openMode;
}

// Returns null if the selector cannot be read or names no stored file. Takes no lock, so the
// caller holds the mutex while it uses the pointer.
FileStore::File* FileStore::SelectedFile(std::string& name)
{
    if (features.GetEnum(fileSelector, name) != LmrErrorSuccess)
        return nullptr;
    auto found = files.find(name);
    return found == files.end() ? nullptr : &found->second;
}

bool FileStore::SelectedOperation(FileOperation& operation) const
{
    std::string name;
    return features.GetEnum(operationSelector, name) == LmrErrorSuccess && OperationFromName(name, operation);
}

// Both outputs tell the caller what was selected, even when the operation fails. Success and
// failure alike end in SetStatus and Refresh, so the features match the outcome before this
// returns.
bool FileStore::Execute(std::string& fileName, FileOperation& operation)
{
    Lock lock(mutex);
    File* file = SelectedFile(fileName);
    const bool known = SelectedOperation(operation);
    bool succeeded = false;
    // Read and Write set this only as their last step, so a failed operation reports 0 bytes.
    std::int64_t moved = 0;
    if (file && known)
    {
        switch (operation)
        {
        case FileOperation::Open:
            succeeded = Open(*file);
            break;
        case FileOperation::Close:
            succeeded = Close(*file);
            break;
        case FileOperation::Read:
            succeeded = Read(*file, moved);
            break;
        case FileOperation::Write:
            succeeded = Write(*file, moved);
            break;
        case FileOperation::Delete:
            succeeded = Delete(*file);
            break;
        }
        // Opening for writing counts as a change, because Open empties the file.
        if (succeeded && file->persistent &&
            (operation == FileOperation::Write || operation == FileOperation::Delete ||
             (operation == FileOperation::Open && file->openForWrite)))
            dirtyFiles.insert(fileName);
    }
    SetStatus(succeeded, moved);
    Refresh();
    return succeeded;
}

// A file that is already open cannot be opened again, in either mode.
bool FileStore::Open(File& file)
{
    std::string mode;
    if (file.open || features.GetEnum(openMode, mode) != LmrErrorSuccess)
        return false;
    if (mode == "Write")
    {
        if (!file.writable)
            return false;
        // The old content goes at once, not with the first write, so opening and closing leaves an
        // empty file.
        file.content.clear();
        file.openForWrite = true;
    }
    else if (mode == "Read")
        file.openForWrite = false;
    else
        return false;
    file.open = true;
    return true;
}

bool FileStore::Close(File& file)
{
    if (!file.open)
        return false;
    file.open = false;
    file.openForWrite = false;
    return true;
}

// Copies up to the requested length into the access buffer and moves the offset on, so repeated
// reads walk through the file. With 10 bytes, offset 8 and length 4, it delivers 2 bytes and
// leaves the offset at 10; the next read succeeds with 0 bytes, which marks the end.
bool FileStore::Read(File& file, std::int64_t& moved)
{
    std::int64_t offset = 0;
    std::int64_t length = 0;
    if (!file.open || file.openForWrite || features.GetInteger(accessOffset, offset) != LmrErrorSuccess ||
        features.GetInteger(accessLength, length) != LmrErrorSuccess)
        return false;
    // An offset equal to the size is allowed. A larger one has to be refused here, since the
    // unsigned subtraction below would wrap around.
    if (offset < 0 || length < 0 || static_cast<std::uint64_t>(offset) > file.content.size())
        return false;
    const std::uint64_t count =
        std::min<std::uint64_t>(static_cast<std::uint64_t>(length), file.content.size() - offset);
    const auto begin = file.content.begin() + offset;
    if (features.SetRaw(accessBuffer, std::vector<std::uint8_t>(begin, begin + count)) != LmrErrorSuccess ||
        features.SetInteger(accessOffset, offset + static_cast<std::int64_t>(count)) != LmrErrorSuccess)
        return false;
    moved = static_cast<std::int64_t>(count);
    return true;
}

// Needs a file that was opened for writing and is still writable, as SetWritable can change that
// while it is open. The offset moves on as in Read, so consecutive writes append.
bool FileStore::Write(File& file, std::int64_t& moved)
{
    std::int64_t offset = 0;
    std::int64_t length = 0;
    std::vector<std::uint8_t> buffer;
    if (!file.open || !file.openForWrite || !file.writable ||
        features.GetInteger(accessOffset, offset) != LmrErrorSuccess ||
        features.GetInteger(accessLength, length) != LmrErrorSuccess ||
        features.GetRaw(accessBuffer, buffer) != LmrErrorSuccess)
        return false;
    // No holes: a write starts inside the data written so far, and never beyond the capacity.
    if (offset < 0 || length < 0 || static_cast<std::uint64_t>(offset) > file.content.size())
        return false;
    // A buffer shorter than the requested length limits the write: offset 4, length 8 and 3 bytes
    // in the buffer write 3 bytes and end at offset 7.
    const std::uint64_t count = std::min<std::uint64_t>(static_cast<std::uint64_t>(length), buffer.size());
    // A write that would pass the capacity is refused as a whole, before any content changes.
    if (static_cast<std::uint64_t>(offset) + count > file.capacity)
        return false;
    // Only ever grows the file; overwriting in the middle keeps the bytes behind it.
    if (file.content.size() < offset + count)
        file.content.resize(offset + count);
    std::copy_n(buffer.begin(), count, file.content.begin() + offset);
    if (features.SetInteger(accessOffset, offset + static_cast<std::int64_t>(count)) != LmrErrorSuccess)
        return false;
    moved = static_cast<std::int64_t>(count);
    return true;
}

// Empties the file but keeps its entry, so it can still be selected and opened. An open file is
// refused.
bool FileStore::Delete(File& file)
{
    if (file.open || !file.writable)
        return false;
    file.content.clear();
    return true;
}

void FileStore::SetStatus(bool succeeded, std::int64_t moved)
{
    features.SetEnum(operationStatus, succeeded ? "Success" : "Failure");
    features.SetInteger(operationResult, moved);
}

// Has to run after each change to the selection, to a file's content or to its open or writable
// state. Without a selected file, size and capacity show as 0.
void FileStore::Refresh()
{
    Lock lock(mutex);
    std::string name;
    const File* file = SelectedFile(name);
    const std::int64_t capacity = file ? static_cast<std::int64_t>(file->capacity) : 0;
    const std::int64_t size = file ? static_cast<std::int64_t>(file->content.size()) : 0;
    // The range comes first: SetInteger checks the size against it, and the limits of the file
    // selected before might be too small.
    features.SetIntegerRange(fileSize, 0, capacity);
    features.SetInteger(fileSize, size);
    // This feature is optional in the profile.
    if (features.Has(fileStatus))
        features.SetEnum(fileStatus, file && file->open ? "Open" : "Closed");
    FileOperation operation = FileOperation::Open;
    const bool deleting = SelectedOperation(operation) && operation == FileOperation::Delete;
    // Execute is locked only while Delete is selected for a file that is not writable; other
    // operations that cannot work report Failure instead.
    if (features.Has(operationExecute))
        features.SetWritable(operationExecute, !(deleting && file && !file->writable));
}

// Adds the name without checking that the file exists or is persistent.
void FileStore::MarkDirty(const std::string& name)
{
    Lock lock(mutex);
    dirtyFiles.insert(name);
}

std::set<std::string> FileStore::TakeDirtyFiles()
{
    Lock lock(mutex);
    std::set<std::string> taken;
    // Swapping empties the set under the same lock, so a change made later lands in the next batch
    // and none is lost in between.
    taken.swap(dirtyFiles);
    return taken;
}

}
}
