#ifndef DPAL_SCOPEDOPENFILE_H
#define DPAL_SCOPEDOPENFILE_H

#include "DefectPixelAbstractionLayer/Source/FileInterface.h"

#include <boost/shared_ptr.hpp>

namespace QRV {
namespace DPC {

// Keeps a camera file open for one block. Close() ends it on the normal path and reports a
// failure; the destructor closes only when that was not done, and never throws.
class ScopedOpenFile
{
public:
    ScopedOpenFile(boost::shared_ptr<FileInterface> file, FileInterface::FileOpenMode mode);
    ~ScopedOpenFile();
    ScopedOpenFile(const ScopedOpenFile&) = delete;
    ScopedOpenFile& operator=(const ScopedOpenFile&) = delete;

    FileInterface* operator->() const;
    void Close();

private:
    boost::shared_ptr<FileInterface> file;
    bool closed;
};

} // namespace DPC
} // namespace QRV

#endif
