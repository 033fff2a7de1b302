#include "DefectPixelAbstractionLayer/Source/ScopedOpenFile.h"

#include "QRVTools/src/Exception.h"

#include <utility>

namespace QRV {
namespace DPC {

ScopedOpenFile::ScopedOpenFile(boost::shared_ptr<FileInterface> file, FileInterface::FileOpenMode mode)
    : file(std::move(file))
    , closed(false)
{
    this->file->Open(mode);
}

ScopedOpenFile::~ScopedOpenFile()
{
    if (closed)
    {
        return;
    }
    try
    {
        file->Close();
    }
    catch (...)
    {
        // The block may already be leaving by another error; a failed close must not end the program.
    }
}

FileInterface* ScopedOpenFile::operator->() const
{
    return file.get();
}

void ScopedOpenFile::Close()
{
    closed = true;
    file->Close();
}

} // namespace DPC
} // namespace QRV
