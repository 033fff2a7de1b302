#ifndef TESTS_DPAL_FAKECALLLOG_H
#define TESTS_DPAL_FAKECALLLOG_H

#include "QRVTools/src/FeatureHelperException.h"

#include <LmrApi/LmrErrorType.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace TarvelloTest {

// The calls on a fake camera and its files, in order, and the SDK failures a test arms on them.
// Failures throw QRV::FeatureHelper::Exception("<failureText><call>.", code).
class FakeCallLog
{
public:
    explicit FakeCallLog(std::string failureText = "Injected failure of ");

    // Logs "operation:name" (or the operation alone) followed by detail, then fails when a
    // failure is armed for the operation or for "operation:name".
    void enter(const std::string& operation, const std::string& name = std::string(),
               const std::string& detail = std::string());
    // Logs the call as it stands, then fails when an armed prefix begins it.
    void record(const std::string& call);

    // Fails the calls with that key after the first afterCalls of them succeeded.
    void failOn(const std::string& key, LmrErrorType code, std::size_t afterCalls = 0);
    // Fails every later recorded call that starts with the prefix.
    void failOnPrefix(const std::string& prefix, LmrErrorType code);
    void clearFaults();

    const std::vector<std::string>& calls() const;
    std::size_t count(const std::string& entry) const;
    std::vector<std::string> callsStartingWith(const std::string& prefix) const;
    void clear();

private:
    struct Fault
    {
        LmrErrorType code;
        std::size_t afterCalls;
        std::size_t calls;
    };

    [[noreturn]] void fail(const std::string& call, LmrErrorType code) const;

    std::string m_failureText;
    std::vector<std::string> m_calls;
    std::map<std::string, Fault> m_faults;
    std::map<std::string, LmrErrorType> m_prefixFaults;
};

} // namespace TarvelloTest

#endif
