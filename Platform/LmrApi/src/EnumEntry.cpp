/*
 * Answers the name and value of one enumeration choice from copies given at construction, so
 * neither getter looks the feature up again. Both hand their body to Virtual::RunGuarded together
 * with a CallRecord that names the camera, the feature, the operation and the entry.
 */
#include <LmrApi/EnumEntry.h>

#include "Virtual/TestHooks.h"

#include <utility>

namespace LmrApi
{

using Virtual::CallRecord;
using Virtual::CallTarget;

EnumEntry::EnumEntry(std::string camera, std::string feature, std::string entryName, std::int64_t entryValue)
    : cameraId(std::move(camera)), featureName(std::move(feature)), name(std::move(entryName)), value(entryValue),
      valid(true)
{
}

LmrErrorType EnumEntry::GetName(std::string& result) const
{
    return Virtual::RunGuarded(CallRecord{CallTarget::Feature, cameraId, featureName, "EntryGetName", name},
                               [&] {
                                   // The validity test is part of the guarded body. When it fails,
                                   // the caller's result keeps its old content.
                                   if (!valid)
                                       return LmrErrorInvalidHandle;
                                   result = name;
                                   return LmrErrorSuccess;
                               });
}

LmrErrorType EnumEntry::GetValue(std::int64_t& result) const
{
    return Virtual::RunGuarded(CallRecord{CallTarget::Feature, cameraId, featureName, "EntryGetValue", name},
                               [&] {
                                   if (!valid)
                                       return LmrErrorInvalidHandle;
                                   result = value;
                                   return LmrErrorSuccess;
                               });
}

}
