#ifndef LMRAPI_VIRTUAL_EVENTDISPATCHER_H
#define LMRAPI_VIRTUAL_EVENTDISPATCHER_H

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace LmrApi
{
namespace Virtual
{

// The SDK's call-back thread: observers never run on the thread of the call that caused them.
class EventDispatcher
{
public:
    ~EventDispatcher();

    void Start();
    // Runs what is queued, then ends the thread.
    void Stop();
    // Dropped while the thread is not running.
    void Post(std::function<void()> event);
    void WaitIdle();
    bool IsDispatcherThread() const;

private:
    void Run();

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::function<void()>> queue;
    std::thread thread;
    bool running = false;
    bool busy = false;
};

}
}

#endif
