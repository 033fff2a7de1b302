#ifndef LMRAPI_VIRTUAL_FILESTORE_H
#define LMRAPI_VIRTUAL_FILESTORE_H

#include <LmrApi/LmrErrorType.h>
#include <LmrApi/Virtual/FileOperation.h>
#include <LmrApi/Virtual/FileProfile.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace LmrApi
{
namespace Virtual
{

class FeatureStore;

// The files of one camera and the state machine behind the file-access features. Thread-safe.
class FileStore
{
public:
    FileStore(std::recursive_mutex& mutex, FeatureStore& features, const std::vector<FileProfile>& files);

    bool Has(const std::string& name) const;
    std::vector<std::string> GetNames() const;
    LmrErrorType GetContent(const std::string& name, std::vector<std::uint8_t>& content) const;
    // The firmware's write: replaces the whole content (at most the capacity), open or not.
    LmrErrorType SetContent(const std::string& name, const std::vector<std::uint8_t>& content);
    LmrErrorType GetCapacity(const std::string& name, std::uint64_t& capacity) const;
    bool IsOpen(const std::string& name) const;
    bool IsWritable(const std::string& name) const;
    LmrErrorType SetWritable(const std::string& name, bool writable);
    bool IsPersistent(const std::string& name) const;

    // Runs the selected operation on the selected file and updates the status features; returns whether it
    // succeeded. Called by the FileOperationExecute command.
    bool Execute(std::string& fileName, FileOperation& operation);
    // Keeps FileSize, FileStatus and the writability of FileOperationExecute in step with the selection.
    void Refresh();
    // Whether the feature is one of the file-access features whose write changes the file store's view.
    static bool IsSelectionFeature(const std::string& name);

    std::set<std::string> TakeDirtyFiles();
    // Puts back a file whose save failed, so that the next save tries it again.
    void MarkDirty(const std::string& name);

private:
    struct File
    {
        std::uint64_t capacity = 0;
        bool writable = true;
        bool persistent = true;
        std::vector<std::uint8_t> content;
        bool open = false;
        bool openForWrite = false;
    };

    File* SelectedFile(std::string& name);
    bool SelectedOperation(FileOperation& operation) const;
    bool Open(File& file);
    bool Close(File& file);
    bool Read(File& file, std::int64_t& moved);
    bool Write(File& file, std::int64_t& moved);
    bool Delete(File& file);
    void SetStatus(bool succeeded, std::int64_t moved);

    std::recursive_mutex& mutex;
    FeatureStore& features;
    std::map<std::string, File> files;
    std::vector<std::string> order;
    std::set<std::string> dirtyFiles;
};

}
}

#endif
