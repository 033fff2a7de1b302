/*
 * Declares the File implementation that FileAccess creates and caches. Public operations build on
 * the private helpers: selecting the file and operation, executing, and checking the status, while
 * transfers add the chunk, result and offset checks. The helpers are mostly const because they
 * change the camera and not the object, whose own changing state is just the two flags at the end.
 */
#ifndef QRVTOOLS_FILEIMPL_H
#define QRVTOOLS_FILEIMPL_H

#include "QRVTools/src/File.h"
#include "QRVTools/src/FileAccess.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace QRV {
namespace FeatureHelper {
namespace FileAccess {

// A camera file driven through the file-access features. Selectors are written only when the
// camera shows another value, so repeated operations on one file cost reads only.
class FileAccess::FileImpl : public virtual File
{
public:
    FileImpl(boost::shared_ptr<FeatureCollection> features, const std::string& name);
    ~FileImpl() override;
    // Not copyable: a copy of an open file would send a second Close from its own destructor.
    FileImpl(const FileImpl&) = delete;
    FileImpl& operator=(const FileImpl&) = delete;

    LmrApi::CameraPtr GetCamera() const override;
    std::string GetName() const override;
    void Open(const std::string& mode) override;
    void Close() override;
    void Delete() override;
    void Write(const std::uint8_t* data, std::uint64_t length, const TaskObserverPtr& observer) override;
    void Write(const std::vector<std::uint8_t>& data, const TaskObserverPtr& observer) override;
    void Append(const std::uint8_t* data, std::uint64_t length, const TaskObserverPtr& observer) override;
    void Append(const std::vector<std::uint8_t>& data, const TaskObserverPtr& observer) override;
    void Read(std::uint8_t* buffer, std::uint64_t* length, const TaskObserverPtr& observer) const override;
    void Read(std::vector<std::uint8_t>& data, const TaskObserverPtr& observer) const override;
    void Read(std::vector<std::uint8_t>& data, std::uint64_t count, const TaskObserverPtr& observer) const override;
    std::vector<std::uint8_t> Read(const TaskObserverPtr& observer) const override;
    std::int64_t GetSize() const override;
    bool IsWritable() const override;

private:
    void SelectFile() const;
    void SelectFileOperation(const std::string& operation) const;
    // Runs the operation already selected; the overload below selects one first.
    void ExecuteOperation() const;
    void ExecuteOperation(const std::string& operation) const;
    void CheckOperationStatus() const;
    void CloseAfterFailedOpen() const;
    void SetOffset(std::int64_t offset) const;
    bool IsWritableImpl();

    void WriteFrom(std::int64_t start, const std::uint8_t* data, std::uint64_t length,
                   const TaskObserverPtr& observer);
    // Picks the size of the next chunk and also writes it to the camera as the access length.
    std::int64_t NextChunk(std::int64_t remaining, bool rangeIsFeatureError) const;
    void CheckResult(std::int64_t chunk, const char* sizeMismatch) const;
    void CheckOffset(std::int64_t done) const;
    bool IsUpdateNotRequired() const;

    // Shared with the FileAccess that created this file, which keeps the camera and its features
    // alive while the file is held.
    boost::shared_ptr<FeatureCollection> features;
    std::string name;
    // Tracks an Open made through this object and decides whether the destructor sends a Close.
    bool open;
    // Determined once in the constructor; IsWritable returns this stored answer without asking the
    // camera again.
    bool writable;
};

} // namespace FileAccess
} // namespace FeatureHelper
} // namespace QRV

#endif
