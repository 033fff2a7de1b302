#ifndef TARVELLO_CAMERASINFOWRITERREADER_H
#define TARVELLO_CAMERASINFOWRITERREADER_H

#include "CameraAccessInfo.h"

#include <vector>

// Reads and writes the application's two files in the working directory: the camera-support cache
// Tarvello.cache and the settings file Tarvello.ini. Nothing is reported: a file that cannot be used gives the
// caller's values back unchanged.
class CamerasInfoWriterReader
{
public:
    CamerasInfoWriterReader();
    ~CamerasInfoWriterReader();

    // Appends the cache entries; a damaged cache is dropped whole, never half trusted.
    static void GetInformationFromFile(std::vector<CameraAccessInfo>& cameras);
    // Replaces the cache with the entries; an empty vector leaves the file as it is.
    static void SetInformationToFile(std::vector<CameraAccessInfo>& cameras);
    // Keys missing from the file keep the caller's values.
    static void GetConfigInfo(bool& tutorialFinished, bool& automaticDetection);
    static void SetConfigInfo(bool& tutorialFinished, bool& automaticDetection);
};

#endif
