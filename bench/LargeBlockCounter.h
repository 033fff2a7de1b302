#ifndef BENCH_LARGEBLOCKCOUNTER_H
#define BENCH_LARGEBLOCKCOUNTER_H

// Counts, per watched thread, the heap blocks and memory copies of at least a given size: a per-frame image
// allocation or copy shows up as one count per frame. The program that includes this header (one source
// file only) takes over malloc, calloc, realloc, memcpy and memmove; each forwards to the C library's own.

#include <pthread.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <cstring>

// The C library's own functions, under names of their own so that they cannot clash with its headers.
extern "C" {
void* LibcMalloc(std::size_t size) noexcept __asm__("__libc_malloc");
void* LibcCalloc(std::size_t count, std::size_t size) noexcept __asm__("__libc_calloc");
void* LibcRealloc(void* block, std::size_t size) noexcept __asm__("__libc_realloc");
void* LibcCheckedCopy(void* destination, const void* source, std::size_t size, std::size_t destinationSize) noexcept
    __asm__("__memcpy_chk");
void* LibcCheckedMove(void* destination, const void* source, std::size_t size, std::size_t destinationSize) noexcept
    __asm__("__memmove_chk");
}

namespace LargeBlocks {

const int WATCHED = 4;

struct Counts
{
    long allocations = 0;
    long copies = 0;
};

inline std::atomic<std::size_t> threshold{~std::size_t(0)};
inline std::atomic<pthread_t> watched[WATCHED] = {};
inline std::atomic<long> allocations[WATCHED] = {};
inline std::atomic<long> copies[WATCHED] = {};

// Slot 0 to WATCHED - 1; the calling thread's blocks count from now on.
inline void WatchThisThread(int slot)
{
    watched[slot] = pthread_self();
}

inline void Start(std::size_t minimumSize)
{
    for (int i = 0; i < WATCHED; ++i)
    {
        allocations[i] = 0;
        copies[i] = 0;
    }
    threshold = minimumSize;
}

inline Counts Read(int slot)
{
    return {allocations[slot].load(), copies[slot].load()};
}

inline void Stop()
{
    threshold = ~std::size_t(0);
    for (auto& thread : watched)
        thread = pthread_t();
}

inline int SlotOfThisThread()
{
    const pthread_t self = pthread_self();
    for (int i = 0; i < WATCHED; ++i)
        if (pthread_equal(watched[i].load(), self))
            return i;
    return -1;
}

inline void Count(std::atomic<long>* counters, std::size_t size)
{
    if (size < threshold.load(std::memory_order_relaxed))
        return;
    const int slot = SlotOfThisThread();
    if (slot >= 0)
        ++counters[slot];
}

// Called through a volatile pointer, so that the compiler cannot fold the checked copy back into memcpy.
inline void* (*volatile checkedCopy)(void*, const void*, std::size_t, std::size_t) = &LibcCheckedCopy;
inline void* (*volatile checkedMove)(void*, const void*, std::size_t, std::size_t) = &LibcCheckedMove;

} // namespace LargeBlocks

extern "C" {

void* malloc(std::size_t size) noexcept
{
    LargeBlocks::Count(LargeBlocks::allocations, size);
    return LibcMalloc(size);
}

void* calloc(std::size_t count, std::size_t size) noexcept
{
    LargeBlocks::Count(LargeBlocks::allocations, count * size);
    return LibcCalloc(count, size);
}

void* realloc(void* block, std::size_t size) noexcept
{
    LargeBlocks::Count(LargeBlocks::allocations, size);
    return LibcRealloc(block, size);
}

void* memcpy(void* destination, const void* source, std::size_t size) noexcept
{
    LargeBlocks::Count(LargeBlocks::copies, size);
    return LargeBlocks::checkedCopy(destination, source, size, ~std::size_t(0));
}

void* memmove(void* destination, const void* source, std::size_t size) noexcept
{
    LargeBlocks::Count(LargeBlocks::copies, size);
    return LargeBlocks::checkedMove(destination, source, size, ~std::size_t(0));
}
}

#endif
