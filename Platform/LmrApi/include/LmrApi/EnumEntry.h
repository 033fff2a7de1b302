#ifndef LMRAPI_ENUMENTRY_H
#define LMRAPI_ENUMENTRY_H

#include <LmrApi/LmrErrorType.h>
#include <LmrApi/SharedPointerDefines.h>

#include <cstdint>
#include <string>

namespace LmrApi
{

// One entry of an enumeration feature: its name and the integer the feature reports while it is chosen.
class EnumEntry
{
public:
    EnumEntry() = default;
    EnumEntry(std::string cameraId, std::string featureName, std::string name, std::int64_t value);

    LmrErrorType GetName(std::string& name) const;
    LmrErrorType GetValue(std::int64_t& value) const;

private:
    std::string cameraId;
    std::string featureName;
    std::string name;
    std::int64_t value = 0;
    bool valid = false;
};

}

#endif
