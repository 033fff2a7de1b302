/*
 * Stores what is known of a camera together with a shared handle to it. A record can be copied
 * when constructed but is assigned by move only, since the declared move operations remove copy
 * assignment.
 */
#include "CameraInfo.h"

#include <utility>

CameraInfo::CameraInfo(bool dpcSupported, bool fullAccess, bool skipRefresh, bool isProbed, const std::string& cameraId,
                       LmrApi::CameraPtr sdkCamera)
    : dpc(dpcSupported), access(fullAccess), skipAccessRefresh(skipRefresh), probed(isProbed), id(cameraId),
      camera(std::move(sdkCamera))
{
}

CameraInfo::CameraInfo(const CameraInfo& other) = default;
CameraInfo::CameraInfo(CameraInfo&& other) noexcept = default;
CameraInfo& CameraInfo::operator=(CameraInfo&& other) noexcept = default;
CameraInfo::~CameraInfo() = default;

bool CameraInfo::operator==(const LmrApi::CameraPtr& other) const
{
    return camera == other;
}
