/*
 * Turns a short camera description into a full CameraProfile. MakeCamera selects a builder by kind
 * and then applies the interface, transport layer and frame rate, which the builders leave alone.
 * The family builders copy identity and sensor size into an options structure, add sample defects
 * computed from that size and pass it to the family's own profile function. The plain kind has no
 * such function and gets its features added here one by one.
 */
#include <LmrApi/Virtual/CameraSettings.h>

#include <LmrApi/Profiles/ColumnMaskingProfile.h>
#include <LmrApi/Profiles/DefectMaskingTableProfile.h>
#include <LmrApi/Profiles/OrbenoProfile.h>
#include <LmrApi/Profiles/QuorralProProfile.h>
#include <LmrApi/Profiles/TuvoUProfile.h>
#include <LmrApi/Virtual/PixelFormats.h>
#include <LmrApi/Virtual/SensorOptions.h>

#include <algorithm>

namespace LmrApi
{
namespace Virtual
{

namespace
{

using namespace Profiles;

// A position in 64ths of the size, so that every sensor size gets the same layout.
std::uint32_t At(std::uint32_t size, std::uint32_t sixtyFourths, std::uint32_t offset = 0)
{
    // The product is formed in 64 bits so that it cannot overflow, and the division rounds down.
    // The offset is added after scaling, so it counts whole pixels: size 1936 at 5 with offset 1
    // gives 151 + 1 = 152.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(size) * sixtyFourths / 64) + offset;
}

std::uint16_t At16(std::uint32_t size, std::uint32_t sixtyFourths, std::uint32_t offset = 0)
{
    // The table records hold 16-bit coordinates, so a position above 65535 would lose its upper
    // bits here.
    return static_cast<std::uint16_t>(At(size, sixtyFourths, offset));
}

// Odd and even coordinates mixed, so that every Bayer colour has a defect.
std::vector<QuorralProPixel> FactoryPixels(std::uint32_t width, std::uint32_t height)
{
    // For a 1280 by 1024 sensor the first two defects are (101, 112) and (440, 289).
    return {{At(width, 5, 1), At(height, 7)},   {At(width, 22), At(height, 18, 1)}, {At(width, 41, 1), At(height, 9)},
            {At(width, 55), At(height, 48, 1)}, {At(width, 29, 1), At(height, 55)}};
}

// Covers three shapes of defect: single pixels as runs of length 1, a run of three pixels and one
// complete row. At 1280 by 1024 the short run starts at (180, 800) and the full row is 368.
std::vector<PixelRun> FactoryRuns(std::uint32_t width, std::uint32_t height)
{
    std::vector<PixelRun> runs;
    for (const QuorralProPixel& pixel : FactoryPixels(width, height))
        runs.push_back({pixel.x, pixel.y, 1});
    runs.push_back({At(width, 9), At(height, 50), 3});
    runs.push_back({0, At(height, 23), width});
    return runs;
}

std::vector<DefectMaskRecord> FactoryMaskTable(std::uint32_t width, std::uint32_t height)
{
    std::vector<DefectMaskRecord> table;
    for (const QuorralProPixel& pixel : FactoryPixels(width, height))
        table.push_back({static_cast<std::uint16_t>(pixel.x), static_cast<std::uint16_t>(pixel.y), 1, 1});
    // These two entries go beyond single pixels, with the sizes 3, 1 and 2, 2. On a 640 by 480
    // sensor they start at (90, 375) and (470, 247).
    table.push_back({At16(width, 9), At16(height, 50), 3, 1});
    table.push_back({At16(width, 47), At16(height, 33), 2, 2});
    return table;
}

// Each record is a column followed by its first and last row, both included, which is why the full
// column ends at height - 1. At 1600 by 1200 the table holds column 325 at row 750 only, column
// 551 for rows 337 to 341 and column 1275 for rows 0 to 1199.
std::vector<ColumnMaskRecord> FactoryColumnTable(std::uint32_t width, std::uint32_t height)
{
    return {{At16(width, 13), At16(height, 40), At16(height, 40)},
            {At16(width, 22, 1), At16(height, 18), At16(height, 18, 4)},
            {At16(width, 51), 0, static_cast<std::uint16_t>(height - 1)}};
}

// An empty list is passed on as an empty list, without asking PixelFormatEntries.
std::vector<EnumEntryProfile> Formats(const CameraSettings& settings)
{
    return settings.pixelFormats.empty() ? std::vector<EnumEntryProfile>() : PixelFormatEntries(settings.pixelFormats);
}

// A camera without a name of its own is shown under its model.
std::string NameOf(const CameraSettings& settings)
{
    return settings.name.empty() ? settings.model : settings.name;
}

// Every family's options share the identity and sensor size fields.
template <typename Options>
Options IdentityOptions(const CameraSettings& settings)
{
    // Works for any options type that has these five members. The name is left out because some
    // builders set it in the options and others on the finished profile.
    Options options;
    options.id = settings.id;
    options.model = settings.model;
    options.serialNumber = settings.serialNumber;
    options.sensorWidth = settings.width;
    options.sensorHeight = settings.height;
    return options;
}

CameraProfile MakeOrbeno(const CameraSettings& settings)
{
    auto options = IdentityOptions<OrbenoOptions>(settings);
    options.name = NameOf(settings);
    options.factoryDefects = FactoryRuns(settings.width, settings.height);
    options.pixelFormats = Formats(settings);
    return MakeOrbenoProfile(options);
}

CameraProfile MakeTuvoU(const CameraSettings& settings)
{
    auto options = IdentityOptions<TuvoUOptions>(settings);
    options.name = NameOf(settings);
    options.factoryDefects = FactoryRuns(settings.width, settings.height);
    options.pixelFormats = Formats(settings);
    return MakeTuvoUProfile(options);
}

CameraProfile MakeQuorralPro(const CameraSettings& settings)
{
    auto options = IdentityOptions<QuorralProOptions>(settings);
    options.factorySet.pixels = FactoryPixels(settings.width, settings.height);
    // The user set starts with two pixels of its own that differ from the factory ones. At 2448 by
    // 2048 they are (114, 96) and (382, 192).
    options.userSet.pixels = {{At(settings.width, 3), At(settings.height, 3)},
                              {At(settings.width, 10), At(settings.height, 6)}};
    options.pixelFormats = Formats(settings);
    CameraProfile profile = MakeQuorralProProfile(options);
    // The name goes onto the finished profile here, replacing whatever the family function put
    // there.
    profile.name = NameOf(settings);
    return profile;
}

CameraProfile MakeDefectMaskingGigE(const CameraSettings& settings)
{
    auto options = IdentityOptions<DefectMaskingTableOptions>(settings);
    options.table = FactoryMaskTable(settings.width, settings.height);
    CameraProfile profile = MakeDefectMaskingTableProfile(options);
    profile.name = NameOf(settings);
    return profile;
}

CameraProfile MakeColumnMaskingGigE(const CameraSettings& settings)
{
    auto options = IdentityOptions<ColumnMaskingOptions>(settings);
    options.table = FactoryColumnTable(settings.width, settings.height);
    CameraProfile profile = MakeColumnMaskingProfile(options);
    profile.name = NameOf(settings);
    return profile;
}

CameraProfile MakePlain(const CameraSettings& settings)
{
    CameraProfile profile;
    profile.id = settings.id;
    profile.name = NameOf(settings);
    profile.model = settings.model;
    profile.serialNumber = settings.serialNumber;
    const std::int64_t width = settings.width;
    const std::int64_t height = settings.height;
    profile.AddFeature(FeatureProfile::String("DeviceFamilyName", settings.family)).ReadOnly();
    profile.AddFeature(FeatureProfile::String("DeviceModelName", settings.model)).ReadOnly();
    profile.AddFeature(FeatureProfile::String("DeviceSerialNumber", settings.serialNumber)).ReadOnly();
    profile.AddFeature(FeatureProfile::Integer("SensorWidth", width, width, width, 1)).ReadOnly();
    profile.AddFeature(FeatureProfile::Integer("SensorHeight", height, height, height, 1)).ReadOnly();
    SensorOptions acquisition;
    // The plain kind gets its defects through the sensor description instead of through a
    // correction table.
    acquisition.sensor = SensorDescription::WithFactoryDefects(settings.width, settings.height);
    acquisition.pixelFormats = Formats(settings);
    AddAcquisitionFeatures(profile, acquisition);
    return profile;
}

CameraProfile MakeOfKind(const CameraSettings& settings)
{
    switch (settings.kind)
    {
    case CameraKind::Orbeno:
        return MakeOrbeno(settings);
    case CameraKind::TuvoU:
        return MakeTuvoU(settings);
    case CameraKind::QuorralPro:
        return MakeQuorralPro(settings);
    case CameraKind::DefectMaskingGigE:
        return MakeDefectMaskingGigE(settings);
    case CameraKind::ColumnMaskingGigE:
        return MakeColumnMaskingGigE(settings);
    case CameraKind::Plain:
        // Leaving the switch leads to the plain profile, which therefore also serves a kind value
        // that matches no case.
        break;
    }
    return MakePlain(settings);
}

}

CameraProfile MakeCamera(const CameraSettings& settings)
{
    CameraProfile profile = MakeOfKind(settings);
    profile.interfaceId = settings.interfaceId;
    profile.transportLayer = settings.transportLayer;
    // A profile without this feature ignores the configured frame rate.
    if (FeatureProfile* rate = profile.FindFeature("AcquisitionFrameRate"))
    {
        // The limit is only ever raised, to at least MaximumFrameRate, so a configured rate up to
        // that value lies below it. The rate itself is stored without a check.
        rate->floatMaximum = std::max(rate->floatMaximum, MaximumFrameRate);
        rate->floatValue = settings.frameRate;
    }
    return profile;
}

}
}
