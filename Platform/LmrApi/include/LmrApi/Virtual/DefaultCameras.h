#ifndef LMRAPI_VIRTUAL_DEFAULTCAMERAS_H
#define LMRAPI_VIRTUAL_DEFAULTCAMERAS_H

#include <LmrApi/Virtual/CameraProfile.h>
#include <LmrApi/Virtual/CameraSettings.h>

#include <iosfwd>
#include <vector>

namespace LmrApi
{
namespace Virtual
{

// The cameras the SDK layer offers when nothing else is configured: one Orbeno, one Tuvo U, one Quorral
// Pro, one GigE camera with the defect masking table, one with the column masking table, one camera of a
// family without correction and one on a foreign transport layer.
std::vector<CameraSettings> DefaultCameraSettings();
std::vector<CameraProfile> MakeDefaultCameras();

// What LmrSystem::Startup plugs in when no camera is plugged in: the cameras of the file named by
// $LMRAPI_CAMERAS, else the default set. A file that cannot be used is reported on messages and the
// default set is used instead.
std::vector<CameraProfile> GetStartupCameras(std::ostream& messages);

}
}

#endif
