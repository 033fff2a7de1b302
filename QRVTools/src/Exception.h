#ifndef QRVTOOLS_EXCEPTION_H
#define QRVTOOLS_EXCEPTION_H

#include <string>

namespace QRV {
namespace System {

// The error type of the tools library and the correction layer. It deliberately does not
// derive from std::exception, so handlers name it explicitly.
class Exception
{
public:
    Exception(const std::string& message, bool log = true);
    Exception(const Exception&) = default;
    Exception& operator=(const Exception&) = default;
    virtual ~Exception();

    virtual std::string ToString() const;
    std::string GetMessage() const;

private:
    void log() const;

    std::string m_strMessage;
};

} // namespace System
} // namespace QRV

#endif
