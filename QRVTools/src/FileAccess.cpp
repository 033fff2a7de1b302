/*
 * Turns the entries of a camera's file selector into File objects, either as a full list or one by
 * name. Both paths check that the entry is available and then go through GetOrCreateFile, which
 * reuses an object that a caller still holds. SDK failures leave as FeatureHelper::Exception with
 * the error code, while empty or repeated names raise a plain System::Exception.
 */
#include "QRVTools/src/FileAccess.h"

#include "QRVTools/src/Exception.h"
#include "QRVTools/src/FeatureCollection.h"
#include "QRVTools/src/FeatureHelperException.h"
#include "QRVTools/src/FileImpl.h"

#include <LmrApi/EnumEntry.h>
#include <LmrApi/Feature.h>

#include <set>
#include <utility>

namespace QRV {
namespace FeatureHelper {
namespace FileAccess {

namespace {

LmrApi::EnumEntryVector ReadFileEntries(const LmrApi::FeaturePtr& fileSelector)
{
    LmrApi::EnumEntryVector entries;
    const LmrErrorType error = fileSelector->GetEntries(entries);
    if (error != LmrErrorSuccess)
    {
        throw FeatureHelper::Exception("Could not get file name entries.", error);
    }
    return entries;
}

std::string ReadEntryName(const LmrApi::EnumEntry& entry)
{
    std::string name;
    const LmrErrorType error = entry.GetName(name);
    if (error != LmrErrorSuccess)
    {
        throw FeatureHelper::Exception("Could not get file entry name.", error);
    }
    if (name.empty())
    {
        throw System::Exception("Invalid file name found.");
    }
    return name;
}

bool IsEntryAvailable(const LmrApi::FeaturePtr& fileSelector, const std::string& name)
{
    bool available = false;
    const LmrErrorType error = fileSelector->IsValueAvailable(name, available);
    if (error != LmrErrorSuccess)
    {
        throw FeatureHelper::Exception("Could not get file entry availability.", error);
    }
    return available;
}

} // namespace

FileAccess::FileAccess(LmrApi::CameraPtr camera)
    : features(new FeatureCollection(std::move(camera)))
{
}

FileAccess::~FileAccess() = default;

std::vector<FilePtr> FileAccess::GetFiles()
{
    const LmrApi::FeaturePtr fileSelector = features->GetFileSelector();
    std::vector<FilePtr> files;
    std::set<std::string> listed;
    for (const LmrApi::EnumEntry& entry : ReadFileEntries(fileSelector))
    {
        const std::string name = ReadEntryName(entry);
        // Names key the cache, so two available entries with one name would yield the same object
        // twice.
        if (listed.count(name) != 0)
        {
            throw System::Exception("Duplicate file names found.");
        }
        if (!IsEntryAvailable(fileSelector, name))
        {
            continue;
        }
        files.push_back(GetOrCreateFile(name));
        // Recorded after the availability test, so a repeated name that is not available is
        // skipped rather than rejected.
        listed.insert(name);
    }
    return files;
}

FilePtr FileAccess::GetFile(const std::string& name)
{
    const LmrApi::FeaturePtr fileSelector = features->GetFileSelector();
    const LmrApi::EnumEntryVector entries = ReadFileEntries(fileSelector);
    for (const LmrApi::EnumEntry& entry : entries)
    {
        // An unreadable name counts as empty.
        std::string entryName;
        if (entry.GetName(entryName) != LmrErrorSuccess)
        {
            entryName.clear();
        }
        if (entryName != name)
        {
            continue;
        }
        // Reading the name again rejects a match on an empty name, since ReadEntryName throws when
        // the name is empty or cannot be read.
        const std::string foundName = ReadEntryName(entry);
        if (!IsEntryAvailable(fileSelector, foundName))
        {
            return FilePtr();
        }
        return GetOrCreateFile(foundName);
    }
    return FilePtr();
}

LmrApi::CameraPtr FileAccess::GetCamera() const
{
    return features->GetCamera();
}

bool FileAccess::IsCompatible(const LmrApi::CameraPtr& camera)
{
    return FeatureCollection::IsCompatible(camera);
}

FilePtr FileAccess::GetOrCreateFile(const std::string& name)
{
    const auto cached = cache.find(name);
    if (cached != cache.end())
    {
        // Reuse matters beyond saving work: the FileImpl constructor closes a file the camera
        // reports as open, so a second object would end the first one's session.
        if (const boost::shared_ptr<FileImpl> alive = cached->second.lock())
        {
            return alive;
        }
    }
    // The new file shares the features and can therefore outlive this FileAccess.
    const boost::shared_ptr<FileImpl> file(new FileImpl(features, name));
    // Stored once construction has succeeded; this also replaces an expired entry of the same
    // name.
    cache[name] = file;
    return file;
}

} // namespace FileAccess
} // namespace FeatureHelper
} // namespace QRV
