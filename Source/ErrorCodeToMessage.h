#ifndef TARVELLO_ERRORCODETOMESSAGE_H
#define TARVELLO_ERRORCODETOMESSAGE_H

#include <string>

namespace LmrApi {
namespace Examples {

// The operator-facing text of an SDK result code; "Unknown" for a code the SDK does not define.
std::string ErrorCodeToMessage(int code);

} // namespace Examples
} // namespace LmrApi

#endif
