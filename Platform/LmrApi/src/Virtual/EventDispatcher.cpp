/*
 * Runs posted events one at a time on a single thread, in the order they were posted. One mutex
 * guards the queue and both flags, and one condition variable carries the wake-ups both ways: Post
 * and Stop wake Run, and Run wakes WaitIdle. Events run with the mutex released, so an event may
 * itself call Post.
 */
#include "Virtual/EventDispatcher.h"

namespace LmrApi
{
namespace Virtual
{

EventDispatcher::~EventDispatcher()
{
    Stop();
}

void EventDispatcher::Start()
{
    std::lock_guard<std::mutex> lock(mutex);
    if (running)
        return;
    if (thread.joinable())
        thread.join();
    running = true;
    thread = std::thread(&EventDispatcher::Run, this);
}

void EventDispatcher::Stop()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        running = false;
    }
    changed.notify_all();
    if (!thread.joinable())
        return;
    // A call-back that shuts the system down cannot wait for its own thread; the thread ends by itself.
    if (IsDispatcherThread())
        thread.detach();
    else
        thread.join();
}

void EventDispatcher::Post(std::function<void()> event)
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!running)
            return;
        queue.push_back(std::move(event));
    }
    changed.notify_all();
}

void EventDispatcher::WaitIdle()
{
    if (IsDispatcherThread())
        return;
    std::unique_lock<std::mutex> lock(mutex);
    // An empty queue is not enough: Run takes an event off before running it, and busy covers that
    // gap.
    changed.wait(lock, [this] { return (queue.empty() && !busy) || !running; });
}

bool EventDispatcher::IsDispatcherThread() const
{
    return thread.get_id() == std::this_thread::get_id();
}

void EventDispatcher::Run()
{
    std::unique_lock<std::mutex> lock(mutex);
    for (;;)
    {
        changed.wait(lock, [this] { return !queue.empty() || !running; });
        // An empty queue here means Stop was called; events still queued at that point run first.
        if (queue.empty())
            break;
        std::function<void()> event = std::move(queue.front());
        queue.pop_front();
        busy = true;
        lock.unlock();
        event();
        lock.lock();
        busy = false;
        changed.notify_all();
    }
    busy = false;
    changed.notify_all();
}

}
}
