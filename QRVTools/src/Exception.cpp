#include "QRVTools/src/Exception.h"

#include "QRVTools/src/Logger.h"
#include "QRVTools/src/StaticData.h"

#include <cassert>

namespace QRV {
namespace System {

namespace {
_StaticDataInitializer _StaticDataInitializerInstance;
}

Exception::Exception(const std::string& message, bool log)
    : m_strMessage(message)
{
    assert(!m_strMessage.empty());
    if (log)
    {
        this->log();
    }
}

Exception::~Exception() = default;

std::string Exception::ToString() const
{
    return m_strMessage;
}

std::string Exception::GetMessage() const
{
    return m_strMessage;
}

void Exception::log() const
{
    // Called while the base is being built, so a derived ToString never runs here.
    Tools::Logger::LogMessage("Exception: " + ToString());
}

} // namespace System
} // namespace QRV
