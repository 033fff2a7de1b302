/*
 * Adapts an SDK camera to the interface used by the defect pixel code, turning SDK error codes
 * into exceptions that name the feature or address concerned. Feature calls look the feature up
 * afresh through a FeatureWrapper, run one SDK operation and pass the result to Check. Memory
 * calls go to the camera directly, with the register pair converting between integers and
 * big-endian bytes. File calls wrap SDK files in LumraFile objects after probing their maximum
 * size, which briefly opens the file on the camera where that is possible. The camera pointer is
 * the only state, so nothing is cached between calls.
 */
#include "DefectPixelAbstractionLayer/Source/LmrCamera.h"

#include "DefectPixelAbstractionLayer/Source/FeatureWrapper.h"
#include "DefectPixelAbstractionLayer/Source/LumraFile.h"
#include "QRVTools/src/Exception.h"
#include "QRVTools/src/FeatureHelperException.h"
#include "QRVTools/src/FileAccess.h"

#include <LmrApi/Camera.h>
#include <LmrApi/EnumEntry.h>
#include <LmrApi/Feature.h>

#include <boost/format.hpp>

#include <algorithm>
#include <utility>

namespace QRV {
namespace DPC {

namespace {

using FileAccessFile = FeatureHelper::FileAccess::File;

// The only file that OpenForProbe may open for writing.
const char* const userCorrectionFile = "DefectPixelCorrectionUser";

// Takes the result of an SDK call that has already run and does nothing on success. The pattern
// must have exactly as many placeholders as there are names, since boost::format throws on a
// mismatch.
void Check(LmrErrorType error, const char* pattern, const std::string& name)
{
    if (error != LmrErrorSuccess)
    {
        throw FeatureHelper::Exception((boost::format(pattern) % name).str(), error);
    }
}

void Check(LmrErrorType error, const char* pattern, const std::string& first, const std::string& second)
{
    if (error != LmrErrorSuccess)
    {
        throw FeatureHelper::Exception((boost::format(pattern) % first % second).str(), error);
    }
}

void CheckMemory(LmrErrorType error, const char* pattern, std::uint64_t address)
{
    if (error != LmrErrorSuccess)
    {
        // The address is cut to its low 32 bits for the message only; the access itself uses the
        // full value. 0x19100 is printed as 0x19100, with the prefix supplied by the format flag.
        throw FeatureHelper::Exception((boost::format(pattern) % static_cast<std::uint32_t>(address)).str(), error);
    }
}

// The user set must be opened to be probed; a Write open empties it, so it is only done for an empty set.
bool OpenForProbe(FileAccessFile& file)
{
    try
    {
        file.Open("Read");
        return true;
    }
    catch (const System::Exception&)
    {
        // Some cameras refuse to open an empty user set for reading; the fallback below handles it.
    }
    try
    {
        // Both conditions guard the Write open: any other file, or a user set with content, stays
        // unopened. If the size cannot be read, the exception also ends here without opening.
        if (file.GetName() == userCorrectionFile && file.GetSize() == 0)
        {
            file.Open("Write");
            return true;
        }
    }
    catch (const System::Exception&)
    {
        // An unopened file is still probed.
    }
    return false;
}

// The limit comes from the camera's FileSize feature rather than from the file object, and the
// range is read while the file is open if it could be opened. Any failure along the way ends in
// one common exception.
std::uint64_t getMaxFileSize(LmrCamera& camera, FileAccessFile& file)
{
    const bool opened = OpenForProbe(file);
    bool failed = false;
    std::int64_t maximum = 0;
    try
    {
        maximum = camera.GetFeatureIntegerMax("FileSize");
    }
    catch (const System::Exception&)
    {
        failed = true;
    }
    // Closed on every path, so that a failed probe leaves no file open on the camera.
    if (opened)
    {
        try
        {
            file.Close();
        }
        catch (const System::Exception&)
        {
            // A file that could not be closed spoils the result even if the maximum was read.
            failed = true;
        }
    }
    // A negative maximum has to be refused before the cast, which would turn -1 into the largest
    // 64-bit number.
    if (failed || maximum < 0)
    {
        throw System::Exception("Could not query max file size.");
    }
    return static_cast<std::uint64_t>(maximum);
}

// Keeps a failed size probe from hiding the file: it is still returned, with a maximum of 0.
boost::shared_ptr<FileInterface> Wrap(LmrCamera& camera, const FeatureHelper::FileAccess::FilePtr& file)
{
    std::uint64_t sizeMax = 0;
    try
    {
        sizeMax = getMaxFileSize(camera, *file);
    }
    catch (const System::Exception&)
    {
        // Adapters treat a maximum of 0 as unknown space.
    }
    // The pointer is built from the concrete type, so boost remembers how to delete a LumraFile;
    // the interface's protected destructor rules out deletion through the base.
    return boost::shared_ptr<FileInterface>(new LumraFile(file, sizeMax));
}

} // namespace

LmrCamera::LmrCamera(LmrApi::CameraPtr camera)
    : camera(std::move(camera))
{
}

LmrCamera::~LmrCamera() = default;

// Takes a successful feature listing as the sign of an open camera; the list itself is discarded.
bool LmrCamera::IsOpen()
{
    LmrApi::FeaturePtrVector features;
    return camera->GetFeatures(features) == LmrErrorSuccess;
}

// A list with a feature missing would be taken for a camera without it, so an unreadable list is an error.
std::vector<std::string> LmrCamera::GetAvailableFeatures()
{
    LmrApi::FeaturePtrVector features;
    const LmrErrorType listed = camera->GetFeatures(features);
    if (listed != LmrErrorSuccess)
    {
        throw FeatureHelper::Exception("Could not get the features of the camera.", listed);
    }
    std::vector<std::string> names;
    names.reserve(features.size());
    for (const LmrApi::FeaturePtr& feature : features)
    {
        if (!feature)
        {
            // A null entry fails the whole call, for the same reason as an unreadable list.
            throw System::Exception("Could not access a feature of the camera.");
        }
        std::string name;
        const LmrErrorType named = feature->GetName(name);
        if (named != LmrErrorSuccess)
        {
            throw FeatureHelper::Exception("Could not get the name of a feature of the camera.", named);
        }
        names.push_back(name);
    }
    return names;
}

FeatureType LmrCamera::GetFeatureType(const std::string& name)
{
    LmrFeatureDataType type = LmrFeatureDataUnknown;
    // The temporary wrapper lives until the statement ends, so the feature stays held during the
    // SDK call. The other one-line accessors depend on this too.
    Check(FeatureWrapper(camera, name)->GetDataType(type), "Could not get data type of feature \"%1%\".", name);
    const int code = static_cast<int>(type);
    // Codes from 0 to 8 map directly onto FeatureType; a code such as 9 or -1 becomes Unknown
    // instead of an enum value no caller expects.
    return code >= FeatureType::Unknown && code <= FeatureType::None ? static_cast<FeatureType>(code)
                                                                      : FeatureType::Unknown;
}

void LmrCamera::SetFeatureBooleanValue(const std::string& name, bool value)
{
    // The argument's type selects the SDK overload, so the bool, integer, double and string
    // setters must keep their parameter types distinct.
    Check(FeatureWrapper(camera, name)->SetValue(value), "Could not set value of feature \"%1%\".", name);
}

bool LmrCamera::GetFeatureBooleanValue(const std::string& name)
{
    bool value = false;
    Check(FeatureWrapper(camera, name)->GetValue(value), "Could not get value of feature \"%1%\".", name);
    return value;
}

void LmrCamera::SetFeatureIntegerValue(const std::string& name, std::int64_t value)
{
    Check(FeatureWrapper(camera, name)->SetValue(value), "Could not set value of feature \"%1%\".", name);
}

std::int64_t LmrCamera::GetFeatureIntegerValue(const std::string& name)
{
    std::int64_t value = 0;
    Check(FeatureWrapper(camera, name)->GetValue(value), "Could not get value of feature \"%1%\".", name);
    return value;
}

std::int64_t LmrCamera::GetFeatureIntegerMin(const std::string& name)
{
    std::int64_t minimum = 0;
    std::int64_t maximum = 0;
    // The SDK delivers both limits in one call; the minimum and maximum getters each run it and
    // return only their half.
    Check(FeatureWrapper(camera, name)->GetRange(minimum, maximum), "Could not get min of feature \"%1%\".", name);
    return minimum;
}

std::int64_t LmrCamera::GetFeatureIntegerMax(const std::string& name)
{
    std::int64_t minimum = 0;
    std::int64_t maximum = 0;
    Check(FeatureWrapper(camera, name)->GetRange(minimum, maximum), "Could not get max of feature \"%1%\".", name);
    return maximum;
}

std::int64_t LmrCamera::GetFeatureIntegerIncrement(const std::string& name)
{
    std::int64_t increment = 0;
    Check(FeatureWrapper(camera, name)->GetIncrement(increment), "Could not get increment of feature \"%1%\".",
          name);
    return increment;
}

void LmrCamera::SetFeatureDoubleValue(const std::string& name, double value)
{
    Check(FeatureWrapper(camera, name)->SetValue(value), "Could not set value of feature \"%1%\".", name);
}

double LmrCamera::GetFeatureDoubleValue(const std::string& name)
{
    double value = 0.0;
    Check(FeatureWrapper(camera, name)->GetValue(value), "Could not get value of feature \"%1%\".", name);
    return value;
}

double LmrCamera::GetFeatureDoubleMin(const std::string& name)
{
    double minimum = 0.0;
    double maximum = 0.0;
    Check(FeatureWrapper(camera, name)->GetRange(minimum, maximum), "Could not get min of feature \"%1%\".", name);
    return minimum;
}

double LmrCamera::GetFeatureDoubleMax(const std::string& name)
{
    double minimum = 0.0;
    double maximum = 0.0;
    Check(FeatureWrapper(camera, name)->GetRange(minimum, maximum), "Could not get max of feature \"%1%\".", name);
    return maximum;
}

double LmrCamera::GetFeatureDoubleIncrement(const std::string& name)
{
    double increment = 0.0;
    Check(FeatureWrapper(camera, name)->GetIncrement(increment), "Could not get increment of feature \"%1%\".",
          name);
    return increment;
}

std::string LmrCamera::GetFeatureStringValue(const std::string& name)
{
    std::string value;
    Check(FeatureWrapper(camera, name)->GetValue(value), "Could not get value of feature \"%1%\".", name);
    return value;
}

void LmrCamera::SetFeatureStringValue(const std::string& name, std::string value)
{
    Check(FeatureWrapper(camera, name)->SetValue(value), "Could not set value of feature \"%1%\".", name);
}

// Works in three steps: find the entry by name, read its number, then write that number to the
// feature. Each step has its own message, and nothing is written unless the first two succeed.
void LmrCamera::SetFeatureEnumValue(const std::string& name, std::string entry)
{
    const FeatureWrapper feature(camera, name);
    LmrApi::EnumEntry found;
    Check(feature->GetEntry(found, entry), "Could not get enum entry \"%1%\" of feature \"%2%\".", entry, name);
    std::int64_t value = 0;
    Check(found.GetValue(value), "Invalid enum entry \"%1%\" of feature \"%2%\".", entry, name);
    Check(feature->SetValue(value), "Could not set enum value \"%1%\" of feature \"%2%\".", entry, name);
}

// The reverse of the setter: reads the current number, then searches the entries for it. The first
// entry with that number supplies the name.
std::string LmrCamera::GetFeatureEnumValue(const std::string& name)
{
    const FeatureWrapper feature(camera, name);
    std::int64_t current = 0;
    Check(feature->GetValue(current), "Could not get value of feature \"%1%\".", name);
    const char* const unlisted = "Could not get enum entries of feature \"%1%\".";
    LmrApi::EnumEntryVector entries;
    Check(feature->GetEntries(entries), unlisted, name);
    for (const LmrApi::EnumEntry& entry : entries)
    {
        // An entry passed over could hand the name of a later entry of the same value.
        std::int64_t value = 0;
        Check(entry.GetValue(value), unlisted, name);
        if (value == current)
        {
            std::string entryName;
            Check(entry.GetName(entryName), unlisted, name);
            return entryName;
        }
    }
    // Reached when no entry carries the current value. Since every SDK call succeeded, the
    // exception has no error code of its own to pass on and carries the success code.
    throw FeatureHelper::Exception((boost::format(unlisted) % name).str(), LmrErrorSuccess);
}

std::vector<std::string> LmrCamera::GetFeatureEnumValues(const std::string& name)
{
    LmrApi::EnumEntryVector entries;
    Check(FeatureWrapper(camera, name)->GetEntries(entries), "Could not enum entries \"%1%\".", name);
    std::vector<std::string> names;
    names.reserve(entries.size());
    for (const LmrApi::EnumEntry& entry : entries)
    {
        std::string entryName;
        // A list without the entry would offer the operator fewer sets than the camera holds.
        Check(entry.GetName(entryName), "Could not enum entries \"%1%\".", name);
        names.push_back(entryName);
    }
    return names;
}

bool LmrCamera::IsEnumEntryAvailable(const std::string& name, const std::string& entry)
{
    bool available = false;
    // Only asks whether the entry can be selected now; the current selection is left alone.
    Check(FeatureWrapper(camera, name)->IsValueAvailable(entry, available),
          "Could not query availability of enum entry \"%1%\" from feature \"%2%\".", entry, name);
    return available;
}

void LmrCamera::RunFeatureCommand(const std::string& name)
{
    // Returns as soon as the SDK accepts the command and does not wait for it to finish, so a
    // caller that needs completion must check for it separately.
    Check(FeatureWrapper(camera, name)->RunCommand(), "Could not run command \"%1%\".", name);
}

bool LmrCamera::IsFeatureReadable(const std::string& name)
{
    bool readable = false;
    Check(FeatureWrapper(camera, name)->IsReadable(readable), "Could not query readability of feature \"%1%\".",
          name);
    return readable;
}

bool LmrCamera::IsFeatureWritable(const std::string& name)
{
    bool writable = false;
    Check(FeatureWrapper(camera, name)->IsWritable(writable), "Could not query writability of feature \"%1%\".",
          name);
    return writable;
}

std::uint32_t LmrCamera::ReadRegisterLumraLegacy(const std::uint64_t& address)
{
    // Sized to 4 before the read, because exactly these four bytes are combined below.
    std::vector<std::uint8_t> bytes(4);
    CheckMemory(camera->ReadMemory(address, bytes), "Error reading memory %1$#x.", address);
    // Registers hold their most significant byte first.
    return static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
           static_cast<std::uint32_t>(bytes[2]) << 8 | static_cast<std::uint32_t>(bytes[3]);
}

void LmrCamera::WriteRegisterLumraLegacy(const std::uint64_t& address, std::uint32_t value)
{
    // Mirrors the byte order of the register read, so a value written here reads back unchanged
    // from a plain storage register: 0x19100 goes out as 00 01 91 00.
    const std::vector<std::uint8_t> bytes = {
        static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
        static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
    CheckMemory(camera->WriteMemory(address, bytes), "Error writing memory %1$#x.", address);
}

void LmrCamera::ReadMemory(const std::uint64_t& address, std::vector<std::uint8_t>& bytes)
{
    // Raw transfer without byte swapping; callers that keep numbers in the buffer must handle the
    // byte order themselves.
    CheckMemory(camera->ReadMemory(address, bytes), "Error reading memory %1$#x.", address);
}

void LmrCamera::WriteMemory(const std::uint64_t& address, const std::vector<std::uint8_t>& bytes)
{
    CheckMemory(camera->WriteMemory(address, bytes), "Error writing memory %1$#x.", address);
}

bool LmrCamera::IsFileAccessSupported()
{
    // A closed camera raises an exception, so that it is not mistaken for an open one that lacks
    // file access.
    if (!IsOpen())
    {
        throw System::Exception("Camera must be opened to query File Access compatibility.");
    }
    return FeatureHelper::FileAccess::FileAccess::IsCompatible(camera);
}

std::vector<boost::shared_ptr<FileInterface>> LmrCamera::GetFiles()
{
    if (!IsFileAccessSupported())
    {
        throw System::Exception("File Access is not supported.");
    }
    const std::vector<FeatureHelper::FileAccess::FilePtr> files =
        FeatureHelper::FileAccess::FileAccess(camera).GetFiles();
    std::vector<boost::shared_ptr<FileInterface>> wrapped;
    wrapped.reserve(files.size());
    for (const FeatureHelper::FileAccess::FilePtr& file : files)
    {
        // Wrapping probes every file on the camera in turn, so listing may open and close each of
        // them and should not run while another file operation is in progress.
        wrapped.push_back(Wrap(*this, file));
    }
    return wrapped;
}

// Unlike GetFiles, makes no support check first. An unknown file gives an empty pointer that
// callers must test, and only the requested file is probed.
boost::shared_ptr<FileInterface> LmrCamera::GetFile(const std::string& name)
{
    const FeatureHelper::FileAccess::FilePtr file = FeatureHelper::FileAccess::FileAccess(camera).GetFile(name);
    if (!file)
    {
        return boost::shared_ptr<FileInterface>();
    }
    return Wrap(*this, file);
}

} // namespace DPC
} // namespace QRV
