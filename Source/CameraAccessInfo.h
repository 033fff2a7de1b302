#ifndef TARVELLO_CAMERAACCESSINFO_H
#define TARVELLO_CAMERAACCESSINFO_H

#include <string>

// One entry of the camera-support cache: whether the camera of that SDK ID supports DPC.
struct CameraAccessInfo
{
    CameraAccessInfo(bool dpc, const std::string& id);
    CameraAccessInfo(CameraAccessInfo&& other) noexcept;
    CameraAccessInfo& operator=(CameraAccessInfo&& other) noexcept;
    ~CameraAccessInfo();

    bool dpc;
    std::string id;
};

#endif
