/*
 * Device event hooks with neutral bodies: the void ones leave the device and the frame untouched,
 * and those that return a code report success without looking at their arguments, so an event
 * handled here changes and refuses nothing.
 */
#include <LmrApi/Virtual/Firmware.h>

namespace LmrApi
{
namespace Virtual
{

void Firmware::OnAttached(Device&)
{
}

void Firmware::OnFeatureRead(Device&, const std::string&)
{
}

LmrErrorType Firmware::OnFeatureWritten(Device&, const std::string&)
{
    return LmrErrorSuccess;
}

LmrErrorType Firmware::OnCommandRun(Device&, const std::string&)
{
    return LmrErrorSuccess;
}

LmrErrorType Firmware::OnFileOperation(Device&, const std::string&, FileOperation, bool)
{
    return LmrErrorSuccess;
}

void Firmware::OnMemoryRead(Device&, std::uint64_t, std::uint64_t)
{
}

LmrErrorType Firmware::OnMemoryWritten(Device&, std::uint64_t, std::uint64_t)
{
    return LmrErrorSuccess;
}

void Firmware::CorrectFrame(Device&, std::uint8_t*, std::size_t, std::uint32_t, std::uint32_t, LmrPixelFormatType)
{
}

}
}
