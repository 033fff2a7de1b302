/*
 * Holds a move-only pair: declaring the move operations removes copying, and noexcept lets
 * containers move entries when they grow.
 */
#include "CameraAccessInfo.h"

CameraAccessInfo::CameraAccessInfo(bool dpcSupported, const std::string& cameraId) : dpc(dpcSupported), id(cameraId)
{
}

CameraAccessInfo::CameraAccessInfo(CameraAccessInfo&& other) noexcept = default;
CameraAccessInfo& CameraAccessInfo::operator=(CameraAccessInfo&& other) noexcept = default;
CameraAccessInfo::~CameraAccessInfo() = default;
