#ifndef LMRAPI_VIRTUAL_DEVICERESTARTS_H
#define LMRAPI_VIRTUAL_DEVICERESTARTS_H

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace LmrApi
{
namespace Virtual
{

// Cameras that are rebooting: each restart drops its camera at once and plugs it in again after its boot
// time, on a thread of its own, so that the command that asked for it returns first.
class DeviceRestarts
{
public:
    ~DeviceRestarts();

    // unplug runs at once on the restart's thread, replug after bootMs.
    void Schedule(unsigned bootMs, std::function<void()> unplug, std::function<void()> replug);
    // Ends every pending restart: with finishBoot the cameras come back at once, without it they stay away.
    void Cancel(bool finishBoot);

private:
    std::mutex mutex;
    std::condition_variable cancelled;
    std::vector<std::thread> threads;
    unsigned generation = 0;
    bool finishBoot = false;
};

}
}

#endif
