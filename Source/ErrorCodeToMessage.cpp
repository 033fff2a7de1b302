#include "ErrorCodeToMessage.h"

#include <array>

namespace LmrApi {
namespace Examples {

std::string ErrorCodeToMessage(int code)
{
    // Indexed by the negated code; the texts are shown as they stand, trailing blank included.
    static const std::array<const char*, 19> messages = {
        "Success.",
        "Unexpected fault in LmrApi or driver.",
        "API not started.",
        "Not found.",
        "Invalid handle ",
        "Device not open.",
        "Invalid access.",
        "Bad parameter.",
        "Wrong DLL version.",
        "More data returned than memory provided.",
        "Wrong type.",
        "Invalid value.",
        "Timeout.",
        "TL error.",
        "Resource not available.",
        "Invalid call.",
        "TL not loaded.",
        "Not implemented.",
        "Not supported.",
    };
    if (code > 0 || -static_cast<long long>(code) >= static_cast<long long>(messages.size()))
        return "Unknown";
    return messages[static_cast<std::size_t>(-code)];
}

} // namespace Examples
} // namespace LmrApi
