/*
 * Saves an enumeration entry and writes it back once. The constructor reads the entry, Changing
 * arms the guard before the caller writes, and PutBack or else the destructor restores it;
 * unarmed, both do nothing.
 */
#include "DefectPixelAbstractionLayer/Source/ScopedEnumRestore.h"

#include <utility>

namespace QRV {
namespace DPC {

ScopedEnumRestore::ScopedEnumRestore(boost::shared_ptr<CameraAbstraction> camera, std::string feature)
    : camera(std::move(camera))
    , feature(std::move(feature))
    , pending(false)
{
    try
    {
        // Uses the members, as both parameters have been moved from. If this read fails,
        // construction fails and no destructor runs.
        previous = this->camera->GetFeatureEnumValue(this->feature);
    }
    catch (const System::Exception& e)
    {
        throw System::Exception("Could not get value of " + this->feature + ": " + e.ToString(), true);
    }
}

ScopedEnumRestore::~ScopedEnumRestore()
{
    if (!pending)
    {
        return;
    }
    try
    {
        camera->SetFeatureEnumValue(feature, previous);
    }
    catch (const System::Exception&)
    {
        // Only reached while a failure other than a camera error passes: that one is reported.
    }
}

const std::string& ScopedEnumRestore::Previous() const
{
    return previous;
}

void ScopedEnumRestore::Changing()
{
    pending = true;
}

void ScopedEnumRestore::Restore()
{
    PutBack(std::string());
}

void ScopedEnumRestore::RestoreAfter(const System::Exception& failure)
{
    // The first failure leads the text, so a failed restore does not hide it.
    PutBack(failure.ToString() + "\n");
}

void ScopedEnumRestore::PutBack(const std::string& earlierFailure)
{
    if (!pending)
    {
        return;
    }
    // Cleared before the write, so the destructor does not repeat a restore that throws here.
    pending = false;
    try
    {
        camera->SetFeatureEnumValue(feature, previous);
    }
    catch (const System::Exception& e)
    {
        throw System::Exception(
            earlierFailure + "Could not set " + feature + " back to " + previous + ": " + e.ToString(), true);
    }
}

} // namespace DPC
} // namespace QRV
