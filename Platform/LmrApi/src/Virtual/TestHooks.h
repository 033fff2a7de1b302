#ifndef LMRAPI_VIRTUAL_TESTHOOKS_H
#define LMRAPI_VIRTUAL_TESTHOOKS_H

#include <LmrApi/Virtual/CallRecord.h>
#include <LmrApi/Virtual/Fault.h>

#include <deque>
#include <map>
#include <utility>
#include <mutex>
#include <vector>

namespace LmrApi
{
namespace Virtual
{

// The injected faults and the call log, shared by every SDK object of the process.
class TestHooks
{
public:
    static TestHooks& Instance();

    int Add(const Fault& fault);
    void Remove(int faultId);
    void ClearFaults();

    // Counts the call against the faults; true (and the code) when one fires.
    bool Check(const CallRecord& call, LmrErrorType& code);
    void Record(const CallRecord& call);

    std::vector<CallRecord> GetLog() const;
    void ClearLog();

private:
    struct ArmedFault
    {
        Fault fault;
        unsigned calls = 0;
        bool spent = false;
    };

    static bool Matches(const Fault& fault, const CallRecord& call);

    mutable std::mutex mutex;
    std::map<int, ArmedFault> faults;
    int nextId = 1;
    std::deque<CallRecord> log;
};

// Checks faults and logs one call: Run gives the fault's code or the body's result.
class CallGuard
{
public:
    explicit CallGuard(CallRecord call);
    ~CallGuard();

    CallGuard(const CallGuard&) = delete;
    CallGuard& operator=(const CallGuard&) = delete;

    // True when an injected fault decides the call; Call().result is then its code.
    bool Faulted();
    LmrErrorType Finish(LmrErrorType result);
    CallRecord& Call();

private:
    CallRecord call;
    bool finished = false;
};

// Runs body() unless an injected fault decides the call, and logs the call with its result.
template <typename Body>
LmrErrorType RunGuarded(CallRecord call, Body body)
{
    CallGuard guard(std::move(call));
    if (guard.Faulted())
        return guard.Finish(guard.Call().result);
    return guard.Finish(body());
}

}
}

#endif
