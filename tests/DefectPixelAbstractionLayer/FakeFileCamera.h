#ifndef TESTS_DPAL_FAKEFILECAMERA_H
#define TESTS_DPAL_FAKEFILECAMERA_H

#include "tests/DefectPixelAbstractionLayer/FakeFeatureCamera.h"
#include "DefectPixelAbstractionLayer/Source/FileInterface.h"

#include <LmrApi/LmrErrorType.h>

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace TarvelloTest {

using Bytes = std::vector<std::uint8_t>;

// What a FakeFileCamera and its files share: features, files, injected faults and one call log.
struct FakeFileCameraState;

// A camera file of the fake camera. Its content may depend on the value of an enumeration
// feature (one storage per selected set, as a Tuvo U camera keeps them).
class FakeCameraFile : public QRV::DPC::FileInterface
{
public:
    FakeCameraFile(boost::shared_ptr<FakeFileCameraState> state, std::string name);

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
    boost::shared_ptr<FakeFileCameraState> state;
    std::string name;
};

// An in-test camera for the file-based adapters: integer and enumeration features, camera files
// with a content, a maximum size and a writable flag, a log of every call in order, and
// injected SDK failures thrown as QRV::FeatureHelper::Exception with their code.
class FakeFileCamera : public FakeFeatureCamera
{
public:
    FakeFileCamera();
    ~FakeFileCamera();

    void addPlainFeature(const std::string& name);

    // With a non-empty keyFeature the content is kept per value of that enumeration feature.
    void addFile(const std::string& name, const Bytes& content, bool writable, std::uint64_t sizeMax,
                 const std::string& keyFeature = std::string());
    void setFileContent(const std::string& name, const Bytes& content, const std::string& key = std::string());
    Bytes fileContent(const std::string& name, const std::string& key = std::string()) const;
    // A camera whose open for writing keeps the old bytes.
    void setTruncateOnWriteOpen(const std::string& name, bool truncate);

    // Fails matching calls after the first afterCalls succeeded. The key is an operation
    // ("GetFiles") or an operation and a name ("SetFeatureEnumValue:CorrectionSelector",
    // "Open:DefectPixelCorrectionUser").
    void failOperation(const std::string& key, LmrErrorType code, std::size_t afterCalls = 0);

    // "Operation:name" per call, setters followed by "=value", file opens by ":Read" or ":Write".
    const std::vector<std::string>& calls() const;
    std::size_t callCount(const std::string& entry) const;
    void clearLog();

    bool IsFileAccessSupported() override;
    std::vector<boost::shared_ptr<QRV::DPC::FileInterface>> GetFiles() override;
    boost::shared_ptr<QRV::DPC::FileInterface> GetFile(const std::string& name) override;

protected:
    void onCall(const std::string& operation, const std::string& name, const std::string& argument) override;

private:
    explicit FakeFileCamera(boost::shared_ptr<FakeFileCameraState> state);

    boost::shared_ptr<FakeFileCameraState> state;
};

} // namespace TarvelloTest

#endif
