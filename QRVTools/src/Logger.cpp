/*
 * Keeps one process-wide logger and forwards messages to it. The logger pointer and its mutex sit
 * in a shared Data object, and setting, resetting, testing and logging each take that mutex first.
 */
#include "QRVTools/src/Logger.h"

#include "QRVTools/src/Exception.h"
#include "QRVTools/src/StaticData.h"

#include <boost/thread/lock_guard.hpp>

namespace QRV {
namespace Tools {

namespace {
System::_StaticDataInitializer _StaticDataInitializerInstance;
}

Logger::~Logger() = default;

boost::shared_ptr<Logger::Data> Logger::_GetStaticData()
{
    static void* pPointer = nullptr;
    return System::StaticData::Access<Data>(pPointer);
}

void Logger::SetLogger(const boost::shared_ptr<Logger>& logger)
{
    if (!logger)
    {
        // Clearing the logger is left to ResetLogger, so an empty pointer is refused here.
        throw System::Exception("No logger passed.", true);
    }
    boost::shared_ptr<Data> data = _GetStaticData();
    boost::lock_guard<boost::mutex> lock(data->m_mutex);
    data->m_pLogger = logger;
}

void Logger::ResetLogger()
{
    boost::shared_ptr<Data> data = _GetStaticData();
    boost::lock_guard<boost::mutex> lock(data->m_mutex);
    data->m_pLogger.reset();
}

bool Logger::IsLoggerSet()
{
    boost::shared_ptr<Data> data = _GetStaticData();
    boost::lock_guard<boost::mutex> lock(data->m_mutex);
    return static_cast<bool>(data->m_pLogger);
}

void Logger::LogMessage(const std::string& text)
{
    boost::shared_ptr<Data> data = _GetStaticData();
    boost::lock_guard<boost::mutex> lock(data->m_mutex);
    // Without a logger the message is dropped silently.
    if (data->m_pLogger)
    {
        // Log runs with the mutex held, so an implementation must not call back into these
        // functions: boost::mutex is not recursive.
        data->m_pLogger->Log(text);
    }
}

void Logger::LogEntry(const std::string& name)
{
    LogMessage(name + " called");
}

} // namespace Tools
} // namespace QRV
