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
        Put();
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
    if (!pending)
    {
        return;
    }
    pending = false;
    try
    {
        Put();
    }
    catch (const System::Exception& e)
    {
        throw System::Exception(RestoreFailure(e), true);
    }
}

void ScopedEnumRestore::RestoreAfter(const System::Exception& failure)
{
    if (!pending)
    {
        return;
    }
    pending = false;
    try
    {
        Put();
    }
    catch (const System::Exception& e)
    {
        throw System::Exception(failure.ToString() + "\n" + RestoreFailure(e), true);
    }
}

void ScopedEnumRestore::Put()
{
    camera->SetFeatureEnumValue(feature, previous);
}

std::string ScopedEnumRestore::RestoreFailure(const System::Exception& error) const
{
    return "Could not set " + feature + " back to " + previous + ": " + error.ToString();
}

} // namespace DPC
} // namespace QRV
