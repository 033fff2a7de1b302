/*
 * Hands out one shared object per slot, built on first request and kept until the registry is
 * released. Access puts a container into the empty slot under the registry mutex, builds the
 * object with the mutex free, then marks the container ready and pushes it. Threads asking for the
 * same slot meanwhile wait on the condition. A slot must be null before its first use and must be
 * requested with the same T each time.
 */
#ifndef QRVTOOLS_STATICDATA_H
#define QRVTOOLS_STATICDATA_H

#include "QRVTools/src/Object.h"

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/thread/condition_variable.hpp>
#include <boost/thread/mutex.hpp>

#include <stack>

namespace QRV {
namespace System {

// Registry of lazily created process-wide singletons, released in reverse creation order.
class StaticData : public virtual Object
{
public:
    class DataContainer : public virtual Object
    {
    public:
        DataContainer();
        virtual ~DataContainer();
        virtual void ReleaseData() = 0;

        bool m_bReady;
    };

    template <typename T>
    class DataContainerTemplate : public virtual DataContainer
    {
    public:
        explicit DataContainerTemplate(void*& slot)
            : m_rSlot(slot)
        {
            // Access casts the void* back to DataContainer*, so exactly that pointer type must go
            // in; under virtual inheritance the derived object's address may differ.
            m_rSlot = static_cast<DataContainer*>(this);
        }

        ~DataContainerTemplate() override
        {
            m_rSlot = nullptr;
            ReleaseData();
        }

        void ReleaseData() override
        {
            boost::shared_ptr<T> data;
            // The member is empty before the object dies, so the destructor's second call after
            // releaseRegistry finds nothing to release.
            data.swap(m_pData);
        }

        void*& m_rSlot;
        boost::shared_ptr<T> m_pData;
    };

    struct InternalData
    {
        boost::mutex m_mutex;
        boost::condition_variable_any m_condition;
        std::stack<DataContainer*> m_containers;
    };

    template <typename T>
    static boost::shared_ptr<T> Access(void*& slot);

    static InternalData* m_pInternalData;

private:
    StaticData() = delete;
};

// Nifty counter: the registry exists while at least one initialiser is alive.
class _StaticDataInitializer
{
public:
    _StaticDataInitializer();
    ~_StaticDataInitializer();
    _StaticDataInitializer(const _StaticDataInitializer&) = delete;
    _StaticDataInitializer& operator=(const _StaticDataInitializer&) = delete;

    static int GetCounter();
};

template <typename T>
boost::shared_ptr<T> StaticData::Access(void*& slot)
{
    boost::shared_ptr<T> result;
    InternalData& registry = *m_pInternalData;
    boost::unique_lock<boost::mutex> lock(registry.m_mutex);
    while (!result)
    {
        if (slot == nullptr)
        {
            auto* container = new DataContainerTemplate<T>(slot);
            lock.unlock();
            try
            {
                // Built without the registry lock, so T may itself use other singletons.
                result = boost::make_shared<T>();
            }
            catch (...)
            {
                lock.lock();
                // Deleting the container nulls the slot, so a woken waiter finds it empty and
                // tries the construction itself.
                delete container;
                registry.m_condition.notify_all();
                throw;
            }
            lock.lock();
            container->m_pData = result;
            container->m_bReady = true;
            // Pushed only once built: if A's constructor requests B, B goes on the stack first, so
            // A is released first, while B still exists.
            registry.m_containers.push(container);
            registry.m_condition.notify_all();
        }
        else
        {
            auto* container = static_cast<DataContainer*>(slot);
            if (!container->m_bReady)
            {
                registry.m_condition.wait(lock);
            }
            else
            {
                result = dynamic_cast<DataContainerTemplate<T>*>(container)->m_pData;
            }
        }
    }
    return result;
}

} // namespace System
} // namespace QRV

#endif
