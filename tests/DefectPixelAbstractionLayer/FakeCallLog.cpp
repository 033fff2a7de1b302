/*
 * Keeps an ordered list of call texts and throws the failures a test has armed. A call is stored
 * before the faults are checked, so a failing call appears in the log too. enter works with
 * counted faults looked up by exact key, record with uncounted prefix faults, and neither looks at
 * the other's faults.
 */
#include "tests/DefectPixelAbstractionLayer/FakeCallLog.h"

#include "QRVTools/src/FeatureHelperException.h"

#include <algorithm>
#include <utility>

namespace TarvelloTest {

namespace {

bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

FakeCallLog::FakeCallLog(std::string failureText)
    : m_failureText(std::move(failureText))
{
}

void FakeCallLog::enter(const std::string& operation, const std::string& name, const std::string& detail)
{
    const std::string call = name.empty() ? operation : operation + ":" + name;
    m_calls.push_back(call + detail);
    // The operation is checked before "operation:name", and the detail takes no part. If the first
    // key throws, the count of the second does not advance.
    for (const std::string& key : {operation, call})
    {
        auto fault = m_faults.find(key);
        // Counts calls per armed key. With afterCalls 2 the counter reads 0 and 1 for two passing
        // calls, then 2 >= 2 fails the third and later ones.
        if (fault != m_faults.end() && fault->second.calls++ >= fault->second.afterCalls)
        {
            fail(call, fault->second.code);
        }
        // Without a name both keys are equal, and a second pass would count the call twice.
        if (key == call)
        {
            break;
        }
    }
}

void FakeCallLog::record(const std::string& call)
{
    m_calls.push_back(call);
    // When several prefixes match, the first in string order supplies the code.
    for (const auto& fault : m_prefixFaults)
    {
        if (startsWith(call, fault.first))
        {
            fail(call, fault.second);
        }
    }
}

void FakeCallLog::fail(const std::string& call, LmrErrorType code) const
{
    throw QRV::FeatureHelper::Exception(m_failureText + call + ".", code);
}

void FakeCallLog::failOn(const std::string& key, LmrErrorType code, std::size_t afterCalls)
{
    // Arming a key again replaces its fault and restarts the count.
    m_faults[key] = Fault{code, afterCalls, 0};
}

void FakeCallLog::failOnPrefix(const std::string& prefix, LmrErrorType code)
{
    m_prefixFaults[prefix] = code;
}

void FakeCallLog::clearFaults()
{
    m_faults.clear();
    m_prefixFaults.clear();
}

const std::vector<std::string>& FakeCallLog::calls() const
{
    return m_calls;
}

std::size_t FakeCallLog::count(const std::string& entry) const
{
    return static_cast<std::size_t>(std::count(m_calls.begin(), m_calls.end(), entry));
}

std::vector<std::string> FakeCallLog::callsStartingWith(const std::string& prefix) const
{
    std::vector<std::string> matching;
    std::copy_if(m_calls.begin(), m_calls.end(), std::back_inserter(matching),
                 [&prefix](const std::string& call) { return startsWith(call, prefix); });
    return matching;
}

// Armed faults and their counts stay; clearFaults in turn leaves the log alone.
void FakeCallLog::clear()
{
    m_calls.clear();
}

} // namespace TarvelloTest
