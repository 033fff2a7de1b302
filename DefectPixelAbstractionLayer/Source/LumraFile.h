/*
 * Declares the FileInterface wrapper around one file-access object, which it shares with other
 * holders of the pointer.
 */
#ifndef DPAL_LUMRAFILE_H
#define DPAL_LUMRAFILE_H

#include "DefectPixelAbstractionLayer/Source/FileInterface.h"
#include "QRVTools/src/File.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <string>
#include <vector>

// A camera file of the file access, with the maximum size found when it was listed.
class LumraFile : public QRV::DPC::FileInterface
{
public:
    LumraFile(boost::shared_ptr<QRV::FeatureHelper::FileAccess::File> file, std::uint64_t sizeMax);
    // Does not call Close itself, so a caller that opens the file pairs Open with Close.
    ~LumraFile();

    std::string GetName() override;
    bool IsOpen() override;
    void Open(FileOpenMode mode) override;
    void Close() override;
    void Delete() override;
    void Read(std::vector<std::uint8_t>& bytes, std::uint64_t count) override;
    void Append(const std::vector<std::uint8_t>& bytes) override;
    void Write(const std::vector<std::uint8_t>& bytes) override;
    std::uint64_t GetSize() override;
    std::uint64_t GetSizeMax() override;
    bool IsWritable() override;

private:
    // Never null once construction succeeds, as the constructor throws on a null pointer; the
    // methods rely on this.
    boost::shared_ptr<QRV::FeatureHelper::FileAccess::File> file;
    std::uint64_t sizeMax;
    // Tracks only Open and Close calls made through this wrapper.
    bool open;
};

#endif
