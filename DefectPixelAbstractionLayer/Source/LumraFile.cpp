/*
 * Forwards file operations to a file-access object and keeps only a size limit and an open flag
 * itself. The flag changes after the forwarded Open or Close has returned, so a call that throws
 * leaves it as it was.
 */
#include "DefectPixelAbstractionLayer/Source/LumraFile.h"

#include "QRVTools/src/Exception.h"

#include <utility>

using QRV::FeatureHelper::FileAccess::TaskObserverPtr;

LumraFile::LumraFile(boost::shared_ptr<QRV::FeatureHelper::FileAccess::File> file, std::uint64_t sizeMax)
    : file(std::move(file))
    , sizeMax(sizeMax)
    , open(false)
{
    // The parameter of the same name has already been moved from and is empty, so the check has to
    // go through this.
    if (!this->file)
    {
        throw QRV::System::Exception("File is null!");
    }
}

LumraFile::~LumraFile() = default;

std::string LumraFile::GetName()
{
    return file->GetName();
}

bool LumraFile::IsOpen()
{
    return open;
}

void LumraFile::Open(FileOpenMode mode)
{
    // Any mode other than Write opens the file for reading.
    file->Open(mode == FileOpenMode::Write ? "Write" : "Read");
    open = true;
}

void LumraFile::Close()
{
    file->Close();
    open = false;
}

void LumraFile::Delete()
{
    file->Delete();
}

void LumraFile::Read(std::vector<std::uint8_t>& bytes, std::uint64_t count)
{
    file->Read(bytes, count, TaskObserverPtr());
}

void LumraFile::Append(const std::vector<std::uint8_t>& bytes)
{
    file->Append(bytes, TaskObserverPtr());
}

void LumraFile::Write(const std::vector<std::uint8_t>& bytes)
{
    file->Write(bytes, TaskObserverPtr());
}

std::uint64_t LumraFile::GetSize()
{
    return static_cast<std::uint64_t>(file->GetSize());
}

std::uint64_t LumraFile::GetSizeMax()
{
    // Fixed at construction, unlike GetSize, which asks the file on each call.
    return sizeMax;
}

bool LumraFile::IsWritable()
{
    return file->IsWritable();
}
