#ifndef TARVELLO_CAMERAINFO_H
#define TARVELLO_CAMERAINFO_H

#include <LmrApi/LmrApi.h>

#include <string>

// The controller's record of one listed camera.
struct CameraInfo
{
    CameraInfo(bool dpc, bool access, bool skipAccessRefresh, bool probed, const std::string& id,
               LmrApi::CameraPtr camera);
    CameraInfo(const CameraInfo& other);
    CameraInfo(CameraInfo&& other) noexcept;
    CameraInfo& operator=(CameraInfo&& other) noexcept;
    ~CameraInfo();

    // Same camera object; two objects with one ID are different cameras.
    bool operator==(const LmrApi::CameraPtr& other) const;

    bool dpc;
    bool access;
    // Nothing sets it; the access refresh skips a record where it is set.
    bool skipAccessRefresh;
    // dpc and access are known: the camera was opened once or found in the cache.
    bool probed;
    std::string id;
    LmrApi::CameraPtr camera;
};

#endif
