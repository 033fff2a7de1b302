/*
 * Defines the abstract interface through which callers use a camera file, plus the shared pointer
 * types for files and their observers. A transfer is framed by Open with a mode and Close;
 * FileAccess hands out the objects, and FileImpl supplies the behaviour.
 */
#ifndef QRVTOOLS_FILE_H
#define QRVTOOLS_FILE_H

#include "QRVTools/src/Object.h"
#include "QRVTools/src/TaskObserver.h"

#include <LmrApi/SharedPointerDefines.h>

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace QRV {
namespace FeatureHelper {
namespace FileAccess {

using TaskObserverPtr = boost::shared_ptr<TaskObserver>;

// One file stored on a camera. An empty observer pointer means no observer.
class File : public virtual System::Object
{
public:
    ~File() override;

    virtual LmrApi::CameraPtr GetCamera() const = 0;
    virtual std::string GetName() const = 0;
    virtual void Open(const std::string& mode) = 0;
    virtual void Close() = 0;
    virtual void Delete() = 0;
    virtual void Write(const std::uint8_t* data, std::uint64_t length, const TaskObserverPtr& observer) = 0;
    virtual void Write(const std::vector<std::uint8_t>& data, const TaskObserverPtr& observer) = 0;
    virtual void Append(const std::uint8_t* data, std::uint64_t length, const TaskObserverPtr& observer) = 0;
    virtual void Append(const std::vector<std::uint8_t>& data, const TaskObserverPtr& observer) = 0;
    // length is both input and output: with a null buffer and *length 0 the call stores the file
    // size there, otherwise *length gives the bytes wanted and must fit the buffer.
    virtual void Read(std::uint8_t* buffer, std::uint64_t* length, const TaskObserverPtr& observer) const = 0;
    virtual void Read(std::vector<std::uint8_t>& data, const TaskObserverPtr& observer) const = 0;
    // A count of 0 asks for the whole file.
    virtual void Read(std::vector<std::uint8_t>& data, std::uint64_t count, const TaskObserverPtr& observer) const = 0;
    virtual std::vector<std::uint8_t> Read(const TaskObserverPtr& observer) const = 0;
    virtual std::int64_t GetSize() const = 0;
    virtual bool IsWritable() const = 0;
};

using FilePtr = boost::shared_ptr<File>;

} // namespace FileAccess
} // namespace FeatureHelper
} // namespace QRV

#endif
