/*
 * Runs each scheduled restart on its own thread, which unplugs the camera, waits for the boot time
 * and plugs it in again. Cancel ends the waits early and returns after the threads have finished.
 */
#include "Virtual/DeviceRestarts.h"

#include <chrono>

namespace LmrApi
{
namespace Virtual
{

DeviceRestarts::~DeviceRestarts()
{
    Cancel(false);
}

void DeviceRestarts::Schedule(unsigned bootMs, std::function<void()> unplug, std::function<void()> replug)
{
    std::lock_guard<std::mutex> lock(mutex);
    // Taken under the lock, so a Cancel that comes before the wait begins is still noticed.
    const unsigned started = generation;
    threads.emplace_back([this, bootMs, started, unplug, replug] {
        unplug();
        std::unique_lock<std::mutex> wait(mutex);
        const bool ended = cancelled.wait_for(wait, std::chrono::milliseconds(bootMs),
                                              [&] { return generation != started; });
        const bool comeBack = !ended || finishBoot;
        wait.unlock();
        if (comeBack)
            replug();
    });
}

void DeviceRestarts::Cancel(bool finish)
{
    std::vector<std::thread> running;
    {
        std::lock_guard<std::mutex> lock(mutex);
        ++generation;
        finishBoot = finish;
        // Joining happens outside the lock, because each thread needs the mutex to leave its wait.
        running.swap(threads);
    }
    cancelled.notify_all();
    for (std::thread& thread : running)
        if (thread.joinable())
            thread.join();
}

}
}
