/*
 * Looks up a camera's file-access features once, checks their data types and keeps the handles for
 * the getters. One table of names, types and optional flags drives both the constructor, which
 * throws when a required feature is absent or mistyped, and IsCompatible, which reports that as
 * false. An absent optional feature is kept as an empty pointer, so callers must test for it
 * before use.
 */
#include "QRVTools/src/FeatureCollection.h"

#include "QRVTools/src/Exception.h"
#include "QRVTools/src/FeatureHelperException.h"

#include <LmrApi/Camera.h>
#include <LmrApi/Feature.h>

#include <boost/format.hpp>

#include <utility>

namespace QRV {
namespace FeatureHelper {
namespace FileAccess {

namespace {

struct FeatureRow
{
    const char* name;
    // Must not be LmrFeatureDataUnknown, which CheckArguments refuses.
    LmrFeatureDataType type;
    // When true, GetFeature returns an empty pointer for an absent feature instead of throwing,
    // and IsCompatible skips the row.
    bool optional;
};

// The required features come first: IsCompatible checks exactly these.
const FeatureRow featureRows[] = {
    {"FileSelector", LmrFeatureDataEnum, false},
    {"FileOperationSelector", LmrFeatureDataEnum, false},
    {"FileOperationExecute", LmrFeatureDataCommand, false},
    {"FileOpenMode", LmrFeatureDataEnum, false},
    {"FileAccessBuffer", LmrFeatureDataRaw, false},
    {"FileAccessOffset", LmrFeatureDataInt, false},
    {"FileAccessLength", LmrFeatureDataInt, false},
    {"FileOperationStatus", LmrFeatureDataEnum, false},
    {"FileOperationResult", LmrFeatureDataInt, false},
    {"FileSize", LmrFeatureDataInt, false},
    {"FileProcessStatus", LmrFeatureDataEnum, true},
    {"FileStatus", LmrFeatureDataEnum, true},
};

void CheckArguments(const LmrApi::CameraPtr& camera, LmrFeatureDataType expectedType)
{
    // CheckFeature runs this too, so a null camera makes IsCompatible throw instead of returning
    // false.
    if (!camera)
    {
        throw System::Exception("No camera passed.");
    }
    if (expectedType == LmrFeatureDataUnknown)
    {
        throw System::Exception("Invalid data type passed.");
    }
}

std::string Named(const char* pattern, const std::string& name)
{
    // The pattern must use exactly one argument, %1%, because Boost.Format throws by default when
    // the counts differ.
    return (boost::format(pattern) % name).str();
}

} // namespace

FileAccess::FeatureCollection::FeatureCollection(LmrApi::CameraPtr camera)
    : camera(std::move(camera))
{
    // The parameter of the same name has been moved from, so this-> is needed to test the member.
    if (!this->camera)
    {
        throw System::Exception("No camera passed.");
    }
    // Slots and featureRows are paired by position alone, so a new feature goes at the same place
    // in both. The type check would not notice fileAccessOffset and fileAccessLength swapped, as
    // both are integers.
    LmrApi::FeaturePtr* const slots[] = {
        &fileSelector,        &fileOperationSelector, &fileOperationExecute, &fileOpenMode,
        &fileAccessBuffer,    &fileAccessOffset,      &fileAccessLength,     &fileOperationStatus,
        &fileOperationResult, &fileSize,              &fileProcessStatus,    &fileStatus,
    };
    std::size_t index = 0;
    for (const FeatureRow& row : featureRows)
    {
        *slots[index++] = GetFeature(this->camera, row.name, row.type, row.optional);
    }
}

FileAccess::FeatureCollection::~FeatureCollection() = default;

LmrApi::FeaturePtr FileAccess::FeatureCollection::GetFeature(const LmrApi::CameraPtr& camera,
                                                             const std::string& name,
                                                             LmrFeatureDataType expectedType, bool optional)
{
    CheckArguments(camera, expectedType);
    LmrApi::FeaturePtr feature;
    const LmrErrorType lookup = camera->GetFeatureByName(name, feature);
    // A failed API call throws FeatureHelper::Exception with its error code; the failures found
    // here without a code throw System::Exception.
    if (lookup != LmrErrorSuccess)
    {
        if (optional)
        {
            return LmrApi::FeaturePtr();
        }
        throw FeatureHelper::Exception(Named("Could not get feature \"%1%\".", name), lookup);
    }
    // Covers a lookup that reports success but leaves the pointer empty, before it is dereferenced
    // below.
    if (!feature)
    {
        if (optional)
        {
            return LmrApi::FeaturePtr();
        }
        throw System::Exception(Named("Could not access feature \"%1%\".", name));
    }
    LmrFeatureDataType type = LmrFeatureDataUnknown;
    const LmrErrorType typeRead = feature->GetDataType(type);
    // From here on optional no longer matters: a feature that exists must have a readable type
    // that matches, or this throws.
    if (typeRead != LmrErrorSuccess)
    {
        throw FeatureHelper::Exception(Named("Could not get data type of feature \"%1%\".", name), typeRead);
    }
    if (type != expectedType)
    {
        throw System::Exception(Named("Data type of feature \"%1%\" is unexpected.", name));
    }
    return feature;
}

// Makes the same tests as GetFeature but reports their outcome as a bool; bad arguments still
// throw.
bool FileAccess::FeatureCollection::CheckFeature(const LmrApi::CameraPtr& camera, const std::string& name,
                                                 LmrFeatureDataType expectedType, bool optional)
{
    CheckArguments(camera, expectedType);
    LmrApi::FeaturePtr feature;
    if (camera->GetFeatureByName(name, feature) != LmrErrorSuccess || !feature)
    {
        // Absence is acceptable only for an optional feature. One that exists with another type
        // gives false even when optional.
        return optional;
    }
    LmrFeatureDataType type = LmrFeatureDataUnknown;
    return feature->GetDataType(type) == LmrErrorSuccess && type == expectedType;
}

bool FileAccess::FeatureCollection::IsCompatible(const LmrApi::CameraPtr& camera)
{
    for (const FeatureRow& row : featureRows)
    {
        // The flag, not the position in the table, decides what is checked. A true result says
        // nothing about the optional features, and GetFeature still throws if one exists with an
        // unexpected type.
        if (!row.optional && !CheckFeature(camera, row.name, row.type, false))
        {
            return false;
        }
    }
    return true;
}

// The getters return the pointers stored at construction and do no new lookup; those for
// fileProcessStatus and fileStatus may return an empty one.
LmrApi::CameraPtr FileAccess::FeatureCollection::GetCamera() const { return camera; }
LmrApi::FeaturePtr FileAccess::FeatureCollection::GetFileSelector() const { return fileSelector; }
LmrApi::FeaturePtr FileAccess::FeatureCollection::GetFileOperationSelector() const { return fileOperationSelector; }
LmrApi::FeaturePtr FileAccess::FeatureCollection::GetFileOperationExecute() const { return fileOperationExecute; }
LmrApi::FeaturePtr FileAccess::FeatureCollection::GetFileOpenMode() const { return fileOpenMode; }
LmrApi::FeaturePtr FileAccess::FeatureCollection::GetFileAccessBuffer() const { return fileAccessBuffer; }
LmrApi::FeaturePtr FileAccess::FeatureCollection::GetFileAccessOffset() const { return fileAccessOffset; }
LmrApi::FeaturePtr FileAccess::FeatureCollection::GetFileAccessLength() const { return fileAccessLength; }
LmrApi::FeaturePtr FileAccess::FeatureCollection::GetFileOperationStatus() const { return fileOperationStatus; }
LmrApi::FeaturePtr FileAccess::FeatureCollection::GetFileOperationResult() const { return fileOperationResult; }
LmrApi::FeaturePtr FileAccess::FeatureCollection::GetFileSize() const { return fileSize; }
LmrApi::FeaturePtr FileAccess::FeatureCollection::GetFileProcessStatus() const { return fileProcessStatus; }
LmrApi::FeaturePtr FileAccess::FeatureCollection::GetFileStatus() const { return fileStatus; }

} // namespace FileAccess
} // namespace FeatureHelper
} // namespace QRV
