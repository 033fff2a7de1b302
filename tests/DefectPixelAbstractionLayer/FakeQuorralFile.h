/*
 * Declares a file that lives in memory and reports its calls to a log shared with its creator. The
 * interface methods work on the content vector under the control of the current open mode, while
 * tests can look at the content directly.
 */
#ifndef TESTS_DPAL_FAKEQUORRALFILE_H
#define TESTS_DPAL_FAKEQUORRALFILE_H

#include "DefectPixelAbstractionLayer/Source/FileInterface.h"
#include "tests/DefectPixelAbstractionLayer/FakeCallLog.h"

#include <boost/optional.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QuorralFake {

// A camera file held in memory. Calls are logged as "<name>.<operation>(<argument>)".
class FakeQuorralFile final : public QRV::DPC::FileInterface
{
public:
    FakeQuorralFile(std::string name, std::vector<std::uint8_t> content, std::uint64_t sizeMax,
                    std::shared_ptr<TarvelloTest::FakeCallLog> log);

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

    // Public, so it can be read or changed without opening the file and without a log entry.
    std::vector<std::uint8_t> content;
    std::uint64_t sizeMax;

private:
    void record(const std::string& operation, const std::string& argument = "");
    void requireOpen(FileOpenMode mode, const std::string& operation);

    std::string name;
    // Shared ownership keeps the log alive for as long as a file still writes to it.
    std::shared_ptr<TarvelloTest::FakeCallLog> log;
    // Empty while closed, otherwise the mode of the latest Open.
    boost::optional<FileOpenMode> openMode;
};

} // namespace QuorralFake

#endif
