/*
 * Supplies the profiles of the virtual cameras present at startup. They come either from the
 * configuration file named by the LMRAPI_CAMERAS environment variable or from a built-in list.
 * Both sources yield CameraSettings that go through MakeCamera, so a configured camera is built
 * the same way as a default one. A file that cannot be read costs a message, not the startup.
 */
#include <LmrApi/Virtual/DefaultCameras.h>

#include <LmrApi/Virtual/CameraConfiguration.h>

#include <cstdlib>
#include <ostream>

namespace LmrApi
{
namespace Virtual
{

namespace
{

// Fills only what differs for each camera in the list. Name, family, transport layer and frame
// rate keep the defaults of CameraSettings unless they are set afterwards.
CameraSettings Camera(CameraKind kind, const char* id, const char* model, const char* serialNumber,
                      const char* interfaceId, std::uint32_t width, std::uint32_t height,
                      std::vector<LmrPixelFormatType> formats)
{
    CameraSettings settings;
    settings.kind = kind;
    settings.id = id;
    settings.model = model;
    settings.serialNumber = serialNumber;
    settings.interfaceId = interfaceId;
    settings.width = width;
    settings.height = height;
    settings.pixelFormats = std::move(formats);
    return settings;
}

// Cameras that share one of these strings report the same interface ID, so the list uses the
// constants instead of repeating the text.
const char* const UsbInterface = "VirtualUSB3Interface0";
const char* const GigEInterface = "VirtualGigEInterface0";

}

std::vector<CameraSettings> DefaultCameraSettings()
{
    const std::vector<LmrPixelFormatType> mono = {LmrPixelFormatMono8, LmrPixelFormatMono10, LmrPixelFormatMono12};
    std::vector<CameraSettings> cameras = {
        Camera(CameraKind::Orbeno, "DEV_1AB22C0F41B7", "ORBENO 1800-60m", "OR1800-104233", UsbInterface, 1280, 1024,
               mono),
        Camera(CameraKind::TuvoU, "DEV_1AB22D0077E2", "Tuvo U 500-30c", "TU500-207715", UsbInterface, 1936, 1216,
               {LmrPixelFormatBayerRG8, LmrPixelFormatBayerRG12, LmrPixelFormatMono8}),
        Camera(CameraKind::QuorralPro, "DEV_000A47110932", "Quorral Pro 1240-60m", "QP-0051872", UsbInterface, 2448,
               2048, {LmrPixelFormatMono8, LmrPixelFormatMono12, LmrPixelFormatMono12Packed}),
        Camera(CameraKind::DefectMaskingGigE, "DEV_000F3102A9C4", "Keldo G-311", "KG311-0042817", GigEInterface, 640,
               480, {LmrPixelFormatMono8, LmrPixelFormatMono12}),
        Camera(CameraKind::ColumnMaskingGigE, "DEV_000F3104C1E8", "Tuvo G-157", "TG157-0019305", GigEInterface, 1600,
               1200, {LmrPixelFormatMono8, LmrPixelFormatMono12}),
        Camera(CameraKind::Plain, "DEV_000F3119D0A3", "Sirra S-752m", "SR752-0007431", UsbInterface, 752, 480,
               {LmrPixelFormatMono8, LmrPixelFormatBayerGB8}),
        Camera(CameraKind::Plain, "NL-0C2245", "Nordlicht NL-1024", "NL1024-33017", "ForeignInterface0", 1024, 768,
               {LmrPixelFormatMono8}),
    };
    // The indexes refer to the order of the list above, so inserting or moving an entry means
    // adjusting these lines as well. Cameras that get no name here are shown under their model.
    cameras[0].name = "Orbeno 1800";
    cameras[1].name = "Tuvo U 500";
    cameras[5].family = "Sirra";
    cameras[6].family = "Nordlicht";
    cameras[6].transportLayer = TransportLayerKind::Foreign;
    return cameras;
}

std::vector<CameraProfile> MakeDefaultCameras()
{
    std::vector<CameraProfile> profiles;
    for (const CameraSettings& settings : DefaultCameraSettings())
        profiles.push_back(MakeCamera(settings));
    return profiles;
}

std::vector<CameraProfile> GetStartupCameras(std::ostream& messages)
{
    const char* path = std::getenv("LMRAPI_CAMERAS");
    // A variable that is set but empty counts as not set.
    if (!path || !*path)
        return MakeDefaultCameras();
    std::vector<CameraSettings> cameras;
    std::string error;
    if (!ReadCameraConfiguration(path, cameras, error))
    {
        // Entries read before the error are discarded with the local list, so the result never
        // mixes configured and default cameras.
        messages << "LmrApi: " << error << " The default virtual cameras are used instead." << std::endl;
        return MakeDefaultCameras();
    }
    std::vector<CameraProfile> profiles;
    // The defaults replace a failed read only: a successful read that yields no settings gives an
    // empty result.
    for (const CameraSettings& settings : cameras)
        profiles.push_back(MakeCamera(settings));
    return profiles;
}

}
}
