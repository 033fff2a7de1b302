// Linked only into ThreadSanitizer builds. Qt's mutexes and read-write locks are implemented in its own,
// uninstrumented library, so the sanitizer would not see the ordering they give and would report every
// hand-over between threads. These definitions take the place of Qt's for the calls the program makes,
// forward to Qt's own and tell the sanitizer what each call orders.
#include <QMutex>
#include <QReadWriteLock>

#include <dlfcn.h>

extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);

namespace {

template <typename Function>
Function Qt(const char* symbol)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, symbol));
}

using MutexCall = void (*)(QMutex*);
using MutexTry = bool (*)(QMutex*, int);
using LockCall = void (*)(QReadWriteLock*);

} // namespace

void QMutex::lock()
{
    static const MutexCall real = Qt<MutexCall>("_ZN6QMutex4lockEv");
    real(this);
    __tsan_acquire(this);
}

bool QMutex::tryLock(int timeout)
{
    static const MutexTry real = Qt<MutexTry>("_ZN6QMutex7tryLockEi");
    const bool locked = real(this, timeout);
    if (locked)
        __tsan_acquire(this);
    return locked;
}

void QMutex::unlock() noexcept
{
    static const MutexCall real = Qt<MutexCall>("_ZN6QMutex6unlockEv");
    __tsan_release(this);
    real(this);
}

void QReadWriteLock::lockForRead()
{
    static const LockCall real = Qt<LockCall>("_ZN14QReadWriteLock11lockForReadEv");
    real(this);
    __tsan_acquire(this);
}

void QReadWriteLock::lockForWrite()
{
    static const LockCall real = Qt<LockCall>("_ZN14QReadWriteLock12lockForWriteEv");
    real(this);
    __tsan_acquire(this);
}

void QReadWriteLock::unlock()
{
    static const LockCall real = Qt<LockCall>("_ZN14QReadWriteLock6unlockEv");
    __tsan_release(this);
    real(this);
}
