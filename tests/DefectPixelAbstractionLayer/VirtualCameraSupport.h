/*
 * Shared base for tests that drive an adapter against a virtual camera. open() creates the camera,
 * remembers its id and wraps it for the adapter; the other fixture helpers use that id to reach
 * the device directly and see its files, features and corrected frames without the adapter.
 * litFrame() and litPixels() form a pair: one builds a frame with known bad pixels, the other
 * tells which remain after correction.
 */
#ifndef TESTS_DPAL_VIRTUALCAMERASUPPORT_H
#define TESTS_DPAL_VIRTUALCAMERASUPPORT_H

#include "DefectPixelAbstractionLayer/Source/CameraAbstraction.h"
#include "DefectPixelAbstractionLayer/Source/CorrectionSet.h"
#include "DefectPixelAbstractionLayer/Source/LmrCamera.h"
#include "tests/support/VirtualSystemTest.h"

#include <LmrApi/Profiles/PixelRun.h>
#include <LmrApi/Virtual/VirtualCameras.h>

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace VirtualCameraTesting {

using LmrApi::Virtual::Profiles::PixelRun;

// Returns a new object on each call, so sets made for the same camera set share just the name.
inline QRV::DPC::CorrectionSetPtr set(const std::string& name)
{
    return boost::make_shared<QRV::DPC::CorrectionSet>(name);
}

// A Mono8 frame of the given level with the listed pixels lit.
inline std::vector<std::uint8_t> litFrame(std::uint32_t width, std::uint32_t height, std::uint8_t level,
                                          const std::vector<PixelRun>& lit)
{
    std::vector<std::uint8_t> frame(static_cast<std::size_t>(width) * height, level);
    for (const PixelRun& run : lit)
    {
        // Run {20, 10, 5} in a frame 100 wide lights indices 1020 to 1024. A run must end within
        // its line and the frame, as the index is not checked.
        for (std::uint32_t x = run.x; x < run.x + run.width; ++x)
        {
            frame[static_cast<std::size_t>(run.y) * width + x] = 255;
        }
    }
    return frame;
}

// The positions whose value differs from the level.
inline std::vector<std::size_t> litPixels(const std::vector<std::uint8_t>& frame, std::uint8_t level)
{
    std::vector<std::size_t> lit;
    for (std::size_t i = 0; i < frame.size(); ++i)
    {
        // Counts any deviation and not just 255, so an empty result means that each pixel has
        // exactly the level.
        if (frame[i] != level)
        {
            lit.push_back(i);
        }
    }
    return lit;
}

class VirtualCameraTest : public TestSupport::VirtualSystemTest
{
protected:
    boost::shared_ptr<QRV::DPC::CameraAbstraction> open(const LmrApi::Virtual::CameraProfile& profile)
    {
        // The helpers below follow the camera opened last. With several cameras in one test, check
        // the first before opening the next.
        cameraId = profile.id;
        sdkCamera = AddOpenCamera(profile);
        return boost::shared_ptr<QRV::DPC::CameraAbstraction>(new QRV::DPC::LmrCamera(sdkCamera));
    }

    // Hands a frame to the camera's firmware as the streaming side does.
    std::vector<std::uint8_t> corrected(std::vector<std::uint8_t> frame, std::uint32_t width, std::uint32_t height)
    {
        // The frame was passed by value, so the caller's copy stays as it was and can be compared
        // with the result.
        LmrApi::Virtual::GetDevice(cameraId)->CorrectFrame(frame.data(), frame.size(), width, height,
                                                           LmrPixelFormatMono8);
        return frame;
    }

    std::vector<std::uint8_t> fileContent(const std::string& name)
    {
        std::vector<std::uint8_t> content;
        LmrApi::Virtual::GetDevice(cameraId)->Files().GetContent(name, content);
        return content;
    }

    std::string enumValue(const std::string& feature)
    {
        std::string value;
        LmrApi::Virtual::GetDevice(cameraId)->Features().GetEnum(feature, value);
        return value;
    }

    std::string cameraId;
    LmrApi::CameraPtr sdkCamera;
};

} // namespace VirtualCameraTesting

#endif
