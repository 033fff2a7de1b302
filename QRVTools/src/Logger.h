#ifndef QRVTOOLS_LOGGER_H
#define QRVTOOLS_LOGGER_H

#include "QRVTools/src/Object.h"

#include <boost/shared_ptr.hpp>
#include <boost/thread/mutex.hpp>

#include <string>

namespace QRV {
namespace Tools {

// Process-wide logger hook: a replaceable sink. A sink must not call back into Logger
// nor construct an error, because the hook's mutex is held while it runs.
class Logger : public virtual System::Object
{
public:
    struct Data
    {
        boost::mutex m_mutex;
        boost::shared_ptr<Logger> m_pLogger;
    };

    virtual ~Logger();
    virtual void Log(const std::string& text) = 0;

    static void SetLogger(const boost::shared_ptr<Logger>& logger);
    static void ResetLogger();
    static bool IsLoggerSet();
    static void LogMessage(const std::string& text);
    static void LogEntry(const std::string& name);

private:
    static boost::shared_ptr<Data> _GetStaticData();
};

} // namespace Tools
} // namespace QRV

#endif
