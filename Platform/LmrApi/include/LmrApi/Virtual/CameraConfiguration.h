#ifndef LMRAPI_VIRTUAL_CAMERACONFIGURATION_H
#define LMRAPI_VIRTUAL_CAMERACONFIGURATION_H

#include <LmrApi/Virtual/CameraSettings.h>

#include <iosfwd>
#include <string>
#include <vector>

namespace LmrApi
{
namespace Virtual
{

// The camera configuration file: one camera per line, "<kind> key=value ...", values with spaces in
// double quotes; "defaults" stands for the whole default set; blank lines and lines starting with '#' are
// skipped. Kinds: orbeno, tuvo-u, quorral-pro, gige-defect-mask, gige-column-mask, plain. Keys: id
// (required), name, model, serial, interface, width, height, formats (comma-separated pixel format names),
// transport (maker or foreign), family (plain cameras only).
//
// Reads the cameras of the text; false with error naming the source and the line when any line is wrong,
// cameras then empty.
bool ParseCameraConfiguration(std::istream& text, const std::string& sourceName, std::vector<CameraSettings>& cameras,
                              std::string& error);
bool ReadCameraConfiguration(const std::string& path, std::vector<CameraSettings>& cameras, std::string& error);

}
}

#endif
