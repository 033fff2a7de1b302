/*
 * Answers the camera interface's feature calls from a shared FakeFeatureStore. A feature call
 * passes enter(), which forwards to the virtual onCall(), before it looks up its feature, so an
 * exception thrown by a derived fake there leaves the store unchanged. The lookup, find(), checks
 * name and type and throws with the text handed to it. The test-side methods skip enter() and
 * mostly use known(), so a misspelt name ends in std::logic_error rather than an SDK-style
 * failure. Memory and register calls are refused here until a derived class overrides them.
 */
#include "tests/DefectPixelAbstractionLayer/FakeFeatureCamera.h"

#include "QRVTools/src/Exception.h"
#include "QRVTools/src/FeatureHelperException.h"

#include <boost/format.hpp>

#include <algorithm>
#include <utility>

using QRV::DPC::FeatureType;

namespace TarvelloTest {

namespace {

// The pattern must contain %1% and no higher placeholder, because boost::format throws when
// placeholders and arguments do not match in number.
std::string featureText(const char* pattern, const std::string& name)
{
    return (boost::format(pattern) % name).str();
}

// The entry is fed first, so %1% is the entry and %2% the feature; swapping the arguments would
// still format but give a misleading text.
std::string entryText(const char* pattern, const std::string& entry, const std::string& name)
{
    return (boost::format(pattern) % entry % name).str();
}

// Compares whole strings, case included, and ignores availability, which is kept in a separate
// set.
bool holds(const FakeFeature& feature, const std::string& entry)
{
    return std::find(feature.entries.begin(), feature.entries.end(), entry) != feature.entries.end();
}

} // namespace

// The store must not be null, since it is dereferenced without a check. Passing one in lets a
// derived fake keep its own pointer to the same features, as FakeFileCamera does.
FakeFeatureCamera::FakeFeatureCamera(std::shared_ptr<FakeFeatureStore> store)
    : m_store(std::move(store))
{
}

FakeFeatureCamera::~FakeFeatureCamera() = default;

FakeFeatureStore& FakeFeatureCamera::features()
{
    return *m_store;
}

// The starting value is stored without being compared to the range. Later, SetFeatureIntegerValue
// checks min and max but not the increment, which is there to be queried.
void FakeFeatureCamera::addIntegerFeature(const std::string& name, std::int64_t value, std::int64_t min,
                                          std::int64_t max, std::int64_t increment)
{
    FakeFeature& feature = m_store->add(name, FeatureType::Integer);
    feature.integer = value;
    feature.integerMin = min;
    feature.integerMax = max;
    feature.increment = increment;
}

// Leaves realIncrement at the 0.0 of a fresh record, and GetFeatureDoubleIncrement reports that.
void FakeFeatureCamera::addFloatFeature(const std::string& name, double value, double min, double max)
{
    FakeFeature& feature = m_store->add(name, FeatureType::Float);
    feature.real = value;
    feature.realMin = min;
    feature.realMax = max;
}

void FakeFeatureCamera::addBooleanFeature(const std::string& name, bool value)
{
    m_store->add(name, FeatureType::Boolean).boolean = value;
}

void FakeFeatureCamera::addStringFeature(const std::string& name, const std::string& value)
{
    m_store->add(name, FeatureType::String).text = value;
}

// The current value is not checked against the entries. For a keyed enumeration it is the starting
// value under each key that has none of its own yet. The key feature may be added later, but must
// exist before the value is read or set, because known() looks it up then.
void FakeFeatureCamera::addEnumFeature(const std::string& name, const std::vector<std::string>& entries,
                                       const std::string& current, const std::string& keyFeature)
{
    FakeFeature& feature = m_store->add(name, FeatureType::Enumeration);
    feature.entries = entries;
    feature.text = current;
    feature.keyFeature = keyFeature;
}

void FakeFeatureCamera::addCommandFeature(const std::string& name)
{
    m_store->add(name, FeatureType::Command);
}

// An unknown name is ignored. If other enumerations use this feature as their key, reading their
// current value afterwards throws std::logic_error.
void FakeFeatureCamera::removeFeature(const std::string& name)
{
    m_store->remove(name);
}

void FakeFeatureCamera::addEnumEntry(const std::string& name, const std::string& entry)
{
    m_store->known(name).entries.push_back(entry);
}

// Drops every copy of the entry but leaves the current value and the unavailable set alone, so the
// feature can go on holding an entry that is no longer listed.
void FakeFeatureCamera::removeEnumEntry(const std::string& name, const std::string& entry)
{
    std::vector<std::string>& entries = m_store->known(name).entries;
    entries.erase(std::remove(entries.begin(), entries.end(), entry), entries.end());
}

// An unavailable entry stays in the list that GetFeatureEnumValues returns, while
// SetFeatureEnumValue refuses it. Repeating a call changes nothing, as the names are kept in a
// set.
void FakeFeatureCamera::setEntryAvailable(const std::string& name, const std::string& entry, bool available)
{
    std::set<std::string>& unavailable = m_store->known(name).unavailable;
    if (available)
    {
        unavailable.erase(entry);
    }
    else
    {
        unavailable.insert(entry);
    }
}

// Changes what IsFeatureWritable answers; the setters in this class do not consult the flag.
void FakeFeatureCamera::setWritable(const std::string& name, bool writable)
{
    m_store->known(name).writable = writable;
}

// The type is not checked here or in the next getters: asking an integer feature for its boolean
// yields the default, false.
bool FakeFeatureCamera::booleanValue(const std::string& name) const
{
    return m_store->known(name).boolean;
}

std::int64_t FakeFeatureCamera::integerValue(const std::string& name) const
{
    return m_store->known(name).integer;
}

// For a keyed enumeration this is the shared starting value, not the one for the current key;
// enumValue() gives that.
std::string FakeFeatureCamera::stringValue(const std::string& name) const
{
    return m_store->known(name).text;
}

std::string FakeFeatureCamera::enumValue(const std::string& name) const
{
    return m_store->enumValue(name);
}

std::string FakeFeatureCamera::enumValueFor(const std::string& name, const std::string& key) const
{
    return m_store->enumValueFor(name, key);
}

std::size_t FakeFeatureCamera::commandRuns(const std::string& name) const
{
    return m_store->known(name).runs;
}

// Bypasses the range check, so a test can put the camera in a state the interface would refuse.
void FakeFeatureCamera::setIntegerValue(const std::string& name, std::int64_t value)
{
    m_store->known(name).integer = value;
}

void FakeFeatureCamera::setStringValue(const std::string& name, const std::string& value)
{
    m_store->known(name).text = value;
}

// Writes the slot of the key feature's current value, so set the key feature first. The entry need
// not be listed.
void FakeFeatureCamera::setEnumValue(const std::string& name, const std::string& entry)
{
    m_store->enumSlot(m_store->known(name)) = entry;
}

// Fills in the default arguments once, so that overrides of onCall() receive three strings, empty
// where a call has no name or argument.
void FakeFeatureCamera::enter(const std::string& operation, const std::string& name, const std::string& argument)
{
    onCall(operation, name, argument);
}

void FakeFeatureCamera::onCall(const std::string&, const std::string&, const std::string&)
{
}

// Entering first lets a derived fake log the attempt, and lets a failure it throws take precedence
// over LmrErrorNotSupported.
void FakeFeatureCamera::notOffered(const std::string& operation)
{
    enter(operation);
    throw QRV::FeatureHelper::Exception("The fake camera does not offer " + operation + ".", LmrErrorNotSupported);
}

bool FakeFeatureCamera::IsOpen()
{
    enter("IsOpen");
    return true;
}

std::vector<std::string> FakeFeatureCamera::GetAvailableFeatures()
{
    enter("GetAvailableFeatures");
    return m_store->names();
}

// No type is passed to find(), so its default, Unknown, accepts a feature of whatever type, and a
// missing name is the one failure left.
FeatureType FakeFeatureCamera::GetFeatureType(const std::string& name)
{
    enter("GetFeatureType", name);
    return m_store->find(name).type;
}

void FakeFeatureCamera::SetFeatureBooleanValue(const std::string& name, bool value)
{
    enter("SetFeatureBooleanValue", name, value ? "true" : "false");
    // find() throws before the assignment, so a missing or mistyped feature changes nothing.
    m_store->find(name, FeatureType::Boolean, featureText("Could not set value of feature \"%1%\".", name)).boolean =
        value;
}

bool FakeFeatureCamera::GetFeatureBooleanValue(const std::string& name)
{
    enter("GetFeatureBooleanValue", name);
    return m_store->find(name, FeatureType::Boolean, featureText("Could not get value of feature \"%1%\".", name))
        .boolean;
}

void FakeFeatureCamera::SetFeatureIntegerValue(const std::string& name, std::int64_t value)
{
    enter("SetFeatureIntegerValue", name, std::to_string(value));
    // Built once because a wrong type and a value out of range share this text; callers can tell
    // them apart by the error code.
    const std::string failure = featureText("Could not set value of feature \"%1%\".", name);
    FakeFeature& target = m_store->find(name, FeatureType::Integer, failure);
    // Both limits are allowed: with a range of 0 to 10, the values 0 and 10 are stored, while -1
    // and 11 throw and keep the old value.
    if (value < target.integerMin || value > target.integerMax)
    {
        throw QRV::FeatureHelper::Exception(failure, LmrErrorInvalidValue);
    }
    target.integer = value;
}

std::int64_t FakeFeatureCamera::GetFeatureIntegerValue(const std::string& name)
{
    enter("GetFeatureIntegerValue", name);
    return m_store->find(name, FeatureType::Integer, featureText("Could not get value of feature \"%1%\".", name))
        .integer;
}

std::int64_t FakeFeatureCamera::GetFeatureIntegerMin(const std::string& name)
{
    enter("GetFeatureIntegerMin", name);
    return m_store->find(name, FeatureType::Integer, featureText("Could not get min of feature \"%1%\".", name))
        .integerMin;
}

std::int64_t FakeFeatureCamera::GetFeatureIntegerMax(const std::string& name)
{
    enter("GetFeatureIntegerMax", name);
    return m_store->find(name, FeatureType::Integer, featureText("Could not get max of feature \"%1%\".", name))
        .integerMax;
}

std::int64_t FakeFeatureCamera::GetFeatureIntegerIncrement(const std::string& name)
{
    enter("GetFeatureIntegerIncrement", name);
    return m_store->find(name, FeatureType::Integer, featureText("Could not get increment of feature \"%1%\".", name))
        .increment;
}

void FakeFeatureCamera::SetFeatureDoubleValue(const std::string& name, double value)
{
    // std::to_string writes six decimals, so 0.5 reaches onCall() as "0.500000"; expected log
    // entries have to use that form.
    enter("SetFeatureDoubleValue", name, std::to_string(value));
    m_store->find(name, FeatureType::Float, featureText("Could not set value of feature \"%1%\".", name)).real = value;
}

double FakeFeatureCamera::GetFeatureDoubleValue(const std::string& name)
{
    enter("GetFeatureDoubleValue", name);
    return m_store->find(name, FeatureType::Float, featureText("Could not get value of feature \"%1%\".", name)).real;
}

double FakeFeatureCamera::GetFeatureDoubleMin(const std::string& name)
{
    enter("GetFeatureDoubleMin", name);
    return m_store->find(name, FeatureType::Float, featureText("Could not get min of feature \"%1%\".", name))
        .realMin;
}

double FakeFeatureCamera::GetFeatureDoubleMax(const std::string& name)
{
    enter("GetFeatureDoubleMax", name);
    return m_store->find(name, FeatureType::Float, featureText("Could not get max of feature \"%1%\".", name))
        .realMax;
}

double FakeFeatureCamera::GetFeatureDoubleIncrement(const std::string& name)
{
    enter("GetFeatureDoubleIncrement", name);
    return m_store->find(name, FeatureType::Float, featureText("Could not get increment of feature \"%1%\".", name))
        .realIncrement;
}

std::string FakeFeatureCamera::GetFeatureStringValue(const std::string& name)
{
    enter("GetFeatureStringValue", name);
    return m_store->find(name, FeatureType::String, featureText("Could not get value of feature \"%1%\".", name)).text;
}

void FakeFeatureCamera::SetFeatureStringValue(const std::string& name, std::string value)
{
    enter("SetFeatureStringValue", name, value);
    m_store->find(name, FeatureType::String, featureText("Could not set value of feature \"%1%\".", name)).text =
        std::move(value);
}

void FakeFeatureCamera::SetFeatureEnumValue(const std::string& name, std::string entry)
{
    enter("SetFeatureEnumValue", name, entry);
    // Serves two failures: a feature that is no enumeration gives LmrErrorWrongType, an unlisted
    // entry LmrErrorNotFound.
    const std::string unknown = entryText("Could not get enum entry \"%1%\" of feature \"%2%\".", entry, name);
    FakeFeature& target = m_store->find(name, FeatureType::Enumeration, unknown);
    if (!holds(target, entry))
    {
        throw QRV::FeatureHelper::Exception(unknown, LmrErrorNotFound);
    }
    // Checked after the listing, so an entry that is both unlisted and marked unavailable reports
    // LmrErrorNotFound.
    if (target.unavailable.count(entry) != 0)
    {
        throw QRV::FeatureHelper::Exception(
            entryText("Could not set enum value \"%1%\" of feature \"%2%\".", entry, name), LmrErrorInvalidValue);
    }
    // Moving the entry must come last, as the checks and texts above still need it. With a key
    // feature only the current key's value changes.
    m_store->enumSlot(target) = std::move(entry);
}

std::string FakeFeatureCamera::GetFeatureEnumValue(const std::string& name)
{
    enter("GetFeatureEnumValue", name);
    // For a keyed enumeration even this read stores the starting value under the current key if
    // none was there.
    return m_store->enumSlot(
        m_store->find(name, FeatureType::Enumeration, featureText("Could not get value of feature \"%1%\".", name)));
}

std::vector<std::string> FakeFeatureCamera::GetFeatureEnumValues(const std::string& name)
{
    enter("GetFeatureEnumValues", name);
    return m_store->find(name, FeatureType::Enumeration, featureText("Could not enum entries \"%1%\".", name)).entries;
}

bool FakeFeatureCamera::IsEnumEntryAvailable(const std::string& name, const std::string& entry)
{
    enter("IsEnumEntryAvailable", name, entry);
    const FakeFeature& target = m_store->find(
        name, FeatureType::Enumeration,
        entryText("Could not query availability of enum entry \"%1%\" from feature \"%2%\".", entry, name));
    // An entry that is not listed gives false, not an exception.
    return holds(target, entry) && target.unavailable.count(entry) == 0;
}

void FakeFeatureCamera::RunFeatureCommand(const std::string& name)
{
    enter("RunFeatureCommand", name);
    // Running a command has no effect beyond this counter, which commandRuns() returns.
    ++m_store->find(name, FeatureType::Command, featureText("Could not run command \"%1%\".", name)).runs;
}

bool FakeFeatureCamera::IsFeatureReadable(const std::string& name)
{
    enter("IsFeatureReadable", name);
    return m_store->find(name).readable;
}

bool FakeFeatureCamera::IsFeatureWritable(const std::string& name)
{
    enter("IsFeatureWritable", name);
    return m_store->find(name).writable;
}

// No return statement is needed, because notOffered() is declared [[noreturn]] and always throws.
std::uint32_t FakeFeatureCamera::ReadRegisterLumraLegacy(const std::uint64_t&)
{
    notOffered("ReadRegisterLumraLegacy");
}

void FakeFeatureCamera::WriteRegisterLumraLegacy(const std::uint64_t&, std::uint32_t)
{
    notOffered("WriteRegisterLumraLegacy");
}

void FakeFeatureCamera::ReadMemory(const std::uint64_t&, std::vector<std::uint8_t>&)
{
    notOffered("ReadMemory");
}

void FakeFeatureCamera::WriteMemory(const std::uint64_t&, const std::vector<std::uint8_t>&)
{
    notOffered("WriteMemory");
}

bool FakeFeatureCamera::IsFileAccessSupported()
{
    enter("IsFileAccessSupported");
    return false;
}

std::vector<boost::shared_ptr<QRV::DPC::FileInterface>> FakeFeatureCamera::GetFiles()
{
    // A virtual call, so an override that returns true leads to an empty list here. It also means
    // onCall() sees "IsFileAccessSupported" and not "GetFiles".
    if (!IsFileAccessSupported())
    {
        throw QRV::System::Exception("File Access is not supported.", true);
    }
    return {};
}

// Returns a null pointer whatever the name, and enters the call without that name.
boost::shared_ptr<QRV::DPC::FileInterface> FakeFeatureCamera::GetFile(const std::string&)
{
    enter("GetFile");
    return boost::shared_ptr<QRV::DPC::FileInterface>();
}

} // namespace TarvelloTest
