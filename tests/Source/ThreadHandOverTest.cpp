#include "SdkAccessTestSupport.h"

#include "Source/ThreadHandOver.h"

#include <gtest/gtest.h>

#include <QThread>

#include <memory>
#include <thread>
#include <vector>

using SdkAccessTest::WaitUntil;

namespace {

struct Ran
{
    int caller;
    int step;
    QThread* thread;
};

// Two threads hand over interleaved calls: each runs once, on the object's thread, in its caller's order.
TEST(ThreadHandOverTest, CallsFromOtherThreadsRunOnItsThreadInTheirOrder)
{
    ThreadHandOver handOver;
    std::vector<Ran> ran;
    constexpr int steps = 200;
    auto post = [&](int caller) {
        for (int step = 0; step < steps; ++step)
            handOver.Post([&ran, caller, step] { ran.push_back({caller, step, QThread::currentThread()}); });
    };
    // The calls run while the callers still post: a join would order them for a thread checker anyway.
    std::thread first(post, 0);
    std::thread second(post, 1);
    const bool allRan = WaitUntil([&] { return ran.size() >= 2 * steps; });
    first.join();
    second.join();
    ASSERT_TRUE(allRan);
    ASSERT_EQ(ran.size(), 2u * steps);
    int next[2] = {0, 0};
    for (const Ran& call : ran)
    {
        EXPECT_EQ(call.thread, QThread::currentThread());
        EXPECT_EQ(call.step, next[call.caller]++) << "caller " << call.caller;
    }
}

// A hand-over that goes with calls still on their way runs none of them.
TEST(ThreadHandOverTest, CallsStillWaitingWhenItGoesNeverRun)
{
    auto handOver = std::make_unique<ThreadHandOver>();
    int ran = 0;
    std::thread caller([&] {
        for (int i = 0; i < 10; ++i)
            handOver->Post([&ran] { ++ran; });
    });
    caller.join();
    handOver.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, 0);
}

} // namespace
