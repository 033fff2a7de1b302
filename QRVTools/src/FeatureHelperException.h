#ifndef QRVTOOLS_FEATUREHELPEREXCEPTION_H
#define QRVTOOLS_FEATUREHELPEREXCEPTION_H

#include "QRVTools/src/Exception.h"

#include <LmrApi/LmrErrorType.h>

#include <string>

namespace QRV {
namespace FeatureHelper {

// A failed camera SDK call: the text plus the SDK's error code.
class Exception : public virtual System::Exception
{
public:
    Exception(const std::string& message, LmrErrorType error);
    Exception(const Exception&) = default;
    Exception& operator=(const Exception&) = default;

    std::string ToString() const override;
    virtual ~Exception();

    LmrErrorType GetError() const;

private:
    LmrErrorType m_error;
};

} // namespace FeatureHelper
} // namespace QRV

#endif
