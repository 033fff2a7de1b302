/*
 * Implements an exception that joins a message with the SDK error code and shows both in its text.
 */
#include "QRVTools/src/FeatureHelperException.h"

#include <boost/format.hpp>

namespace QRV {
namespace FeatureHelper {

Exception::Exception(const std::string& message, LmrErrorType error)
    : System::Exception(message, true)
    , m_error(error)
{
}

Exception::~Exception() = default;

std::string Exception::ToString() const
{
    // A base text of "Failed" and a code of 5 give "Failed (Error code: 5)".
    return (boost::format("%1% (Error code: %2%)") % System::Exception::ToString()
            % static_cast<int>(m_error)).str();
}

LmrErrorType Exception::GetError() const
{
    return m_error;
}

} // namespace FeatureHelper
} // namespace QRV
