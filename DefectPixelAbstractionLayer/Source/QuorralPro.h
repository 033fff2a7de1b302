#ifndef DPAL_QUORRALPRO_H
#define DPAL_QUORRALPRO_H

#include <string>

// Names shared by the layer and the application; each unit keeps its own copy.
namespace QRV {
namespace DPC {
namespace QuorralPro {

static const std::string FILE_SELECTOR_FEATURE = "FileSelector";
static const std::string CORRECTION_SELECTOR_DPC = "DefectPixelCorrection";
static const std::string CORRECTION_SET_DEFAULT_FEATURE = "DPC_000";
static const std::string CORRECTION_MODE = "DPCDatasetAuto";
static const std::string CORRECTION_SET_USER = "User";
static const std::string CORRECTION_SET_FACTORY = "Factory";
static const std::string CORRECTION_SET_METADATA_GAIN = "Gain";
static const std::string CORRECTION_SET_METADATA_TEMPERATURE = "Temperature";
static const std::string CORRECTION_SET_METADATA_EXPOSURE = "ExposureTime";
static const std::string DEGREESIGN = "\xC2\xB0";
static const std::string MICROSIGN = "\xC2\xB5";

} // namespace QuorralPro
} // namespace DPC
} // namespace QRV

#endif
