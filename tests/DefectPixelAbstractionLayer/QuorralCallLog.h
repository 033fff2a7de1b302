#ifndef TESTS_DPAL_QUORRALCALLLOG_H
#define TESTS_DPAL_QUORRALCALLLOG_H

#include "QRVTools/src/FeatureHelperException.h"

#include <map>
#include <string>
#include <vector>

namespace QuorralFake {

// Calls on the fake camera and its files, in order, with the failures a test arms.
class QuorralCallLog
{
public:
    // Records the call, then throws when an armed prefix matches it.
    void Record(const std::string& call)
    {
        calls.push_back(call);
        for (const auto& fault : faults)
        {
            if (call.compare(0, fault.first.size(), fault.first) == 0)
            {
                throw QRV::FeatureHelper::Exception("Fake failure of " + call + ".", fault.second);
            }
        }
    }

    // Every later call that starts with the prefix fails with the code.
    void FailOn(const std::string& prefix, LmrErrorType error) { faults[prefix] = error; }

    std::vector<std::string> CallsStartingWith(const std::string& prefix) const
    {
        std::vector<std::string> matching;
        for (const std::string& call : calls)
        {
            if (call.compare(0, prefix.size(), prefix) == 0)
            {
                matching.push_back(call);
            }
        }
        return matching;
    }

    std::vector<std::string> calls;

private:
    std::map<std::string, LmrErrorType> faults;
};

} // namespace QuorralFake

#endif
