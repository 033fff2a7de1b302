#ifndef TARVELLO_CAMERASINFOWRITERREADER_H
#define TARVELLO_CAMERASINFOWRITERREADER_H

#include "CameraAccessInfo.h"

#include <vector>

// Reads and writes the application's two files in the working directory: the camera-support cache
// Tarvello.cache and the settings file Tarvello.ini. A file that cannot be used gives the caller's values back
// unchanged, with a warning on the log.
class CamerasInfoWriterReader
{
public:
    CamerasInfoWriterReader();
    ~CamerasInfoWriterReader();

    // Appends the cache entries; an entry without ID or support is skipped, a file that does not parse is
    // dropped whole.
    static void GetInformationFromFile(std::vector<CameraAccessInfo>& cameras);
    // Replaces the cache with the entries; an empty vector leaves the file as it is. Every ID written reads back
    // equal; one that could not (not UTF-8) is left out.
    static void SetInformationToFile(std::vector<CameraAccessInfo>& cameras);
    // Keys missing from the file keep the caller's values.
    static void GetConfigInfo(bool& tutorialFinished, bool& automaticDetection);
    static void SetConfigInfo(bool& tutorialFinished, bool& automaticDetection);
};

#endif
