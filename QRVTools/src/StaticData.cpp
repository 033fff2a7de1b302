/*
 * Creates the registry of process-wide singletons and empties it when the last initialiser goes.
 * The first _StaticDataInitializer allocates it; the last one passes it to releaseRegistry, which
 * destroys the held objects one at a time. The global pointer is cleared only afterwards, so a
 * destructor run there can still reach singletons further down the stack.
 */
#include "QRVTools/src/StaticData.h"

namespace QRV {
namespace System {

namespace {

int g_nNiftyCounter = 0;

_StaticDataInitializer _StaticDataInitializerInstance;

void releaseRegistry(StaticData::InternalData* registry)
{
    boost::unique_lock<boost::mutex> lock(registry->m_mutex);
    while (!registry->m_containers.empty())
    {
        StaticData::DataContainer* container = registry->m_containers.top();
        registry->m_containers.pop();
        if (container == nullptr)
        {
            continue;
        }
        container->m_bReady = false;
        // Unlocked around ReleaseData because a singleton's destructor may call
        // StaticData::Access, which takes this mutex. m_bReady is already false, so no other
        // thread picks up the data meanwhile.
        lock.unlock();
        try
        {
            container->ReleaseData();
        }
        catch (...)
        {
            // At process end there is nobody to report to; the other singletons still go.
        }
        lock.lock();
        delete container;
        registry->m_condition.notify_all();
    }
    lock.unlock();
    delete registry;
}

} // namespace

// Constant initialisation comes before any dynamic one, so this null cannot overwrite what the
// initialiser instance above stores.
StaticData::InternalData* StaticData::m_pInternalData = nullptr;

StaticData::DataContainer::DataContainer()
    : m_bReady(false)
{
}

StaticData::DataContainer::~DataContainer() = default;

_StaticDataInitializer::_StaticDataInitializer()
{
    if (g_nNiftyCounter == 0)
    {
        StaticData::m_pInternalData = new StaticData::InternalData();
    }
    ++g_nNiftyCounter;
}

_StaticDataInitializer::~_StaticDataInitializer()
{
    if (g_nNiftyCounter == 0)
    {
        return;
    }
    --g_nNiftyCounter;
    if (g_nNiftyCounter == 0 && StaticData::m_pInternalData != nullptr)
    {
        StaticData::InternalData* registry = StaticData::m_pInternalData;
        releaseRegistry(registry);
        StaticData::m_pInternalData = nullptr;
    }
}

int _StaticDataInitializer::GetCounter()
{
    return g_nNiftyCounter;
}

} // namespace System
} // namespace QRV
