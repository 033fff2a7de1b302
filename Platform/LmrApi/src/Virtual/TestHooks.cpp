/*
 * Decides which calls fail on purpose and keeps a log of calls. A CallGuard carries the record of
 * one call: Faulted asks Check whether an armed fault applies, and Finish or else the destructor
 * records the call, so a guard left without Finish still ends up in the log. Faults and log live
 * in one shared instance, and each method that touches them takes its mutex.
 */
#include "Virtual/TestHooks.h"

#include <utility>

namespace LmrApi
{
namespace Virtual
{

namespace
{
// The log keeps the newest calls only, so that a long-running application does not grow without end.
constexpr std::size_t maximumLogSize = 200000;
}

TestHooks& TestHooks::Instance()
{
    static TestHooks hooks;
    return hooks;
}

int TestHooks::Add(const Fault& fault)
{
    std::lock_guard<std::mutex> lock(mutex);
    const int id = nextId++;
    faults[id] = ArmedFault{fault, 0, false};
    return id;
}

void TestHooks::Remove(int faultId)
{
    std::lock_guard<std::mutex> lock(mutex);
    faults.erase(faultId);
}

void TestHooks::ClearFaults()
{
    std::lock_guard<std::mutex> lock(mutex);
    faults.clear();
}

// Empty fault fields match everything; the feature name counts for feature calls only and the
// address range for memory calls only.
bool TestHooks::Matches(const Fault& fault, const CallRecord& call)
{
    if (fault.target != call.target)
        return false;
    if (!fault.cameraId.empty() && fault.cameraId != call.cameraId)
        return false;
    if (!fault.operation.empty() && fault.operation != call.operation)
        return false;
    if (fault.target == CallTarget::Feature && !fault.feature.empty() && fault.feature != call.feature)
        return false;
    if (fault.target == CallTarget::Memory)
    {
        // A call of size 0 is treated as one byte. Both ranges exclude their end: a call at 0x100
        // of size 4 ends at 0x104 and misses a fault that begins there.
        const std::uint64_t end = call.address + (call.size == 0 ? 1 : call.size);
        if (end <= fault.addressBegin || call.address >= fault.addressEnd)
            return false;
    }
    return true;
}

bool TestHooks::Check(const CallRecord& call, LmrErrorType& code)
{
    std::lock_guard<std::mutex> lock(mutex);
    for (auto& entry : faults)
    {
        ArmedFault& armed = entry.second;
        if (armed.spent || !Matches(armed.fault, call))
            continue;
        // Only matching calls count, and the first fault that fires ends the search, so faults not
        // reached do not count the call. With nthCall 3 the first two matches pass, the third
        // fails and the fault is spent.
        ++armed.calls;
        bool fires = false;
        switch (armed.fault.mode)
        {
        case FaultMode::Always:
            fires = true;
            break;
        case FaultMode::Once:
            fires = true;
            armed.spent = true;
            break;
        case FaultMode::OnNthCall:
            fires = armed.calls == armed.fault.nthCall;
            armed.spent = fires;
            break;
        }
        if (fires)
        {
            code = armed.fault.code;
            return true;
        }
    }
    return false;
}

void TestHooks::Record(const CallRecord& call)
{
    std::lock_guard<std::mutex> lock(mutex);
    log.push_back(call);
    if (log.size() > maximumLogSize)
        log.pop_front();
}

std::vector<CallRecord> TestHooks::GetLog() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return std::vector<CallRecord>(log.begin(), log.end());
}

void TestHooks::ClearLog()
{
    std::lock_guard<std::mutex> lock(mutex);
    log.clear();
}

CallGuard::CallGuard(CallRecord record) : call(std::move(record))
{
}

CallGuard::~CallGuard()
{
    // Covers an early return after Faulted, which has put the fault's code in the record.
    if (!finished)
        TestHooks::Instance().Record(call);
}

bool CallGuard::Faulted()
{
    LmrErrorType code = LmrErrorSuccess;
    if (!TestHooks::Instance().Check(call, code))
        return false;
    call.result = code;
    return true;
}

LmrErrorType CallGuard::Finish(LmrErrorType result)
{
    call.result = result;
    finished = true;
    TestHooks::Instance().Record(call);
    return result;
}

CallRecord& CallGuard::Call()
{
    return call;
}

}
}
