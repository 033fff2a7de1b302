#ifndef TESTS_SUPPORT_TESTCAMERAPROFILES_H
#define TESTS_SUPPORT_TESTCAMERAPROFILES_H

#include <LmrApi/Virtual/CameraProfile.h>
#include <LmrApi/Virtual/FileAccessOptions.h>

#include <string>

namespace TestSupport
{

// A plain camera with one feature of every type:
// "Width" integer 64..4096 step 16 (1024), "Gain" float 0..24 (1.5), "ExposureAuto" enumeration
// Off/Once/Continuous (Off), "DeviceFamilyName" string, "ReverseX" boolean, "AcquisitionStart" command,
// "LUTData" raw, "SensorWidth" read-only integer 2048, and a 256-byte memory region at 0x10000.
LmrApi::Virtual::CameraProfile MakeBasicProfile(const std::string& id);

// MakeBasicProfile with the file-access features and the given files.
LmrApi::Virtual::CameraProfile MakeFileProfile(const std::string& id,
                                               const LmrApi::Virtual::FileAccessOptions& options);

}

#endif
