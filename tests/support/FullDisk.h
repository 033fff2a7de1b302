#ifndef TESTS_SUPPORT_FULLDISK_H
#define TESTS_SUPPORT_FULLDISK_H

#include <cstdint>
#include <functional>

namespace TestSupport
{

// Runs body in a child process that may write no file beyond limit bytes, as on a full disk: a longer write
// fails with EFBIG instead of ending the process. The SDK is shut down around the fork, so that no SDK
// thread holds a lock the child needs; body starts it itself. Returns whether body answered true; a child
// that does not end within a minute is killed and counts as failed.
bool RunOnAFullDisk(std::uint64_t limit, const std::function<bool()>& body);

}

#endif
