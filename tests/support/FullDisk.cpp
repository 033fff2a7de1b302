/*
 * Forks a child that starts the SDK under a file size limit, runs the body and reports through its
 * exit code. The parent has no SDK running until the child has ended, then starts it again.
 */
#include "tests/support/FullDisk.h"

#include <LmrApi/LmrSystem.h>

#include <chrono>
#include <csignal>
#include <thread>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace TestSupport
{

namespace
{

bool WaitForChild(pid_t child)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline)
    {
        const pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (ended < 0)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(child, SIGKILL);
    // Collects the killed child, which would otherwise remain as a zombie.
    waitpid(child, &status, 0);
    return false;
}

}

bool RunOnAFullDisk(std::uint64_t limit, const std::function<bool()>& body)
{
    LmrApi::LmrSystem& system = LmrApi::LmrSystem::GetInstance();
    system.Shutdown();
    const pid_t child = fork();
    if (child == 0)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit files{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
        bool ok = false;
        try
        {
            ok = setrlimit(RLIMIT_FSIZE, &files) == 0 && system.Startup() == LmrErrorSuccess && body();
        }
        catch (...)
        {
            // The child reports through its exit code only.
        }
        // _exit skips the exit handlers and stream buffers inherited from the parent, which must
        // not run twice.
        _exit(ok ? 0 : 1);
    }
    // A failed fork gives -1, which waitpid and kill would take as many processes.
    const bool ok = child > 0 && WaitForChild(child);
    system.Startup();
    return ok;
}

}
