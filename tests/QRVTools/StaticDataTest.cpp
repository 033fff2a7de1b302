/*
 * Checks that StaticData::Access builds one shared object per void* slot and hands the same object
 * to later callers. The helper types count, delay or fail their own construction, so the tests can
 * tell how often it ran, what a throwing constructor leaves in the slot and whether a constructor
 * may itself call Access for another slot. The last test reads the order of release from what the
 * destructors print at process exit.
 */
#include "QRVTools/src/StaticData.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// Atomic, because several threads would increment it at once if the object were built more than
// once.
std::atomic<int> g_slowConstructions{0};

struct SlowSingleton
{
    SlowSingleton()
    {
        ++g_slowConstructions;
        // Keeps the first construction running long enough for the other threads to reach Access
        // before it is finished.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
};

std::atomic<int> g_flakyAttempts{0};

struct FlakySingleton
{
    FlakySingleton()
    {
        // The post-increment makes attempt 0 throw, while attempt 1 reads 1 and completes.
        if (g_flakyAttempts++ == 0)
        {
            throw std::runtime_error("first construction fails");
        }
    }
    int value = 42;
};

struct NestedInner
{
    int value = 7;
};

void* g_innerSlot = nullptr;

struct NestedOuter
{
    // Its constructor uses another singleton: the registry lock must not be held here.
    NestedOuter()
        : inner(QRV::System::StaticData::Access<NestedInner>(g_innerSlot))
    {
    }
    boost::shared_ptr<NestedInner> inner;
};

} // namespace

TEST(StaticDataTest, EightThreadsShareOneSlowConstruction)
{
    static void* slot = nullptr;
    std::vector<std::thread> threads;
    // Sized before the threads start, and thread i writes element i alone, so no lock is needed.
    std::vector<SlowSingleton*> seen(8, nullptr);
    for (int i = 0; i < 8; ++i)
    {
        threads.emplace_back([i, &seen] { seen[i] = QRV::System::StaticData::Access<SlowSingleton>(slot).get(); });
    }
    for (std::thread& t : threads)
    {
        t.join();
    }
    EXPECT_EQ(1, g_slowConstructions.load());
    EXPECT_EQ(1u, std::set<SlowSingleton*>(seen.begin(), seen.end()).size());
    EXPECT_NE(nullptr, seen[0]);
}

TEST(StaticDataTest, FailedConstructionEmptiesTheSlotAndTheNextAccessSucceeds)
{
    static void* slot = nullptr;
    EXPECT_THROW(QRV::System::StaticData::Access<FlakySingleton>(slot), std::runtime_error);
    EXPECT_EQ(nullptr, slot);
    boost::shared_ptr<FlakySingleton> second = QRV::System::StaticData::Access<FlakySingleton>(slot);
    ASSERT_TRUE(second);
    EXPECT_EQ(42, second->value);
    EXPECT_NE(nullptr, slot);
    EXPECT_EQ(second.get(), QRV::System::StaticData::Access<FlakySingleton>(slot).get());
}

TEST(StaticDataTest, ConstructorMayUseAnotherSingleton)
{
    static void* slot = nullptr;
    boost::shared_ptr<NestedOuter> outer = QRV::System::StaticData::Access<NestedOuter>(slot);
    ASSERT_TRUE(outer->inner);
    EXPECT_EQ(outer->inner.get(), QRV::System::StaticData::Access<NestedInner>(g_innerSlot).get());
}

TEST(StaticDataTest, RegistryIsAliveWhileTheProgramRuns)
{
    EXPECT_NE(nullptr, QRV::System::StaticData::m_pInternalData);
    EXPECT_GE(QRV::System::_StaticDataInitializer::GetCounter(), 3);
}

namespace {

struct Announcer
{
    explicit Announcer(const char* name)
        : m_name(name)
    {
    }
    // Prints to stderr because that is the stream EXPECT_EXIT matches its pattern against.
    ~Announcer() { std::fprintf(stderr, "released %s\n", m_name); }
    const char* m_name;
};

struct First : Announcer
{
    First() : Announcer("first") {}
};

struct Second : Announcer
{
    Second() : Announcer("second") {}
};

} // namespace

TEST(StaticDataDeathTest, SingletonsAreReleasedInReverseCreationOrderAtExit)
{
    // The block runs in a child process, so std::exit does not end the test run.
    EXPECT_EXIT(
        {
            static void* firstSlot = nullptr;
            static void* secondSlot = nullptr;
            QRV::System::StaticData::Access<First>(firstSlot);
            QRV::System::StaticData::Access<Second>(secondSlot);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "released second\nreleased first");
}
