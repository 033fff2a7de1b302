#ifndef TESTS_DPAL_FAKEQUORRALCAMERA_H
#define TESTS_DPAL_FAKEQUORRALCAMERA_H

#include "tests/DefectPixelAbstractionLayer/FakeCallLog.h"
#include "tests/DefectPixelAbstractionLayer/FakeFeatureCamera.h"
#include "tests/DefectPixelAbstractionLayer/FakeQuorralFile.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace QuorralFake {

// A Quorral Pro camera as the adapter sees it: integer, enumeration and string features,
// commands and files, every call logged as "<operation>(<arguments>)". Features that the
// fake does not hold fail with LmrErrorNotFound; memory access is not offered.
class FakeQuorralCamera final : public TarvelloTest::FakeFeatureCamera
{
public:
    FakeQuorralCamera();

    boost::shared_ptr<FakeQuorralFile> AddFile(const std::string& name, std::vector<std::uint8_t> content,
                                               std::uint64_t sizeMax);

    bool IsFileAccessSupported() override;
    std::vector<boost::shared_ptr<QRV::DPC::FileInterface>> GetFiles() override;
    boost::shared_ptr<QRV::DPC::FileInterface> GetFile(const std::string& name) override;

    std::shared_ptr<TarvelloTest::FakeCallLog> log;
    std::map<std::string, boost::shared_ptr<FakeQuorralFile>> files;

protected:
    void onCall(const std::string& operation, const std::string& name, const std::string& argument) override;
};

} // namespace QuorralFake

#endif
